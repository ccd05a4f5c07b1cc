/*
 * Prints by drawing into a PDF, which then replaces the port's file or is handed to `lp`. Create
 * prepares the pages and a device context, StartDoc opens a temporary file, NewFrame ends a page,
 * and EndDoc finishes and delivers. state_ goes from Made to Started to Ended and never back, so a
 * job carries one document. failure_ keeps the first thing that went wrong, and outputPath_ is set
 * only while a temporary file may need deleting.
 */
#include "PrinterJob.h"

#include "kernel/Codepage1252.h"
#include "gdi/SurfaceDC.h"
#include "kernel/ChildProcess.h"
#include "kernel/DefaultPrinter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SpoolerTimeoutMs = 60000;

// The program's text as the host's UTF-8, and the host's as the program's: unchanged in the
// UTF-8 code page.
std::string HostTextOf(const std::string& text) {
    if (GetProgramCodePage() == CP_UTF8)
        return text;
    return Codepage1252::ToUtf8(text.data(), text.size());
}

std::string ProgramTextOf(const std::string& utf8) {
    return GetProgramCodePage() == CP_UTF8 ? utf8 : Codepage1252::FromUtf8(utf8);
}

bool EndsWithPdf(const std::string& path) {
    // A bare ".pdf" has no name before the suffix and does not count.
    return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".pdf") == 0;
}

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    // "/a.pdf" gives "/", where cutting at the slash would leave nothing.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// fchmod ignores the umask, so OpenOutput applies it by hand: 0666 with a mask of 022 gives 0644.
// umask() reveals the old mask only by setting a new one, hence the second call.
mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, so the path given to the spooler is absolute.
    return folder && folder[0] == '/' ? folder : "/tmp";
}

} // namespace

std::unique_ptr<PrinterJob> PrinterJob::Create(const char* driver, const char* device,
                                               const char* port) {
    if (!driver || !port || !port[0])
        return nullptr;
    Driver kind;
    if (strcasecmp(driver, DefaultPrinter::PdfDriver) == 0)
        kind = Driver::Pdf;
    else if (strcasecmp(driver, DefaultPrinter::SpoolerDriver) == 0)
        kind = Driver::Spooler;
    else
        return nullptr;
    std::unique_ptr<PrinterJob> job(new PrinterJob(kind, device ? device : "", port));
    // On failure the job's destructor releases whatever was already made.
    if (!job->MakeDeviceContext())
        return nullptr;
    return job;
}

PrinterJob::PrinterJob(Driver driver, const std::string& device, const std::string& port)
    : driver_(driver), device_(device), port_(port),
      pages_(PaperSize::FromEnvironment(), DotsPerInch) {}

PrinterJob::~PrinterJob() {
    // Still set when a started job was abandoned or never ended.
    if (!outputPath_.empty())
        unlink(outputPath_.c_str());
    // The context uses font_ as its default, so it goes first. The surface under it belongs to
    // pages_, which outlives this body.
    if (dc_)
        DeleteSurfaceDC(dc_);
    if (font_)
        DeleteObject(font_);
}

// The printable area: the page within the margins a printer cannot reach.
bool PrinterJob::MakeDeviceContext() {
    if (!pages_.IsUsable())
        return false;
    int width = pages_.WidthUnits() - 2 * MarginDots;
    int height = pages_.HeightUnits() - 2 * MarginDots;
    // The origin moves in by the margin, so the program's 0,0 is the printable corner; the clip
    // region is in whole-page units.
    dc_ = CreateSurfaceDC(
        pages_.Surface(), POINT{MarginDots, MarginDots},
        Region(RECT{MarginDots, MarginDots, MarginDots + width, MarginDots + height}));
    if (!dc_)
        return false;
    DeviceCaps caps;
    caps.width = width;
    caps.height = height;
    caps.dpiX = caps.dpiY = DotsPerInch;
    caps.technology = DT_RASPRINTER;
    SetSurfaceDCCaps(dc_, caps);
    // Adding 36, half of 72, rounds to the nearest dot: 10 points at 300 dots per inch would be
    // 3036 / 72, so 42 rather than 41. The minus sign asks for character height, not cell height.
    int fontHeight = -(DefaultFontPoints * DotsPerInch + 36) / 72;
    font_ = CreateFont(fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");
    if (font_)
        SetSurfaceDCDefaultFont(dc_, font_);
    return font_ != nullptr;
}

int PrinterJob::StartDoc(const std::string& name) {
    if (state_ != State::Made)
        return SP_ERROR;
    // Set before the file is opened, so that after a failed open EndDoc can still run and report
    // the reason.
    state_ = State::Started;
    documentName_ = name;
    pages_.SetTitle(HostTextOf(name));
    return OpenOutput() ? 1 : SP_ERROR;
}

int PrinterJob::Cancel() {
    if (state_ != State::Started)
        return SP_ERROR;
    state_ = State::Ended;
    // pages_ still holds the descriptor; only the name goes now, and the file's space is freed
    // once that is closed.
    if (!outputPath_.empty())
        unlink(outputPath_.c_str());
    outputPath_.clear();
    return 1;
}

void PrinterJob::Abandon() {
    if (state_ != State::Started)
        return;
    state_ = State::Ended;
    // The temporary file is left for the destructor to delete.
    SetReport("was not finished, and nothing was printed");
}

int PrinterJob::NewFrame() {
    if (state_ != State::Started || !failure_.empty())
        return SP_ERROR;
    pages_.EndPage();
    return 1;
}

int PrinterJob::EndDoc() {
    if (state_ != State::Started)
        return SP_ERROR;
    state_ = State::Ended;
    // Finish also closes the file, so delivery sees a complete document.
    if (!pages_.Finish())
        Fail("the PDF could not be written: " + pages_.Error());
    if (failure_.empty())
        Deliver();
    // A delivered PDF has already cleared the path; what remains is a spooled file or one from a
    // failed job.
    if (!outputPath_.empty())
        unlink(outputPath_.c_str());
    outputPath_.clear();
    if (failure_.empty())
        return 1;
    SetReport("was not printed: " + failure_);
    return SP_ERROR;
}

// The pages go to a temporary file: beside the PDF printer's file, which it replaces when the
// job succeeds, or in the temporary folder for the spooler.
bool PrinterJob::OpenOutput() {
    std::string pattern;
    int suffix = 0;
    if (driver_ == Driver::Pdf) {
        std::string target = DefaultPrinter::ExpandHome(port_);
        if (target[0] != '/' || !EndsWithPdf(target)) {
            Fail("the printer's port \"" + port_ + "\" is not the full path of a PDF file");
            return false;
        }
        std::string name = target.substr(target.rfind('/') + 1);
        // Staying in the target's folder keeps the later rename within one file system.
        // "/home/a/out.pdf" gives "/home/a/.out.pdf-XXXXXX".
        pattern = Folder(target) + "/." + name + "-XXXXXX";
    } else {
        pattern = TemporaryFolder() + "/tavrin-print-XXXXXX.pdf";
        // The length of ".pdf", which mkstemps must skip to find the X's.
        suffix = 4;
    }
    int fd = mkstemps(pattern.data(), suffix);
    if (fd < 0) {
        Fail("cannot write in " + Folder(pattern) + ": " + std::strerror(errno));
        return false;
    }
    // The printout is a file like any the user makes; the spooler's stays private.
    if (driver_ == Driver::Pdf)
        fchmod(fd, 0666 & ~CurrentUmask());
    // mkstemps has put the real name into `pattern`. The path is recorded only now, so cleanup
    // never touches a file this job did not create.
    outputPath_ = pattern;
    pages_.WriteTo(fd);
    return true;
}

bool PrinterJob::Deliver() {
    if (driver_ == Driver::Spooler)
        return Spool();
    std::string target = DefaultPrinter::ExpandHome(port_);
    // The rename replaces an earlier printout in one step; if it fails, that printout is left as
    // it was.
    if (rename(outputPath_.c_str(), target.c_str()) != 0) {
        Fail("cannot write " + target + ": " + std::strerror(errno));
        return false;
    }
    outputPath_.clear();
    return true;
}

bool PrinterJob::Spool() {
    std::vector<std::string> command = {"lp", "-d", port_};
    if (!documentName_.empty()) {
        command.push_back("-t");
        // The name is kept in the program's code page, while `lp` is a host command.
        command.push_back(HostTextOf(documentName_));
    }
    command.push_back(outputPath_);
    ChildProcess::Result result = ChildProcess::Run(command, SpoolerTimeoutMs);
    if (result.started && result.finished && result.exitStatus == 0)
        return true;
    Fail(ChildProcess::Reason("lp", result));
    return false;
}

void PrinterJob::Fail(const std::string& reason) {
    // The first reason is the cause. After a failed open, Finish also complains that no file was
    // given, which must not hide it.
    if (failure_.empty())
        failure_ = reason;
}

// Names the document and the printer as the program knows them; the reasons come from the
// system in its own character set.
void PrinterJob::SetReport(const std::string& what) {
    // documentName_ is already in the program's code page; converting it too would garble it.
    report_ =
        "\"" + documentName_ + "\" on " + ProgramTextOf(device_) + " " + ProgramTextOf(what) + ".";
}
