// The main window: owner of the open documents, the editor font, the information bar and the
// tiling of editing windows. It receives every menu command and accelerator and routes it, keeps
// the menus' grey and check marks, refreshes the information bar at idle time and closes the
// program.
#pragma once

#include "PtrList.h"
#include "YMainWindow.h"

#include <climits>
#include <cstdint>

class InfoBar;
class TavEditBuffer;
class TavEditWindow;

// 64 spaces: where the spaces typed for a tab come from.
constexpr int SpaceFillSize = 64;
extern char SpaceFill[SpaceFillSize];

class TavrinEdit : public YMainWindow {
public:
    static constexpr const char* Caption = "TavrinEdit 1.0";
    // ShellFlags, numbered from the top bit.
    enum ShellBit : unsigned { InfoBarDirty = 0, FindWasLast = 1 };
    static constexpr uint16_t FirstWindowId = 100;

    TavrinEdit();
    ~TavrinEdit() override;

    PtrList Buffers; // the open documents, in the order they were made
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
    // Beside the program, named after it. Linux paths are long, so these are never cut.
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

    // The File popup's commands. FileSave is false only when an untitled document's Save As was
    // cancelled; FileSaveAs is false when there is no document or the dialog was cancelled.
    void FileNew();
    void FileOpen();
    bool FileSave(TavEditBuffer* document);
    bool FileSaveAs(TavEditBuffer* document);
    void FileSaveAll();
    void FileClose();
    void FileExit();
    // IDYES, IDNO or IDCANCEL.
    static int AskSaveChanges(const char* name);
    void BuildFileMenu(HMENU menu);
    void SelectFileItem(UINT id);
    void ChooseFile();

    // Handlers.
    int16_t OnCommand(UINT id, UINT notifyCode) override;
    int16_t OnInitMenuPopup(YMenu menu, UINT index, BOOL isSystemMenu) override;
    int16_t OnSetFocus() override;
    int16_t OnSize(RECT& rect, UINT sizeType) override;
    int16_t OnClose() override;
    int16_t Idle() override;

private:
    uint16_t TakeWindowId();
    void SaveCommand(UINT id);
    void SaveUnderName(TavEditBuffer& document);
    void GiveTilesAway(TavEditBuffer& document);
};

extern TavrinEdit* TheMainWindow;
