// Text taken out of a buffer and kept whole, so that it can be put back: the bytes the cut took
// from its first line, then the lines below that the cut removed, unlinked and in order, the last
// one cut short where the cut ended. Whole lines are moved here, never copied.
#pragma once

#include "LineHeap.h"
#include "TextLine.h"

#include <cstdint>

struct TakenText {
    char* Bytes = nullptr; // a block of the buffer's heap, BytesCapacity bytes
    uint16_t Length = 0;
    uint16_t BytesCapacity = 0;
    TextLine* FirstLine = nullptr;
    TextLine* LastLine = nullptr;
    uint32_t LineCount = 0;

    bool IsEmpty() const { return Length == 0 && LineCount == 0; }
    // Gives the bytes and the lines back to the heap; the text is then empty.
    void Release(LineHeap& heap);
    // Room for n bytes in all, keeping those held. False when memory ran out (nothing changed).
    bool ReserveBytes(LineHeap& heap, uint32_t n);
};
