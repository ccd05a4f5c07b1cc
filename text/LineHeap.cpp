#include "LineHeap.h"

#include <cstdlib>
#include <sys/mman.h>

bool (*LineHeap::AllocationGate)() = nullptr;

static constexpr size_t HugePage = 2 * 1024 * 1024;

LineHeap::~LineHeap() {
    while (chunks_) {
        Chunk* previous = chunks_->Previous;
        std::free(chunks_);
        chunks_ = previous;
    }
}

bool LineHeap::NeedsFreeAtTeardown(size_t size) {
    return !Chunked || size > LargestChunked;
}

void* LineHeap::Allocate(size_t size) {
    if (AllocationGate && !AllocationGate())
        return nullptr;
    void* block;
    if (Chunked && size <= LargestChunked) {
        block = AllocateChunked(size);
    } else {
        block = std::aligned_alloc(Granule, size);
        if (block)
            largeBytes_ += size;
    }
    if (block)
        ++liveBlocks_;
    return block;
}

void LineHeap::Free(void* block, size_t size) {
    if (!block)
        return;
    --liveBlocks_;
    if (Chunked && size <= LargestChunked) {
        PushFree(block, size);
        return;
    }
    largeBytes_ -= size;
    std::free(block);
}

void LineHeap::PushFree(void* block, size_t size) {
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->Next = freeLists_[size / Granule];
    freeLists_[size / Granule] = freed;
}

void* LineHeap::AllocateChunked(size_t size) {
    FreeBlock*& list = freeLists_[size / Granule];
    if (list) {
        FreeBlock* block = list;
        list = block->Next;
        return block;
    }
    if (static_cast<size_t>(bumpEnd_ - bumpNext_) < size && !AddChunk(size))
        return nullptr;
    void* block = bumpNext_;
    bumpNext_ += size;
    return block;
}

// Chunks double in size, so a small document holds little and a big load needs few chunks. The
// tail left in the old chunk is given to the free lists so nothing is wasted.
bool LineHeap::AddChunk(size_t atLeast) {
    size_t size = nextChunkSize_;
    while (size < atLeast + sizeof(Chunk))
        size *= 2;
    // Big chunks sit on huge-page boundaries: a big file then streams in with few page faults.
    bool huge = size >= HugePage;
    Chunk* chunk = static_cast<Chunk*>(std::aligned_alloc(huge ? HugePage : Granule, size));
    if (!chunk)
        return false;
    if (huge)
        madvise(chunk, size, MADV_HUGEPAGE);
    for (size_t left = bumpEnd_ - bumpNext_; left >= Granule;) {
        size_t piece = left > LargestChunked ? LargestChunked : left;
        PushFree(bumpNext_, piece);
        bumpNext_ += piece;
        left -= piece;
    }
    chunk->Previous = chunks_;
    chunk->Size = size;
    chunks_ = chunk;
    chunkBytes_ += size;
    bumpNext_ = reinterpret_cast<char*>(chunk + 1);
    bumpEnd_ = reinterpret_cast<char*>(chunk) + size;
    if (nextChunkSize_ < LargestChunkSize)
        nextChunkSize_ *= 2;
    return true;
}

void LineHeap::EndRun(Run& run) {
    if (!run.Next)
        return;
    bumpNext_ = run.Next;
    liveBlocks_ += run.Blocks;
    run = Run();
}

bool LineHeap::ExtendRun(Run& run, size_t bytes) {
    EndRun(run);
    if (!Chunked || (AllocationGate && !AllocationGate()))
        return false;
    if (static_cast<size_t>(bumpEnd_ - bumpNext_) < bytes && !AddChunk(bytes))
        return false;
    run.Next = bumpNext_;
    run.End = bumpEnd_;
    return true;
}
