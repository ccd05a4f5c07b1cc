/*
 * Keeps the journal folder open as a descriptor and reaches the files in it relative to that
 * descriptor, so they stay in the folder that was checked even if its path changes later. Open
 * must succeed first; until then creating, opening and removing fail and the listing is empty. A
 * journal's lock lives with the descriptor handed out, which the caller must close.
 */
#include "RecoveryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes every missing folder of the path, each only the user may enter.
bool MakeFolders(const std::string& path) {
    // The search starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b". At the
    // last step next is npos, so substr gives the whole path.
    for (size_t next = path.find('/', 1);; next = path.find('/', next + 1)) {
        std::string prefix = path.substr(0, next);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (next == std::string::npos)
            return true;
    }
}

bool HasSuffix(const std::string& name, const char* suffix) {
    std::string end = suffix;
    // The name must be longer than the suffix, so a file called just ".journal" is not counted.
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

} // namespace

RecoveryFolder::~RecoveryFolder() {
    if (Folder >= 0)
        close(Folder);
}

std::string RecoveryFolder::Locate() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is passed over, as the folder would then depend on the current
    // directory.
    if (state && state[0] == '/')
        return std::string(state) + "/tavrin/recovery";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/state/tavrin/recovery";
}

bool RecoveryFolder::Open(bool create) {
    if (Folder >= 0)
        return true;
    Where = Locate();
    if (create && !MakeFolders(Where))
        return false;
    int folder = open(Where.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    // The checks are made on the opened descriptor, not on the path, so what is checked is what is
    // used. A folder of the user's own that others may enter is narrowed to 0700 rather than
    // refused.
    struct stat about {};
    if (fstat(folder, &about) != 0 || about.st_uid != geteuid() ||
        ((about.st_mode & 077) && fchmod(folder, 0700) != 0)) {
        close(folder);
        return false;
    }
    Folder = folder;
    return true;
}

int RecoveryFolder::CreateJournal(std::string& name) {
    if (Folder < 0)
        return -1;
    // Names look like "4321-0.journal". A journal left by an earlier process with the same id
    // makes O_EXCL fail with EEXIST, and the next number is tried; any other error ends the
    // attempt.
    for (int tries = 0; tries < 1000; ++tries) {
        name = std::to_string(getpid()) + "-" + std::to_string(NextNumber++) + Suffix;
        int file = openat(Folder, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file >= 0 && flock(file, LOCK_EX | LOCK_NB) != 0) {
            close(file);
            unlinkat(Folder, name.c_str(), 0);
            return -1;
        }
        return file;
    }
    return -1;
}

std::vector<std::string> RecoveryFolder::Journals() const {
    std::vector<std::string> names;
    if (Folder < 0)
        return names;
    // closedir closes the descriptor it was given, so the listing gets one of its own and Folder
    // stays open.
    int copy = openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0)
            close(copy);
        return names;
    }
    while (dirent* entry = readdir(listing))
        if (HasSuffix(entry->d_name, Suffix))
            names.emplace_back(entry->d_name);
    closedir(listing);
    // The order is that of text, not of numbers: "10-0.journal" comes before "9-0.journal".
    std::sort(names.begin(), names.end());
    return names;
}

int RecoveryFolder::OpenJournal(const std::string& name) const {
    if (Folder < 0)
        return -1;
    int file = openat(Folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return -1;
    struct stat about {};
    // LOCK_NB makes a held journal fail at once instead of waiting for its holder.
    if (fstat(file, &about) != 0 || !S_ISREG(about.st_mode) || about.st_uid != geteuid() ||
        flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        return -1;
    }
    return file;
}

bool RecoveryFolder::Remove(const std::string& name) const {
    return Folder >= 0 && unlinkat(Folder, name.c_str(), 0) == 0;
}
