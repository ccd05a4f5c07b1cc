#include "EditHistory.h"

#include <cstring>
#include <new>

namespace {

size_t BlockSize(size_t size) {
    return (size + 15) & ~size_t(15);
}

TextPlace PlaceOf(const TextPosition& position) {
    return {position.LineNo, position.Column};
}

} // namespace

EditHistory::EditHistory(TextBuffer& buffer) : Buffer(buffer) {}

EditHistory::~EditHistory() {
    Clear();
}

void* EditHistory::Allocate(size_t size) {
    void* block = Buffer.Memory().Allocate(BlockSize(size));
    if (block)
        Held += BlockSize(size);
    return block;
}

void EditHistory::Free(void* block, size_t size) {
    Buffer.Memory().Free(block, BlockSize(size));
    Held -= BlockSize(size);
}

EditHistory::Record* EditHistory::NewRecord() {
    void* block = Allocate(sizeof(Record));
    return block ? new (block) Record : nullptr;
}

void EditHistory::FreeRecord(Record* record) {
    Held -= record->Text.BytesCapacity;
    record->Text.Release(Buffer.Memory());
    record->~Record();
    Free(record, sizeof(Record));
}

void EditHistory::FreeStep(Step* step) {
    for (Record* record = step->First; record;) {
        Record* next = record->Next;
        FreeRecord(record);
        record = next;
    }
    step->~Step();
    Free(step, sizeof(Step));
}

void EditHistory::Clear() {
    for (Step* step = Oldest; step;) {
        Step* next = step->Next;
        FreeStep(step);
        step = next;
    }
    Oldest = Newest = nullptr;
    SavedSerial = 0;
    GroupHasStep = false;
    RunOpen = false;
}

void EditHistory::BeginStep() {
    if (GroupDepth++ == 0) {
        GroupHasStep = false;
        EndRun();
    }
}

// A group whose changes came to nothing (a replacement taken back because it did not fit)
// leaves no step: Undo would do nothing, and the save point would no longer match the text.
void EditHistory::EndStep() {
    if (GroupDepth > 0 && --GroupDepth == 0) {
        if (GroupHasStep && Newest && ChangedNothing(*Newest))
            ForgetNewest();
        GroupHasStep = false;
        EndRun();
    }
}

// One record that put back, at the same place, just the bytes it took out of one line.
bool EditHistory::ChangedNothing(const Step& step) const {
    const Record* record = step.First;
    if (!record || record != step.Last || record->Text.LineCount != 0 ||
        record->To.LineNo != record->From.LineNo || record->To.Column < record->From.Column ||
        record->To.Column - record->From.Column != record->Text.Length)
        return false;
    const TextLine* line = Buffer.LineAt(record->From.LineNo);
    return line && record->To.Column <= line->Length &&
           (record->Text.Length == 0 || std::memcmp(line->Text + record->From.Column,
                                                    record->Text.Bytes, record->Text.Length) == 0);
}

void EditHistory::ForgetNewest() {
    Step* step = Newest;
    Newest = step->Prev;
    (Newest ? Newest->Next : Oldest) = nullptr;
    if (step->Serial == SavedSerial)
        SavedSerial = NoSerial;
    FreeStep(step);
    FollowSavePoint();
}

void EditHistory::MarkSaved() {
    SavedSerial = Newest ? Newest->Serial : 0;
    // A change after the save is a step of its own, so the save point stays put.
    EndRun();
    GroupHasStep = false;
}

// ---- Recording ----

// A run goes on while changes of one kind follow each other with no pause, no cursor move and
// no command between them; a removed selection takes the kind of the change that follows it,
// so a character typed over a selection is one step with it.
bool EditHistory::Continues(Change change, TextPlace at) const {
    if (!RunOpen || !Newest || Newest->Next || change == SelectionDeleted || change == TextInserted)
        return false;
    if (Now && Now() - LastChange > RunPause)
        return false;
    if (!(TextPlace{Buffer.LineNo, Buffer.Column} == LastCursor))
        return false; // the cursor went elsewhere
    if (Newest->Kind != change && Newest->Kind != SelectionDeleted)
        return false;
    return change != Typed || !Newest->Last || Newest->Last->To.LineNo == at.LineNo;
}

// The open step when the change goes on with it, else a new step (not yet linked) that knows
// where the cursor and the selection stand before the change.
EditHistory::Step* EditHistory::StepFor(Change change, TextPlace at) {
    if (GroupDepth > 0 ? GroupHasStep : Continues(change, at))
        return Newest;
    void* block = Allocate(sizeof(Step));
    if (!block)
        return nullptr;
    Step* step = new (block) Step;
    step->Kind = change;
    step->Cursor = {Buffer.LineNo, Buffer.Column};
    // The buffer has just dropped the selection it is about to delete; its ends are still there.
    step->HadSelection = Buffer.HasSelection() || change == SelectionDeleted;
    step->Anchor = PlaceOf(Buffer.Anchor);
    step->Extent = PlaceOf(Buffer.Extent);
    return step;
}

// A new step that could not be filled is given back; the change is refused.
bool EditHistory::Abandon(Step* step) {
    if (step != Newest)
        FreeStep(step);
    return false;
}

void EditHistory::DropRedoSteps() {
    Step* first = Newest ? Newest->Next : Oldest;
    for (Step* step = first; step;) {
        Step* next = step->Next;
        if (step->Serial == SavedSerial)
            SavedSerial = NoSerial; // the saved text can no longer be reached
        FreeStep(step);
        step = next;
    }
    if (Newest)
        Newest->Next = nullptr;
    else
        Oldest = nullptr;
}

void EditHistory::Commit(Step* step, Change change, TextPlace cursorAfter) {
    if (step != Newest) {
        DropRedoSteps();
        step->Prev = Newest;
        (Newest ? Newest->Next : Oldest) = step;
        Newest = step;
        step->Serial = NextSerial++;
        GroupHasStep = GroupDepth > 0;
    }
    if (step->Kind == SelectionDeleted)
        step->Kind = change;
    RunOpen = true;
    LastCursor = cursorAfter;
    if (Now)
        LastChange = Now();
}

bool EditHistory::RecordInsert(Change change, TextPlace from, TextPlace to) {
    Step* step = StepFor(change, from);
    if (!step)
        return false;
    Record* last = step->Last;
    if (last && last->To == from) {
        last->To = to; // put in right where the step's last change ended
    } else {
        Record* record = NewRecord();
        if (!record)
            return Abandon(step);
        record->From = from;
        record->To = to;
        record->Prev = last;
        (last ? last->Next : step->First) = record;
        step->Last = record;
    }
    Commit(step, change, to);
    if (Log)
        Log->Changed(from, from, to);
    return true;
}

// Backspace takes the byte before what the step took, Delete the byte after it.
bool EditHistory::MergeRemoval(Record& last, TextPlace from, TextPlace to, const char* bytes,
                               uint16_t n) {
    TakenText& text = last.Text;
    bool before = to == last.From;
    bool after = from == last.From && text.LineCount == 0;
    if (!(last.From == last.To) || (!before && !after))
        return false;
    uint16_t capacity = text.BytesCapacity;
    if (!text.ReserveBytes(Buffer.Memory(), uint32_t(text.Length) + n))
        return false;
    Held += text.BytesCapacity - capacity;
    if (before) {
        std::memmove(text.Bytes + n, text.Bytes, text.Length);
        std::memcpy(text.Bytes, bytes, n);
        last.From = last.To = from;
    } else {
        std::memcpy(text.Bytes + text.Length, bytes, n);
    }
    text.Length = static_cast<uint16_t>(text.Length + n);
    return true;
}

bool EditHistory::RecordRemove(Change change, TextPlace from, TextPlace to, const char* bytes,
                               uint16_t n, TextLine* first, TextLine* last) {
    Step* step = StepFor(change, from);
    if (!step)
        return false;
    Record* previous = step->Last;
    bool merged = false;
    if (!first && previous && previous->From == previous->To) {
        bool mergeable =
            to == previous->From || (from == previous->From && previous->Text.LineCount == 0);
        if (mergeable) {
            if (!MergeRemoval(*previous, from, to, bytes, n))
                return Abandon(step);
            merged = true;
        }
    }
    if (!merged) {
        Record* record = NewRecord();
        if (!record)
            return Abandon(step);
        if (!record->Text.ReserveBytes(Buffer.Memory(), n)) {
            FreeRecord(record);
            return Abandon(step);
        }
        Held += record->Text.BytesCapacity;
        if (n)
            std::memcpy(record->Text.Bytes, bytes, n);
        record->Text.Length = n;
        record->Text.FirstLine = first;
        record->Text.LastLine = last;
        record->Text.LineCount = first ? to.LineNo - from.LineNo : 0;
        record->From = record->To = from;
        record->Prev = previous;
        (previous ? previous->Next : step->First) = record;
        step->Last = record;
    }
    Commit(step, change, from);
    if (Log)
        Log->Changed(from, to, from);
    return true;
}

// ---- Undo and redo ----

// Exchanges the step's records, the last first when undoing. When one cannot be exchanged, those
// already exchanged are exchanged back, so the text is as it was.
int EditHistory::Exchange(Step& step, bool backwards, TextPlace& cursor) {
    Record* record = backwards ? step.Last : step.First;
    for (; record; record = backwards ? record->Prev : record->Next) {
        if (int code = ExchangeRecord(*record)) {
            for (Record* done = backwards ? record->Next : record->Prev; done;
                 done = backwards ? done->Next : done->Prev)
                ExchangeRecord(*done);
            return code;
        }
        cursor = backwards ? record->From : record->To;
    }
    return 0;
}

int EditHistory::ExchangeRecord(Record& record) {
    uint16_t capacity = record.Text.BytesCapacity;
    if (Log)
        Log->BeforeChange();
    int code = Buffer.ExchangeText(record.From, record.To, record.Text, LastEnd);
    if (code == 0) {
        if (Log)
            Log->Changed(record.From, record.To, {LastEnd.LineNo, LastEnd.Column});
        record.To = {LastEnd.LineNo, LastEnd.Column};
        Held = Held + record.Text.BytesCapacity - capacity;
    }
    return code;
}

// A place with its line. The end of the text last put back may lie far from the cursor (a whole
// document deleted and undone), so its line is taken from the exchange rather than found again.
TextPosition EditHistory::PositionOf(TextPlace place) const {
    TextLine* line = place.LineNo == LastEnd.LineNo ? LastEnd.Line : Buffer.LineAt(place.LineNo);
    return {place.Column, place.LineNo, line};
}

void EditHistory::FollowSavePoint() {
    if ((Newest ? Newest->Serial : 0) == SavedSerial)
        Buffer.ClearModified();
    else
        Buffer.SetModified();
}

// Every view redraws, then the cursor and the selection are put where the step says.
void EditHistory::Arrive(const TextPlace& cursor, const Step* selectionOf) {
    Buffer.Notify(TextReplaced);
    TextPosition at = PositionOf(cursor);
    Buffer.SetPosition(at.Column, at.Line, at.LineNo);
    if (selectionOf && selectionOf->HadSelection)
        Buffer.SetSelection(PositionOf(selectionOf->Anchor), PositionOf(selectionOf->Extent));
}

int EditHistory::Undo() {
    if (!Newest)
        return 0;
    EndRun();
    GroupHasStep = false; // a change after this, even in a group, is a step of its own
    Buffer.ClearSelection();
    Step& step = *Newest;
    TextPlace cursor;
    if (int code = Exchange(step, true, cursor)) {
        Buffer.Notify(TextReplaced);
        return code;
    }
    Newest = step.Prev;
    FollowSavePoint();
    Arrive(step.Cursor, &step);
    return 0;
}

int EditHistory::Redo() {
    Step* step = Newest ? Newest->Next : Oldest;
    if (!step)
        return 0;
    EndRun();
    GroupHasStep = false;
    Buffer.ClearSelection();
    TextPlace cursor = step->Cursor;
    if (int code = Exchange(*step, false, cursor)) {
        Buffer.Notify(TextReplaced);
        return code;
    }
    Newest = step;
    FollowSavePoint();
    Arrive(cursor, nullptr);
    return 0;
}
