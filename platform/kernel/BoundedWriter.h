// Collects formatted output in a caller's buffer, dropping whatever would not fit with the
// terminating zero, so no format can write past the buffer.
#pragma once

#include <cstddef>

class BoundedWriter {
public:
    BoundedWriter(char* buffer, size_t size) : buffer_(buffer), size_(size) {}
    void Put(char c) {
        if (used_ + 1 < size_)
            buffer_[used_++] = c;
    }
    void Put(const char* text, size_t n) {
        for (size_t i = 0; i < n; ++i)
            Put(text[i]);
    }
    void Repeat(char c, int n) {
        for (int i = 0; i < n; ++i)
            Put(c);
    }
    int Finish() {
        if (size_ > 0)
            buffer_[used_] = '\0';
        return static_cast<int>(used_);
    }

private:
    char* buffer_;
    size_t size_;
    size_t used_ = 0;
};
