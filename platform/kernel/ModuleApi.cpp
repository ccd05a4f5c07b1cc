// The running program's own path, and free memory.
#include "kernel/HostFileName.h"
#include "winkernel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

// readlink gives no length up front, so grow until the whole path fits.
bool ExecutablePath(std::string& path) {
    try {
        std::string buffer(256, '\0');
        for (;;) {
            ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (n < 0)
                return false;
            // readlink cuts without an error and adds no zero, so a result that fills the buffer
            // may be incomplete: a path of 255 bytes is taken at once, one of 256 is read again
            // with room for 512.
            if (static_cast<size_t>(n) < buffer.size()) {
                buffer.resize(static_cast<size_t>(n));
                path = std::move(buffer);
                return true;
            }
            buffer.resize(buffer.size() * 2);
        }
    } catch (...) {
        return false;
    }
}

// MemAvailable counts what the kernel would hand out (free memory plus reclaimable cache).
bool AvailableFromMeminfo(unsigned long long& bytes) {
    // The 'e' sets close-on-exec, so a program started meanwhile does not inherit the descriptor.
    FILE* meminfo = fopen("/proc/meminfo", "re");
    if (!meminfo)
        return false;
    char line[256];
    bool found = false;
    while (!found && fgets(line, sizeof line, meminfo)) {
        unsigned long long kilobytes = 0;
        if (sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
            bytes = kilobytes * 1024;
            found = true;
        }
    }
    fclose(meminfo);
    return found;
}

} // namespace

// The module handle is ignored. A path that fits returns its length, at most size - 1, so a result
// equal to size means it was cut: 10 bytes into a buffer of 8 leave 7 and a zero, and return 8.
int GetModuleFileName(HMODULE, LPSTR buffer, int size) {
    std::string hostPath;
    if (!buffer || size <= 0 || !ExecutablePath(hostPath))
        return 0;
    std::string path = HostFileName::ToProgram(hostPath.c_str());
    size_t room = static_cast<size_t>(size) - 1;
    size_t n = path.size() < room ? path.size() : room;
    memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return path.size() <= room ? static_cast<int>(n) : size;
}

unsigned long long GetAvailableMemory() {
    unsigned long long bytes = 0;
    if (!AvailableFromMeminfo(bytes)) {
        struct sysinfo info;
        if (sysinfo(&info) != 0)
            return 0;
        // freeram counts units of mem_unit bytes; the cast comes first so that the product is
        // worked out in 64 bits.
        bytes = static_cast<unsigned long long>(info.freeram) * info.mem_unit;
    }
    return bytes;
}

DWORD GetFreeSpace(UINT) {
    unsigned long long bytes = GetAvailableMemory();
    // Held at the top of the range, since a plain cast keeps the low 32 bits and would turn 5 GB
    // into 1 GB.
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(bytes);
}
