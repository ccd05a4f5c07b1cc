// Memory for one buffer's lines. Line records and small text blocks are cut from large chunks, so a
// big load pays no per-block overhead; bigger blocks come from malloc.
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

    // Loading builds many lines in a row: their blocks are cut one after another from a run, the
    // free end of the newest chunk, with no call per block. Only a heap that cuts blocks from
    // chunks has runs; otherwise every block is allocated on its own.
    static constexpr bool HasRuns() { return Chunked; }
    // Whether a block of this size may be cut from a run (bigger ones are allocated on their own).
    static constexpr bool FitsRun(size_t size) { return Chunked && size <= LargestChunked; }
    struct Run {
        char* Next = nullptr;
        char* End = nullptr;
        size_t Blocks = 0; // blocks cut from the run and not yet counted as handed out
    };
    // Gives the run at least `bytes` of room, taking a new chunk when the newest one is too full;
    // asks the gate first, like any allocation. False when out of memory; the run has then ended.
    // While a run is open the heap hands out no other chunked block.
    bool ExtendRun(Run& run, size_t bytes);
    // Takes back the room the run did not use and counts its blocks as handed out; the run is then
    // empty.
    void EndRun(Run& run);
    // A long run can have the chunk after its current one made early and set aside, so that its
    // pages can be made ready while the run fills the current one. Returns that chunk's room (one
    // made before is returned again), or null for small chunks or when memory is short.
    char* SetAsideNextChunk(size_t& room);
    // Gives back a chunk set aside and not taken; it was never counted as held.
    void DropSetAside();

    size_t BytesHeld() const { return chunkBytes_ + largeBytes_; }
    // Blocks handed out and not yet freed: what a failed operation must leave as it found it.
    size_t LiveBlocks() const { return liveBlocks_; }

private:
#ifdef TAVRIN_HEAP_PASSTHROUGH
    // Sanitizer builds: every block is its own malloc so that overruns and leaks are seen per
    // block.
    static constexpr bool Chunked = false;
#else
    static constexpr bool Chunked = true;
#endif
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
    size_t ChunkSizeFor(size_t atLeast) const;
    static Chunk* NewChunk(size_t size);
    void PushFree(void* block, size_t size);

    FreeBlock* freeLists_[LargestChunked / Granule + 1] = {};
    Chunk* chunks_ = nullptr;
    Chunk* setAside_ = nullptr;
    char* bumpNext_ = nullptr;
    char* bumpEnd_ = nullptr;
    size_t nextChunkSize_ = FirstChunkSize;
    size_t chunkBytes_ = 0;
    size_t largeBytes_ = 0;
    size_t liveBlocks_ = 0;
};
