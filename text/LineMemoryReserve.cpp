#include "LineMemoryReserve.h"

#include <sys/mman.h>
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
    room &= ~uint64_t(Alignment - 1);
    return room > SIZE_MAX ? 0 : static_cast<size_t>(room);
}

// The mapping is a piece longer than asked, cut to the aligned range. The pages are made present
// on a thread of their own: only by asking the kernel, which leaves their contents alone, so the
// thread may go on over pieces already taken and written.
LineMemoryReserve::LineMemoryReserve(size_t bytes) {
    bytes &= ~(Alignment - 1);
    if (bytes == 0)
        return;
    void* mapped = mmap(nullptr, bytes + Alignment, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    uintptr_t at = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (at + Alignment - 1) & ~uintptr_t(Alignment - 1);
    if (aligned > at)
        munmap(mapped, aligned - at);
    if (size_t after = at + Alignment - aligned)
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
    if (Current == this)
        Current = nullptr;
}

void* LineMemoryReserve::Take(size_t size) {
    if (!start_ || size == 0 || size % Alignment != 0 || size > size_ - taken_)
        return nullptr;
    taken_ += size;
    return start_ + taken_ - size;
}

void LineMemoryReserve::End() {
    stop_ = true;
    if (started_) {
        pthread_join(thread_, nullptr);
        started_ = false;
    }
    if (start_ && taken_ < size_)
        munmap(start_ + taken_, size_ - taken_);
    start_ = nullptr;
    size_ = taken_ = 0;
}

void* LineMemoryReserve::ThreadMain(void* self) {
    static_cast<LineMemoryReserve*>(self)->MakePresent();
    return nullptr;
}

// From the front, the way pieces are taken. Pages a taker has met already cost only a look.
void LineMemoryReserve::MakePresent() {
#ifdef MADV_POPULATE_WRITE
    for (size_t at = 0; at < size_ && !stop_.load(std::memory_order_relaxed); at += Step) {
        size_t step = size_ - at < Step ? size_ - at : Step;
        if (madvise(start_ + at, step, MADV_POPULATE_WRITE) != 0)
            break;
    }
#endif
}
