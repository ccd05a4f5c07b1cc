// Memory for one buffer's lines. Line records and small text blocks are cut from large chunks, so a
// big load touches few fresh pages and pays no per-block overhead; bigger blocks come from malloc.
// Every allocation can fail and then returns null; a test can make any chosen one fail.
#pragma once

#include <cstddef>

class LineHeap {
public:
    // Test seam: when set, every allocation asks it first and fails when it returns false.
    static bool (*AllocationGate)();

    LineHeap() = default;
    ~LineHeap();
    LineHeap(const LineHeap&) = delete;
    LineHeap& operator=(const LineHeap&) = delete;

    // size is a multiple of 16; the block is 16-byte aligned.
    void* Allocate(size_t size);
    void Free(void* block, size_t size);
    // Chunked blocks go away with the heap itself; only malloc'd ones must be freed one by one.
    static bool NeedsFreeAtTeardown(size_t size);

    size_t BytesHeld() const { return chunkBytes_ + largeBytes_; }
    // Blocks handed out and not yet freed: what a failed operation must leave as it found it.
    size_t LiveBlocks() const { return liveBlocks_; }

private:
    static constexpr size_t Granule = 16;
    static constexpr size_t LargestChunked = 1024;
    static constexpr size_t FirstChunkSize = 16 * 1024;
    static constexpr size_t LargestChunkSize = 4 * 1024 * 1024;

    struct FreeBlock {
        FreeBlock* Next;
    };
    struct alignas(16) Chunk {
        Chunk* Previous;
        size_t Size;
    };

    void* AllocateChunked(size_t size);
    bool AddChunk(size_t atLeast);
    void PushFree(void* block, size_t size);

    FreeBlock* freeLists_[LargestChunked / Granule + 1] = {};
    Chunk* chunks_ = nullptr;
    char* bumpNext_ = nullptr;
    char* bumpEnd_ = nullptr;
    size_t nextChunkSize_ = FirstChunkSize;
    size_t chunkBytes_ = 0;
    size_t largeBytes_ = 0;
    size_t liveBlocks_ = 0;
};
