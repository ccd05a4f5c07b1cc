// Files by handle over POSIX descriptors, and files by name.
#include "kernel/HostFileName.h"
#include "kernel/KernelFaults.h"
#include "winkernel.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only descriptors this layer opened are accepted as file handles.
std::set<int>& OpenFiles() {
    static auto* files = new std::set<int>; // never destroyed, so files close safely at exit
    return *files;
}

bool IsOurs(HFILE file) {
    return file >= 0 && OpenFiles().count(file) != 0;
}

// Takes ownership of the descriptor: it is either registered or, when the set cannot grow, closed
// again. A failed open passes straight through as HFILE_ERROR.
HFILE Adopt(int fd) {
    if (fd < 0)
        return HFILE_ERROR;
    try {
        OpenFiles().insert(fd);
    } catch (...) {
        close(fd);
        return HFILE_ERROR;
    }
    return fd;
}

} // namespace

HFILE _lopen(LPCSTR path, int mode) {
    if (!path)
        return HFILE_ERROR;
    // The low two bits choose the access and the other mode bits are ignored. The value 3 matches
    // neither test and opens for reading.
    int access = O_RDONLY;
    if ((mode & 3) == OF_WRITE)
        access = O_WRONLY;
    else if ((mode & 3) == OF_READWRITE)
        access = O_RDWR;
    // Without O_NONBLOCK a named pipe would wait here for a peer that may never come; with it a
    // pipe with no writer reads as empty, and one with no reader is refused for writing.
    int fd = open(HostFileName::ToHost(path).c_str(), access | O_CLOEXEC | O_NONBLOCK);
    // POSIX lets a directory be opened for reading, so it is refused here. O_NONBLOCK was wanted
    // just for the open and is cleared, so that later reads wait for data.
    struct stat info;
    if (fd >= 0 && (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) ||
                    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        close(fd);
        return HFILE_ERROR;
    }
    return Adopt(fd);
}

HFILE _lcreat(LPCSTR path, int attr) {
    if (!path)
        return HFILE_ERROR;
    // Bit 1 is the read-only attribute. The permissions apply to a newly created file, less the
    // umask; this handle can write even to a 0444 file it has just created.
    mode_t permissions = (attr & 1) ? 0444 : 0666;
    return Adopt(open(HostFileName::ToHost(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                      permissions));
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
    if (!IsOurs(file) || (!buffer && count))
        return static_cast<UINT>(HFILE_ERROR);
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    // One read may return less than asked, from a pipe for example, so the loop goes on. A result
    // below `count` therefore means the end of the file was reached.
    while (done < count) {
        ssize_t n = read(file, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return static_cast<UINT>(HFILE_ERROR);
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    if (!IsOurs(file) || (!buffer && count))
        return static_cast<UINT>(HFILE_ERROR);
    // Writing zero bytes sets the file's length to the current position: at offset 100 of a
    // 300-byte file it leaves 100 bytes.
    if (count == 0) {
        off_t here = lseek(file, 0, SEEK_CUR);
        return here >= 0 && ftruncate(file, here) == 0 ? 0 : static_cast<UINT>(HFILE_ERROR);
    }
    if (!KernelFaults::WriteAll(file, static_cast<const char*>(buffer), count))
        return static_cast<UINT>(HFILE_ERROR);
    return count;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!IsOurs(file) || origin < FILE_BEGIN || origin > FILE_END)
        return HFILE_ERROR;
    off_t position = lseek(file, offset, whence[origin]);
    // LONG has 32 bits, so a larger position could not be returned correctly.
    if (position < 0 || position > INT32_MAX)
        return HFILE_ERROR;
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
    if (!IsOurs(file))
        return HFILE_ERROR;
    // Unregistered before the close, because the system may give the same number to the next file
    // opened.
    OpenFiles().erase(file);
    return close(file) == 0 ? 0 : HFILE_ERROR;
}

// An existing file at `to` is replaced, as POSIX rename does.
BOOL RenameFile(LPCSTR from, LPCSTR to) {
    return from && to &&
                   rename(HostFileName::ToHost(from).c_str(), HostFileName::ToHost(to).c_str()) == 0
               ? TRUE
               : FALSE;
}

// Removes a symbolic link itself, not the file it leads to, and fails for a directory.
BOOL DeleteFile(LPCSTR path) {
    return path && unlink(HostFileName::ToHost(path).c_str()) == 0 ? TRUE : FALSE;
}

// On -1, errno tells the reason, also for null arguments.
int FileStatus(LPCSTR path, struct stat* info, BOOL followLinks) {
    if (!path || !info) {
        errno = EINVAL;
        return -1;
    }
    std::string host = HostFileName::ToHost(path);
    return followLinks ? stat(host.c_str(), info) : lstat(host.c_str(), info);
}

BOOL HostNameToProgram(LPCSTR hostName, LPSTR buffer, UINT size) {
    if (!hostName || !buffer || size == 0)
        return FALSE;
    std::string name = HostFileName::ToProgram(hostName);
    // The terminator needs room too: a 12-character name takes a size of 13. A name that does not
    // fit is refused, not cut.
    if (name.size() >= size)
        return FALSE;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return TRUE;
}

BOOL ProgramNameToHost(LPCSTR programName, LPSTR buffer, UINT size) {
    if (!programName || !buffer || size == 0)
        return FALSE;
    std::string name = HostFileName::ToHost(programName);
    if (name.size() >= size)
        return FALSE;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return TRUE;
}

BOOL LinkFile(LPCSTR existing, LPCSTR newName) {
    return existing && newName &&
                   link(HostFileName::ToHost(existing).c_str(),
                        HostFileName::ToHost(newName).c_str()) == 0
               ? TRUE
               : FALSE;
}

int ReadLinkTarget(LPCSTR path, LPSTR buffer, UINT size) {
    if (!path || !buffer || size == 0)
        return -1;
    char target[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    ssize_t length = readlink(HostFileName::ToHost(path).c_str(), target, sizeof target - 1);
    if (length < 0)
        return -1;
    target[length] = '\0';
    std::string name = HostFileName::ToProgram(target);
    // Returning `size` signals a buffer too small; a target that fits returns less. The buffer is
    // left untouched.
    if (name.size() >= size)
        return static_cast<int>(size);
    memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<int>(name.size());
}

// Follows links, so a dangling link does not exist here, while a pipe or device does.
BOOL FileExists(LPCSTR path) {
    struct stat info;
    return path && stat(HostFileName::ToHost(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode)
               ? TRUE
               : FALSE;
}

// Not a Windows call: a file of its own for a safe save, so that no one else's file or link can
// stand in its place.
HFILE CreateNewFile(LPCSTR path, UINT permissions) {
    // O_EXCL makes the open fail if the name is taken, even by a dangling link.
    if (!path)
        return HFILE_ERROR;
    return Adopt(open(HostFileName::ToHost(path).c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions & 07777));
}
