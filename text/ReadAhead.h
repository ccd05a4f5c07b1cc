// Reads a file into a TextLoader's two windows on a second thread, one piece ahead of the loader,
// so that copying the file's bytes in and building lines from them overlap. A small file (one
// piece) is read without a thread, and so is every file when no thread can be started.
#pragma once

#include "TextLoader.h"

#include <windows.h>

#include <atomic>
#include <pthread.h>

class ReadAhead {
public:
    ReadAhead(HFILE file, TextLoader& loader) : file_(file), loader_(loader) {}
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Waits for the next piece, which lies in the loader's NextWindow(): its size, 0 at the end
    // of the file, or HFILE_ERROR as a UINT when the read failed.
    UINT Next();
    // The loader has taken the piece Next returned; its window may be filled again.
    void Taken();

private:
    static void* ThreadMain(void* self);
    void Serve();
    UINT ReadPiece(unsigned piece);
    static bool Ends(UINT count) { return count == 0 || count == static_cast<UINT>(HFILE_ERROR); }

    HFILE file_;
    TextLoader& loader_;
    pthread_t thread_{};
    bool threaded_ = false;
    unsigned next_ = 0;  // pieces handed to the loader
    UINT sizes_[2] = {}; // of the pieces in the two windows
    std::atomic<unsigned> filled_{0};
    std::atomic<unsigned> taken_{0};
    std::atomic<bool> stop_{false};
};
