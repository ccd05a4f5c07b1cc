// A text buffer bound to a file name and to the editing windows that show it. The windows are
// not owned: the main window owns documents and window management owns windows.
#pragma once

#include "EditHistory.h"
#include "EditJournal.h"
#include "TextBuffer.h"

#include <climits>
#include <cstdint>

class TavEditWindow;
class YWindow;

class DocumentBuffer : public TextBuffer {
public:
    enum DocKind : uint16_t { TextKind = 0, BinaryKind = 1 };
    enum DocFlagBit : unsigned { UntitledBit = 0 };
    static constexpr uint16_t MaxWindowsPerDocument = 65;

    explicit DocumentBuffer(const char* name = nullptr);

    // Every change, for Undo and Redo. Commands that make one step of several changes bracket
    // them with History.BeginStep() and History.EndStep().
    EditHistory History{*this};
    // The same changes, kept on disk until the document is saved or dropped.
    EditJournal Journal{*this};
    // 0 when done or when there was nothing to do, else the failure, already notified.
    int Undo();
    int Redo();

    uint16_t Kind = TextKind;

    // The path is kept exactly as given, so the file is loaded and saved under that very name.
    // False (and the name left as it was) when the path does not fit.
    bool SetName(const char* name);
    const char* GetName() const { return Name; }

    void SetUntitled();
    void ClearUntitled();
    bool IsUntitled() const;

    bool CanAttachWindow() const { return AttachedCount < MaxWindowsPerDocument; }
    void AttachWindow(TavEditWindow* window);
    void DetachWindow(TavEditWindow* window);
    uint16_t WindowCount() const { return AttachedCount; }
    // One walk per document: Notify uses it, and nothing Notify calls starts another.
    TavEditWindow* FirstWindow();
    TavEditWindow* NextWindow();

    // A new editing window for a text document, null for any other kind. The caller attaches it
    // and hands it the document.
    TavEditWindow* CreateView(YWindow* parent, unsigned id);

    // 1 done, 0 failed (the user has been told where the document can tell).
    virtual int Load(const char* path) = 0;
    // With a backup path, the old file is kept there. 1 done, 0 failed (the user has been told
    // where the document can tell), BackupNotMade when the old file could not be kept under the
    // backup name: then nothing was written and nothing has been shown.
    static constexpr int BackupNotMade = -1;
    virtual int Save(const char* path, const char* backupPath) = 0;
    int Save(const char* path) { return Save(path, nullptr); }

private:
    void ShowCursorEverywhere();

    char Name[PATH_MAX] = {};
    uint16_t AttachedCount = 0;
    TavEditWindow* Windows[MaxWindowsPerDocument + 1] = {};
    int WalkIndex = 0; // the window the walk stands on; -1 when it was detached from slot 0
    uint8_t DocFlags = 0;
};
