/*
 * Collects a document's changes as encoded records in memory and appends them to a recovery file
 * when Flush runs. Changed only notes places in the open change; Materialize later reads the
 * inserted text from the document and encodes it into Records, which Flush closes with a Flushed
 * record, writes at Written and hands to the syncer. The file is created by the first flush that
 * has something to keep. After a failure GiveUp stops the journal, and one more Flush marks an
 * existing file with a Lost record; Discard or Restart makes it active again.
 */
#include "EditJournal.h"

#include "DocumentBuffer.h"
#include "RecoveryFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

EditJournal::EditJournal(DocumentBuffer& document) : Document(document) {}

EditJournal::~EditJournal() {
    CloseFile(false);
}

void EditJournal::CloseFile(bool remove) {
    if (File < 0)
        return;
    Syncer.Wait(); // the syncer's thread may be flushing this very file
    close(File);
    File = -1;
    // Removal needs Name, so it is cleared only afterwards.
    if (remove && Folder)
        Folder->Remove(Name);
    Name.clear();
    Written = Allocated = 0;
}

void EditJournal::Discard() {
    CloseFile(true);
    Records.Drop(Records.Size());
    Change.Open = false;
    Unwritten = false;
    // The journal may start again after giving up, but NoticeGiven stays set, so no second notice
    // becomes due.
    GivenUp = LostToWrite = false;
}

void EditJournal::Restart(const char* path) {
    Discard();
    struct stat about {};
    Base = {};
    if (path && stat(path, &about) == 0)
        Base = {true, int64_t(about.st_size), int64_t(about.st_mtim.tv_sec),
                int64_t(about.st_mtim.tv_nsec)};
    BaseCopy.Drop(BaseCopy.Size());
    if (Folder && Base.Exists && Base.Size <= BaseCopyLimit)
        CopyBase();
}

// Unlike Restart, this sets no size limit, and Base still describes the path last given to
// Restart.
void EditJournal::KeepBaseText() {
    BaseCopy.Drop(BaseCopy.Size());
    if (Folder)
        CopyBase();
}

// Without memory for the copy, a changed file cannot be recovered; the journal still works.
void EditJournal::CopyBase() {
    BaseCopy.Begin(JournalRecords::BaseText);
    BaseCopy.PutU32(Document.LineCount);
    for (const TextLine* line = Document.FirstLine; line; line = line->Next) {
        BaseCopy.PutU16(line->Length);
        BaseCopy.PutBytes(line->Text, line->Length);
    }
    if (!BaseCopy.End())
        BaseCopy.Drop(BaseCopy.Size());
}

bool EditJournal::IsDue(uint32_t now) const {
    // The unsigned differences stay right when the clock wraps. With changes at 0, 200, 400, 600
    // and 800 the pause never reaches 300, yet at 900 the second test makes the flush due.
    return Unwritten && (now - LastChange >= FlushPause || now - FirstUnwritten >= FlushLatest);
}

bool EditJournal::TakeUnprotectedNotice() {
    if (!NoticeDue)
        return false;
    NoticeDue = false;
    return true;
}

// ---- Noting changes ----

void EditJournal::Changed(TextPlace from, TextPlace removedTo, TextPlace insertedTo) {
    if (!Active())
        return;
    uint32_t now = Now ? Now() : 0;
    if (!Unwritten)
        FirstUnwritten = now;
    LastChange = now;
    Unwritten = true;
    // Typing goes on where the text put in last ends: the same record grows.
    if (Change.Open && removedTo == from && from == Change.InsertedTo) {
        Change.InsertedTo = insertedTo;
        return;
    }
    if (Change.Open && !Materialize())
        return;
    Change = {true, from, removedTo, insertedTo};
}

// The open change holds places only, so it is encoded before the text can move under them. The
// result can be ignored: on failure Materialize has already given up.
void EditJournal::BeforeChange() {
    if (Active() && Change.Open)
        Materialize();
}

bool EditJournal::PutPiece(const char* bytes, uint16_t n) {
    Records.PutU16(n);
    Records.PutBytes(bytes, n);
    return !Records.Failed();
}

// Encodes the open change, reading the text it put in while that text still stands.
bool EditJournal::Materialize() {
    Change.Open = false;
    const TextPlace& from = Change.From;
    const TextPlace& to = Change.InsertedTo;
    Records.Begin(JournalRecords::Change);
    Records.PutU32(from.LineNo);
    Records.PutU16(from.Column);
    Records.PutU32(Change.RemovedTo.LineNo);
    Records.PutU16(Change.RemovedTo.Column);
    bool inserted = !(from == to);
    Records.PutU32(inserted ? to.LineNo - from.LineNo + 1 : 0);
    bool fits = true;
    if (inserted) {
        TextLine* line = Document.LineAt(from.LineNo, Document.CurLine, Document.LineNo);
        for (uint32_t n = from.LineNo; fits && n <= to.LineNo; ++n, line = line->Next) {
            uint16_t start = n == from.LineNo ? from.Column : 0;
            uint16_t end = n == to.LineNo ? to.Column : (line ? line->Length : 0);
            fits = line && start <= end && end <= line->Length &&
                   PutPiece(line->Text + start, uint16_t(end - start));
        }
    }
    if (!fits || !Records.End()) {
        GiveUp();
        return false;
    }
    return true;
}

// ---- Writing ----

void EditJournal::GiveUp() {
    GivenUp = true;
    // Only an existing file needs a Lost record. Unwritten stays set for it below, so that IsDue
    // and Flush act once more.
    LostToWrite = File >= 0;
    Change.Open = false;
    Records.Drop(Records.Size());
    Unwritten = LostToWrite;
    if (!NoticeGiven) {
        NoticeGiven = true;
        NoticeDue = true;
    }
}

// The records go where the last whole one ends, over the zeros written ahead of them.
bool EditJournal::WriteAll(const uint8_t* bytes, size_t n) {
    while (n > 0) {
        ssize_t done = pwrite(File, bytes, n, off_t(Written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        n -= size_t(done);
        // This also counts the part written before an error, so Flush has to set Written back when
        // the rest fails.
        Written += size_t(done);
    }
    if (Allocated < Written)
        Allocated = Written;
    return true;
}

// Without room for them the journal still works: its flushes then commit the file's new size.
void EditJournal::WriteZerosAhead() {
    if (Allocated - Written >= ZerosLeast)
        return;
    static const uint8_t zeros[ZerosAhead] = {};
    // With Written at 1000 the file grows to 131072 bytes. Once Written passes 126976, fewer than
    // 4096 zeros are left and the next end is 196608.
    size_t end = (Written / ZerosAhead + 2) * ZerosAhead;
    while (Allocated < end) {
        size_t n = end - Allocated < sizeof zeros ? end - Allocated : sizeof zeros;
        ssize_t done = pwrite(File, zeros, n, off_t(Allocated));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        Allocated += size_t(done);
    }
}

bool EditJournal::CreateFile() {
    if (!Folder->Open(true))
        return false;
    File = Folder->CreateJournal(Name);
    if (File < 0)
        return false;
    JournalRecords header;
    // The magic bytes go in before Begin, so they lie outside the header's frame and its checksum.
    header.PutBytes(JournalRecords::Magic, sizeof JournalRecords::Magic);
    header.Begin(JournalRecords::Header);
    header.PutU8(Document.IsUntitled());
    header.PutU8(Base.Exists);
    header.PutI64(Base.Size);
    header.PutI64(Base.Seconds);
    header.PutI64(Base.Nanoseconds);
    const char* name = Document.GetName();
    size_t length = std::strlen(name);
    header.PutU16(uint16_t(length));
    header.PutBytes(name, length);
    header.PutU8(uint8_t(Document.SeparatorLength));
    header.PutBytes(Document.Separator, Document.SeparatorLength);
    if (header.End() && WriteAll(header.Data(), header.Size()) &&
        WriteAll(BaseCopy.Data(), BaseCopy.Size()))
        return true;
    // A file without its complete header and base text is of no use to a reader, so it is removed
    // at once.
    CloseFile(true);
    return false;
}

bool EditJournal::Flush() {
    if (!Unwritten)
        return !GivenUp;
    if (LostToWrite) {
        // The journal ends at its last whole record, then says that the rest is lost.
        LostToWrite = Unwritten = false;
        Syncer.Wait();
        JournalRecords lost;
        lost.Begin(JournalRecords::Lost);
        // Cutting at Written takes away the zeros and whatever a failed write left there, so the
        // Lost record directly follows the last whole one.
        bool cut = ftruncate(File, off_t(Written)) == 0;
        if (cut)
            Allocated = Written;
        if (cut && lost.End() && WriteAll(lost.Data(), lost.Size()))
            fdatasync(File);
        return false;
    }
    // GiveUp has run by then, so the second call writes the Lost record or, with no file, just
    // returns false; it goes no deeper.
    if (Change.Open && !Materialize())
        return Flush();
    Unwritten = false;
    // Undone back to the text of its file: nothing to recover.
    if (!Document.IsModified()) {
        Discard();
        return true;
    }
    if (File < 0 && !CreateFile()) {
        GiveUp();
        Unwritten = false;
        return false;
    }
    Records.Begin(JournalRecords::Flushed);
    if (!Records.End() || Syncer.Failed()) {
        GiveUp();
        return Flush();
    }
    size_t whole = Written;
    bool written = WriteAll(Records.Data(), Records.Size());
    if (written)
        WriteZerosAhead();
    // When the syncer does not take the request, the flush is done on this thread. On failure
    // Written returns to the end of the previous flush, so that these records are cut off.
    if (!written || (!Syncer.Request(File) && fdatasync(File) != 0)) {
        Written = whole;
        GiveUp();
        return Flush();
    }
    Records.Drop(Records.Size());
    return true;
}
