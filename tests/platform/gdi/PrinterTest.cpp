// Printer device contexts: the PDF and spooler drivers, the paper the locale asks for, the
// failures a print job reports on its own, and the printer a new user's profile is given.
#include "PrintEnvironment.h"
#include "TestDriver.h"
#include "dialog/MessageBoxDialog.h"
#include "gdi/PaperSize.h"
#include "kernel/DefaultPrinter.h"
#include "kernel/KernelFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Pages = std::vector<std::vector<std::string>>;

class PrinterTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test prints with the user's
    // real home and PATH.
    void SetUp() override { ASSERT_TRUE(env.Ok()); }
    // Clears the fault even when an ASSERT has ended the test early, so that later tests can write
    // again.
    void TearDown() override { KernelFaults::SetWriteFault(nullptr); }

    // Prints `pages` (each a list of lines) as a program does, through the escapes. Returns the
    // text of every message box the job showed (each answered with OK).
    std::vector<std::string> Print(HDC dc, const std::string& name, const Pages& pages) {
        std::vector<std::string> boxes;
        // The number of boxes is not known beforehand, so a handler answers whatever window is
        // active instead of a fixed list of steps. The answer has to come from here, because the
        // call that shows a box is still running.
        driver.SetIdleScript({}, [&] {
            HWND box = driver.ActiveWindow();
            if (box) {
                boxes.push_back(
                    driver.WindowText(GetDlgItem(box, MessageBoxDialog::MessageTextId)));
                driver.PressKey(VK_RETURN);
            }
        });
        // The line height is read once, before the job starts, and serves every page. The results
        // of the escapes are not checked, since jobs that are meant to fail are printed through
        // here too.
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        Escape(dc, STARTDOC, static_cast<int>(name.size()), name.c_str(), nullptr);
        for (const auto& page : pages) {
            int y = 0;
            for (const std::string& line : page) {
                TextOut(dc, 0, y, line.c_str(), static_cast<int>(line.size()));
                y += tm.tmHeight;
            }
            // Each page is ended by its own NEWFRAME, the last one included, so ENDDOC finds no
            // page still open.
            Escape(dc, NEWFRAME, 0, nullptr, nullptr);
        }
        Escape(dc, ENDDOC, 0, nullptr, nullptr);
        // The boxes are returned only after the context is gone, so one shown by ENDDOC and one
        // shown by the deletion are both counted.
        EXPECT_TRUE(DeleteDC(dc));
        return boxes;
    }

    // Declared before the driver, so the variables and folders are in place when the driver is
    // built and are put back only after it is destroyed.
    PrintEnvironment env;
    TestDriver driver;
};

TEST_F(PrinterTest, PdfDriverWritesThePagesToItsPort) {
    // The umask belongs to the whole process, so the destructor restores it even if an ASSERT
    // leaves the test early. umask(022) returns the old mask, which becomes `old`, and fixes the
    // mode expected below: 0666 without 022 is 0644.
    struct UmaskKept {
        mode_t old;
        ~UmaskKept() { umask(old); }
    } kept{umask(022)};
    std::string port = env.Path("out.pdf");
    HDC dc = CreateDC("PDF", "PDF file", port.c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // In the Windows API this bit is set for a variable-pitch font, so zero is what means fixed
    // pitch.
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the default font is fixed-pitch";
    EXPECT_GT(GetDeviceCaps(dc, VERTRES) / tm.tmHeight, 50) << "a page holds a page of text";
    EXPECT_FALSE(fs::exists(port)) << "nothing is written before the document ends";

    EXPECT_TRUE(
        Print(dc, "notes \xE9t\xE9.txt", {{"first line", "second line"}, {"page two"}}).empty());
    EXPECT_EQ(env.PdfPages(port), (Pages{{"first line", "second line"}, {"page two"}}));
    EXPECT_EQ(env.PdfInfo(port, "Pages"), "2");
    // The name was given with the single byte E9, which is é in Windows-1252. The title comes back
    // in UTF-8, where the same letter is the two bytes C3 A9.
    EXPECT_EQ(env.PdfInfo(port, "Title"), "notes \xC3\xA9t\xC3\xA9.txt")
        << "the document's name, from the program's character set";
    // The five entries are the folders home, config, tmp and bin, and the PDF itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(env.Path("")), fs::directory_iterator()), 5)
        << "no temporary file is left beside it";
    EXPECT_EQ(fs::status(port).permissions(), fs::perms(0644)) << "as any file the user makes";
}

TEST_F(PrinterTest, PaperFollowsTheLocalesPaperCategory) {
    // Each case sets one variable, at a different rank: LC_ALL outranks LC_PAPER, which outranks
    // LANG. The cases cover a locale with no country, one with an @ modifier, and Canada, which
    // takes letter paper although its language here is French.
    struct Case {
        const char* variable;
        const char* locale;
        const char* size;
    } cases[] = {
        {"LC_ALL", "C", "595.28 x 841.89 pts (A4)"},
        {"LC_ALL", "en_US.UTF-8", "612 x 792 pts (letter)"},
        {"LC_PAPER", "fr_CA.UTF-8", "612 x 792 pts (letter)"},
        {"LANG", "de_DE@euro", "595.28 x 841.89 pts (A4)"},
        {"LANG", "en_GB.UTF-8", "595.28 x 841.89 pts (A4)"},
    };
    for (const Case& c : cases) {
        // The environment starts with LC_ALL set to C, which would hide a value in LC_PAPER or
        // LANG.
        unsetenv("LC_ALL");
        setenv(c.variable, c.locale, 1);
        std::string port = env.Path("paper.pdf");
        HDC dc = CreateDC("PDF", "PDF file", port.c_str(), nullptr);
        ASSERT_NE(dc, nullptr);
        // Page widths in dots at 300 to the inch: 612 points / 72 * 300 = 2550 for letter, and
        // 595.28 / 72 * 300 = 2480 for A4. The printable width is 75 dots less on both sides, so
        // 2400 and 2330.
        int expectedWidth = std::string(c.size).rfind("612", 0) == 0 ? 2550 : 2480;
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), expectedWidth - 2 * 75) << c.locale;
        Print(dc, "paper", {{"x"}});
        EXPECT_EQ(env.PdfInfo(port, "Page size"), c.size) << c.locale;
        // Also unsets LC_PAPER and LANG, so the variable of this case does not reach the next one.
        env.SetLocale("C");
    }
}

TEST_F(PrinterTest, UnknownDriversAndMissingPortsGiveNoDeviceContext) {
    EXPECT_EQ(CreateDC("HPPCL", "Laser", "LPT1:", nullptr), nullptr);
    EXPECT_EQ(CreateDC(nullptr, ",,,", nullptr, nullptr), nullptr);
    // The driver name is one that works in the other tests, so here the null port alone is the
    // cause.
    EXPECT_EQ(CreateDC("PDF", "PDF file", nullptr, nullptr), nullptr);
    EXPECT_EQ(Escape(nullptr, STARTDOC, 1, "x", nullptr), SP_ERROR);
    EXPECT_FALSE(DeleteDC(nullptr));
}

// The spooler's queue and the document's name reach lp as arguments of their own, however the
// name reads to a shell.
TEST_F(PrinterTest, SpoolerHandsThePdfToLpAndRemovesIt) {
    env.RecordingLp();
    // Both kinds of quotes, a semicolon and two forms of command substitution. If a shell ever
    // read the name as code, touch could create the file "pwned", which is looked for below.
    const std::string name = "it's \"my\" file; touch " + env.Path("pwned") + " $(id) `id`.txt";
    HDC dc = CreateDC("SPOOL", "office", "office", nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(Print(dc, name, {{"spooled line"}}).empty());

    std::vector<std::string> arguments = env.LpArguments();
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[0], "-d");
    EXPECT_EQ(arguments[1], "office");
    EXPECT_EQ(arguments[2], "-t");
    EXPECT_EQ(arguments[3], name);
    EXPECT_EQ(fs::path(arguments[4]).extension(), ".pdf");
    EXPECT_FALSE(fs::exists(env.Path("pwned")));
    EXPECT_EQ(env.PdfPages(env.Path("lp-file.pdf")), Pages{{"spooled line"}});
    EXPECT_FALSE(fs::exists(arguments[4])) << "the temporary file is removed";
    EXPECT_TRUE(fs::is_empty(env.Path("tmp")));
}

// A job that fails after the program has let go of it is reported with the reason, and leaves
// no temporary file and no half-written printout behind.
TEST_F(PrinterTest, FailedJobsAreReportedWithTheirReason) {
    const std::string printout = env.Path("kept.pdf");
    std::ofstream(printout) << "the last printout";
    struct Case {
        const char* what;
        const char* driver;
        std::string port;
        std::function<void()> arrange;
        std::string reason;
    } cases[] = {
        {"missing folder", "PDF", env.Path("nowhere/out.pdf"), [] {},
         "cannot write in " + env.Path("nowhere") + ": No such file or directory"},
        {"not a PDF file name", "PDF", "LPT1:", [] {},
         "the printer's port \"LPT1:\" is not the full path of a PDF file"},
        {"disk full", "PDF", printout,
         [] { KernelFaults::SetWriteFault([](unsigned long, size_t) { return -1L; }); },
         "the PDF could not be written: Input/output error"},
        {"no lp", "SPOOL", "office", [this] { env.HideSystemPrograms(); },
         "lp could not be started: No such file or directory"},
        {"lp refuses", "SPOOL", "office",
         [this] {
             env.StandIn("lp", "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n");
         },
         "lp failed (exit status 1): lp: The printer or class does not exist."},
    };
    for (Case& c : cases) {
        c.arrange();
        HDC dc = CreateDC(c.driver, "Office printer", c.port.c_str(), nullptr);
        ASSERT_NE(dc, nullptr) << c.what;
        std::vector<std::string> boxes = Print(dc, "report.txt", {{"a line"}});
        // Cleared before the next case, whose PDF has to be written before lp can be tried at all.
        KernelFaults::SetWriteFault(nullptr);
        // Comparing the whole list also checks the count: one box for each failed job, naming the
        // document, the printer and the reason.
        EXPECT_EQ(boxes,
                  std::vector<std::string>{
                      "\"report.txt\" on Office printer was not printed: " + c.reason + "."})
            << c.what;
        EXPECT_EQ(PrintEnvironment::Read(printout), "the last printout") << c.what;
        EXPECT_TRUE(fs::is_empty(env.Path("tmp"))) << c.what;
        // The four folders and kept.pdf make five. A "nowhere" folder created on the way would be
        // a sixth.
        EXPECT_EQ(std::distance(fs::directory_iterator(env.Path("")), fs::directory_iterator()), 5)
            << c.what << ": nothing left beside the printout";
    }
}

TEST_F(PrinterTest, AJobNeverEndedIsReportedWhenItsContextIsDeleted) {
    std::string port = env.Path("never.pdf");
    HDC dc = CreateDC("PDF", "PDF file", port.c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    std::string seen;
    // One step is enough, as one box is expected. If none appears, `seen` stays empty and the
    // comparison below fails.
    driver.SetIdleScript({[&] {
        seen =
            driver.WindowText(GetDlgItem(driver.ActiveWindow(), MessageBoxDialog::MessageTextId));
        driver.PressKey(VK_RETURN);
    }});
    Escape(dc, STARTDOC, 5, "draft", nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(seen, "\"draft\" on PDF file was not finished, and nothing was printed.");
    EXPECT_FALSE(fs::exists(port));
}

// A job the user stopped prints nothing, leaves nothing at the port nor beside it, and is not
// reported: the user knows. An old file at the port stays as it was.
TEST_F(PrinterTest, AnAbortedJobLeavesThePortAsItWasAndIsNotReported) {
    std::string port = env.Path("kept.pdf");
    std::ofstream(port, std::ios::binary) << "the old printout";
    HDC dc = CreateDC("PDF", "PDF file", port.c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    std::vector<std::string> seen;
    driver.SetIdleScript({}, [&] {
        if (HWND box = driver.ActiveWindow()) {
            seen.push_back(driver.WindowText(GetDlgItem(box, MessageBoxDialog::MessageTextId)));
            driver.PressKey(VK_RETURN);
        }
    });
    // The results are checked here, unlike in Print, so that the abort is known to stop a job that
    // had started and had a page.
    EXPECT_GT(Escape(dc, STARTDOC, 5, "draft", nullptr), 0);
    TextOut(dc, 0, 0, "a line", 6);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR) << "the job is over";
    EXPECT_TRUE(DeleteDC(dc));
    // The message is evaluated only when the expectation fails, and then the list has a first
    // element.
    EXPECT_TRUE(seen.empty()) << seen.front();
    EXPECT_EQ(PrintEnvironment::Read(port), "the old printout");
    std::vector<std::string> files;
    // Skipping folders leaves out home, config, tmp and bin. With one file expected, the order in
    // which the folder is listed does not matter.
    for (const auto& entry : fs::directory_iterator(env.Path("")))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"kept.pdf"});
}

// ---- The printer a new user starts with ------------------------------------------------------

struct ProfileCase {
    const char* what;
    // Receives the environment made for this case, not the fixture's `env`.
    std::function<void(PrintEnvironment&)> arrange;
    std::string device;  // expected "device" in section "windows"
    std::string devices; // expected keys of section "devices", each "name=entry;"
};

std::string DevicesSection() {
    char keys[1024] = {};
    // With a null key the call returns the names of the section's keys, each ended by a zero byte,
    // with one more zero after the last. For "PDF file" and "office" the loop below steps 8 + 1
    // bytes from the first to the second, then stops at the empty string. An empty section gives
    // an empty result.
    GetProfileString("devices", nullptr, "", keys, sizeof keys);
    std::string listed;
    for (const char* key = keys; *key; key += strlen(key) + 1) {
        char value[128] = {};
        GetProfileString("devices", key, "", value, sizeof value);
        listed += std::string(key) + "=" + value + ";";
    }
    return listed;
}

TEST_F(PrinterTest, FirstStartNamesTheSystemQueueOrAPdfPrinter) {
    // The first cases start with no profile and differ in what the system offers. The last two
    // start from a profile that exists: a bare [devices] heading or a device line is enough for
    // nothing to be added, and EnsureNamed still returns true.
    const ProfileCase cases[] = {
        {"documents folder",
         [](PrintEnvironment& e) { fs::create_directory(e.Path("home/Documents")); },
         "PDF file,PDF,~/Documents/tavrin-print.pdf", "PDF file=PDF,~/Documents/tavrin-print.pdf;"},
        {"XDG documents folder",
         [](PrintEnvironment& e) {
             fs::create_directories(e.Path("home/Papiers"));
             std::ofstream(e.Path("config/user-dirs.dirs"))
                 << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n";
         },
         "PDF file,PDF,~/Papiers/tavrin-print.pdf", "PDF file=PDF,~/Papiers/tavrin-print.pdf;"},
        {"home only", [](PrintEnvironment&) {}, "PDF file,PDF,~/tavrin-print.pdf",
         "PDF file=PDF,~/tavrin-print.pdf;"},
        {"system queue",
         [](PrintEnvironment& e) {
             // Answers only when the arguments are exactly -d and LC_ALL is C, and exits with 2
             // otherwise, so a query made in another way would find no queue.
             e.StandIn("lpstat", "[ \"$*\" = -d ] && [ \"$LC_ALL\" = C ] || exit 2\n"
                                 "echo 'system default destination: office'\n");
         },
         "office,SPOOL,office", "PDF file=PDF,~/tavrin-print.pdf;office=SPOOL,office;"},
        {"queue without a default",
         [](PrintEnvironment& e) { e.StandIn("lpstat", "echo 'no system default destination'\n"); },
         "PDF file,PDF,~/tavrin-print.pdf", "PDF file=PDF,~/tavrin-print.pdf;"},
        {"no device but printers listed",
         [](PrintEnvironment& e) { e.WriteProfile("[devices]\n"); }, "", ""},
        {"a device chosen",
         [](PrintEnvironment& e) { e.WriteProfile("[windows]\ndevice=Laser,PDF,/x/laser.pdf\n"); },
         "Laser,PDF,/x/laser.pdf", ""},
    };
    for (const ProfileCase& c : cases) {
        // A fresh environment for each case, so no profile carries over. It is nested in `env`:
        // its folder lies in env's temporary folder, and its destructor puts back the variables as
        // `env` had set them.
        PrintEnvironment own;
        // Keeps a real lpstat on the machine from supplying a queue of its own.
        own.HideSystemPrograms();
        c.arrange(own);
        EXPECT_TRUE(DefaultPrinter::EnsureNamed()) << c.what;
        char device[128] = {};
        GetProfileString("windows", "device", "", device, sizeof device);
        EXPECT_EQ(device, c.device) << c.what;
        EXPECT_EQ(DevicesSection(), c.devices) << c.what;
    }
}

// The PDF printer a new user is given prints where its port says, "~/" standing for home.
TEST_F(PrinterTest, TheFirstStartsPdfPrinterPrintsInTheDocumentsFolder) {
    env.HideSystemPrograms();
    // The folder has to exist before EnsureNamed runs, or the port would be placed directly in the
    // home folder.
    fs::create_directory(env.Path("home/Documents"));
    ASSERT_TRUE(DefaultPrinter::EnsureNamed());
    char device[80] = {};
    GetProfileString("windows", "device", "", device, sizeof device);
    std::string entry = device;
    // The profile has the printer's name first, while CreateDC takes the driver first. In "PDF
    // file,PDF,~/Documents/tavrin-print.pdf" the commas are at 8 and 12, so the driver is the 3
    // characters from 9 and the port is everything from 13.
    size_t first = entry.find(','), second = entry.find(',', first + 1);
    HDC dc = CreateDC(entry.substr(first + 1, second - first - 1).c_str(),
                      entry.substr(0, first).c_str(), entry.substr(second + 1).c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    Print(dc, "home.txt", {{"at home"}});
    // PdfPages looks for pdftotext on the PATH saved at the start, so hiding the system programs
    // does not hide it.
    EXPECT_EQ(env.PdfPages(env.Path("home/Documents/tavrin-print.pdf")), Pages{{"at home"}});
}

} // namespace

// In the UTF-8 code page the characters are drawn (with the faces that lend missing glyphs) so
// that the PDF gives them back, and the document's name is the title as it stands.
TEST_F(PrinterTest, Utf8TextComesBackFromThePdf) {
    SetProgramCodePage(CP_UTF8);
    std::string port = env.Path("utf8.pdf");
    HDC dc = CreateDC("PDF", "PDF file", port.c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    // One page of three lines, with UTF-8 characters of two, three and four bytes: accented Latin,
    // Greek with a Cyrillic letter, then Chinese characters with an emoji.
    const Pages pages = {{"caf\xC3\xA9 na\xC3\xAFve",
                          "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xD0\x96",
                          "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82"}};
    EXPECT_TRUE(Print(dc, "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5.txt", pages).empty());
    // Put back before the PDF is read, since the code page is a setting of the program and not of
    // this context.
    SetProgramCodePage(CP_WINDOWS_1252);
    EXPECT_EQ(env.PdfPages(port), pages);
    EXPECT_EQ(env.PdfInfo(port, "Title"), "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5.txt");
}
