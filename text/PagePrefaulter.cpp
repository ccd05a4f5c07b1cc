#include "PagePrefaulter.h"

#include <cstdint>
#include <sched.h>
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
    cancel_ = true;
    pthread_cond_signal(&wake_);
    pthread_mutex_unlock(&mutex_);
    pthread_join(thread_, nullptr);
    started_ = false;
}

void PagePrefaulter::Prepare(char* start, size_t size) {
    if (size < SmallestRange || unavailable_)
        return;
    if (!started_) {
        started_ = StartThread();
        unavailable_ = !started_;
        if (!started_)
            return;
    }
    pthread_mutex_lock(&mutex_);
    start_ = start;
    size_ = size;
    pending_ = true;
    pthread_cond_signal(&wake_);
    pthread_mutex_unlock(&mutex_);
}

void PagePrefaulter::Release() {
    if (!started_)
        return;
    pthread_mutex_lock(&mutex_);
    pending_ = false;
    if (busy_) {
        cancel_ = true;
        while (busy_)
            pthread_cond_wait(&letGo_, &mutex_);
    }
    pthread_mutex_unlock(&mutex_);
}

// The helper is kept off the loading thread's processor: woken by that thread for every chunk, it
// would otherwise be placed beside it and take turns with it instead of working alongside. With
// no other processor to use there is nothing to gain and no thread is started.
bool PagePrefaulter::StartThread() {
    cpu_set_t others;
    if (sched_getaffinity(0, sizeof others, &others) != 0)
        return false;
    int here = sched_getcpu();
    if (here >= 0)
        CPU_CLR(here, &others);
    if (CPU_COUNT(&others) == 0) {
        if (way_ != Way::WriteEachPage)
            return false;
        others = {};
        sched_getaffinity(0, sizeof others, &others);
    }
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    bool started = pthread_attr_setaffinity_np(&attributes, sizeof others, &others) == 0 &&
                   pthread_create(&thread_, &attributes, ThreadMain, this) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

void* PagePrefaulter::ThreadMain(void* self) {
    static_cast<PagePrefaulter*>(self)->Serve();
    return nullptr;
}

void PagePrefaulter::Serve() {
    pthread_mutex_lock(&mutex_);
    for (;;) {
        while (!pending_ && !stop_)
            pthread_cond_wait(&wake_, &mutex_);
        if (stop_)
            break;
        char* start = start_;
        size_t size = size_;
        pending_ = false;
        busy_ = true;
        cancel_ = false;
        pthread_mutex_unlock(&mutex_);
        Touch(start, size);
        pthread_mutex_lock(&mutex_);
        busy_ = false;
        pthread_cond_signal(&letGo_);
    }
    pthread_mutex_unlock(&mutex_);
}

// The kernel is asked to make the pages present a few hundred at a time, which costs less than a
// fault per page; where it cannot, one write per page does the same (the range is unused). The
// page the range starts in is skipped: the range's owner has written there already. Between
// steps the helper looks whether it must let go.
void PagePrefaulter::Touch(char* start, size_t size) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(start) + size;
    for (uintptr_t at = first; at < end && !cancel_.load(std::memory_order_relaxed); at += Step) {
        uintptr_t stepEnd = end - at > Step ? at + Step : end;
#ifdef MADV_POPULATE_WRITE
        if (way_ == Way::AskTheKernel &&
            madvise(reinterpret_cast<void*>(at), stepEnd - at, MADV_POPULATE_WRITE) == 0)
            continue;
#endif
        for (uintptr_t p = at; p < stepEnd; p += page)
            *reinterpret_cast<volatile char*>(p) = 0;
    }
}
