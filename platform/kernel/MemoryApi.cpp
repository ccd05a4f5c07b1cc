// Global and local memory calls, over MemoryBlocks.
#include "MemoryBlocks.h"
#include "winkernel.h"

namespace {

MemoryBlocks& Blocks() {
    return MemoryBlocks::Instance();
}

uintptr_t Value(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

// Each lock raises the count, and Reallocate refuses a block whose count is above zero, so a
// resize cannot move the data behind the returned pointer.
LPVOID Lock(uintptr_t handle) {
    MemoryBlocks::Block* block = Blocks().Find(handle);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->data;
}

// TRUE means that locks remain. After two locks, three calls give TRUE, FALSE, FALSE: the last
// unlock returns the same as an unknown handle or a block that is not locked.
BOOL Unlock(uintptr_t handle) {
    MemoryBlocks::Block* block = Blocks().Find(handle);
    if (!block || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    // Without GMEM_MOVEABLE the handle is the data's own address, usable as a pointer without a
    // lock.
    bool fixed = !(flags & GMEM_MOVEABLE);
    return reinterpret_cast<HGLOBAL>(Blocks().Allocate(bytes, fixed, flags & GMEM_ZEROINIT, flags));
}

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags) {
    // Only the stored flags are replaced: the size asked for is ignored and the data stays put, so
    // this also works on fixed and locked blocks, which Reallocate refuses.
    if (flags & GMEM_MODIFY) {
        MemoryBlocks::Block* found = Blocks().Find(Value(block));
        if (!found)
            return nullptr;
        found->flags = flags & ~GMEM_MODIFY;
        return block;
    }
    return reinterpret_cast<HGLOBAL>(
        Blocks().Reallocate(Value(block), bytes, flags & GMEM_ZEROINIT));
}

LPVOID GlobalLock(HGLOBAL block) {
    return Lock(Value(block));
}

BOOL GlobalUnlock(HGLOBAL block) {
    return Unlock(Value(block));
}

// Null is success; a handle that is not found comes back as it was given.
HGLOBAL GlobalFree(HGLOBAL block) {
    return Blocks().Free(Value(block)) ? nullptr : block;
}

DWORD GlobalSize(HGLOBAL block) {
    MemoryBlocks::Block* found = Blocks().Find(Value(block));
    return found ? static_cast<DWORD>(found->size) : 0;
}

UINT GlobalFlags(HGLOBAL block) {
    MemoryBlocks::Block* found = Blocks().Find(Value(block));
    // The low byte carries the lock count, and of the stored flags GMEM_DDESHARE alone is
    // reported.
    return found ? (found->locks & 0xFF) | (found->flags & GMEM_DDESHARE) : 0;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    bool fixed = !(flags & LMEM_MOVEABLE);
    return reinterpret_cast<HLOCAL>(Blocks().Allocate(bytes, fixed, flags & LMEM_ZEROINIT, flags));
}

HLOCAL LocalFree(HLOCAL block) {
    return Blocks().Free(Value(block)) ? nullptr : block;
}

LPVOID LocalLock(HLOCAL block) {
    return Lock(Value(block));
}

BOOL LocalUnlock(HLOCAL block) {
    return Unlock(Value(block));
}

UINT LocalSize(HLOCAL block) {
    MemoryBlocks::Block* found = Blocks().Find(Value(block));
    return found ? static_cast<UINT>(found->size) : 0;
}
