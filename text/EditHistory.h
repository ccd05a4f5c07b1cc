// The history of a buffer's changes, for undo and redo: steps as a person counts them, each a
// list of records "at From, Text was taken out and From..To put in". Undoing and redoing a record
// are the same exchange, so a step is undone by exchanging its records from the last to the
// first and redone by exchanging them from the first to the last. Removed lines move into the
// history rather than being copied. Every record lives in the buffer's own heap.
#pragma once

#include "ChangeLog.h"
#include "EditRecorder.h"
#include "TakenText.h"
#include "TextBuffer.h"

#include <cstddef>
#include <cstdint>

class EditHistory : public EditRecorder {
public:
    // Milliseconds from any fixed start; a pause of more than a second ends a run of typing.
    using Clock = uint32_t (*)();
    static constexpr uint32_t RunPause = 1000;

    explicit EditHistory(TextBuffer& buffer);
    ~EditHistory() override;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    void SetClock(Clock clock) { Now = clock; }
    // Told of every change recorded and every step undone or redone, or none.
    void SetLog(ChangeLog* log) { Log = log; }

    // Every change between the outermost BeginStep and its EndStep is one step (Cut, Paste,
    // Replace All).
    void BeginStep();
    void EndStep();
    // The next change starts a step of its own (the cursor moved, a command ran).
    void EndRun() { RunOpen = false; }
    // The text as it stands is what its file holds: undoing or redoing back to here leaves the
    // buffer unmodified.
    void MarkSaved();
    // Forgets every step (the buffer now holds another file); the text as it stands is saved.
    void Clear();

    bool CanUndo() const { return Newest != nullptr; }
    bool CanRedo() const { return Newest ? Newest->Next != nullptr : Oldest != nullptr; }
    // 0 when done or when there was nothing to do; OutOfMemory when the text could not be
    // exchanged (it is then as it was).
    int Undo();
    int Redo();

    // What the history holds apart from the lines it moved out of the buffer: its steps, its
    // records and the bytes they copied.
    size_t BytesHeld() const { return Held; }

    bool RecordInsert(Change change, TextPlace from, TextPlace to) override;
    bool RecordRemove(Change change, TextPlace from, TextPlace to, const char* bytes, uint16_t n,
                      TextLine* first, TextLine* last) override;

private:
    struct Record {
        Record* Prev = nullptr;
        Record* Next = nullptr;
        TextPlace From;
        TextPlace To; // From..To is what the change put in; Text what it took out at From
        TakenText Text;
    };
    struct Step {
        Step* Prev = nullptr;
        Step* Next = nullptr;
        Record* First = nullptr;
        Record* Last = nullptr;
        uint32_t Serial = 0;
        Change Kind = Typed;
        TextPlace Cursor; // where the cursor and the selection were before the step
        TextPlace Anchor;
        TextPlace Extent;
        bool HadSelection = false;
    };
    static constexpr uint32_t NoSerial = UINT32_MAX;

    Step* StepFor(Change change, TextPlace at);
    bool Continues(Change change, TextPlace at) const;
    void Commit(Step* step, Change change, TextPlace cursorAfter);
    bool Abandon(Step* step);
    bool ChangedNothing(const Step& step) const;
    void ForgetNewest();
    bool MergeRemoval(Record& last, TextPlace from, TextPlace to, const char* bytes, uint16_t n);
    Record* NewRecord();
    void FreeRecord(Record* record);
    void FreeStep(Step* step);
    void DropRedoSteps();
    int Exchange(Step& step, bool backwards, TextPlace& cursor);
    int ExchangeRecord(Record& record);
    TextPosition PositionOf(TextPlace place) const;
    void Arrive(const TextPlace& cursor, const Step* selectionOf);
    void FollowSavePoint();
    void* Allocate(size_t size);
    void Free(void* block, size_t size);

    TextBuffer& Buffer;
    Clock Now = nullptr;
    ChangeLog* Log = nullptr;
    Step* Oldest = nullptr;
    Step* Newest = nullptr; // the last step done; the steps after it can be redone
    uint32_t NextSerial = 1;
    uint32_t SavedSerial = 0;
    uint32_t LastChange = 0;
    TextPlace LastCursor; // where the last change left the cursor
    TextPosition LastEnd; // where the last exchange's text ends, with its line
    int GroupDepth = 0;
    bool GroupHasStep = false;
    bool RunOpen = false;
    size_t Held = 0;
};
