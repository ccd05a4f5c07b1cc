// The platform's global and local memory blocks. Moveable blocks are reached through checked
// handles; a fixed block's handle is its own address, registered so that a stray or freed
// address is refused. Sizes are exactly what was asked for.
#pragma once

#include "kernel/HandleTable.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class MemoryBlocks {
public:
    struct Block {
        void* data = nullptr;
        size_t size = 0;
        unsigned locks = 0;
        unsigned flags = 0;
    };

    static MemoryBlocks& Instance();

    // 0 when memory runs out (or the allocation seam says so).
    uintptr_t Allocate(size_t bytes, bool fixed, bool zeroed, unsigned flags);
    uintptr_t Reallocate(uintptr_t handle, size_t bytes, bool zeroed);
    bool Free(uintptr_t handle);
    Block* Find(uintptr_t handle);

private:
    MemoryBlocks() : moveable_(MoveableTag) {}
    static constexpr unsigned MoveableTag = 0x4B;

    HandleTable<Block> moveable_;
    std::unordered_map<uintptr_t, Block> fixed_;
};
