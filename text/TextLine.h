// One line of text: a counted, growable string of bytes linked to its neighbours. The bytes are
// not terminated and may hold any value. Blocks grow in steps of 16 and never shrink.
#pragma once

#include <cstdint>

class LineHeap;

class TextLine {
public:
    uint16_t Length = 0;   // bytes in use
    uint16_t Capacity = 0; // bytes in the text block
    char* Text = nullptr;
    TextLine* Next = nullptr;
    TextLine* Prev = nullptr;

    // The next multiple of 16 strictly above n; n never exceeds the longest line, so it fits.
    static uint16_t RoundCapacity(uint32_t n) { return static_cast<uint16_t>((n & ~15u) + 16); }

    // A new unlinked line holding n bytes (an empty line has Capacity 16): copied from `bytes`, or
    // left for the caller to write when `bytes` is null. Null when out of memory.
    static TextLine* Create(LineHeap& heap, const char* bytes = nullptr, uint16_t n = 0);
    // Releases the line's block and, with alsoLine, the line record itself.
    static void Release(LineHeap& heap, TextLine* line, bool alsoLine);

    // Each returns 1, or 0 when memory ran out; the line is then unchanged. The caller keeps the
    // resulting length within the longest line.
    int Insert(LineHeap& heap, uint16_t pos, const char* bytes, uint16_t n);
    int Assign(LineHeap& heap, const char* bytes, uint16_t n);
    // Makes room for n bytes in all, keeping the content, so that a later Insert cannot fail.
    int Reserve(LineHeap& heap, uint32_t n);

    // Removes the bytes from..to inclusive; never fails and keeps the block.
    void Remove(uint16_t from, uint16_t to);
    void Truncate(uint16_t n) {
        if (n <= Length)
            Length = n;
    }
};
