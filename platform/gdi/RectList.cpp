/*
 * Keeps rectangles in an array inside the list until they outgrow it, then in a heap block the
 * list owns and frees.
 */
#include "gdi/RectList.h"

#include <algorithm>

RectList::RectList(const RectList& other) {
    *this = other;
}

RectList::RectList(RectList&& other) noexcept {
    *this = std::move(other);
}

RectList& RectList::operator=(const RectList& other) {
    if (&other == this)
        return *this;
    // Emptied first, so growing copies no old rectangles and a failed allocation leaves an empty
    // list.
    size_ = 0;
    reserve(other.size_);
    std::copy(other.begin(), other.end(), data_);
    size_ = other.size_;
    return *this;
}

RectList& RectList::operator=(RectList&& other) noexcept {
    if (&other == this)
        return *this;
    if (other.IsInline()) {
        // A few rectangles: they fit whatever room this list has.
        std::copy(other.begin(), other.end(), data_);
        size_ = other.size_;
        other.size_ = 0;
        return *this;
    }
    Release();
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    // The source goes back to its own array, or both destructors would free the same block.
    other.data_ = other.inline_;
    other.size_ = 0;
    other.capacity_ = InlineCapacity;
    return *this;
}

RectList::~RectList() {
    Release();
}

void RectList::Release() {
    if (!IsInline())
        delete[] data_;
    data_ = inline_;
    capacity_ = InlineCapacity;
}

void RectList::Grow(size_t capacity) {
    // At least doubling keeps repeated appends cheap: a capacity of 8 asked for 9 becomes 16.
    capacity = std::max(capacity, capacity_ * 2);
    RECT* fresh = new RECT[capacity]; // throws, leaving the list as it was
    std::copy(begin(), end(), fresh);
    if (!IsInline())
        delete[] data_;
    data_ = fresh;
    capacity_ = capacity;
}
