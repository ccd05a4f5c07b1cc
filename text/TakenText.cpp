/*
 * Frees taken text and grows its byte block, using the heap the text came from.
 */
#include "TakenText.h"

#include <cstring>

void TakenText::Release(LineHeap& heap) {
    if (Bytes)
        heap.Free(Bytes, BytesCapacity);
    for (TextLine* line = FirstLine; line;) {
        // Next is read before the line is released, and the walk ends at LastLine whatever its
        // Next holds.
        TextLine* next = line == LastLine ? nullptr : line->Next;
        TextLine::Release(heap, line, true);
        line = next;
    }
    *this = TakenText();
}

bool TakenText::ReserveBytes(LineHeap& heap, uint32_t n) {
    if (n <= BytesCapacity)
        return true;
    uint16_t capacity = TextLine::RoundCapacity(n);
    char* block = static_cast<char*>(heap.Allocate(capacity));
    if (!block)
        return false;
    // The old block is freed only after its bytes are copied.
    if (Length)
        std::memcpy(block, Bytes, Length);
    if (Bytes)
        heap.Free(Bytes, BytesCapacity);
    Bytes = block;
    BytesCapacity = capacity;
    return true;
}
