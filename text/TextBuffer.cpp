#include "TextBuffer.h"

#include "EditRecorder.h"
#include "FlagBits.h"
#include "TabSource.h"
#include "TakenText.h"

#include <algorithm>
#include <cstring>

static const char CrLf[2] = {'\r', '\n'};

TextBuffer::TextBuffer() {
    FirstLine = TextLine::Create(Heap);
    CurLine = FirstLine;
    LineCount = FirstLine ? 1 : 0;
    SetFlag(&Flags, KeepColumnBit);
    SetSeparator(CrLf, 2);
}

TextBuffer::~TextBuffer() {
    for (TextLine* line = FirstLine; line;) {
        TextLine* next = line->Next;
        if (LineHeap::NeedsFreeAtTeardown(line->Capacity))
            Heap.Free(line->Text, line->Capacity);
        if (LineHeap::NeedsFreeAtTeardown(sizeof(TextLine)))
            Heap.Free(line, sizeof(TextLine));
        line = next;
    }
}

void TextBuffer::SetSeparator(const char* bytes, uint16_t n) {
    SeparatorLength = bytes ? (n < 3 ? n : 3) : 0;
    if (SeparatorLength)
        std::memcpy(Separator, bytes, SeparatorLength);
}

bool TextBuffer::IsModified() const {
    return TestFlag(&Flags, ModifiedBit);
}
void TextBuffer::SetModified() {
    SetFlag(&Flags, ModifiedBit);
}
void TextBuffer::ClearModified() {
    ClearFlag(&Flags, ModifiedBit);
}

// Lines carry no number. Most lines asked about lie near the cursor, whose number is known, so the
// search runs outward from it in both directions; the answer is the one a walk from the first
// line gives.
LineNumber TextBuffer::IndexOfLine(const TextLine* line) const {
    if (!line)
        return 0;
    const TextLine* down = CurLine;
    const TextLine* up = CurLine;
    for (LineNumber distance = 0; down || up; ++distance) {
        if (down == line)
            return LineNo + distance;
        if (up == line)
            return LineNo - distance;
        down = down ? down->Next : nullptr;
        up = up ? up->Prev : nullptr;
    }
    return LineCount;
}

// Walks from whichever known line is nearest: the first line, the cursor's or a mark.
TextLine* TextBuffer::LineAt(LineNumber n) const {
    return LineAt(n, CurLine, LineNo);
}

// The caller's line (a view's top line) is known as well: the walk starts at the nearest of the
// first line, the cursor's line, the caller's and the index's marks. A long walk marks its way, so
// the next one near there is short.
TextLine* TextBuffer::LineAt(LineNumber n, TextLine* known, LineNumber knownNo) const {
    if (n >= LineCount)
        return nullptr;
    auto distance = [n](LineNumber from) { return n > from ? n - from : from - n; };
    if (!known || knownNo >= LineCount || distance(LineNo) < distance(knownNo)) {
        known = CurLine;
        knownNo = LineNo;
    }
    if (n < distance(knownNo)) {
        known = FirstLine;
        knownNo = 0;
    }
    LineIndex::Mark mark = Lines.Nearest(n);
    if (mark.Line && distance(mark.No) <= distance(knownNo)) {
        known = mark.Line;
        knownNo = mark.No;
    }
    TextLine* start = known;
    LineNumber startNo = knownNo;
    for (; knownNo < n; ++knownNo)
        known = known->Next;
    for (; knownNo > n; --knownNo)
        known = known->Prev;
    if (distance(startNo) > Lines.Spacing()) {
        if (startNo < n)
            Lines.MarkRun(start, startNo, n - startNo);
        else // short of the start, which may be a mark itself
            Lines.MarkRun(known, n, startNo - n - 1);
    }
    return known;
}

void TextBuffer::LinkLines(TextLine* after, LineNumber afterNo, TextLine* first, TextLine* last,
                           LineNumber count) {
    Cells.Forget();
    first->Prev = after;
    last->Next = after->Next;
    if (after->Next)
        after->Next->Prev = last;
    after->Next = first;
    LineCount += count;
    Lines.Inserted(first, afterNo + 1, count, LineCount);
}

void TextBuffer::UnlinkLines(TextLine* above, LineNumber aboveNo, TextLine* last,
                             LineNumber count) {
    Cells.Forget();
    above->Next = last->Next;
    if (last->Next)
        last->Next->Prev = above;
    LineCount -= count;
    Lines.Removed(aboveNo + 1, count);
}

LineNumber TextBuffer::RecountLines() {
    LineNumber count = 0;
    for (const TextLine* line = FirstLine; line; line = line->Next)
        ++count;
    LineCount = count;
    Lines.Clear();
    Cells.Forget();
    return count;
}

// ---- Cursor movement ----

// Vertical moves land on the goal column, cut to the line's length.
void TextBuffer::MoveToLine(TextLine* line, LineNumber n) {
    CurLine = line;
    LineNo = n;
    uint32_t cell = 0;
    if (TestFlag(&Flags, KeepColumnBit))
        Column = Cells.Rules() ? Cells.ColumnAtCell(line, GoalColumn, &cell) : GoalColumn;
    if (Column > CurLine->Length)
        Column = CurLine->Length;
    Notify(CaretMoved);
}

int TextBuffer::GotoLine(LineNumber n) {
    TextLine* line = LineAt(n);
    if (!line)
        return 0;
    MoveToLine(line, n);
    return 1;
}

// The goal of vertical moves is the cursor's column, in cells when bytes make characters.
void TextBuffer::KeepGoalColumn() {
    GoalColumn = Column;
    if (Cells.Rules())
        GoalColumn = static_cast<uint16_t>(std::min<uint32_t>(CursorCell(), UINT16_MAX));
}

void TextBuffer::SetCharacterRules(const CharacterRules* rules) {
    Cells.SetRules(rules);
    if (!CurLine) // a buffer whose first line could not be made
        return;
    Column = CharacterStartAt(CurLine, Column);
    KeepGoalColumn();
    if (!HasSelection())
        return;
    // The selection's ends follow, so that it holds whole characters; one that falls inside a
    // single character goes.
    Anchor.Column = CharacterStartAt(Anchor.Line, Anchor.Column);
    Extent.Column = CharacterStartAt(Extent.Line, Extent.Column);
    if (Anchor.Line == Extent.Line && Anchor.Column == Extent.Column)
        ClearSelection();
    else
        SelectionState = OrderOf(Anchor, Extent);
}

// Walks from the line's start: bytes read alone before the rules came may be inside a character
// now, so no remembered place can be trusted. Done only when the rules change.
uint16_t TextBuffer::CharacterStartAt(const TextLine* line, uint16_t column) {
    uint16_t start = 0;
    for (uint16_t next = 0; next <= column && next < line->Length;) {
        start = next;
        next = Cells.Next(line, next);
    }
    return column >= line->Length ? line->Length : start;
}

int TextBuffer::SetColumn(uint16_t c) {
    if (c > CurLine->Length)
        return 0;
    Column = c;
    KeepGoalColumn();
    Notify(CaretMoved);
    return 1;
}

void TextBuffer::EndOfLine() {
    Column = CurLine->Length;
    KeepGoalColumn();
    Notify(CaretMoved);
}

int TextBuffer::CharLeft() {
    if (Column == 0)
        return 0;
    Column = Cells.Previous(CurLine, Column);
    KeepGoalColumn();
    Notify(CaretMoved);
    return 1;
}

int TextBuffer::CharRight() {
    if (Column >= CurLine->Length)
        return 0;
    Column = Cells.Next(CurLine, Column);
    KeepGoalColumn();
    Notify(CaretMoved);
    return 1;
}

int TextBuffer::LineUp() {
    if (!CurLine->Prev)
        return 0;
    MoveToLine(CurLine->Prev, LineNo - 1);
    return 1;
}

int TextBuffer::LineDown() {
    if (!CurLine->Next)
        return 0;
    MoveToLine(CurLine->Next, LineNo + 1);
    return 1;
}

void TextBuffer::SetPosition(uint16_t c, TextLine* line) {
    SetPosition(c, line, IndexOfLine(line));
}

void TextBuffer::SetPosition(uint16_t c, TextLine* line, LineNumber lineNo) {
    CurLine = line;
    LineNo = lineNo;
    if (c > line->Length)
        EndOfLine();
    else
        SetColumn(c);
}

void TextBuffer::TopOfBuffer() {
    CurLine = FirstLine;
    Column = 0;
    LineNo = 0;
    Notify(CaretMoved);
}

void TextBuffer::BottomOfBuffer() {
    CurLine = LineAt(LineCount - 1);
    LineNo = LineCount - 1;
    Column = CurLine->Length;
    Notify(CaretMoved);
}

// ---- Selection ----

uint16_t TextBuffer::OrderOf(const TextPosition& anchor, const TextPosition& extent) {
    if (anchor.LineNo < extent.LineNo ||
        (anchor.LineNo == extent.LineNo && anchor.Column < extent.Column))
        return AnchorFirst;
    return ExtentFirst;
}

const TextPosition& TextBuffer::SelectionStart() const {
    return SelectionState == AnchorFirst ? Anchor : Extent;
}

const TextPosition& TextBuffer::SelectionEnd() const {
    return SelectionState == AnchorFirst ? Extent : Anchor;
}

void TextBuffer::SetSelection(uint16_t c1, TextLine* line1, uint16_t c2, TextLine* line2) {
    SetSelection({c1, IndexOfLine(line1), line1}, {c2, IndexOfLine(line2), line2});
}

void TextBuffer::SetSelection(const TextPosition& anchor, const TextPosition& extent) {
    Anchor = anchor;
    Extent = extent;
    SelectionState = OrderOf(Anchor, Extent);
    Notify(SelectionSet);
}

void TextBuffer::ExtendSelection(uint16_t c, TextLine* line) {
    if (HasSelection()) {
        PreviousSelection = {Anchor, Extent, SelectionState};
        if (c == Anchor.Column && line == Anchor.Line) {
            SelectionState = NoSelection;
            Notify(SelectionCleared);
            return;
        }
    } else {
        if (c == Column && line == CurLine)
            return;
        PreviousSelection.SelectionState = NoSelection;
        Anchor = Cursor();
    }
    Extent = {c, IndexOfLine(line), line};
    SelectionState = OrderOf(Anchor, Extent);

    const TextPosition& before = PreviousSelection.Extent;
    if (PreviousSelection.SelectionState == NoSelection) {
        Notify(SelectionSet);
    } else if (SelectionState != PreviousSelection.SelectionState) {
        Notify(SelectionCleared);
        Notify(SelectionSet);
    } else if (Extent.Column == before.Column && Extent.Line == before.Line) {
        return;
    } else if (SelectionState == AnchorFirst) {
        Notify(Extent.Column > before.Column ? SelectionGrew : SelectionShrank);
    } else {
        Notify(Extent.Column < before.Column ? SelectionGrew : SelectionShrank);
    }
}

void TextBuffer::ClearSelection() {
    if (!HasSelection())
        return;
    PreviousSelection = {Anchor, Extent, SelectionState};
    SelectionState = NoSelection;
    Notify(SelectionCleared);
}

// Counts line by line: each byte is 1 and each line break separatorLength, as a walk column by
// column would.
uint32_t TextBuffer::SelectionSize(uint16_t separatorLength) const {
    if (!HasSelection())
        return 0;
    const TextPosition& start = SelectionStart();
    const TextPosition& end = SelectionEnd();
    if (start.Line == end.Line)
        return end.Column > start.Column ? end.Column - start.Column : 0;
    uint32_t size = 0;
    uint16_t column = start.Column;
    for (const TextLine* line = start.Line; line != end.Line; line = line->Next) {
        if (column < line->Length)
            size += line->Length - column;
        size += separatorLength;
        column = 0;
    }
    return size + end.Column;
}

// ---- Editing ----

int TextBuffer::Fail(uint16_t code, bool notify) {
    if (notify)
        Notify(code);
    return code;
}

int TextBuffer::InsertBytes(const char* bytes, uint16_t n) {
    if (uint32_t(CurLine->Length) + n > MaxLineLength)
        return Fail(LineTooLong, true);
    if (!CurLine->Reserve(Heap, uint32_t(CurLine->Length) + n) ||
        !RecordInsert(EditRecorder::Typed, Place(), {LineNo, uint16_t(Column + n)}))
        return Fail(OutOfMemory, true);
    uint16_t unchanged = Cells.Previous(CurLine, Column);
    Cells.BeforeChange(CurLine, Column);
    ChangedFrom = Column;
    CurLine->Insert(Heap, Column, bytes, n);
    SetModified();
    Column = Cells.CharacterEnd(CurLine, unchanged, static_cast<uint16_t>(Column + n));
    KeepGoalColumn();
    Notify(LineChanged);
    return 0;
}

int TextBuffer::SplitLine(bool notify) {
    TextLine* below = TextLine::Create(Heap, CurLine->Text + Column,
                                       static_cast<uint16_t>(CurLine->Length - Column));
    if (below && !RecordInsert(EditRecorder::LineBroken, Place(), {LineNo + 1, 0})) {
        TextLine::Release(Heap, below, true);
        below = nullptr;
    }
    if (!below)
        return Fail(OutOfMemory, notify);
    SetModified();
    LinkLines(CurLine, LineNo, below, below, 1);
    CurLine->Truncate(Column);
    CurLine = below;
    ++LineNo;
    Column = GoalColumn = 0;
    if (notify)
        Notify(LineSplit);
    return 0;
}

// Appends the line below to upper (line number upperNo) and drops it; on failure both lines are
// as they were.
int TextBuffer::JoinWithNext(TextLine* upper, LineNumber upperNo, uint8_t change) {
    TextLine* lower = upper->Next;
    if (uint32_t(upper->Length) + lower->Length > MaxLineLength)
        return Fail(LineTooLong, true);
    if (!upper->Reserve(Heap, uint32_t(upper->Length) + lower->Length) ||
        !RecordRemove(change, {upperNo, upper->Length}, {upperNo + 1, 0}, nullptr, 0, lower, lower))
        return Fail(OutOfMemory, true);
    upper->Insert(Heap, upper->Length, lower->Text, lower->Length);
    TakeOrRelease(upper, upperNo, lower, 0, 1);
    return 0;
}

// Unlinks the `count` lines after `above` (line aboveNo), up to `last`, whose first `lastKept` bytes
// are what a cut took from it: the history keeps them when there is one, else they are released.
void TextBuffer::TakeOrRelease(TextLine* above, LineNumber aboveNo, TextLine* last,
                               uint16_t lastKept, LineNumber count) {
    TextLine* first = above->Next;
    UnlinkLines(above, aboveNo, last, count);
    if (Recorder) {
        last->Truncate(lastKept);
        return;
    }
    for (TextLine* line = first;;) {
        TextLine* next = line->Next;
        TextLine::Release(Heap, line, true);
        if (line == last)
            break;
        line = next;
    }
}

TextPlace TextBuffer::Place() const {
    return {LineNo, Column};
}

bool TextBuffer::RecordInsert(uint8_t change, TextPlace from, TextPlace to) {
    return !Recorder || Recorder->RecordInsert(static_cast<EditRecorder::Change>(change), from, to);
}

bool TextBuffer::RecordRemove(uint8_t change, TextPlace from, TextPlace to, const char* bytes,
                              uint16_t n, TextLine* first, TextLine* last) {
    return !Recorder || Recorder->RecordRemove(static_cast<EditRecorder::Change>(change), from, to,
                                               bytes, n, first, last);
}

int TextBuffer::DeleteBack() {
    if (Column > 0) {
        uint16_t start = Cells.Previous(CurLine, Column);
        uint16_t n = static_cast<uint16_t>(Column - start);
        if (!RecordRemove(EditRecorder::DeletedBack, {LineNo, start}, Place(),
                          CurLine->Text + start, n, nullptr, nullptr))
            return Fail(OutOfMemory, true);
        uint16_t unchanged = Cells.Previous(CurLine, start);
        Cells.BeforeChange(CurLine, start);
        CurLine->Remove(start, static_cast<uint16_t>(Column - 1));
        Column = Cells.CharacterEnd(CurLine, unchanged, start);
        KeepGoalColumn();
        SetModified();
        Notify(LineTailChanged);
        return 1;
    }
    TextLine* above = CurLine->Prev;
    if (!above)
        return 0;
    uint16_t joinColumn = above->Length;
    uint16_t unchanged = Cells.Previous(above, joinColumn);
    if (int code = JoinWithNext(above, LineNo - 1, EditRecorder::DeletedBack))
        return code;
    CurLine = above;
    Column = Cells.CharacterEnd(above, unchanged, joinColumn);
    --LineNo;
    KeepGoalColumn();
    SetModified();
    Notify(LinesJoined);
    return 1;
}

int TextBuffer::DeleteForward() {
    if (Column < CurLine->Length) {
        uint16_t end = Cells.Next(CurLine, Column);
        if (!RecordRemove(EditRecorder::DeletedForward, Place(), {LineNo, end},
                          CurLine->Text + Column, uint16_t(end - Column), nullptr, nullptr))
            return Fail(OutOfMemory, true);
        uint16_t unchanged = Cells.Previous(CurLine, Column);
        Cells.BeforeChange(CurLine, Column);
        CurLine->Remove(Column, static_cast<uint16_t>(end - 1));
        if (uint16_t after = Cells.CharacterEnd(CurLine, unchanged, Column); after != Column) {
            Column = after; // a mark that followed joins the character before
            KeepGoalColumn();
        }
        SetModified();
        Notify(LineTailChanged);
        return 1;
    }
    if (!CurLine->Next)
        return 0;
    uint16_t unchanged = Cells.Previous(CurLine, Column);
    if (int code = JoinWithNext(CurLine, LineNo, EditRecorder::DeletedForward))
        return code;
    if (uint16_t after = Cells.CharacterEnd(CurLine, unchanged, Column); after != Column) {
        Column = after; // the lower line's first bytes join the upper line's last character
        KeepGoalColumn();
    }
    SetModified();
    Notify(LinesJoined);
    return 1;
}

void TextBuffer::DeleteSelection() {
    if (!HasSelection())
        return;
    const TextPosition start = SelectionStart();
    const TextPosition end = SelectionEnd();
    uint16_t tailLength = static_cast<uint16_t>(end.Line->Length - end.Column);
    if (start.Line != end.Line && uint32_t(start.Column) + tailLength > MaxLineLength) {
        Notify(LineTooLong);
        return;
    }
    ClearSelection();

    if (start.Line == end.Line) {
        uint16_t from = start.Column < end.Column ? start.Column : end.Column;
        uint16_t to = start.Column < end.Column ? end.Column : start.Column;
        // Equal ends remove nothing, so the text is not marked as changed.
        if (to > from) {
            if (!RecordRemove(EditRecorder::SelectionDeleted, {start.LineNo, from},
                              {start.LineNo, to}, start.Line->Text + from,
                              static_cast<uint16_t>(to - from), nullptr, nullptr)) {
                Notify(OutOfMemory);
                return;
            }
            Cells.BeforeChange(start.Line, from);
            start.Line->Remove(from, static_cast<uint16_t>(to - 1));
            SetModified();
        }
        CurLine = start.Line;
        LineNo = start.LineNo;
        Column = from;
        Notify(LineTailChanged);
        return;
    }

    // Room for the tail first, so that nothing changes when memory runs out.
    if (!start.Line->Reserve(Heap, uint32_t(start.Column) + tailLength) ||
        !RecordRemove(EditRecorder::SelectionDeleted, {start.LineNo, start.Column},
                      {end.LineNo, end.Column}, start.Line->Text + start.Column,
                      static_cast<uint16_t>(start.Line->Length - start.Column), start.Line->Next,
                      end.Line)) {
        Notify(OutOfMemory);
        return;
    }
    start.Line->Truncate(start.Column);
    start.Line->Insert(Heap, start.Column, end.Line->Text + end.Column, tailLength);
    TakeOrRelease(start.Line, start.LineNo, end.Line, end.Column, end.LineNo - start.LineNo);
    CurLine = start.Line;
    LineNo = start.LineNo;
    Column = start.Column;
    SetModified();
    Notify(TextReplaced);
}

// Puts a block that holds no separator into the current line at the cursor. LineChanged and the
// failures are reported whatever the caller's notify says.
int TextBuffer::InsertSegment(const char* bytes, uint16_t n) {
    if (uint32_t(CurLine->Length) + n > MaxLineLength)
        return Fail(LineTooLong, true);
    if (!CurLine->Reserve(Heap, uint32_t(CurLine->Length) + n) ||
        (n && !RecordInsert(EditRecorder::TextInserted, Place(), {LineNo, uint16_t(Column + n)})))
        return Fail(OutOfMemory, true);
    uint16_t unchanged = Cells.Previous(CurLine, Column);
    Cells.BeforeChange(CurLine, Column);
    ChangedFrom = Column;
    CurLine->Insert(Heap, Column, bytes, n);
    if (n) // an empty piece (before a tab, after a separator) changes no text
        SetModified();
    Column = Cells.CharacterEnd(CurLine, unchanged, static_cast<uint16_t>(Column + n));
    Notify(LineChanged);
    return 0;
}

void TextBuffer::ReleasePending(PendingLines& pending) {
    for (TextLine* line = pending.First; line;) {
        TextLine* next = line->Next;
        TextLine::Release(Heap, line, true);
        line = next;
    }
    pending = PendingLines();
}

// Scan phase: closes a line at the first byte of every separator. A separator that begins but
// does not complete (a CR not followed by LF) still ends its line there, so a lone CR is a line
// break; the byte that broke the match is examined again as the possible start of a separator and
// otherwise begins the next line, so no byte after it is lost. With the usual two-byte separator
// nothing else can be pending.
int TextBuffer::ScanBlock(const char* bytes, uint16_t n, uint16_t& state, PendingLines& pending,
                          uint16_t& segmentStart) {
    uint16_t i = 0;
    segmentStart = 0;
    while (i < n) {
        if (state != 0) {
            if (bytes[i] == Separator[state]) {
                ++i;
                ++state;
            } else {
                state = 0;
            }
            if (state == 0 || state == SeparatorLength) {
                state = 0;
                segmentStart = i;
            }
            continue;
        }
        if (SeparatorLength == 0)
            break;
        const void* found = std::memchr(bytes + i, Separator[0], n - i);
        if (!found)
            break;
        uint16_t at = static_cast<uint16_t>(static_cast<const char*>(found) - bytes);
        uint16_t length = static_cast<uint16_t>(at - segmentStart);
        if (length > MaxLineLength)
            return LineTooLong;
        TextLine* line = TextLine::Create(Heap, bytes + segmentStart, length);
        if (!line)
            return OutOfMemory;
        line->Prev = pending.Last;
        (pending.Last ? pending.Last->Next : pending.First) = line;
        pending.Last = line;
        ++pending.Count;
        i = static_cast<uint16_t>(at + 1);
        state = 1;
        if (state == SeparatorLength) {
            state = 0;
        }
        segmentStart = i;
    }
    return 0;
}

// Insert phase with whole lines: the first pending line joins the current line at the cursor, the
// old tail of the current line goes to the end of the last one, and the rest are linked between.
int TextBuffer::InsertLines(PendingLines& pending, const char* tail, uint16_t tailLength,
                            bool notify) {
    if (tailLength > MaxLineLength)
        return Fail(LineTooLong, notify);
    TextLine* last = TextLine::Create(Heap, tail, tailLength);
    if (!last)
        return Fail(OutOfMemory, notify);
    TextLine* first = pending.First;
    uint16_t oldTail = static_cast<uint16_t>(CurLine->Length - Column);
    if (uint32_t(tailLength) + oldTail > MaxLineLength ||
        uint32_t(Column) + first->Length > MaxLineLength) {
        TextLine::Release(Heap, last, true);
        return Fail(LineTooLong, notify);
    }
    // Both allocations come before any change, so a failure leaves the text as it was.
    if (!last->Insert(Heap, tailLength, CurLine->Text + Column, oldTail) ||
        !CurLine->Reserve(Heap, uint32_t(Column) + first->Length) ||
        !RecordInsert(EditRecorder::TextInserted, Place(), {LineNo + pending.Count, tailLength})) {
        TextLine::Release(Heap, last, true);
        return Fail(OutOfMemory, notify);
    }
    SetModified();
    CurLine->Truncate(Column);
    CurLine->Insert(Heap, Column, first->Text, first->Length);

    // The pending lines after the first, then the old tail, go in after the current line.
    TextLine* between = first->Next;
    TextLine::Release(Heap, first, true);
    if (between) {
        pending.Last->Next = last;
        last->Prev = pending.Last;
    }
    TextLine* chain = between ? between : last;
    LinkLines(CurLine, LineNo, chain, last, pending.Count);
    Lines.MarkRun(chain, LineNo + 1, pending.Count - 1);
    CurLine = last;
    Column = tailLength;
    LineNo += pending.Count; // counted, not walked
    pending = PendingLines();
    if (notify)
        Notify(TextReplaced);
    return 0;
}

int TextBuffer::InsertText(const char* bytes, uint16_t n, bool notify, uint16_t& separatorState) {
    uint16_t stateBefore = separatorState;
    PendingLines pending;
    uint16_t segmentStart = 0;
    int code = ScanBlock(bytes, n, separatorState, pending, segmentStart);
    if (code == 0 && !pending.First)
        code = InsertSegment(bytes + segmentStart, static_cast<uint16_t>(n - segmentStart));
    else if (code == 0)
        code = InsertLines(pending, bytes + segmentStart, static_cast<uint16_t>(n - segmentStart),
                           notify);
    else
        Fail(static_cast<uint16_t>(code), notify);
    if (code != 0) {
        ReleasePending(pending);
        separatorState = stateBefore;
    }
    return code;
}

int TextBuffer::InsertTextExpandingTabs(const char* bytes, uint16_t n, bool notify,
                                        uint16_t& separatorState) {
    const TabSource& tabs = TabSource::Current();
    uint16_t width = tabs.TabWidth();
    if (width < 1 || width > TabSource::MaxTabWidth)
        width = TabSource::DefaultTabWidth;
    const char* end = bytes + n;
    for (;;) {
        const char* tab = static_cast<const char*>(std::memchr(bytes, '\t', end - bytes));
        uint16_t pieceLength = static_cast<uint16_t>((tab ? tab : end) - bytes);
        if (int code = InsertText(bytes, pieceLength, notify, separatorState))
            return code;
        if (!tab)
            return 0;
        // Tab stops are screen columns: cells when bytes make characters.
        uint32_t at = Cells.Rules() ? CursorCell() : Column;
        if (int code = InsertBytes(tabs.SpaceFill(), static_cast<uint16_t>(width - at % width)))
            return code;
        // The CR before a TAB has already ended its line; an LF after the TAB is text.
        separatorState = 0;
        bytes = tab + 1;
    }
}

uint16_t TextBuffer::CopyOut(CopyPosition& pos, char* output, uint16_t room) const {
    uint16_t copied = 0;
    TextLine* line = pos.Line;
    uint16_t column = pos.Column;
    while (line) {
        if (column < line->Length) {
            uint16_t take = static_cast<uint16_t>(line->Length - column);
            if (take > room - copied)
                take = static_cast<uint16_t>(room - copied);
            if (take == 0)
                break;
            std::memcpy(output + copied, line->Text + column, take);
            copied = static_cast<uint16_t>(copied + take);
            column = static_cast<uint16_t>(column + take);
            pos = {static_cast<uint16_t>(column - 1), line};
            continue;
        }
        if (!line->Next || SeparatorLength > room - copied)
            break;
        std::memcpy(output + copied, Separator, SeparatorLength);
        copied = static_cast<uint16_t>(copied + SeparatorLength);
        pos = {line->Length, line};
        line = line->Next;
        column = 0;
    }
    return copied;
}

void TextBuffer::AdvanceCopyPosition(CopyPosition& pos) {
    if (pos.Column < pos.Line->Length)
        ++pos.Column;
    else if (pos.Line->Next)
        pos = {0, pos.Line->Next};
}

// ---- Exchanging text, for undo and redo ----

int TextBuffer::ExchangeText(TextPlace from, TextPlace to, TakenText& text, TextPosition& end) {
    TextLine* fromLine = LineAt(from.LineNo);
    bool oneLine = to.LineNo == from.LineNo;
    TextLine* toLine = oneLine ? fromLine : LineAt(to.LineNo);
    if (!fromLine || !toLine || to.LineNo < from.LineNo || from.Column > fromLine->Length ||
        to.Column > toLine->Length || (oneLine && to.Column < from.Column))
        return OutOfMemory; // no such place: the history does not fit this text
    uint16_t cut = static_cast<uint16_t>((oneLine ? to.Column : fromLine->Length) - from.Column);
    uint16_t tail = static_cast<uint16_t>(toLine->Length - to.Column);
    bool textHasLines = text.LineCount != 0;
    // The bytes after the cut stay: on the text's last line when it brings lines, else on the
    // first line.
    uint32_t fromLength = uint32_t(from.Column) + text.Length + (textHasLines ? 0 : tail);
    uint32_t lastLength = textHasLines ? uint32_t(text.LastLine->Length) + tail : 0;
    if (fromLength > MaxLineLength || lastLength > MaxLineLength)
        return LineTooLong;
    TakenText taken;
    if (!taken.ReserveBytes(Heap, cut) || !fromLine->Reserve(Heap, fromLength) ||
        (textHasLines && !text.LastLine->Reserve(Heap, lastLength))) {
        taken.Release(Heap);
        return OutOfMemory;
    }

    // Nothing can fail from here on.
    Cells.Forget();
    if (cut)
        std::memcpy(taken.Bytes, fromLine->Text + from.Column, cut);
    taken.Length = cut;
    const char* tailBytes = toLine->Text + to.Column;
    uint16_t lastBefore = textHasLines ? text.LastLine->Length : 0;
    if (textHasLines)
        text.LastLine->Insert(Heap, lastBefore, tailBytes, tail);
    if (oneLine && !textHasLines) {
        if (cut)
            fromLine->Remove(from.Column, static_cast<uint16_t>(to.Column - 1));
        fromLine->Insert(Heap, from.Column, text.Bytes, text.Length);
    } else {
        fromLine->Truncate(from.Column);
        fromLine->Insert(Heap, from.Column, text.Bytes, text.Length);
        if (!textHasLines)
            fromLine->Insert(Heap, fromLine->Length, tailBytes, tail);
    }
    if (!oneLine) {
        taken.FirstLine = fromLine->Next;
        taken.LastLine = toLine;
        taken.LineCount = to.LineNo - from.LineNo;
        toLine->Truncate(to.Column);
        UnlinkLines(fromLine, from.LineNo, toLine, taken.LineCount);
    }
    if (textHasLines)
        LinkLines(fromLine, from.LineNo, text.FirstLine, text.LastLine, text.LineCount);

    end = textHasLines ? TextPosition{lastBefore, from.LineNo + text.LineCount, text.LastLine}
                       : TextPosition{static_cast<uint16_t>(from.Column + text.Length), from.LineNo,
                                      fromLine};
    if (text.Bytes)
        Heap.Free(text.Bytes, text.BytesCapacity);
    text = taken;
    CurLine = fromLine;
    LineNo = from.LineNo;
    Column = from.Column;
    KeepGoalColumn();
    SelectionState = NoSelection;
    return 0;
}
