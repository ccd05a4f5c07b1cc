#include "ProgramFiles.h"

#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TAVRIN_DATA_FROM_PROGRAM
#define TAVRIN_DATA_FROM_PROGRAM "../share/tavedit"
#endif

namespace {

// $XDG_CONFIG_HOME/tavrin, else ~/.config/tavrin, as the desktop's base folders say; in the
// host's spelling, as the environment gives it.
std::string UserSettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/tavrin";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.config/tavrin";
}

// A host's name in the program's characters, as the file functions take it; empty when it does
// not fit.
std::string ProgramName(const std::string& hostName) {
    char name[PATH_MAX];
    return HostNameToProgram(hostName.c_str(), name, sizeof name) ? std::string(name)
                                                                  : std::string();
}

// A program's name as the host spells it, for the host's own calls; empty when it does not fit.
std::string HostName(const std::string& programName) {
    char name[PATH_MAX];
    return ProgramNameToHost(programName.c_str(), name, sizeof name) ? std::string(name)
                                                                     : std::string();
}

void Copy(const std::string& text, char* out, size_t size) {
    if (text.size() < size)
        text.copy(out, text.size());
    out[text.size() < size ? text.size() : 0] = 0;
}

} // namespace

void ProgramFiles::Locate(const char* programPath, char* iniPath, char* helpPath, size_t size) {
    char folder[PATH_MAX], name[PATH_MAX];
    SplitPath(programPath, folder, name, nullptr, sizeof folder);
    MakePath(iniPath, static_cast<UINT>(size), folder, name, "ini");
    MakePath(helpPath, static_cast<UINT>(size), folder, name, "hlp");

    // An installed program has its help file in the data folder, not beside itself.
    std::string programFolder = folder[0] ? folder : "./";
    std::string installedHelp =
        programFolder + TAVRIN_DATA_FROM_PROGRAM "/" + std::string(name) + ".hlp";
    bool installed = !FileExists(helpPath) && FileExists(installedHelp.c_str());
    if (installed)
        Copy(installedHelp, helpPath, size);
    if (installed || access(HostName(programFolder).c_str(), W_OK) != 0) {
        std::string userFolder = ProgramName(UserSettingsFolder());
        Copy(userFolder.empty() ? userFolder : userFolder + "/" + name + ".ini", iniPath, size);
    }
}

bool ProgramFiles::MakeSettingsFolder(const char* iniPath) {
    std::string folder = HostName(iniPath);
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    folder.resize(slash);
    for (size_t next = folder.find('/', 1);; next = folder.find('/', next + 1)) {
        std::string prefix = folder.substr(0, next);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (next == std::string::npos)
            return true;
    }
}
