/*
 * Sorts typed text into one of the request kinds by probing the host file system. The text is made
 * absolute, an existing directory wins, and otherwise the last slash splits it into a parent
 * directory and a name or pattern. Paths are kept in the program's form and converted to the
 * host's form for each system call. Nothing is opened or created, so the answer holds for the
 * moment of asking.
 */
#include "FileNameRequest.h"

#include "FilePattern.h"
#include "kernel/HostFileName.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(HostFileName::ToHost(path.c_str()).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat does not follow a final link, so a dangling symbolic link counts as an existing file.
bool Exists(const std::string& path) {
    struct stat info;
    return lstat(HostFileName::ToHost(path.c_str()).c_str(), &info) == 0;
}

// The directory's own name, without ".", ".." or links, so that ".." always means its parent.
std::string Canonical(const std::string& directory) {
    char* resolved = realpath(HostFileName::ToHost(directory.c_str()).c_str(), nullptr);
    if (!resolved)
        return directory;
    std::string result = HostFileName::ToProgram(resolved);
    // realpath allocates the result when given no buffer, so it is freed once copied.
    free(resolved);
    return result;
}

std::string Absolute(const std::string& currentDirectory, const std::string& typed) {
    if (typed[0] == '/')
        return typed;
    if (typed == "~" || typed.rfind("~/", 0) == 0) {
        const char* home = getenv("HOME");
        // With HOME as /home/u, "~/a.txt" gives "/home/u/a.txt"; "~x" is not expanded and stays an
        // ordinary relative name.
        if (home && *home)
            return HostFileName::ToProgram(home) + typed.substr(1);
    }
    return currentDirectory + "/" + typed;
}

bool NamesADirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string last = path.substr(slash + 1);
    return last.empty() || last == "." || last == "..";
}

} // namespace

FileNameRequest FileNameRequest::Interpret(const std::string& currentDirectory,
                                           const std::string& typed) {
    FileNameRequest request;
    if (typed.empty())
        return request;
    std::string path = Absolute(currentDirectory, typed);
    if (path.size() >= PATH_MAX) {
        request.kind = Kind::TooLong;
        return request;
    }
    // This comes before the wildcard test, so a directory whose real name holds "*" is entered,
    // not used as a pattern.
    if (IsDirectory(path)) {
        request.kind = Kind::ChangeDirectory;
        request.directory = Canonical(path);
        return request;
    }
    size_t slash = path.find_last_of('/');
    // For "/a.txt" the slash is at 0 and the text before it is empty, so the root is named
    // explicitly.
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    request.name = path.substr(slash + 1);
    bool parentExists = IsDirectory(parent);
    request.directory = parentExists ? Canonical(parent) : parent;
    // "/tmp/new/" with no such directory lands here: its last part is empty, so there is no file
    // name to choose.
    if (NamesADirectory(path) || (FilePattern::HasWildcards(request.name) && !parentExists)) {
        request.kind = Kind::MissingDirectory;
        request.directory = path;
        request.name.clear();
        return request;
    }
    if (FilePattern::HasWildcards(request.name)) {
        request.kind = Kind::Filter;
        return request;
    }
    request.kind = Kind::File;
    request.directoryExists = parentExists;
    request.fileExists = parentExists && Exists(request.Path());
    return request;
}

std::string FileNameRequest::Path() const {
    return directory == "/" ? "/" + name : directory + "/" + name;
}
