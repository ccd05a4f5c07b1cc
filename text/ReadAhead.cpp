#include "ReadAhead.h"

ReadAhead::~ReadAhead() {
    if (!threaded_)
        return;
    stop_ = true;
    taken_.fetch_add(1);
    taken_.notify_one();
    pthread_join(thread_, nullptr);
}

UINT ReadAhead::ReadPiece(unsigned piece) {
    return _lread(file_, loader_.ReadArea(piece % 2), static_cast<UINT>(TextLoader::ReadSize));
}

// The first piece is read here; only a file that fills it has the rest read on a thread.
UINT ReadAhead::Next() {
    if (next_ == 0) {
        sizes_[0] = ReadPiece(0);
        filled_ = 1;
        if (sizes_[0] == TextLoader::ReadSize)
            threaded_ = pthread_create(&thread_, nullptr, ThreadMain, this) == 0;
    } else if (!threaded_) {
        sizes_[next_ % 2] = ReadPiece(next_);
    } else {
        for (unsigned filled; (filled = filled_.load(std::memory_order_acquire)) <= next_;)
            filled_.wait(filled);
    }
    return sizes_[next_ % 2];
}

void ReadAhead::Taken() {
    ++next_;
    taken_.store(next_, std::memory_order_release);
    taken_.notify_one();
}

void* ReadAhead::ThreadMain(void* self) {
    static_cast<ReadAhead*>(self)->Serve();
    return nullptr;
}

// Piece k goes into the window of piece k - 2, once the loader has taken that one.
void ReadAhead::Serve() {
    for (unsigned piece = 1;; ++piece) {
        for (unsigned taken; (taken = taken_.load(std::memory_order_acquire)) + 1 < piece;) {
            if (stop_)
                return;
            taken_.wait(taken);
        }
        if (stop_)
            return;
        UINT count = ReadPiece(piece);
        sizes_[piece % 2] = count;
        filled_.store(piece + 1, std::memory_order_release);
        filled_.notify_one();
        if (Ends(count))
            return;
    }
}
