// The main window's commands, menus, idle refresh, focus, size and closing.
#include "InfoBar.h"
#include "OptionCommands.h"
#include "PrintDocument.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YError.h"
#include "YModalDialog.h"

#include <initializer_list>

namespace {

// Turns menu commands into calls on the main window and its current document, and keeps the menus
// in step with what can be done. OnInitMenuPopup sets a popup's items from the state at the moment
// it opens; OnCommand later gets the chosen id and passes it on. Idle does the work that was put
// off, such as writing journals and refreshing the information bar. Focus goes on to the current
// editing window, a change of size to the tile layout, and closing to the same FileExit as the
// Exit command.
enum Command : UINT {
    FileNewId = 100,
    FileOpenId = 101,
    FileCloseId = 102,
    FileSaveId = 103,
    FileSaveAsId = 104,
    FileSaveAllId = 105,
    FilePrintId = 106,
    FileExitId = 108,
    FileListFirst = 110,
    FileListLast = 118,
    FileMoreId = 199,
    EditUndoId = 200,
    EditRedoId = 201,
    EditCutId = 202,
    EditCopyId = 203,
    EditPasteId = 204,
    EditClearId = 205,
    EditSelectAllId = 206,
    TextFindId = 300,
    TextReplaceId = 301,
    TextSearchAgainId = 302,
    TextGotoId = 303,
    OptionFontId = 400,
    OptionEnvironmentId = 401,
    OptionTabsId = 402,
    OptionInfoBarId = 403,
    SplitWidthId = 500,
    SplitHeightId = 501,
    CloseWindowId = 502,
    NextWindowId_ = 503,
    PreviousWindowId = 504,
    WindowListFirst = 510,
    WindowListLast = 518,
    WindowMoreId = 599,
    HelpContentsId = 600,
    HelpAboutId = 602,
};

// Compared with the index OnInitMenuPopup gets, which is the popup's place in the menu bar counted
// from 0. The values must follow the order of the menu; a popup without a value here falls to the
// default case and is shown as it is.
enum Popup : UINT {
    FilePopup = 0,
    EditPopup = 1,
    TextPopup = 2,
    OptionsPopup = 3,
    WindowPopup = 4
};

void Enable(HMENU menu, UINT id, bool enabled) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

} // namespace

// Null when no window is current or the window holds no document, so callers test the result
// before they use it.
TavEditBuffer* TavrinEdit::CurrentDocument() const {
    return CurrentWindow ? CurrentWindow->Buffer : nullptr;
}

// Every command checks its own preconditions, whatever the menu showed.
int16_t TavrinEdit::OnCommand(UINT id, UINT) {
    // A command ends a run of typing: what is typed after it is a step of its own.
    if (TavEditBuffer* document = CurrentDocument())
        document->History.EndRun();
    switch (id) {
    case FileNewId:
        FileNew();
        return 1;
    case FileOpenId:
        FileOpen();
        return 1;
    case FileCloseId:
        FileClose();
        return 1;
    case FileSaveId:
    case FileSaveAsId:
    case FileSaveAllId:
        SaveCommand(id);
        return 1;
    case FilePrintId:
        PrintDocument();
        return 1;
    case FileMoreId:
        ChooseFile();
        return 1;
    case FileExitId:
        FileExit();
        return 1;
    case EditUndoId:
        if (TavEditBuffer* document = CurrentDocument())
            document->Undo();
        return 1;
    case EditRedoId:
        if (TavEditBuffer* document = CurrentDocument())
            document->Redo();
        return 1;
    case EditCutId:
        EditCut();
        return 1;
    case EditCopyId:
        EditCopy();
        return 1;
    case EditPasteId:
        EditPaste();
        return 1;
    case EditClearId:
        EditClear();
        return 1;
    case EditSelectAllId:
        EditSelectAll();
        return 1;
    case OptionFontId:
        ChangeFont(*this);
        return 1;
    case OptionEnvironmentId:
        EnvironmentOptions(*this);
        return 1;
    case OptionTabsId:
        TabOptions(*this);
        return 1;
    case OptionInfoBarId:
        ToggleInfoBar(*this);
        return 1;
    case TextFindId:
        TextFind();
        return 1;
    case TextReplaceId:
        TextReplace();
        return 1;
    case TextSearchAgainId:
        TextSearchAgain();
        return 1;
    case TextGotoId:
        TextGotoLine();
        return 1;
    case SplitWidthId:
    case SplitHeightId:
        // SplitWindow takes 3 as a split by width and 1 as a split by height; with either one the
        // new window becomes the first of the two. The numbers must match the SplitType constants
        // in TavrinEditTiles.cpp.
        if (CurrentWindow)
            SplitWindow(CurrentWindow, id == SplitWidthId ? 3 : 1);
        return 1;
    case CloseWindowId:
        if (CurrentWindow)
            CloseBufferWin(CurrentWindow);
        return 1;
    case NextWindowId_:
        if (CurrentWindow)
            SetCurrentWindow(NextBufferWin(CurrentWindow));
        return 1;
    case PreviousWindowId:
        if (CurrentWindow)
            SetCurrentWindow(PrevBufferWin(CurrentWindow));
        return 1;
    case WindowMoreId:
        ChooseWindow();
        return 1;
    case HelpContentsId:
        WinHelp(HWindow, HelpPath, HELP_CONTENTS, 0);
        return 1;
    case HelpAboutId:
        if (YModalDialog* about = new YModalDialog("ABOUT_DLG", this))
            about->Execute();
        return 1;
    default:
        // Both ends of a list range belong to it, so 110 to 118 gives nine items. The id is passed
        // on whole, not as an offset from the first.
        if (id >= FileListFirst && id <= FileListLast) {
            SelectFileItem(id);
            return 1;
        }
        if (id >= WindowListFirst && id <= WindowListLast) {
            SelectWindowItem(id);
            return 0;
        }
        break;
    }
    // Any other id, the window list items among them, is left to the default procedure.
    return 0;
}

// Save As may have renamed the document: the title follows, and the focus comes back.
void TavrinEdit::SaveCommand(UINT id) {
    // Save All is tested first because it needs no current window. Save and Save As do, and with a
    // window any id other than Save ends up as Save As, so only the three save ids may be passed
    // in.
    if (id == FileSaveAllId)
        FileSaveAll();
    else if (CurrentWindow && id == FileSaveId)
        FileSave(CurrentDocument());
    else if (CurrentWindow)
        FileSaveAs(CurrentDocument());
    // Without a current window this passes null, which leaves the bare caption as the title.
    SetCurrentWindow(CurrentWindow);
}

int16_t TavrinEdit::OnInitMenuPopup(YMenu menu, UINT index, BOOL isSystemMenu) {
    if (isSystemMenu)
        return 0;
    HMENU popup = menu.Handle;
    TavEditBuffer* document = CurrentDocument();
    switch (index) {
    case FilePopup:
        // These follow the number of open documents, not the current window; SaveCommand still
        // tests for the window itself before Save or Save As.
        for (UINT id : {FileCloseId, FileSaveId, FileSaveAsId, FileSaveAllId, FilePrintId})
            Enable(popup, id, Buffers.Count() > 0);
        BuildFileMenu(popup);
        break;
    case EditPopup: {
        Enable(popup, EditSelectAllId, CurrentWindow != nullptr);
        Enable(popup, EditUndoId, document && document->History.CanUndo());
        Enable(popup, EditRedoId, document && document->History.CanRedo());
        bool paste = false;
        // Opening fails while another program holds the clipboard; Paste then stays grey. Only a
        // successful open is paired with CloseClipboard, and that at once, since other programs
        // cannot open the clipboard until it is closed.
        if (OpenClipboard(HWindow)) {
            paste = IsClipboardFormatAvailable(CF_TEXT);
            CloseClipboard();
        } else {
            ReportError("The clipboard could not be opened.");
        }
        Enable(popup, EditPasteId, paste);
        bool selection = document && document->HasSelection();
        for (UINT id : {EditCutId, EditCopyId, EditClearId})
            Enable(popup, id, selection);
        break;
    }
    case TextPopup:
        for (UINT id : {TextFindId, TextReplaceId, TextSearchAgainId, TextGotoId})
            Enable(popup, id, CurrentWindow != nullptr);
        break;
    case OptionsPopup:
        // The tick shows the setting, not whether the bar can be seen: with no tiles
        // LayoutBufferWins hides the bar while the tick stays.
        CheckMenuItem(popup, OptionInfoBarId,
                      MF_BYCOMMAND | (Settings.ShowInfoBar() ? MF_CHECKED : MF_UNCHECKED));
        break;
    case WindowPopup:
        InitWindowMenu(popup);
        break;
    default:
        break;
    }
    return 1;
}

// FlushJournals also starts a timer while changes wait to be written. OnTimer then calls it again,
// so the journals do not depend on another idle pass coming.
int16_t TavrinEdit::Idle() {
    FlushJournals();
    Primary.Offer(CurrentDocument());
    // Idle runs often, so the panes are updated only when something has marked them dirty. The bar
    // itself may not exist.
    if (CurrentDocument() && TestShellFlag(InfoBarDirty) && InfoBarWindow)
        InfoBarWindow->UpdatePanes();
    return 1;
}

// The focus goes on to the current editing window, after everything is repainted.
int16_t TavrinEdit::OnSetFocus() {
    if (!CurrentWindow)
        return 1;
    // RedrawWindow with these flags only marks the window and its children as needing paint.
    // Update follows so that painting is not left until after the focus has moved.
    RedrawWindow(HWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Update();
    CurrentWindow->Focus();
    return 0;
}

// LayoutBufferWins takes its own copy of the rectangle, so the strip it cuts off for the
// information bar does not change the caller's.
int16_t TavrinEdit::OnSize(RECT& rect, UINT) {
    LayoutBufferWins(rect);
    return 1;
}

// Nothing is destroyed here; that is left to FileExit, so closing the window and choosing Exit
// cannot come to differ.
int16_t TavrinEdit::OnClose() {
    FileExit();
    return 1;
}
