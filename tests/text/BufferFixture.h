// Helpers for the text engine's tests: a buffer that records its notifications, building a buffer
// from lines, reading it back (also as a file holds it), checking its invariants, and failing a
// chosen allocation.
#pragma once

#include "LineHeap.h"
#include "TextBuffer.h"

#include <string>
#include <vector>

class RecordingBuffer : public TextBuffer {
public:
    std::vector<uint16_t> Codes;
    void Notify(uint16_t code) override { Codes.push_back(code); }
};

// Fills an empty buffer with the lines, then puts the cursor at the top and forgets the
// notifications and the modified flag.
void Fill(RecordingBuffer& buffer, const std::vector<std::string>& lines);
std::vector<std::string> Lines(const TextBuffer& buffer);
std::string LineText(const TextLine* line);
// The whole text with CR LF between lines, as a file holds it.
std::string TextOf(const TextBuffer& buffer);
// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Every invariant of the buffer; returns an empty string when all hold.
std::string BrokenInvariant(const TextBuffer& buffer);

// Everything an operation that failed must leave as it was.
struct BufferState {
    std::vector<std::string> Text;
    LineNumber LineCount, LineNo;
    uint16_t Column, GoalColumn, SelectionState;
    TextPosition Anchor, Extent;
    uint8_t Flags;
    size_t LiveBlocks;
    bool operator==(const BufferState& other) const;
};
BufferState StateOf(const TextBuffer& buffer);

// While alive, the allocation with index failAt (0 = the next one) fails; Hit() tells whether the
// operation reached it.
class FailingAllocation {
public:
    explicit FailingAllocation(int failAt);
    ~FailingAllocation();
    bool Hit() const;
};
