#include "PagePrefaulter.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

PagePrefaulter::~PagePrefaulter() {
    Stop();
}

void PagePrefaulter::Stop() {
    unavailable_ = true;
    if (!started_)
        return;
    pthread_mutex_lock(&mutex_);
    stop_ = true;
    pthread_cond_signal(&wake_);
    pthread_mutex_unlock(&mutex_);
    pthread_join(thread_, nullptr);
    started_ = false;
}

void PagePrefaulter::Post(char* start, size_t size) {
#ifdef MADV_POPULATE_WRITE
    if (size < SmallestRange || unavailable_ || kernelRefused_)
        return;
    if (!started_) {
        started_ = pthread_create(&thread_, nullptr, ThreadMain, this) == 0;
        unavailable_ = !started_;
        if (!started_)
            return;
    }
    pthread_mutex_lock(&mutex_);
    if (count_ < QueueLength) { // when the helper lags this far, the loading thread clears alone
        queue_[(head_ + count_) % QueueLength] = {start, size};
        ++count_;
        pthread_cond_signal(&wake_);
    }
    pthread_mutex_unlock(&mutex_);
#else
    (void)start;
    (void)size;
#endif
}

void* PagePrefaulter::ThreadMain(void* self) {
    static_cast<PagePrefaulter*>(self)->Serve();
    return nullptr;
}

void PagePrefaulter::Serve() {
    pthread_mutex_lock(&mutex_);
    for (;;) {
        while (count_ == 0 && !stop_)
            pthread_cond_wait(&wake_, &mutex_);
        if (stop_)
            break;
        Range range = queue_[head_];
        head_ = (head_ + 1) % QueueLength;
        --count_;
        pthread_mutex_unlock(&mutex_);
        Populate(range);
        pthread_mutex_lock(&mutex_);
    }
    pthread_mutex_unlock(&mutex_);
}

// Backwards in steps of 2 MB, stopping early when the loader is done; pages the loading thread
// has met already cost only a look at the page table.
void PagePrefaulter::Populate(const Range& range) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(range.Start) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(range.Start) + range.Size) & ~(page - 1);
    while (end > first && !stop_) {
        uintptr_t begin = end - first > Step ? end - Step : first;
        if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) != 0) {
            kernelRefused_ = true;
            return;
        }
        end = begin;
    }
#else
    (void)range;
#endif
}
