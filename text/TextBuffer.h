// The text of one document: a doubly linked list of lines with a cursor, a selection, the line
// separator and a modified flag. It knows nothing of windows or files; it reports every change and
// every failure through Notify, which the document turns into window updates and messages.
#pragma once

#include "CellCounter.h"
#include "LineHeap.h"
#include "LineIndex.h"
#include "TextLine.h"

#include <cstdint>

class EditRecorder;
struct TakenText;
struct TextPlace;

constexpr uint16_t MaxLineLength = 65000;

// The codes through which the buffer reports changes; 11 and 12 are also the results of the
// editing operations that fail.
enum NotifyCode : uint16_t {
    CaretMoved = 1,      // the cursor moved; no text changed
    LineChanged = 2,     // bytes were inserted into the current line at ChangedFrom
    LineTailChanged = 3, // bytes were removed at the cursor; the line changed from there on
    LineSplit = 4,       // the current line was broken; the cursor starts the new line
    LinesJoined = 5,     // two lines became one; the cursor is on the joined line
    SelectionSet = 6,
    SelectionGrew = 7,
    SelectionShrank = 8,
    SelectionCleared = 9, // remove the highlight of PreviousSelection
    TextReplaced = 10,    // lines came or went in bulk; redraw everything
    OutOfMemory = 11,
    LineTooLong = 12,
};

// One end of the selection.
struct TextPosition {
    uint16_t Column = 0;
    LineNumber LineNo = 0;
    TextLine* Line = nullptr;
};

struct SelectionRecord {
    TextPosition Anchor;
    TextPosition Extent;
    uint16_t SelectionState = 0;
};

// Where CopyOut continues: a column of a line.
struct CopyPosition {
    uint16_t Column = 0;
    TextLine* Line = nullptr;
};

class TextBuffer {
public:
    enum FlagBit : unsigned { ModifiedBit = 0, KeepColumnBit = 1 };
    enum SelectionOrder : uint16_t { NoSelection = 0, AnchorFirst = 1, ExtentFirst = 2 };

    // The fields are read by the views; only the buffer's own operations change them.
    TextLine* FirstLine = nullptr;
    LineNumber LineCount = 0;
    uint16_t GoalColumn = 0; // in cells when the buffer has character rules
    TextLine* CurLine = nullptr;
    uint16_t Column = 0;
    LineNumber LineNo = 0;
    char Separator[3] = {};
    uint16_t SeparatorLength = 0;
    TextPosition Anchor;
    TextPosition Extent;
    uint16_t SelectionState = NoSelection;
    SelectionRecord PreviousSelection;
    uint8_t Flags = 0;
    // With LineChanged: the column the inserted bytes start at; nothing before it moved.
    uint16_t ChangedFrom = 0;

    TextBuffer();
    virtual ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // False when memory ran out before the first line existed; such a buffer must be deleted.
    bool IsUsable() const { return FirstLine != nullptr; }

    virtual void Notify(uint16_t code) = 0;

    void SetSeparator(const char* bytes, uint16_t n);
    bool IsModified() const;
    void SetModified();
    void ClearModified();
    bool AtEndOfLine() const { return Column == CurLine->Length; }

    LineNumber IndexOfLine(const TextLine* line) const;
    TextLine* LineAt(LineNumber n) const;
    // The same, walking from `known` (line number knownNo, a line of this buffer) when it is
    // nearer than the first line and the cursor's.
    TextLine* LineAt(LineNumber n, TextLine* known, LineNumber knownNo) const;
    LineNumber RecountLines();
    // The marks that speed LineAt up.
    const LineIndex& Index() const { return Lines; }
    // Marks every `spacing` lines from now on, for tests that use short documents.
    void SpaceIndexMarks(LineNumber spacing) { Lines.Reset(spacing); }

    // How bytes make characters, or none (every byte one character one cell wide). The cursor
    // moves to the start of its character.
    void SetCharacterRules(const CharacterRules* rules);
    const CharacterRules* GetCharacterRules() const { return Cells.Rules(); }
    // Columns on screen: the cell a column of a line starts at, and the column of the character
    // that covers a cell (see CellCounter).
    uint32_t CellOf(const TextLine* line, uint16_t column) const {
        return Cells.CellOf(line, column);
    }
    uint16_t ColumnAtCell(const TextLine* line, uint32_t cell, uint32_t* startCell,
                          bool roundUp = false) const {
        return Cells.ColumnAtCell(line, cell, startCell, roundUp);
    }
    uint32_t CursorCell() const { return Cells.CellOf(CurLine, Column); }
    uint16_t NextColumn(const TextLine* line, uint16_t column) const {
        return Cells.Next(line, column);
    }
    uint16_t PreviousColumn(const TextLine* line, uint16_t column) const {
        return Cells.Previous(line, column);
    }
    // The column itself when a character starts there, else the end of the character it is in
    // (a mark that follows a space is part of the space's character).
    uint16_t CharacterEndAt(const TextLine* line, uint16_t column) const {
        return Cells.CharacterEnd(line, Cells.Previous(line, column), column);
    }
    // Lines were changed behind the buffer's back (a load hands over whole lines).
    void ForgetCells() { Cells.Forget(); }

    // Cursor movement: 1 when done (and CaretMoved notified), 0 when impossible.
    int GotoLine(LineNumber n);
    int SetColumn(uint16_t c);
    void EndOfLine();
    int CharLeft();
    int CharRight();
    int LineUp();
    int LineDown();
    void SetPosition(uint16_t c, TextLine* line);
    // The same, for a caller that already knows the line's number.
    void SetPosition(uint16_t c, TextLine* line, LineNumber lineNo);
    void TopOfBuffer();
    void BottomOfBuffer();

    // Selection.
    bool HasSelection() const { return SelectionState != NoSelection; }
    const TextPosition& SelectionStart() const;
    const TextPosition& SelectionEnd() const;
    void SetSelection(uint16_t c1, TextLine* line1, uint16_t c2, TextLine* line2);
    // The same, for a caller that already knows both lines' numbers.
    void SetSelection(const TextPosition& anchor, const TextPosition& extent);
    void ExtendSelection(uint16_t c, TextLine* line);
    void ClearSelection();
    uint32_t SelectionSize(uint16_t separatorLength) const;

    // Editing: 0 (or 1 for the deletions) on success, 0 for nothing to delete, else OutOfMemory or
    // LineTooLong with the text, cursor and flags as they were.
    int InsertBytes(const char* bytes, uint16_t n);
    int InsertText(const char* bytes, uint16_t n, bool notify, uint16_t& separatorState);
    int InsertTextExpandingTabs(const char* bytes, uint16_t n, bool notify,
                                uint16_t& separatorState);
    int SplitLine(bool notify);
    int DeleteBack();
    int DeleteForward();
    void DeleteSelection();

    // Copies from pos as the text stands in a file; pos ends on the last unit copied.
    uint16_t CopyOut(CopyPosition& pos, char* output, uint16_t room) const;
    // Moves pos one unit past where CopyOut left it, ready for the next block.
    static void AdvanceCopyPosition(CopyPosition& pos);

    const LineHeap& Memory() const { return Heap; }
    LineHeap& Memory() { return Heap; }

    // The history told of every change from now on, or none. Changes it cannot record are
    // refused.
    void SetRecorder(EditRecorder* recorder) { Recorder = recorder; }
    EditRecorder* GetRecorder() const { return Recorder; }
    // Puts `text` where from..to stands and hands back in `text` what stood there; `end` is where
    // the text put in ends, with its line. The cursor goes to `from` and the selection is dropped
    // without a word; nothing is notified or recorded, so undoing and redoing are the same
    // exchange. 0, OutOfMemory or LineTooLong (then nothing changed).
    int ExchangeText(TextPlace from, TextPlace to, TakenText& text, TextPosition& end);

private:
    friend class TextLoader; // builds whole lines in the heap and hands them over in one go

    struct PendingLines {
        TextLine* First = nullptr;
        TextLine* Last = nullptr;
        LineNumber Count = 0;
    };

    static uint16_t OrderOf(const TextPosition& anchor, const TextPosition& extent);
    TextPosition Cursor() const { return {Column, LineNo, CurLine}; }
    void KeepGoalColumn();
    // The start of the character that `column` falls in.
    uint16_t CharacterStartAt(const TextLine* line, uint16_t column);
    void MoveToLine(TextLine* line, LineNumber n);
    // The only two ways lines join or leave the list (besides the loader's hand-over): both keep
    // LineCount and the index of lines true.
    void LinkLines(TextLine* after, LineNumber afterNo, TextLine* first, TextLine* last,
                   LineNumber count);
    void UnlinkLines(TextLine* above, LineNumber aboveNo, TextLine* last, LineNumber count);
    int JoinWithNext(TextLine* upper, LineNumber upperNo, uint8_t change);
    void TakeOrRelease(TextLine* above, LineNumber aboveNo, TextLine* last, uint16_t lastKept,
                       LineNumber count);
    TextPlace Place() const;
    bool RecordInsert(uint8_t change, TextPlace from, TextPlace to);
    bool RecordRemove(uint8_t change, TextPlace from, TextPlace to, const char* bytes, uint16_t n,
                      TextLine* first, TextLine* last);
    int Fail(uint16_t code, bool notify);

    int ScanBlock(const char* bytes, uint16_t n, uint16_t& state, PendingLines& pending,
                  uint16_t& segmentStart);
    int InsertSegment(const char* bytes, uint16_t n);
    int InsertLines(PendingLines& pending, const char* tail, uint16_t tailLength, bool notify);
    void ReleasePending(PendingLines& pending);

    LineHeap Heap;
    mutable LineIndex Lines; // walks leave marks behind
    mutable CellCounter Cells; // counts leave places behind
    EditRecorder* Recorder = nullptr;
};
