/*
 * Puts writes and allocations to an installed hook, which may shorten or fail them; with no hook
 * they pass unchanged. The hooks and their counters are static, so they hold for the whole
 * process, and installing a hook restarts its own count. WriteAll asks the write hook once per
 * request, however many write calls it then takes.
 */
#include "kernel/KernelFaults.h"

#include <cerrno>
#include <unistd.h>

KernelFaults::WriteFault KernelFaults::writeFault_ = nullptr;
KernelFaults::AllocFault KernelFaults::allocFault_ = nullptr;
unsigned long KernelFaults::writes_ = 0;
unsigned long KernelFaults::allocations_ = 0;

void KernelFaults::SetWriteFault(WriteFault fault) {
    writeFault_ = fault;
    writes_ = 0;
}

void KernelFaults::SetAllocFault(AllocFault fault) {
    allocFault_ = fault;
    allocations_ = 0;
}

long KernelFaults::AllowedWrite(size_t requested) {
    if (!writeFault_)
        return static_cast<long>(requested);
    long allowed = writeFault_(++writes_, requested);
    // A hook may shorten a request but not lengthen it: 500 allowed for 100 requested gives 100. A
    // negative answer passes through as failure.
    return allowed > static_cast<long>(requested) ? static_cast<long>(requested) : allowed;
}

bool KernelFaults::AllocationFails(size_t bytes) {
    return allocFault_ && allocFault_(++allocations_, bytes);
}

bool KernelFaults::WriteAll(int fd, const void* data, size_t count) {
    long allowed = AllowedWrite(count);
    if (allowed < 0) {
        errno = EIO;
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    size_t limit = static_cast<size_t>(allowed);
    size_t done = 0;
    while (done < limit) {
        ssize_t n = write(fd, bytes + done, limit - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    // A shortened request still writes its allowed bytes, then reports a full disk.
    if (done < count)
        errno = ENOSPC;
    return done == count;
}
