// Recovery journals: every document's changes are written to its journal soon after they are
// made, on the idle and timer path, never on a keystroke; at start, the journals a run that
// ended without saving left behind are offered back, one question each.
#include "JournalReplay.h"
#include "PtrListIter.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr UINT JournalTimerId = 0x4A52;
// While changes wait to be written the timer looks every so often, so that a pause is seen
// even when nothing else wakes the program.
constexpr UINT JournalTimerPeriod = EditJournal::FlushPause;

// The text the journal's changes were made on: the file as it is (unchanged since), the text the
// journal kept (of a file changed since, or of a document recovered that way before), or none
// for a document never saved. The file is taken as lines the way it was when the changes were
// made, and the document ends its lines as it did then, whatever the settings say now.
bool PutBaseText(TavEditBuffer& document, const JournalReplay& replay, bool changed) {
    const JournalReplay::Header& about = replay.About();
    const std::string& lineEnds = about.LineEnds;
    bool fromFile = !changed && !about.Untitled && about.FileExisted;
    if (fromFile)
        return (lineEnds.empty() ? document.Load(about.Name.c_str())
                                 : document.LoadAsBefore(about.Name.c_str(), lineEnds == "\n")) &&
               document.SetName(about.Name.c_str());
    // The loader takes a file's line ends from the file; the rest take the journal's.
    if (!lineEnds.empty())
        document.SetSeparator(lineEnds.data(), uint16_t(lineEnds.size()));
    if (changed || (about.Untitled && replay.HasBaseText())) {
        if (!replay.LoadBaseText(document))
            return false;
        document.Journal.KeepBaseText();
        return true;
    }
    return document.SetName(about.Name.c_str());
}

} // namespace

void TavrinEdit::FlushJournals() {
    uint32_t now = GetTickCount();
    bool waiting = false;
    PtrListIter documents(Buffers);
    for (void* item = documents.FirstItem(); item; item = documents.NextItem()) {
        auto* document = static_cast<TavEditBuffer*>(item);
        EditJournal& journal = document->Journal;
        if (journal.IsDue(now))
            journal.Flush();
        waiting = waiting || journal.HasUnwritten();
        if (journal.TakeUnprotectedNotice())
            ShowInfo("The changes to '%s' can no longer be kept for recovery: there is not enough "
                     "memory or disk space, or the folder '%s' cannot be used.\nIf TavrinEdit "
                     "ends before it is saved, they are lost.",
                     document->GetName(), RecoveryFolder::Locate().c_str());
    }
    if (waiting == JournalTimerSet || !HWindow)
        return;
    JournalTimerSet = waiting;
    if (waiting)
        SetTimer(HWindow, JournalTimerId, JournalTimerPeriod, nullptr);
    else
        KillTimer(HWindow, JournalTimerId);
}

int16_t TavrinEdit::OnTimer(UINT id) {
    if (id != JournalTimerId)
        return 0;
    FlushJournals();
    return 1;
}

void TavrinEdit::RecoverJournals() {
    if (!Recovery.Open(false))
        return;
    for (const std::string& name : Recovery.Journals())
        RecoverJournal(name);
}

// The journal stays locked while it is asked about, so that another TavrinEdit started at the
// same time does not offer it too.
void TavrinEdit::RecoverJournal(const std::string& name) {
    int file = Recovery.OpenJournal(name);
    if (file < 0)
        return; // held by a running TavrinEdit, or not a journal
    JournalReplay replay;
    if (!replay.Read(file)) {
        Recovery.Remove(name); // it never held a whole change
        close(file);
        return;
    }
    const JournalReplay::Header& about = replay.About();
    std::string question = "'" + about.Name +
                           "' has changes that were not saved when TavrinEdit last ended. "
                           "Recover them?";
    int answer = MessageBox(nullptr, question.c_str(), Caption,
                            MB_TASKMODAL | MB_ICONQUESTION | MB_YESNOCANCEL);
    if (answer == IDNO)
        Recovery.Remove(name);
    if (answer != IDYES) {
        close(file);
        return;
    }
    // A file changed since is never written over: its text with the changes becomes a new
    // document, when the journal kept the text they were made on.
    bool changed = !about.Untitled && !replay.FileUnchanged();
    if (changed && !replay.HasBaseText()) {
        ShowInfo("'%s' has changed since its unsaved changes were made, so they cannot be put "
                 "back into it.\nThey are kept in '%s/%s' for a later start.",
                 about.Name.c_str(), Recovery.Path().c_str(), name.c_str());
        close(file);
        return;
    }
    if (changed)
        ShowInfo("'%s' has changed since its unsaved changes were made.\nThe recovered text "
                 "opens as a new untitled document; the file is left as it is.",
                 about.Name.c_str());
    bool untitled = about.Untitled || changed;
    TavEditBuffer* document = CreateBuffer();
    bool ready = document && PutBaseText(*document, replay, changed);
    if (!ready) {
        DestroyBuffer(document);
        close(file);
        return;
    }
    document->ClearModified();
    JournalReplay::Outcome outcome = replay.Replay(*document, &document->History);
    document->History.EndRun();
    if (untitled) {
        char newName[32];
        std::snprintf(newName, sizeof newName, "newfile%02d.txt", NewFileCount++);
        document->SetName(newName);
        document->SetUntitled();
    }
    // The recovered changes are in the document's own journal before the old one goes.
    if (!document->IsModified() || document->Journal.Flush())
        Recovery.Remove(name);
    close(file);
    CreateBufferWin(document);
    if (outcome == JournalReplay::RestLost)
        ShowInfo("Not all the changes to '%s' could be recovered: the end of its journal is "
                 "damaged or was never finished, and what it held is lost.",
                 about.Name.c_str());
}
