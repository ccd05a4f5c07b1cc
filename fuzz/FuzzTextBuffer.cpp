// Reads its input as a sequence of buffer operations, applies each to a TextBuffer and to the
// simple model, and stops at the first difference or broken invariant.
#include "LineHeap.h"
#include "TabSource.h"
#include "TextBuffer.h"
#include "TextLoader.h"
#include "TextModel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Keeps the notification codes in the order they arrive, so that Compare can hold the sequence
// against the one the model expects.
class FuzzBuffer : public TextBuffer {
public:
    FuzzBuffer() { SpaceIndexMarks(2); } // marks on short texts too
    std::vector<uint16_t> Codes;
    void Notify(uint16_t code) override { Codes.push_back(code); }
};

// Turns the fuzz data into choices. Reading past the end yields zeros and shortened strings
// instead of failing, so an input that stops in the middle of an operation still completes it.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    std::string Bytes(size_t n) {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

[[noreturn]] void Mismatch(const char* what, int op) {
    std::fprintf(stderr, "buffer and model differ after operation %d: %s\n", op, what);
    std::abort();
}

void Check(bool ok, const char* what, int op) {
    if (!ok)
        Mismatch(what, op);
}

// The buffer must equal the model and keep its own invariants.
void Compare(const FuzzBuffer& b, const TextModel& m, int op) {
    Check(b.LineCount == m.Lines.size(), "LineCount", op);
    uint32_t n = 0;
    const TextLine* previous = nullptr;
    for (const TextLine* line = b.FirstLine; line; line = line->Next, ++n) {
        Check(line->Prev == previous, "back link", op);
        // Must come before the text check, which indexes m.Lines with n.
        Check(n < m.Lines.size(), "too many lines", op);
        Check(line->Length <= line->Capacity && line->Capacity % 16 == 0, "capacity", op);
        Check(std::string(line->Text, line->Length) == m.Lines[n], "line text", op);
        Check(b.LineAt(n) == line, "the line found by number", op);
        if (n == m.Cursor.Line)
            Check(line == b.CurLine, "CurLine", op);
        previous = line;
    }
    Check(n == m.Lines.size(), "line count walked", op);
    Check(b.Index().Agrees(b.FirstLine, b.LineCount), "the index of lines", op);
    Check(b.LineNo == m.Cursor.Line && b.Column == m.Cursor.Column, "cursor", op);
    Check(b.GoalColumn == m.GoalColumn, "goal column", op);
    Check(b.IsModified() == m.Modified, "modified", op);
    Check(b.SelectionState == m.SelectionState, "selection state", op);
    // The ends are compared only while a selection exists: clearing one in the model resets
    // SelectionState alone and leaves the old Anchor and Extent behind.
    if (m.SelectionState) {
        Check(b.Anchor.Column == m.Anchor.Column && b.Anchor.LineNo == m.Anchor.Line &&
                  b.Anchor.Line == b.LineAt(m.Anchor.Line),
              "anchor", op);
        Check(b.Extent.Column == m.Extent.Column && b.Extent.LineNo == m.Extent.Line &&
                  b.Extent.Line == b.LineAt(m.Extent.Line),
              "extent", op);
    }
    Check(b.Codes == m.Codes, "notifications", op);
}

// Gathers the whole text through blocks of room bytes, moving the position on after each one,
// until CopyOut returns 0. A small room makes the copy stop and resume at many places.
std::string CopyAll(const FuzzBuffer& b, uint16_t room) {
    std::string out;
    std::vector<char> block(room);
    CopyPosition pos{0, b.FirstLine};
    while (uint16_t n = b.CopyOut(pos, block.data(), room)) {
        out.append(block.data(), n);
        TextBuffer::AdvanceCopyPosition(pos);
    }
    return out;
}

// How many allocations may still succeed before one fails; -1 leaves the gate open. With 2, two
// succeed, the third fails and the count goes back to -1, so one arming causes at most one
// failure.
int AllocationsLeft = -1;
bool AllocationFailed = false;
bool Gate() {
    if (AllocationsLeft == 0) {
        AllocationsLeft = -1;
        AllocationFailed = true;
        return false;
    }
    if (AllocationsLeft > 0)
        --AllocationsLeft;
    return true;
}

class FuzzTabs : public TabSource {
public:
    uint16_t Width = 8;
    const char* SpaceFill() const override {
        return "                                                                ";
    }
    uint16_t TabWidth() const override { return Width; }
};

// Folds arbitrary numbers into a place that exists in the model. The + 1 admits the end of the
// line: on a line of 5 characters, column 13 becomes 13 % 6 = 1, and column 5 stays 5.
ModelPoint PointIn(const TextModel& m, uint16_t column, uint16_t line) {
    uint32_t l = line % m.Lines.size();
    return {static_cast<uint16_t>(column % (m.Lines[l].size() + 1)), l};
}

FuzzTabs tabs;

// The bytes of a file: pieces of the input, each repeated up to 8192 times, so that lines reach
// the longest line.
std::string FileText(Input& in) {
    std::string text;
    // Makes one to eight pieces, since the count runs down through 0. The size is tested before a
    // piece is added, so the last one may carry the text past 200000.
    for (int pieces = in.Byte() % 8; pieces >= 0 && text.size() < 200000; --pieces) {
        std::string piece = in.Bytes(in.Byte() % 16);
        for (unsigned times = in.Byte() & 1 ? 1 + in.Word() % 8192 : 1; times > 0; --times)
            text += piece;
    }
    return text;
}

// Hands the text to a loader in pieces of one size (few enough that the copying of a long
// unfinished line stays cheap).
int LoadInPieces(TextBuffer& buffer, const std::string& text, size_t piece) {
    TextLoader loader(buffer);
    if (!loader.IsUsable())
        return OutOfMemory;
    // Raises the size to at least a 64th of the text, then caps it at ReadSize: for a text of
    // 128000 bytes, a piece of 10 becomes 2000 before the cap.
    piece = std::min(std::max(piece, text.size() / 64), TextLoader::ReadSize);
    for (size_t at = 0; at < text.size(); at += piece) {
        size_t n = std::min(piece, text.size() - at);
        std::memcpy(loader.ReadArea(loader.NextWindow()), text.data() + at, n);
        if (int code = loader.Take(n))
            return code;
    }
    return loader.Finish();
}

// A file loaded into a fresh buffer holds the lines its bytes make when typed into a fresh
// model, and the model saves it as the rules for a file say; a refusal or a failed allocation
// leaves the fresh buffer as it was. A loaded buffer takes the place of the old one, so that later
// operations edit loaded lines.
void LoadFile(Input& in, uint8_t code, std::unique_ptr<FuzzBuffer>& owner, TextModel& m, int op) {
    tabs.Width = uint16_t(1 + in.Byte() % 64);
    size_t piece = 1 + size_t(in.Byte()) * in.Byte();
    std::string text = FileText(in);
    // Built while the gate is still open, so an armed failure can strike only during the load, and
    // the block count taken next is that of an empty buffer.
    auto loaded = std::make_unique<FuzzBuffer>();
    size_t blocksBefore = loaded->Memory().LiveBlocks();
    TextModel typed;
    uint16_t typedState = 0;
    int expected = typed.InsertTextExpandingTabs(text, false, typedState, tabs.Width);
    if (expected == 0)
        Check(typed.FileText() == TextModel::LoadedAndSaved(text, tabs.Width),
              "the model keeps the rules for a file", op);
    AllocationsLeft = code & 0x80 ? in.Byte() % 6 : -1;
    AllocationFailed = false;
    int result = LoadInPieces(*loaded, text, piece);
    AllocationsLeft = -1;
    if (AllocationFailed || expected != 0) {
        Check(result == (AllocationFailed ? OutOfMemory : expected), "load refused", op);
        Check(loaded->LineCount == 1 && loaded->FirstLine->Length == 0 && !loaded->IsModified() &&
                  loaded->Codes.empty() && loaded->Memory().LiveBlocks() == blocksBefore,
              "refused load left the buffer as it was", op);
        return;
    }
    Check(result == 0, "load result", op);
    // Typing moved the model's cursor and recorded codes, whereas a load must leave the cursor at
    // the top and send nothing. Modified is kept, so the loaded buffer must agree with the typed
    // text there too.
    typed.Cursor = {0, 0};
    typed.GoalColumn = 0;
    typed.Codes.clear();
    Compare(*loaded, typed, op);
    // Destroys the old buffer, so a pointer the caller took from owner before the call is dead
    // afterwards.
    owner = std::move(loaded);
    m = typed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TabSource::Install(&tabs);
    LineHeap::AllocationGate = Gate;

    auto owner = std::make_unique<FuzzBuffer>();
    FuzzBuffer* b = owner.get();
    TextModel m;
    Input in(data, size);
    uint16_t state = 0, modelState = 0;
    for (int op = 0; !in.Empty() && op < 400; ++op) {
        uint8_t code = in.Byte();
        bool edits = code % 24 < 8;
        // Operation 6 deletes the selection, so it alone among the edits keeps it. The codes sent
        // by this clearing are wiped just below and not compared.
        if (edits && b->HasSelection() && code % 24 != 6) {
            b->ClearSelection(); // the editor removes a selection before it edits elsewhere
            m.ClearSelection();
        }
        b->Codes.clear();
        m.Codes.clear();
        // Now and then one allocation of an edit fails; the edit must then change nothing.
        AllocationsLeft = -1;
        AllocationFailed = false;
        // Taken after the selection was cleared, so a failed edit is expected to leave the text as
        // it is now, without that selection.
        TextModel before = m;
        before.Codes.clear();
        uint16_t stateBefore = modelState;
        bool notifyFlag = false;
        bool holdsSeparator = false;
        // Operation 2 is not armed: the model types such a text piece by piece and stops at a
        // refusal with the earlier pieces in place, which the all-or-nothing check after the
        // switch does not allow for.
        if (edits && (code & 0x80) && code % 24 != 2)
            AllocationsLeft = in.Byte() % 6;
        int result = 0, expected = 0;
        switch (code % 24) {
        case 0: {
            std::string s = in.Bytes(in.Byte() % 8);
            result = b->InsertBytes(s.data(), uint16_t(s.size()));
            expected = m.InsertBytes(s);
            break;
        }
        case 1: {
            bool notify = notifyFlag = in.Byte() & 1;
            std::string s = in.Bytes(in.Byte() % 24);
            holdsSeparator = s.find('\r') != std::string::npos;
            result = b->InsertText(s.data(), uint16_t(s.size()), notify, state);
            expected = m.InsertText(s, notify, modelState);
            break;
        }
        case 2: {
            tabs.Width = uint16_t(1 + in.Byte() % 64);
            bool notify = in.Byte() & 1;
            std::string s = in.Bytes(in.Byte() % 24);
            result = b->InsertTextExpandingTabs(s.data(), uint16_t(s.size()), notify, state);
            expected = m.InsertTextExpandingTabs(s, notify, modelState, tabs.Width);
            break;
        }
        case 3: {
            bool notify = notifyFlag = in.Byte() & 1;
            result = b->SplitLine(notify);
            expected = m.SplitLine(notify);
            break;
        }
        case 4:
            result = b->DeleteBack();
            expected = m.DeleteBack();
            break;
        case 5:
            result = b->DeleteForward();
            expected = m.DeleteForward();
            break;
        case 6:
            b->DeleteSelection();
            m.DeleteSelection();
            break;
        case 7: { // a long run of one byte, to reach the longest line
            uint16_t n = in.Word() % 65100;
            std::string s(n, char(in.Byte()));
            result = b->InsertBytes(s.data(), n);
            expected = m.InsertBytes(s);
            break;
        }
        case 8:
            result = b->CharLeft();
            // At column 0 the expected result is 0 with no code: CharLeft must not step to the
            // line above.
            expected = m.Cursor.Column ? m.SetColumn(uint16_t(m.Cursor.Column - 1)) : 0;
            break;
        case 9:
            result = b->CharRight();
            expected = m.Cursor.Column < m.Current().size()
                           ? m.SetColumn(uint16_t(m.Cursor.Column + 1))
                           : 0;
            break;
        case 10:
            result = b->LineUp();
            expected = m.Cursor.Line ? m.MoveTo(m.Cursor.Line - 1, true) : 0;
            break;
        case 11:
            result = b->LineDown();
            expected = m.MoveTo(m.Cursor.Line + 1, true);
            break;
        case 12: {
            uint16_t n = in.Word();
            result = b->GotoLine(n);
            expected = m.MoveTo(n, true);
            break;
        }
        case 13: {
            uint16_t c = in.Byte();
            result = b->SetColumn(c);
            expected = m.SetColumn(c);
            break;
        }
        case 14:
            b->EndOfLine();
            m.SetColumn(uint16_t(m.Current().size()));
            break;
        case 15:
            b->TopOfBuffer();
            // Written directly instead of through SetColumn, because GoalColumn must keep its
            // value here; Compare would report a difference.
            m.Cursor = {0, 0};
            m.Codes.push_back(1);
            break;
        case 16:
            b->BottomOfBuffer();
            m.Cursor.Line = uint32_t(m.Lines.size() - 1);
            m.Cursor.Column = uint16_t(m.Current().size());
            m.Codes.push_back(1);
            break;
        case 17: {
            uint16_t c = in.Byte(), l = in.Word();
            uint32_t line = l % m.Lines.size();
            b->SetPosition(c, b->LineAt(line));
            m.Cursor.Line = line;
            // The buffer gets the raw column, up to 255, and has to cut it to the line's length
            // itself; the model is given the column already cut.
            m.SetColumn(uint16_t(std::min<size_t>(c, m.Current().size())));
            break;
        }
        case 18: {
            ModelPoint a = PointIn(m, in.Byte(), in.Word());
            ModelPoint e = PointIn(m, in.Byte(), in.Word());
            b->SetSelection(a.Column, b->LineAt(a.Line), e.Column, b->LineAt(e.Line));
            m.SetSelection(a, e);
            break;
        }
        case 19: {
            ModelPoint p;
            if (in.Byte() & 1) {
                p = PointIn(m, in.Byte(), in.Word());
            } else { // near the cursor, as Shift+arrows go
                // Zero to four columns right of the cursor, cut at the line's end. Points this
                // close can easily meet the cursor, the anchor or the previous extent, which are
                // the cases ExtendSelection treats apart.
                size_t column =
                    std::min<size_t>(m.Cursor.Column + in.Byte() % 5, m.Current().size());
                p = {uint16_t(column), m.Cursor.Line};
            }
            b->ExtendSelection(p.Column, b->LineAt(p.Line));
            m.ExtendSelection(p);
            break;
        }
        case 20:
            b->ClearSelection();
            m.ClearSelection();
            break;
        case 21: {
            uint16_t sep = in.Byte() % 3;
            Check(b->SelectionSize(sep) == m.SelectionSize(sep), "SelectionSize", op);
            break;
        }
        case 22: {
            uint16_t room = uint16_t(2 + in.Byte() % 40);
            Check(CopyAll(*b, room) == m.FileText(), "CopyOut", op);
            break;
        }
        default:
            if (in.Byte() & 1) {
                LoadFile(in, code, owner, m, op);
                // owner may now hold another buffer, so the pointer is taken again. The continue
                // then skips the checks after the switch, because LoadFile has made its own.
                b = owner.get();
                state = modelState = 0;
                continue;
            }
            state = modelState = 0; // a new stream of text begins
            break;
        }
        // True only when the gate really refused; an armed edit that needed fewer allocations is
        // checked like any other.
        if (AllocationFailed) {
            Check(result == 11 || code % 24 == 6, "out of memory reported", op);
            Check(state == stateBefore, "separator state kept", op);
            // Without notify, only a block that holds a separator fails quietly.
            bool quietFailure = (code % 24 == 1 && !notifyFlag && holdsSeparator) ||
                                (code % 24 == 3 && !notifyFlag);
            // The model has already carried out the edit, so it goes back to the copy, and the
            // codes expected from a failure are added by hand.
            m = before;
            modelState = stateBefore;
            // Done before OutOfMemory is added, so that the code for the cleared selection is
            // expected first.
            if (code % 24 == 6)
                m.ClearSelection(); // the selection is gone before the text is touched
            if (!quietFailure)
                m.Codes.push_back(OutOfMemory);
        } else {
            Check(result == expected, "result", op);
        }
        // Drops a count the edit did not use up, so that it cannot fail an allocation of a later
        // operation or of the next input's buffer.
        AllocationsLeft = -1;
        Compare(*b, m, op);
    }
    LineHeap::AllocationGate = nullptr;
    TabSource::Install(nullptr);
    return 0;
}
