/*
 * Reads a directory in one pass and splits its entries into two sorted lists. Each entry is
 * examined under its host name but matched and stored under its program name.
 */
#include "DirectoryListing.h"

#include "kernel/HostFileName.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// A symbolic link counts as what it points at; a dangling one as a file. Both names are the
// host's.
bool IsDirectoryEntry(const std::string& directory, const dirent& entry) {
    if (entry.d_type == DT_DIR)
        return true;
    // Some file systems report no type, so DT_UNKNOWN is settled by stat, as links are.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info;
    std::string path =
        directory == "/" ? "/" + std::string(entry.d_name) : directory + "/" + entry.d_name;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool DirectoryListing::Read(const std::string& directory, const FilePattern& pattern) {
    files_.clear();
    directories_.clear();
    std::string hostDirectory = HostFileName::ToHost(directory.c_str());
    DIR* stream = opendir(hostDirectory.c_str());
    if (!stream)
        return false;
    while (const dirent* entry = readdir(stream)) {
        std::string name = HostFileName::ToProgram(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (IsDirectoryEntry(hostDirectory, *entry)) {
            // The pattern's wildcards never filter directories; it only decides whether dot names
            // show.
            if (name[0] != '.' || pattern.ShowsHidden())
                directories_.push_back(name);
        } else if (pattern.Matches(name)) {
            files_.push_back(name);
        }
    }
    closedir(stream);
    std::sort(files_.begin(), files_.end());
    std::sort(directories_.begin(), directories_.end());
    // Inserted after the sort, since a name such as "!old" would sort before "..".
    if (directory != "/")
        directories_.insert(directories_.begin(), "..");
    return true;
}
