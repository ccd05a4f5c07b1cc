#include "LineMemoryReserve.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

LineMemoryReserve* LineMemoryReserve::Current = nullptr;

size_t LineMemoryReserve::RoomForFile(uint64_t fileBytes) {
    if (fileBytes < SmallestFile)
        return 0;
    uint64_t room = 2 * fileBytes;
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && room > uint64_t(pages) * uint64_t(pageSize) / 2)
        room = uint64_t(pages) * uint64_t(pageSize) / 2;
    room -= room % PieceSize;
    return room > SIZE_MAX ? 0 : static_cast<size_t>(room);
}

// The pages are made present on a thread of their own, only by asking the kernel, which leaves
// their contents alone. They are offered huge pages, which cost far less to make present where
// the kernel has them at hand, and far more where the host must first back them again (a virtual
// machine whose host takes back free memory): the helper may then fall behind, and the loading
// thread does without.
LineMemoryReserve::LineMemoryReserve(size_t bytes) {
    bytes -= bytes % PieceSize;
    if (bytes == 0)
        return;
    // A piece more than asked, cut to a range on a piece (huge page) boundary.
    void* mapped = mmap(nullptr, bytes + PieceSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    uintptr_t at = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (at + PieceSize - 1) / PieceSize * PieceSize;
    if (aligned > at)
        munmap(mapped, aligned - at);
    if (size_t after = at + PieceSize - aligned)
        munmap(reinterpret_cast<void*>(aligned + bytes), after);
    start_ = reinterpret_cast<char*>(aligned);
    size_ = bytes;
#ifdef MADV_HUGEPAGE
    madvise(start_, size_, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    if (sysconf(_SC_NPROCESSORS_ONLN) > 1)
        started_ = pthread_create(&thread_, nullptr, ThreadMain, this) == 0;
#endif
}

LineMemoryReserve::~LineMemoryReserve() {
    End();
    if (started_)
        pthread_join(thread_, nullptr);
    if (Current == this)
        Current = nullptr;
}

void* LineMemoryReserve::Take(size_t size) {
    if (ended_ || !start_ || size == 0 || size % PieceSize != 0 || size > Ready() - taken_)
        return nullptr;
    // Loading has begun: from here the loader readies its own chunks, one ahead, and a second
    // helper would only compete with the loading thread for the processors and the memory map.
    stop_ = true;
    taken_ += size;
    return start_ + taken_ - size;
}

// The helper may be between two steps, or waiting for a processor: whichever of the two comes
// last gives back the rest.
void LineMemoryReserve::End() {
    if (ended_)
        return;
    stop_ = true;
    pthread_mutex_lock(&mutex_);
    ended_ = true;
    if (helperDone_ || !started_)
        GiveBackRest();
    pthread_mutex_unlock(&mutex_);
}

void LineMemoryReserve::GiveBackRest() {
    if (gaveBack_ || !start_)
        return;
    gaveBack_ = true;
    if (taken_ < size_)
        munmap(start_ + taken_, size_ - taken_);
}

void* LineMemoryReserve::ThreadMain(void* self) {
    auto* reserve = static_cast<LineMemoryReserve*>(self);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    reserve->MakePresent();
    pthread_mutex_lock(&reserve->mutex_);
    reserve->helperDone_ = true;
    if (reserve->ended_)
        reserve->GiveBackRest();
    pthread_mutex_unlock(&reserve->mutex_);
    return nullptr;
}

// From the front, the way pieces are taken.
void LineMemoryReserve::MakePresent() {
#ifdef MADV_POPULATE_WRITE
    for (size_t at = 0; at < size_ && !stop_.load(std::memory_order_relaxed); at += PieceSize) {
        if (madvise(start_ + at, PieceSize, MADV_POPULATE_WRITE) != 0)
            break;
        ready_.store(at + PieceSize, std::memory_order_release);
    }
#endif
}
