// Memory for the lines of a big file named when the program starts, mapped at once and made
// present on a second thread while the program starts up (host window, fonts), so that loading
// the file finds its pages ready instead of meeting a fault for each on the loading thread. Line
// heaps cut their big chunks from it while it lasts, and only from what is ready; the helper stops
// at the first piece taken, and beyond what it readied the heaps map their own chunks, as without
// a reserve. What none took is given back at End.
// The helper runs at the lowest priority: it uses a processor nothing else wants and never holds
// up the program. Without MADV_POPULATE_WRITE, a thread or a second processor, nothing is ready
// and the reserve gives nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

class LineMemoryReserve {
public:
    // Pieces are multiples of this many bytes, whole pages: each goes back on its own.
    static constexpr size_t PieceSize = 2 * 1024 * 1024;
    // Files smaller than this load quickly enough with the pages met as they come.
    static constexpr uint64_t SmallestFile = 8 * 1024 * 1024;

    // The reserve big chunks are cut from, or none. Set by the reserve's owner.
    static LineMemoryReserve* Current;

    // Room for the lines of a file of this many bytes: lines of source text take about twice
    // their bytes (a record and a block rounded up each); at most half the free memory. 0 for a
    // small file.
    static size_t RoomForFile(uint64_t fileBytes);

    explicit LineMemoryReserve(size_t bytes);
    ~LineMemoryReserve();
    LineMemoryReserve(const LineMemoryReserve&) = delete;
    LineMemoryReserve& operator=(const LineMemoryReserve&) = delete;

    // size bytes (a multiple of PieceSize) with their pages present, or null when the ready
    // rest is smaller or the reserve has ended. The helper stops readying more. The piece is the
    // taker's, given back with munmap.
    void* Take(size_t size);
    // Take returns null from now on. What no one took is given back, by the helper once it has
    // let go of it (never waited for), at the latest when the reserve is destroyed.
    void End();

    size_t Size() const { return size_; }
    size_t Left() const { return ended_ ? 0 : size_ - taken_; }
    // Bytes from the start whose pages are present.
    size_t Ready() const { return ready_.load(std::memory_order_acquire); }

private:
    static void* ThreadMain(void* self);
    void MakePresent();
    void GiveBackRest();

    char* start_ = nullptr;
    size_t size_ = 0;
    size_t taken_ = 0; // bytes from the start handed out; only the taker's thread changes it
    bool ended_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> ready_{0}; // written by the helper only
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
    bool helperDone_ = false; // under mutex_: the helper has let go of the range
    bool gaveBack_ = false;   // under mutex_
    pthread_t thread_{};
    bool started_ = false;
};
