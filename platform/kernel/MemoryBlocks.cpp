#include "MemoryBlocks.h"

#include "kernel/KernelFaults.h"

#include <cstdlib>
#include <cstring>

MemoryBlocks& MemoryBlocks::Instance() {
    // Never destroyed: blocks may still be freed while static objects are torn down.
    static auto* instance = new MemoryBlocks();
    return *instance;
}

uintptr_t MemoryBlocks::Allocate(size_t bytes, bool fixed, bool zeroed, unsigned flags) {
    if (KernelFaults::AllocationFails(bytes))
        return 0;
    // A zero-byte block still gets an address of its own.
    void* data = zeroed ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1);
    if (!data)
        return 0;
    Block block{data, bytes, 0, flags};
    uintptr_t handle = 0;
    try {
        if (fixed) {
            handle = reinterpret_cast<uintptr_t>(data);
            fixed_.emplace(handle, block);
        } else {
            handle = moveable_.Add(block);
        }
    } catch (...) {
        handle = 0;
    }
    if (!handle)
        free(data);
    return handle;
}

MemoryBlocks::Block* MemoryBlocks::Find(uintptr_t handle) {
    if (Block* block = moveable_.Find(handle))
        return block;
    auto found = fixed_.find(handle);
    return found == fixed_.end() ? nullptr : &found->second;
}

uintptr_t MemoryBlocks::Reallocate(uintptr_t handle, size_t bytes, bool zeroed) {
    Block* block = Find(handle);
    // A fixed block's handle is its address, which cannot change; nor may a locked block move.
    if (!block || block->locks > 0 || fixed_.count(handle))
        return 0;
    if (KernelFaults::AllocationFails(bytes))
        return 0;
    void* data = realloc(block->data, bytes ? bytes : 1);
    if (!data)
        return 0;
    if (zeroed && bytes > block->size)
        memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    block->data = data;
    block->size = bytes;
    return handle;
}

bool MemoryBlocks::Free(uintptr_t handle) {
    if (Block* block = moveable_.Find(handle)) {
        free(block->data);
        return moveable_.Remove(handle);
    }
    auto found = fixed_.find(handle);
    if (found == fixed_.end())
        return false;
    free(found->second.data);
    fixed_.erase(found);
    return true;
}
