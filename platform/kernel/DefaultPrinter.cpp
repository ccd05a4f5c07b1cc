/*
 * Makes sure the profile names a default printer and works out where printing to PDF puts its
 * file. EnsureNamed leaves a profile that already names a printer alone; otherwise it writes an
 * entry for the PDF printer and, if lpstat reports a usable default queue, one for that queue,
 * which then becomes the default. PdfPort stores the path with "~" for the home folder, and
 * ExpandHome turns it back into a real path.
 */
#include "kernel/DefaultPrinter.h"

#include "kernel/ChildProcess.h"
#include "winkernel.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// The profile's printer lines are read into 80 bytes by programs of the editor's generation.
constexpr size_t EntryLimit = 79;
constexpr int QueryTimeoutMs = 5000;
constexpr const char* PdfFileName = "tavrin-print.pdf";

// A relative or missing HOME counts as none and gives an empty string.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? home : "";
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/..." or an absolute path.
std::string XdgDocumentsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = config && config[0] == '/' ? std::string(config) : Home() + "/.config";
    std::ifstream in(file + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With HOME=/home/u, "$HOME/Papers" becomes "/home/u/Papers".
        if (value.compare(0, 5, "$HOME") == 0)
            value = Home() + value.substr(5);
        // Reading value[0] is valid for an empty string too: it yields the terminating zero, so
        // the result is empty.
        return value[0] == '/' ? value : "";
    }
    return "";
}

// A name the profile's comma-separated entries can carry.
bool UsableQueueName(const std::string& name) {
    if (name.empty() || name.size() > 32)
        return false;
    for (unsigned char c : name)
        if (c <= ' ' || c == ',' || c == '=' || c == ';' || c >= 0x7F)
            return false;
    return true;
}

bool ProfileNamesAPrinter() {
    // Room for one character and the terminator is enough, since only "empty or not" matters.
    char device[2] = {};
    if (GetProfileString("windows", "device", "", device, sizeof device) > 0)
        return true;
    char sections[4096] = {};
    // A null section asks for the section names, each zero-terminated, with an empty name closing
    // the list.
    GetProfileString(nullptr, nullptr, "", sections, sizeof sections);
    for (const char* name = sections; *name; name += strlen(name) + 1)
        if (strcasecmp(name, "devices") == 0)
            return true;
    return false;
}

} // namespace

bool DefaultPrinter::EnsureNamed() {
    if (ProfileNamesAPrinter())
        return true;
    std::string pdfEntry = std::string(PdfDriver) + "," + PdfPort();
    bool written = WriteProfileString("devices", PdfPrinterName, pdfEntry.c_str());
    std::string queue = SystemQueue();
    std::string device = std::string(PdfPrinterName) + "," + pdfEntry;
    if (!queue.empty()) {
        std::string spoolEntry = std::string(SpoolerDriver) + "," + queue;
        // The call stands before `&& written`, so an earlier failure does not keep this entry from
        // being written.
        written = WriteProfileString("devices", queue.c_str(), spoolEntry.c_str()) && written;
        device = queue + "," + spoolEntry;
    }
    return WriteProfileString("windows", "device", device.c_str()) && written;
}

std::string DefaultPrinter::SystemQueue() {
    // The C locale keeps lpstat's wording untranslated, as the search below needs the English
    // phrase.
    ChildProcess::Result answer = ChildProcess::Run({"lpstat", "-d"}, QueryTimeoutMs, {"LC_ALL=C"});
    if (!answer.finished || answer.exitStatus != 0)
        return "";
    const std::string lead = "system default destination: ";
    size_t at = answer.output.find(lead);
    if (at == std::string::npos)
        return "";
    std::string queue = answer.output.substr(at + lead.size());
    queue = queue.substr(0, queue.find_first_of("\r\n"));
    return UsableQueueName(queue) ? queue : "";
}

std::string DefaultPrinter::DocumentsFolder() {
    std::string xdg = XdgDocumentsFolder();
    if (IsFolder(xdg))
        return xdg;
    std::string home = Home();
    if (IsFolder(home + "/Documents"))
        return home + "/Documents";
    return home;
}

std::string DefaultPrinter::PdfPort() {
    std::string home = Home();
    std::string folder = DocumentsFolder();
    // The character after the prefix must be '/' or the end: with home "/home/u", the folder
    // "/home/u2/Papers" is not shortened.
    if (!home.empty() && folder.compare(0, home.size(), home) == 0 &&
        (folder.size() == home.size() || folder[home.size()] == '/'))
        folder = "~" + folder.substr(home.size());
    std::string port = folder + "/" + PdfFileName;
    // The 2 counts the separators, '=' and ',' in the "devices" line.
    size_t entry = strlen(PdfPrinterName) + strlen(PdfDriver) + port.size() + 2;
    // A folder too long for the profile's line: the home folder keeps the entry whole.
    if (entry > EntryLimit || port.find(',') != std::string::npos)
        port = std::string(home.empty() ? "" : "~/") + PdfFileName;
    return port;
}

std::string DefaultPrinter::ExpandHome(const std::string& port) {
    // substr(1) drops the '~' and keeps the slash, so "~/a.pdf" becomes "/home/u/a.pdf".
    if (port.compare(0, 2, "~/") == 0 && !Home().empty())
        return Home() + port.substr(1);
    return port;
}
