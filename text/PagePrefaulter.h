// Makes the pages of fresh memory present on a second core while the loading thread fills that
// memory from the front. The kernel clears every fresh page before a program sees it, and for a
// big file that clearing is the largest part of a load. Each range is made present from its end
// backwards, so the two threads meet in the middle and share the clearing; the page contents are
// never touched. Without a thread, or without the kernel's help, nothing happens and the loading
// thread meets every fresh page itself, as it would anyway.
#pragma once

#include <atomic>
#include <cstddef>
#include <pthread.h>

class PagePrefaulter {
public:
    // Ranges smaller than this are left to the loading thread.
    static constexpr size_t SmallestRange = 2 * 1024 * 1024;

    PagePrefaulter() = default;
    ~PagePrefaulter();
    PagePrefaulter(const PagePrefaulter&) = delete;
    PagePrefaulter& operator=(const PagePrefaulter&) = delete;

    // Queues a range of memory that stays allocated until Stop. Never waits for the helper; the
    // helper thread starts on the first range.
    void Post(char* start, size_t size);
    // Ends the helper thread, leaving what is still queued; posting later does nothing.
    void Stop();

private:
    struct Range {
        char* Start;
        size_t Size;
    };
    static constexpr unsigned QueueLength = 8;
    static constexpr size_t Step = 2 * 1024 * 1024;

    static void* ThreadMain(void* self);
    void Serve();
    void Populate(const Range& range);

    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wake_ = PTHREAD_COND_INITIALIZER;
    pthread_t thread_{};
    bool started_ = false;
    bool unavailable_ = false; // no thread could be started
    Range queue_[QueueLength] = {};
    unsigned head_ = 0;
    unsigned count_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> kernelRefused_{false};
};
