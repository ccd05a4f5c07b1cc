#include "LineHeap.h"

#include <cstdlib>

bool (*LineHeap::AllocationGate)() = nullptr;

// Chunks this big are worth setting aside early, to be made ready on the second core.
static constexpr size_t SetAsideFrom = 2 * 1024 * 1024;

LineHeap::~LineHeap() {
    DropSetAside();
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

// Chunks double in size, so a small document holds little and a big load needs few chunks.
size_t LineHeap::ChunkSizeFor(size_t atLeast) const {
    size_t size = nextChunkSize_;
    while (size < atLeast + sizeof(Chunk))
        size *= 2;
    return size;
}

// Chunks use the system's ordinary pages. Huge pages make fewer faults in memory the process has
// touched before, but where the machine must first find and clear them (a new program's first
// big load) they cost several times more.
LineHeap::Chunk* LineHeap::NewChunk(size_t size) {
    Chunk* chunk = static_cast<Chunk*>(std::aligned_alloc(Granule, size));
    if (chunk)
        chunk->Size = size;
    return chunk;
}

// The tail left in the old chunk is given to the free lists so nothing is wasted.
bool LineHeap::AddChunk(size_t atLeast) {
    size_t size = ChunkSizeFor(atLeast);
    Chunk* chunk;
    if (setAside_ && setAside_->Size >= size) {
        chunk = setAside_;
        setAside_ = nullptr;
    } else {
        chunk = NewChunk(size);
    }
    if (!chunk)
        return false;
    size = chunk->Size;
    for (size_t left = bumpEnd_ - bumpNext_; left >= Granule;) {
        size_t piece = left > LargestChunked ? LargestChunked : left;
        PushFree(bumpNext_, piece);
        bumpNext_ += piece;
        left -= piece;
    }
    chunk->Previous = chunks_;
    chunks_ = chunk;
    chunkBytes_ += size;
    bumpNext_ = reinterpret_cast<char*>(chunk + 1);
    bumpEnd_ = reinterpret_cast<char*>(chunk) + size;
    if (nextChunkSize_ < LargestChunkSize)
        nextChunkSize_ *= 2;
    return true;
}

char* LineHeap::SetAsideNextChunk(size_t& room) {
    if (!setAside_) {
        size_t size = ChunkSizeFor(0);
        if (!Chunked || size < SetAsideFrom || (AllocationGate && !AllocationGate()))
            return nullptr;
        setAside_ = NewChunk(size);
        if (!setAside_)
            return nullptr;
    }
    room = setAside_->Size - sizeof(Chunk);
    return reinterpret_cast<char*>(setAside_ + 1);
}

void LineHeap::DropSetAside() {
    std::free(setAside_);
    setAside_ = nullptr;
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
