// A document's recovery journal: the changes made since its file was loaded or last saved,
// appended to a file in the recovery folder so that a crash loses at most the last second of
// work. A change costs what it changed: typing is noted as places only, and its bytes are read
// from the text when the journal next writes. Writing happens only in Flush (the idle and timer
// path), never on a keystroke, and the flush to the disk runs on the syncer's thread.
#pragma once

#include "ChangeLog.h"
#include "JournalRecords.h"
#include "JournalSyncer.h"

#include <cstdint>
#include <string>

class DocumentBuffer;
class RecoveryFolder;

class EditJournal : public ChangeLog {
public:
    // Milliseconds from any fixed start.
    using Clock = uint32_t (*)();
    // A flush comes once the changes pause this long, and never later than FlushLatest after
    // the first change not yet on disk.
    static constexpr uint32_t FlushPause = 300;
    static constexpr uint32_t FlushLatest = 900;
    // A file no larger than this has its text kept with the journal, so that the changes can be
    // recovered even when the file changes afterwards.
    static constexpr int64_t BaseCopyLimit = 1 << 20;
    // The file is kept this much longer than its records, in zeros written (and flushed) once,
    // so that the flushes in between find no size or block to commit: only the data.
    static constexpr size_t ZerosAhead = 64 * 1024;
    // Fewer zeros than this left after the records, and more are written.
    static constexpr size_t ZerosLeast = 4096;

    explicit EditJournal(DocumentBuffer& document);
    // Closes the journal and keeps it: a document dropped by the user has had Discard.
    ~EditJournal() override;
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;

    // Journals go to `folder` from now on; null keeps none.
    void KeepIn(RecoveryFolder* folder) { Folder = folder; }
    void SetClock(Clock clock) { Now = clock; }

    // The document's text is now what `path` holds (loaded or saved; null: no file): the
    // journal starts again from it.
    void Restart(const char* path);
    // The text as it stands is what the changes start from, though no file holds it (a document
    // recovered from a journal's copy of its file): the journal keeps it too.
    void KeepBaseText();
    // The changes are no longer wanted: the journal is removed.
    void Discard();

    bool HasUnwritten() const { return Unwritten; }
    bool IsDue(uint32_t now) const;
    // Writes what is new and has it flushed to the disk (on the syncer's thread). False when the
    // journal could not be kept: the document is then not protected until it is saved.
    bool Flush();
    bool IsProtected() const { return !GivenUp; }
    // True once per document, the first time it is found unprotected.
    bool TakeUnprotectedNotice();
    // The journal's file within the folder; empty until the first flush.
    const std::string& FileName() const { return Name; }

    void BeforeChange() override;
    void Changed(TextPlace from, TextPlace removedTo, TextPlace insertedTo) override;

private:
    struct Pending {
        bool Open = false;
        TextPlace From, RemovedTo, InsertedTo;
    };
    struct BaseFile {
        bool Exists = false;
        int64_t Size = 0, Seconds = 0, Nanoseconds = 0;
    };

    bool Active() const { return Folder && !GivenUp; }
    void CopyBase();
    bool Materialize();
    bool PutPiece(const char* bytes, uint16_t n);
    bool CreateFile();
    bool WriteAll(const uint8_t* bytes, size_t n);
    void WriteZerosAhead();
    void GiveUp();
    void CloseFile(bool remove);

    DocumentBuffer& Document;
    RecoveryFolder* Folder = nullptr;
    Clock Now = nullptr;
    BaseFile Base;
    JournalRecords Records;  // encoded, not yet written
    JournalRecords BaseCopy; // the text as loaded or saved, for a small file
    JournalSyncer Syncer;
    Pending Change;
    int File = -1;
    std::string Name;
    size_t Written = 0;   // bytes of whole records in the file
    size_t Allocated = 0; // bytes in the file: the records, then zeros
    uint32_t FirstUnwritten = 0;
    uint32_t LastChange = 0;
    bool Unwritten = false;
    bool GivenUp = false;
    bool LostToWrite = false;
    bool NoticeDue = false;
    bool NoticeGiven = false;
};
