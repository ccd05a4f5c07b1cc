// The rectangles of a region: a few kept inline, more on the heap. Most regions the platform
// makes (a window's visible area, a row's clip, a fill) are one rectangle or a handful, and
// copying or combining those then touches no heap at all. Growing beyond the inline room throws
// std::bad_alloc when memory runs out, as a vector does.
#pragma once

#include "windef.h"

#include <cstddef>
#include <span>

class RectList {
public:
    static constexpr size_t InlineCapacity = 4;

    RectList() = default;
    RectList(const RectList& other);
    RectList(RectList&& other) noexcept;
    RectList& operator=(const RectList& other);
    RectList& operator=(RectList&& other) noexcept;
    ~RectList();

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    RECT* begin() { return data_; }
    RECT* end() { return data_ + size_; }
    const RECT* begin() const { return data_; }
    const RECT* end() const { return data_ + size_; }
    const RECT& front() const { return data_[0]; }
    RECT& operator[](size_t i) { return data_[i]; }
    const RECT& operator[](size_t i) const { return data_[i]; }
    RECT& back() { return data_[size_ - 1]; }
    const RECT& back() const { return data_[size_ - 1]; }
    std::span<const RECT> View() const { return {data_, size_}; }

    void clear() { size_ = 0; }
    void reserve(size_t count) {
        if (count > capacity_)
            Grow(count);
    }
    void push_back(const RECT& rect) {
        if (size_ == capacity_)
            Grow(capacity_ * 2);
        data_[size_++] = rect;
    }
    // Drops the rectangles from `count` on.
    void Truncate(size_t count) {
        if (count < size_)
            size_ = count;
    }

private:
    bool IsInline() const { return data_ == inline_; }
    void Grow(size_t capacity);
    void Release();

    RECT* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = InlineCapacity;
    RECT inline_[InlineCapacity];
};
