// Makes the pages of memory set aside for later present on a second core, so that the kernel's
// clearing of fresh pages, the largest part of loading a big file, happens there and not on the
// loading thread. The helper makes the pages of a range that nothing uses yet present, and lets go
// of it, waited for, before the range is used. Without a thread (or a second processor) nothing
// happens, and the loading thread meets every fresh page itself, as it would anyway.
#pragma once

#include <atomic>
#include <cstddef>
#include <pthread.h>

class PagePrefaulter {
public:
    // Ranges smaller than this are left to the loading thread.
    static constexpr size_t SmallestRange = 2 * 1024 * 1024;

    // How the helper makes pages present: by asking the kernel where it can (writing each page
    // where it cannot), or always by writing each page, with a helper started even on one
    // processor, so that the writing path can be run on any machine.
    enum class Way { AskTheKernel, WriteEachPage };

    explicit PagePrefaulter(Way way = Way::AskTheKernel) : way_(way) {}
    ~PagePrefaulter();
    PagePrefaulter(const PagePrefaulter&) = delete;
    PagePrefaulter& operator=(const PagePrefaulter&) = delete;

    // Starts on a range that nothing uses until Release; its contents may change. Never waits;
    // the helper thread starts on the first range.
    void Prepare(char* start, size_t size);
    // The helper lets go of the range given to Prepare, which may be used once this returns.
    void Release();
    // Ends the helper thread; preparing later does nothing.
    void Stop();

private:
    // Pages made present in one go, between looks at whether to let go.
    static constexpr size_t Step = 256 * 1024;

    bool StartThread();
    static void* ThreadMain(void* self);
    void Serve();
    void Touch(char* start, size_t size);

    const Way way_;
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wake_ = PTHREAD_COND_INITIALIZER;
    pthread_cond_t letGo_ = PTHREAD_COND_INITIALIZER;
    pthread_t thread_{};
    bool started_ = false;
    bool unavailable_ = false; // no thread could be started, or it was stopped
    char* start_ = nullptr;    // the range to prepare next
    size_t size_ = 0;
    bool pending_ = false;
    bool busy_ = false; // the helper is writing to a range
    bool stop_ = false;
    std::atomic<bool> cancel_{false};
};
