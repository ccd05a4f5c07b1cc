#include "LineHeap.h"

#include "LineMemoryReserve.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

bool (*LineHeap::AllocationGate)() = nullptr;

// The size of the host's huge pages where it has them (2 MB on x86-64 and most others).
static constexpr size_t HugePage = LineMemoryReserve::Alignment;
// Chunks this big are worth setting aside early, to be made ready on the second core, and are
// mapped on their own on huge-page boundaries.
static constexpr size_t SetAsideFrom = HugePage;

LineHeap::~LineHeap() {
    DropSetAside();
    while (chunks_) {
        Chunk* previous = chunks_->Previous;
        FreeChunk(chunks_);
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

// A big chunk (whose size is then a multiple of the huge page) is mapped on its own, on a
// huge-page boundary, and offered to the kernel for huge pages: a big load then meets one fault
// and one clearing of 2 MB where it would meet 512 of 4 KB, which cost several times more in all.
// Where the kernel has no huge page to give, the chunk has ordinary pages. While the program's
// start has memory in reserve for the file it was given, big chunks come from there, made ready.
LineHeap::Chunk* LineHeap::NewChunk(size_t size) {
    void* memory = nullptr;
    if (size >= HugePage && LineMemoryReserve::Current)
        memory = LineMemoryReserve::Current->Take(size);
    if (!memory)
        memory = size >= HugePage ? MapAligned(size) : std::aligned_alloc(Granule, size);
    Chunk* chunk = static_cast<Chunk*>(memory);
    if (chunk)
        chunk->Size = size;
    return chunk;
}

// Maps a huge page more than asked and gives back what lies outside the aligned range.
void* LineHeap::MapAligned(size_t size) {
    void* mapped =
        mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (size_t after = start + HugePage - aligned)
        munmap(reinterpret_cast<void*>(aligned + size), after);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void LineHeap::FreeChunk(Chunk* chunk) {
    if (!chunk)
        return;
    if (chunk->Size >= HugePage)
        munmap(chunk, chunk->Size);
    else
        std::free(chunk);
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
    FreeChunk(setAside_);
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
