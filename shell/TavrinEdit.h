// The main window: owner of the open documents, the editor font, the information bar and the
// tiling of editing windows. It receives every menu command and accelerator and routes it, keeps
// the menus' grey and check marks, refreshes the information bar at idle time and closes the
// program.
#pragma once

#include "PrimarySelection.h"
#include "PtrList.h"
#include "RecoveryFolder.h"
#include "YMainWindow.h"

#include <climits>
#include <cstdint>
#include <string>

class InfoBar;
class TavEditBuffer;
class TavEditWindow;

// 64 spaces: where the spaces typed for a tab come from.
constexpr int SpaceFillSize = 64;
extern char SpaceFill[SpaceFillSize];

// The most text Cut, Copy and Paste move through the clipboard, in bytes with CR LF line breaks.
constexpr uint32_t ClipboardLimit = 65500;
// The remembered texts of Find and Replace, shared by every search command: at most 39
// characters and the terminating zero each.
constexpr int SearchTextSize = 40;
extern char SearchText[SearchTextSize];
extern char ReplaceText[SearchTextSize];

class TavrinEdit : public YMainWindow {
public:
    static constexpr const char* Caption = "TavrinEdit 1.0";
    // ShellFlags, numbered from the top bit.
    enum ShellBit : unsigned { InfoBarDirty = 0, FindWasLast = 1 };
    static constexpr uint16_t FirstWindowId = 100;

    TavrinEdit();
    ~TavrinEdit() override;

    PtrList Buffers;         // the open documents, in the order they were made
    RecoveryFolder Recovery; // where the documents' journals go
    // The selection offered to other programs, and the middle button's text.
    PrimarySelection Primary;
    LOGFONT LogFont{};
    HFONT Font = nullptr;
    int16_t CharWidth = 0;  // tmAveCharWidth of Font
    int16_t CharHeight = 0; // tmHeight + tmExternalLeading of Font
    InfoBar* InfoBarWindow = nullptr;
    TavEditWindow* CurrentWindow = nullptr;
    uint16_t NextWindowId = FirstWindowId;
    int16_t WindowCount = 0;
    int16_t NewFileCount = 1;
    uint8_t ShellFlags = 0;
    // Beside the program, named after it; an installed program keeps its settings in the user's
    // configuration folder (see ProgramFiles). Linux paths are long, so these are never cut.
    char IniPath[PATH_MAX] = {};
    char HelpPath[PATH_MAX] = {};

    bool TestShellFlag(ShellBit bit) const;
    void SetShellFlag(ShellBit bit);
    void ClearShellFlag(ShellBit bit);

    // Documents.
    TavEditBuffer* CreateBuffer();
    void DestroyBuffer(TavEditBuffer* buffer);

    // Message boxes of the program: information, and a Yes/No question.
    static void ShowInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static int AskQuestion(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Settings.
    void ReadSettings();
    void WriteSettings();

    // The tiling of editing windows.
    TavEditWindow* CreateBufferWin(TavEditBuffer* buffer);
    TavEditWindow* SplitWindow(TavEditWindow* windowToSplit, int type);
    void CloseBufferWin(TavEditWindow* window);
    void SetCurrentWindow(TavEditWindow* window);
    TavEditWindow* FirstBufferWin();
    TavEditWindow* NextBufferWin(TavEditWindow* window);
    TavEditWindow* PrevBufferWin(TavEditWindow* window);
    void LayoutBufferWins(RECT rect);

    // The document of the current editing window, or null.
    TavEditBuffer* CurrentDocument() const;
    void ReleaseDocuments();

    // The File popup's commands. FileSave and FileSaveAs are false when the document was not
    // saved: its Save As was cancelled, or the save failed (and the user has been told why).
    void FileNew();
    void FileOpen();
    // Opens the file as File Open does once its name is chosen.
    void OpenFile(const char* path);
    // The files named when the program was started, in their order; the last one is shown. A name
    // that does not exist yet becomes a new, unmodified document that its first Save creates.
    void OpenStartupFiles(const char* const* names, int count);
    bool FileSave(TavEditBuffer* document);
    bool FileSaveAs(TavEditBuffer* document);
    void FileSaveAll();
    void FileClose();
    void FileExit();
    // IDYES, IDNO or IDCANCEL; 0 when the question could not be shown.
    static int AskSaveChanges(const char* name);
    void BuildFileMenu(HMENU menu);
    void SelectFileItem(UINT id);
    void ChooseFile();

    // Recovery journals (TavrinEditRecovery.cpp): the changes of every document written to its
    // journal once they pause, and at most a second after they were made; at start, the
    // journals an earlier run left behind offered back one by one.
    void FlushJournals();
    void RecoverJournals();

    // The Edit popup's commands, on the current document.
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditClear();
    void EditSelectAll();

    // The Window popup: its grey items and the list of windows behind the fixed items.
    void InitWindowMenu(HMENU menu);
    void BuildWindowMenu(HMENU menu);
    void SelectWindowItem(UINT command);
    void ChooseWindow();
    // The Text popup's commands, on the current window's document.
    void TextFind();
    void TextReplace();
    void TextSearchAgain();
    void TextGotoLine();
    // Replace All on a document, from its first search to its end, with the Replace settings'
    // prompting; everything it changes happens within this one call.
    void ReplaceAll(TavEditBuffer& document, uint8_t options);
    // The longest a command that runs on by itself leaves the window without catching up, in
    // milliseconds.
    static constexpr DWORD ProgressShownMs = 100;

    // Handlers.
    int16_t OnCommand(UINT id, UINT notifyCode) override;
    int16_t OnInitMenuPopup(YMenu menu, UINT index, BOOL isSystemMenu) override;
    int16_t OnSetFocus() override;
    int16_t OnSize(RECT& rect, UINT sizeType) override;
    int16_t OnClose() override;
    int16_t OnTimer(UINT id) override;
    int16_t Idle() override;

private:
    uint16_t TakeWindowId();
    void SaveCommand(UINT id);
    bool SaveUnderName(TavEditBuffer& document);
    bool MayDrop(TavEditBuffer& document);
    void GiveTilesAway(TavEditBuffer& document);
    bool PutSelectionOnClipboard(UINT blockFlags);
    TavEditWindow* WindowInOrder(int index);
    void RecoverJournal(const std::string& name);
    bool JournalTimerSet = false;

    // Searching (TavrinEditSearch.cpp).
    static void SayNotFound();
    void ShowProgress();
    bool FindAndShow(TavEditBuffer& document, uint8_t options);
    int AskToReplace(UINT buttons);
    static bool ReplaceSelection(TavEditBuffer& document);
    void ReplaceOnce(TavEditBuffer& document, uint8_t options);
};

extern TavrinEdit* TheMainWindow;
