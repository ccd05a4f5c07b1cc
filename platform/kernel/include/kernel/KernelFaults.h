// Seams through which tests make file writes and allocations fail on purpose: a full disk or
// exhausted memory are injected, not hoped for. Counting starts again whenever a seam is set.
#pragma once

#include <cstddef>

class KernelFaults {
public:
    // Called before each write of `_lwrite` and of profile saving, with the 1-based number of
    // the write since the seam was set. Returns how many bytes may really be written:
    // `requested` for no fault, fewer for a short write, a negative value for a failure.
    using WriteFault = long (*)(unsigned long call, size_t requested);
    // Called before each GlobalAlloc/GlobalReAlloc/LocalAlloc; true makes it fail.
    using AllocFault = bool (*)(unsigned long call, size_t bytes);

    static void SetWriteFault(WriteFault fault);
    static void SetAllocFault(AllocFault fault);

    // For the kernel's own use.
    static long AllowedWrite(size_t requested);
    static bool AllocationFails(size_t bytes);
    // Writes all bytes to a descriptor, as far as the write seam allows; false when anything
    // was left unwritten (errno tells why).
    static bool WriteAll(int fd, const void* data, size_t count);

private:
    static WriteFault writeFault_;
    static AllocFault allocFault_;
    static unsigned long writes_;
    static unsigned long allocations_;
};
