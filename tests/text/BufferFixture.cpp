/*
 * Builds text buffers from lists of lines, reads them back, checks their structure and makes one
 * chosen allocation fail. The readers and the checker walk the list from FirstLine along Next and
 * compare what they find with the buffer's own counters. FailingAllocation keeps its countdown in
 * file-level variables shared with the function it installs as LineHeap's gate, so two such
 * objects must not be alive at once.
 */
#include "BufferFixture.h"

#include <fstream>
#include <sstream>

void Fill(RecordingBuffer& buffer, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines: {"ab", "cd"} is insert, split, insert. A line must be under
        // 65536 bytes, or its length wraps in the cast below.
        if (i > 0)
            buffer.SplitLine(false);
        buffer.InsertBytes(lines[i].data(), static_cast<uint16_t>(lines[i].size()));
    }
    buffer.TopOfBuffer();
    // Reset by hand because going to the top leaves the goal column as it was.
    buffer.GoalColumn = 0;
    buffer.ClearModified();
    // Comes last, so that whatever the calls above reported is dropped too.
    buffer.Codes.clear();
}

std::string LineText(const TextLine* line) {
    return std::string(line->Text, line->Length);
}

std::string TextOf(const TextBuffer& buffer) {
    std::string text;
    for (const TextLine* line = buffer.FirstLine; line; line = line->Next) {
        text.append(line->Text, line->Length);
        // An empty last line therefore shows as a closing break: {"a", ""} gives "a\r\n". The
        // buffer's own Separator is not consulted.
        if (line->Next)
            text += "\r\n";
    }
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const TextBuffer& buffer) {
    std::vector<std::string> lines;
    for (const TextLine* line = buffer.FirstLine; line; line = line->Next)
        lines.push_back(LineText(line));
    return lines;
}

// Compares pointers without following wanted, so the caller may read the line's fields only once
// this has returned true.
static bool InList(const TextBuffer& buffer, const TextLine* wanted, LineNumber number) {
    LineNumber n = 0;
    for (const TextLine* line = buffer.FirstLine; line; line = line->Next, ++n)
        if (line == wanted)
            return n == number;
    return false;
}

std::string BrokenInvariant(const TextBuffer& buffer) {
    std::ostringstream broken;
    // Returns at once, since the walk below needs a proper start; later faults are gathered into
    // one message.
    if (!buffer.FirstLine || buffer.FirstLine->Prev)
        return "first line";
    LineNumber count = 0;
    bool cursorFound = false;
    for (const TextLine* line = buffer.FirstLine; line; line = line->Next, ++count) {
        if (line->Next && line->Next->Prev != line)
            broken << "back link at line " << count << "; ";
        if (line->Length > line->Capacity || line->Length > MaxLineLength)
            broken << "length of line " << count << "; ";
        if (line->Capacity % 16 != 0)
            broken << "capacity of line " << count << "; ";
        if (line == buffer.CurLine) {
            cursorFound = true;
            if (count != buffer.LineNo)
                broken << "LineNo " << buffer.LineNo << " but cursor on " << count << "; ";
        }
    }
    if (count != buffer.LineCount)
        broken << "LineCount " << buffer.LineCount << " but " << count << " lines; ";
    if (!buffer.Index().Agrees(buffer.FirstLine, buffer.LineCount))
        broken << "a mark of the line index off its line; ";
    if (!cursorFound)
        broken << "cursor not in the list; ";
    else if (buffer.Column > buffer.CurLine->Length)
        broken << "column past the line end; ";
    if (buffer.HasSelection()) {
        for (const TextPosition* end : {&buffer.Anchor, &buffer.Extent}) {
            if (!InList(buffer, end->Line, end->LineNo))
                broken << "selection end off its line number; ";
            else if (end->Column > end->Line->Length)
                broken << "selection end past its line; ";
        }
        bool anchorFirst = buffer.Anchor.LineNo < buffer.Extent.LineNo ||
                           (buffer.Anchor.LineNo == buffer.Extent.LineNo &&
                            buffer.Anchor.Column < buffer.Extent.Column);
        if (buffer.SelectionState != (anchorFirst ? 1 : 2))
            broken << "selection state; ";
    }
    return broken.str();
}

// The line is compared by address: a selection end moved to another line with the same text counts
// as a change.
static bool SamePosition(const TextPosition& a, const TextPosition& b) {
    return a.Column == b.Column && a.LineNo == b.LineNo && a.Line == b.Line;
}

bool BufferState::operator==(const BufferState& o) const {
    return Text == o.Text && LineCount == o.LineCount && LineNo == o.LineNo && Column == o.Column &&
           GoalColumn == o.GoalColumn && SelectionState == o.SelectionState &&
           SamePosition(Anchor, o.Anchor) && SamePosition(Extent, o.Extent) && Flags == o.Flags &&
           LiveBlocks == o.LiveBlocks;
}

BufferState StateOf(const TextBuffer& b) {
    // The values must follow the order of BufferState's fields. The live block count exposes a
    // block that a failed operation did not give back.
    return {Lines(b),         b.LineCount, b.LineNo, b.Column, b.GoalColumn,
            b.SelectionState, b.Anchor,    b.Extent, b.Flags,  b.Memory().LiveBlocks()};
}

// How many allocations still succeed before one fails; -1 means none is to fail.
static int AllocationsLeft = -1;
static bool FailureHit = false;

// With failAt 2 the count goes 2, 1, 0 over two allowed calls and the third is refused. The count
// then becomes -1, so later allocations succeed and an operation meets a single failure.
static bool AllowAllocation() {
    if (AllocationsLeft == 0) {
        FailureHit = true;
        AllocationsLeft = -1;
        return false;
    }
    if (AllocationsLeft > 0)
        --AllocationsLeft;
    return true;
}

FailingAllocation::FailingAllocation(int failAt) {
    AllocationsLeft = failAt;
    FailureHit = false;
    LineHeap::AllocationGate = AllowAllocation;
}

FailingAllocation::~FailingAllocation() {
    LineHeap::AllocationGate = nullptr;
    // FailureHit is left alone here; the next constructor resets it.
    AllocationsLeft = -1;
}

bool FailingAllocation::Hit() const {
    return FailureHit;
}
