// The File popup's commands: new, open, save (with backups), save as, save all, close and exit,
// the question before a modified document is dropped, and the list of open documents.
#include "FileChooser.h"
#include "InfoBar.h"
#include "PtrListIter.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YError.h"

#include <commdlg.h>

#include <cstdio>

namespace {

constexpr UINT FixedFileItems = 10; // New ... Exit; the document list follows them
constexpr UINT FirstFileItemId = 110;
constexpr UINT MoreFilesId = 199;
constexpr int ListedDocuments = 9;
constexpr size_t MaxListedName = 96;

// Asks for a file name with the dialog both Open and Save As use. The name box starts empty.
bool AskFileName(HWND owner, bool save, char (&path)[PATH_MAX]) {
    static const char Filter[128] = "All Files (*.*)\0*.*\0";
    char title[16] = {};
    path[0] = 0;
    OPENFILENAME block{};
    block.lStructSize = sizeof block;
    block.hwndOwner = owner;
    block.lpstrFilter = Filter;
    block.nFilterIndex = 1;
    block.lpstrFile = path;
    block.nMaxFile = sizeof path;
    block.lpstrFileTitle = title;
    block.nMaxFileTitle = sizeof title - 1;
    block.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return (save ? GetSaveFileName(&block) : GetOpenFileName(&block)) != FALSE;
}

// The document's path with the extension "bak"; an empty string when the path has no room.
void MakeBackupName(const char* name, char (&backup)[PATH_MAX]) {
    char directory[PATH_MAX], base[PATH_MAX];
    backup[0] = 0;
    if (SplitPath(name, directory, base, nullptr, PATH_MAX))
        MakePath(backup, PATH_MAX, directory, base, "bak");
}

// Whether the path names an existing file other than the document's own (an untitled document
// has none), whatever the names: a link or a second hard link to its own file is its own.
bool IsAnotherFile(const char* path, TavEditBuffer& document) {
    struct stat chosen, own;
    if (FileStatus(path, &chosen, TRUE) != 0)
        return false;
    return document.IsUntitled() || FileStatus(document.GetName(), &own, TRUE) != 0 ||
           chosen.st_dev != own.st_dev || chosen.st_ino != own.st_ino;
}

TavEditBuffer* DocumentAt(PtrList& list, int index) {
    PtrListIter documents(list);
    void* item = documents.FirstItem();
    for (int i = 0; item && i < index; ++i)
        item = documents.NextItem();
    return static_cast<TavEditBuffer*>(item);
}

} // namespace

void TavrinEdit::FileNew() {
    // Numbers past 99 simply take more digits; none is used twice in a run.
    char name[32];
    std::snprintf(name, sizeof name, "newfile%02d.txt", NewFileCount);
    TavEditBuffer* document = CreateBuffer();
    if (!document)
        return;
    document->SetName(name);
    document->TakeNewFileLineEnds();
    CreateBufferWin(document);
    ++NewFileCount;
    document->SetUntitled();
}

void TavrinEdit::FileOpen() {
    char path[PATH_MAX];
    if (AskFileName(HWindow, false, path))
        OpenFile(path);
}

void TavrinEdit::OpenFile(const char* path) {
    TavEditBuffer* document = CreateBuffer();
    if (!document) {
        ReportError("TavrinEdit::FileOpen() - Could not create new buffer");
        return;
    }
    if (!document->Load(path)) {
        DestroyBuffer(document);
        return;
    }
    document->SetName(path);
    document->ClearModified();
    CreateBufferWin(document);
}

bool TavrinEdit::FileSave(TavEditBuffer* document) {
    if (document && document->IsUntitled())
        return FileSaveAs(document);
    bool saved = document && SaveUnderName(*document);
    if (InfoBarWindow)
        InfoBarWindow->UpdatePanes();
    return saved;
}

// The old file becomes the backup only with backups on and when there is an old file. Whether
// the backup would be the document's own file is for the save to tell, by the files themselves:
// names that differ only in case are different files here.
bool TavrinEdit::SaveUnderName(TavEditBuffer& document) {
    const char* name = document.GetName();
    char backup[PATH_MAX];
    MakeBackupName(name, backup);
    bool keepBackup = Settings.BAKFiles() && backup[0] && FileExists(name);
    int result = document.Save(name, keepBackup ? backup : nullptr);
    // A backup that cannot be made (a read-only folder, a name with no room for the extension)
    // never keeps the document from being saved: the user may go on without it.
    if (result == DocumentBuffer::BackupNotMade) {
        if (AskQuestion("ERROR:  Could not create the backup file '%s'.\n"
                        "Save the file without a backup?",
                        backup) != IDYES)
            return false;
        result = document.Save(name, nullptr);
    }
    if (result > 0) {
        document.ClearModified();
        return true;
    }
    ShowInfo("ERROR:  Could not save the file '%s'", name);
    return false;
}

bool TavrinEdit::FileSaveAs(TavEditBuffer* document) {
    if (!document)
        return false;
    char path[PATH_MAX];
    do {
        if (!AskFileName(HWindow, true, path))
            return false;
    } while (IsAnotherFile(path, *document) &&
             AskQuestion("'%s' already exists. Replace it?", path) != IDYES);
    document->SetName(path);
    document->ClearUntitled();
    return FileSave(document);
}

void TavrinEdit::FileSaveAll() {
    PtrListIter documents(Buffers);
    for (void* item = documents.FirstItem(); item; item = documents.NextItem()) {
        auto* document = static_cast<TavEditBuffer*>(item);
        if (document->IsModified())
            FileSave(document);
    }
}

void TavrinEdit::FileClose() {
    if (!CurrentWindow)
        return;
    TavEditBuffer* document = CurrentWindow->Buffer;
    if (!MayDrop(*document))
        return;
    document->Journal.Discard();
    if (Buffers.Count() == 1) {
        while (TavEditWindow* window = FirstBufferWin())
            CloseBufferWin(window);
    } else {
        GiveTilesAway(*document);
    }
    DestroyBuffer(document);
}

// Every tile of the closing document goes; the last tile of all shows another document instead.
void TavrinEdit::GiveTilesAway(TavEditBuffer& document) {
    TavEditBuffer* replacement = DocumentAt(Buffers, 0);
    if (replacement == &document)
        replacement = DocumentAt(Buffers, 1);
    while (TavEditWindow* window = document.FirstWindow()) {
        if (WindowCount > 1) {
            CloseBufferWin(window);
            continue;
        }
        SetCurrentWindow(window);
        // When the replacement gets no tile the last tile closes, so the document can go.
        if (!CreateBufferWin(replacement))
            CloseBufferWin(window);
    }
}

// A modified document may go once the user has said No, or Yes and it was saved. Anything else
// keeps it: Cancel, a question that could not be shown, a Save As dismissed or a save that
// failed, whose message the user has seen.
bool TavrinEdit::MayDrop(TavEditBuffer& document) {
    if (!document.IsModified())
        return true;
    int answer = AskSaveChanges(document.GetName());
    return answer == IDNO || (answer == IDYES && FileSave(&document));
}

// Asks about every modified document in turn; whatever keeps one keeps the program running.
void TavrinEdit::FileExit() {
    PtrListIter documents(Buffers);
    for (void* item = documents.FirstItem(); item; item = documents.NextItem())
        if (!MayDrop(*static_cast<TavEditBuffer*>(item)))
            return;
    // Every document may go: what was not saved was given up.
    for (void* item = documents.FirstItem(); item; item = documents.NextItem())
        static_cast<TavEditBuffer*>(item)->Journal.Discard();
    WriteSettings();
    Show(SW_HIDE);
    Destroy();
}

void TavrinEdit::BuildFileMenu(HMENU menu) {
    for (int count = GetMenuItemCount(menu); count > 0; --count)
        RemoveMenu(menu, FixedFileItems, MF_BYPOSITION);
    if (Buffers.Count() == 0)
        return;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    TavEditBuffer* shown = CurrentDocument();
    PtrListIter documents(Buffers);
    void* item = documents.FirstItem();
    for (int i = 1; item && i <= ListedDocuments; ++i, item = documents.NextItem()) {
        auto* document = static_cast<TavEditBuffer*>(item);
        char label[100];
        std::snprintf(label, sizeof label, "&%d %.*s", i, int(MaxListedName), document->GetName());
        UINT flags = MF_STRING | (document == shown ? MF_CHECKED : MF_UNCHECKED);
        AppendMenu(menu, flags, FirstFileItemId - 1 + i, label);
    }
    if (item)
        AppendMenu(menu, MF_STRING, MoreFilesId, "&More...");
}

void TavrinEdit::SelectFileItem(UINT id) {
    if (TavEditBuffer* document = DocumentAt(Buffers, int(id - FirstFileItemId)))
        CreateBufferWin(document);
}

void TavrinEdit::ChooseFile() {
    // A local dialog object outlives its window, so its answer can be read afterwards.
    FileChooser chooser(this);
    if (!chooser.Execute() || chooser.Result != 1)
        return;
    if (TavEditBuffer* document = DocumentAt(Buffers, chooser.Selection))
        CreateBufferWin(document);
}
