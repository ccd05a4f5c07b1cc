/*
 * Keeps a line's bytes in a heap block apart from the line's record. Insert grows the block
 * through Reserve, which carries the old bytes over; Assign overwrites them, so it copies nothing.
 * Blocks are freed by their Capacity, so Text and Capacity must change together.
 */
#include "TextLine.h"

#include "LineHeap.h"

#include <cstring>
#include <new>

TextLine* TextLine::Create(LineHeap& heap, const char* bytes, uint16_t n) {
    void* record = heap.Allocate(sizeof(TextLine));
    if (!record)
        return nullptr;
    uint16_t capacity = RoundCapacity(n);
    char* text = static_cast<char*>(heap.Allocate(capacity));
    if (!text) {
        // Gives the record back, so a failed call leaves nothing allocated.
        heap.Free(record, sizeof(TextLine));
        return nullptr;
    }
    TextLine* line = new (record) TextLine;
    line->Text = text;
    line->Capacity = capacity;
    line->Length = n;
    if (bytes && n)
        std::memcpy(text, bytes, n);
    return line;
}

void TextLine::Release(LineHeap& heap, TextLine* line, bool alsoLine) {
    heap.Free(line->Text, line->Capacity);
    line->Text = nullptr;
    line->Capacity = 0;
    line->Length = 0;
    if (alsoLine) {
        line->~TextLine();
        heap.Free(line, sizeof(TextLine));
    }
}

int TextLine::Reserve(LineHeap& heap, uint32_t n) {
    if (n <= Capacity)
        return 1;
    // A block of 16 still serves n = 16; n = 17 gets 32 bytes.
    uint16_t capacity = RoundCapacity(n);
    char* text = static_cast<char*>(heap.Allocate(capacity));
    if (!text)
        return 0;
    if (Length)
        std::memcpy(text, Text, Length);
    heap.Free(Text, Capacity);
    Text = text;
    Capacity = capacity;
    return 1;
}

int TextLine::Insert(LineHeap& heap, uint16_t pos, const char* bytes, uint16_t n) {
    if (!Reserve(heap, uint32_t(Length) + n))
        return 0;
    // The ranges may overlap, hence memmove.
    std::memmove(Text + pos + n, Text + pos, Length - pos);
    if (n)
        std::memcpy(Text + pos, bytes, n);
    Length = static_cast<uint16_t>(Length + n);
    return 1;
}

int TextLine::Assign(LineHeap& heap, const char* bytes, uint16_t n) {
    if (n > Capacity) {
        uint16_t capacity = RoundCapacity(n);
        char* text = static_cast<char*>(heap.Allocate(capacity));
        if (!text)
            return 0;
        // Freed only once the new block exists, so failure leaves the line intact.
        heap.Free(Text, Capacity);
        Text = text;
        Capacity = capacity;
    }
    if (n)
        std::memcpy(Text, bytes, n);
    Length = n;
    return 1;
}

void TextLine::Remove(uint16_t from, uint16_t to) {
    // Needs from <= to < Length. With Length 5, removing 1..2 moves two bytes from 3 to 1 and
    // leaves Length 3.
    std::memmove(Text + from, Text + to + 1, Length - to - 1);
    Length = static_cast<uint16_t>(Length - (to - from + 1));
}
