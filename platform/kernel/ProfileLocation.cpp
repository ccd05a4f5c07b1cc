/*
 * Works out where profiles are kept: the override first, then XDG_CONFIG_HOME, then HOME. Nothing
 * is cached, so a changed override or environment counts from the next call. WinIni, Resolve and
 * EnsureDirectory all build on Directory and so agree on the place.
 */
#include "ProfileLocation.h"

#include "kernel/HostFileName.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

std::string ProfileLocation::override_;

std::string ProfileLocation::Directory() {
    if (!override_.empty())
        return override_;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over, as the XDG rules ask.
    if (config && config[0] == '/')
        return std::string(config) + "/tavrin";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.config/tavrin";
}

std::string ProfileLocation::WinIni() {
    return Directory() + "/win.ini";
}

std::string ProfileLocation::Resolve(const char* file) {
    std::string name = HostFileName::ToHost(file);
    if (name.find('/') != std::string::npos)
        return name;
    return Directory() + "/" + name;
}

bool ProfileLocation::EnsureDirectory() {
    std::string directory = Directory();
    // The search starts at 1 to step over a leading slash: "/a/b" makes "/a", then "/a/b" once no
    // slash is left. Levels that exist already give EEXIST and are passed.
    for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        std::string prefix = directory.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

void ProfileLocation::OverrideDirectory(const std::string& directory) {
    override_ = directory;
}
