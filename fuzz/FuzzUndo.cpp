// Reads its input as random edits of a buffer that keeps a history, with undo, redo, saves,
// pauses, commands grouping changes and failed allocations among them. After every operation the
// buffer must hold its invariants, and an operation that failed must have changed nothing. At the
// end, everything undone must give back the text and cursor it started from, and everything
// redone the text it had reached. On the way, Undo then Redo and Redo then Undo must give back
// the text they started from, and the cursor right after a change (on the operations whose code
// has bit 0x40), and a lone change right after a run was ended must be undone exactly: to the
// text before it.
#include "EditHistory.h"
#include "LineHeap.h"
#include "TextBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FuzzBuffer : public TextBuffer {
public:
    FuzzBuffer() { SpaceIndexMarks(2); } // marks on short texts too
    void Notify(uint16_t code) override {
        if (code == CaretMoved || code == SelectionSet)
            History.EndRun();
    }
    EditHistory History{*this};
};

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string Bytes(size_t n) {
        std::string s;
        while (n-- && !Empty())
            s.push_back(static_cast<char>(Byte()));
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

uint32_t Clock = 0;
uint32_t Now() {
    return Clock;
}

int AllocationsLeft = -1;
bool Gate() {
    if (AllocationsLeft == 0) {
        AllocationsLeft = -1;
        return false;
    }
    if (AllocationsLeft > 0)
        --AllocationsLeft;
    return true;
}

[[noreturn]] void Fail(const char* what, int op) {
    std::fprintf(stderr, "after operation %d: %s\n", op, what);
    std::abort();
}

struct Snapshot {
    std::vector<std::string> Lines;
    LineNumber LineNo = 0;
    uint16_t Column = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const FuzzBuffer& b) {
    Snapshot s;
    for (const TextLine* line = b.FirstLine; line; line = line->Next)
        s.Lines.emplace_back(line->Text, line->Length);
    s.LineNo = b.LineNo;
    s.Column = b.Column;
    return s;
}

void CheckInvariants(const FuzzBuffer& b, int op) {
    LineNumber count = 0;
    const TextLine* previous = nullptr;
    bool cursorFound = false;
    for (const TextLine* line = b.FirstLine; line; previous = line, line = line->Next, ++count) {
        if (line->Prev != previous)
            Fail("a broken back link", op);
        if (b.LineAt(count) != line)
            Fail("the line found by number is another", op);
        if (line->Length > line->Capacity || line->Length > MaxLineLength)
            Fail("a line longer than its block", op);
        if (line == b.CurLine) {
            cursorFound = true;
            if (count != b.LineNo)
                Fail("LineNo is not the cursor line's number", op);
        }
    }
    if (count != b.LineCount)
        Fail("LineCount is not the number of lines", op);
    if (!b.Index().Agrees(b.FirstLine, b.LineCount))
        Fail("a mark of the line index is not on its line", op);
    if (!cursorFound || b.Column > b.CurLine->Length)
        Fail("the cursor is not on the text", op);
}

void MoveTo(FuzzBuffer& b, Input& in) {
    LineNumber n = in.Byte() % b.LineCount;
    TextLine* line = b.LineAt(n);
    b.SetPosition(static_cast<uint16_t>(in.Byte() % (line->Length + 1)), line, n);
}

void Select(FuzzBuffer& b, Input& in) {
    LineNumber n1 = in.Byte() % b.LineCount, n2 = in.Byte() % b.LineCount;
    TextLine* l1 = b.LineAt(n1);
    TextLine* l2 = b.LineAt(n2);
    uint16_t c1 = static_cast<uint16_t>(in.Byte() % (l1->Length + 1));
    uint16_t c2 = static_cast<uint16_t>(in.Byte() % (l2->Length + 1));
    b.SetPosition(c2, l2, n2);
    b.SetSelection(c1, l1, c2, l2);
}

// Applies one operation; true when it changed nothing because it failed.
bool Apply(FuzzBuffer& b, Input& in, uint8_t op, bool& grouped) {
    switch (op % 13) {
    case 0: {
        std::string bytes = in.Bytes(in.Byte() % 6 + 1);
        return b.InsertBytes(bytes.data(), static_cast<uint16_t>(bytes.size())) != 0;
    }
    case 1: {
        std::string bytes = in.Bytes(in.Byte() % 12);
        for (char& c : bytes)
            if (c == '0' || c == '1')
                c = c == '0' ? '\r' : '\n';
        uint16_t state = 0;
        return b.InsertText(bytes.data(), static_cast<uint16_t>(bytes.size()), true, state) != 0;
    }
    case 2:
        return b.SplitLine(true) != 0;
    case 3:
        return b.DeleteBack() > 1;
    case 4:
        return b.DeleteForward() > 1;
    case 5:
        Select(b, in);
        if (in.Byte() & 1) {
            // Only an empty selection or a failure leaves the text as it was.
            std::vector<std::string> before = Take(b).Lines;
            b.DeleteSelection();
            return Take(b).Lines == before;
        }
        return false;
    case 6:
        MoveTo(b, in);
        return false;
    case 7:
        return b.History.Undo() != 0;
    case 8:
        return b.History.Redo() != 0;
    case 9:
        Clock += in.Byte() * 16u;
        return false;
    case 10:
        if (grouped)
            b.History.EndStep();
        else
            b.History.BeginStep();
        grouped = !grouped;
        return false;
    case 11:
        b.ClearModified();
        b.History.MarkSaved();
        return false;
    default:
        b.History.EndRun();
        return false;
    }
}

// Undo then Redo, and Redo then Undo, each give back the text they started from, and Undo then
// Redo right after a change the cursor too (once the cursor has been moved away, Redo puts it at
// the change again).
void CheckRoundTrips(FuzzBuffer& b, int op, bool justChanged) {
    const Snapshot now = Take(b);
    if (b.History.CanUndo() && b.History.Undo() == 0) {
        if (b.History.Redo() != 0)
            Fail("redo after undo failed with memory to spare", op);
        if (Take(b).Lines != now.Lines)
            Fail("undo then redo is not the text before", op);
        if (justChanged && !(Take(b) == now))
            Fail("undo then redo right after a change is not the cursor before", op);
    }
    if (b.History.CanRedo() && b.History.Redo() == 0) {
        if (b.History.Undo() != 0)
            Fail("undo after redo failed with memory to spare", op);
        if (Take(b).Lines != now.Lines)
            Fail("redo then undo is not the text before", op);
    }
}

bool IsChange(uint8_t op) {
    return op % 13 <= 5;
}

// TAVRIN_FUZZ_TRACE set: every operation is printed, to follow a crash.
const bool Trace = std::getenv("TAVRIN_FUZZ_TRACE") != nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LineHeap::AllocationGate = Gate;
    Input in(data, size);
    FuzzBuffer b;
    if (!b.IsUsable())
        return 0;
    b.History.SetClock(Now);
    b.SetRecorder(&b.History);
    const Snapshot start = Take(b);
    Snapshot saved = start;
    bool grouped = false;
    uint8_t previous = 0;
    // The text where the group's open step began: at BeginStep, and again after an Undo, Redo or
    // save inside the group, each of which makes the next change a step of its own.
    Snapshot groupStep;
    for (int op = 0; !in.Empty(); ++op) {
        uint8_t code = in.Byte();
        if (code & 0x80)
            AllocationsLeft = in.Byte() % 8;
        Snapshot before = Take(b);
        bool couldUndo = b.History.CanUndo(), couldRedo = b.History.CanRedo();
        size_t held = b.History.BytesHeld();
        bool failed = Apply(b, in, code & 0x7F, grouped);
        if (Trace)
            std::fprintf(stderr, "op %d: %d%s -> %zu lines, cursor %u:%u, failed %d\n", op,
                         (code & 0x7F) % 13, code & 0x80 ? " (allocation armed)" : "",
                         Take(b).Lines.size(), b.LineNo, b.Column, failed);
        AllocationsLeft = -1;
        CheckInvariants(b, op);
        if (failed && (!(Take(b).Lines == before.Lines) || b.History.CanUndo() != couldUndo ||
                       b.History.CanRedo() != couldRedo || b.History.BytesHeld() != held))
            Fail("a failed operation changed the text or the history", op);
        if ((code & 0x7F) % 13 == 11)
            saved = Take(b);
        if (!b.IsModified() && Take(b).Lines != saved.Lines)
            Fail("unmodified, yet not the saved text", op);
        uint8_t kind = (code & 0x7F) % 13;
        // A change that follows the end of a run is a step of its own: Undo takes back exactly it.
        if (!grouped && !failed && IsChange(kind) && previous == 12 &&
            Take(b).Lines != before.Lines) {
            const Snapshot after = Take(b);
            if (b.History.Undo() != 0)
                Fail("undo of a change failed with memory to spare", op);
            if (Take(b).Lines != before.Lines)
                Fail("undo took back more or less than the one change", op);
            if (b.History.Redo() != 0 || !(Take(b) == after))
                Fail("redo did not give back the change", op);
        }
        if (grouped &&
            (kind == 10 || (kind == 7 && couldUndo) || (kind == 8 && couldRedo) || kind == 11))
            groupStep = Take(b);
        // A group just ended: Undo takes back exactly its last step.
        if (!grouped && kind == 10 && Take(b).Lines != groupStep.Lines) {
            const Snapshot after = Take(b);
            if (b.History.Undo() != 0)
                Fail("undo of a group failed with memory to spare", op);
            if (Take(b).Lines != groupStep.Lines)
                Fail("undo of a group took back more or less than its last step", op);
            if (b.History.Redo() != 0 || Take(b).Lines != after.Lines)
                Fail("redo did not give back the group", op);
        }
        if (!grouped && (code & 0x40))
            CheckRoundTrips(b, op, !failed && IsChange(kind) && Take(b).Lines != before.Lines);
        previous = kind;
    }
    if (grouped)
        b.History.EndStep();
    while (b.History.CanRedo())
        if (b.History.Redo() != 0)
            Fail("redo failed with memory to spare", -1);
    Snapshot tip = Take(b);
    while (b.History.CanUndo())
        if (b.History.Undo() != 0)
            Fail("undo failed with memory to spare", -1);
    if (!(Take(b) == start))
        Fail("everything undone is not the text and cursor it started from", -1);
    while (b.History.CanRedo())
        b.History.Redo();
    if (Take(b).Lines != tip.Lines)
        Fail("everything redone is not the text it had reached", -1);
    CheckInvariants(b, -1);
    b.SetRecorder(nullptr);
    LineHeap::AllocationGate = nullptr;
    return 0;
}
