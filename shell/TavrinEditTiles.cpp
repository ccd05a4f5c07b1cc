// The main window's tiling of editing windows: showing a document, splitting, closing, walking
// and laying out the tiles, and the current window with the title.
#include "InfoBar.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YError.h"
#include "YWinNode.h"

#include <string>

namespace {

// Keeps the editing windows as the leaves of a binary tree of YWinNode, with the root at index 0.
// Opening a document puts its window in the current leaf, splitting turns a leaf into a node with
// two children, and closing lets the sibling take the parent's place. WindowCount tells how many
// leaves there are, and at 0 the tree must not be read. Each of these changes ends in a new layout
// and a call to SetCurrentWindow where the current window changes, which moves the focus and the
// title with it.
constexpr int SplitTypeWidthFirst = 3;
constexpr int SplitTypeHeightFirst = 1;

// A client rectangle starts at 0,0, the same coordinates in which child windows are placed.
RECT ClientRectOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client;
}

} // namespace

// The counter wraps after 65,536 tiles. A new tile binds to the child that already has its id, so
// 0 (the information bar's) and the ids of open tiles are passed over; at most 65 are taken.
uint16_t TavrinEdit::TakeWindowId() {
    uint16_t id = NextWindowId++;
    // With the counter at 65,535 that id is taken if it is free and the counter wraps; the next
    // call draws 0, passes over it and tries 1.
    while (id == 0 || GetDlgItem(HWindow, id))
        id = NextWindowId++;
    return id;
}

// Shows the document in the current tile, whose old window is destroyed, or in a first tile when
// there is none. The two early returns of null come before the tree is touched, so the tiles stay
// as they were.
TavEditWindow* TavrinEdit::CreateBufferWin(TavEditBuffer* document) {
    if (!document->CanAttachWindow()) {
        ReportError("Cannot open another window for this file.");
        return nullptr;
    }
    uint16_t id = TakeWindowId();
    TavEditWindow* window = document->CreateView(this, id);
    if (!window) {
        ReportError("TavrinEdit::CreateBufferWin - Unable to create editing window");
        return nullptr;
    }
    if (CurrentWindow) {
        YWinNode node;
        node.FindYWinNode(CurrentWindow);
        if (node.IsFound()) {
            // The node gets the new window before the old one is destroyed, so the tree does not
            // point at a window that is gone.
            node.SetWindow(window);
            if (CurrentWindow->Buffer)
                CurrentWindow->Buffer->DetachWindow(CurrentWindow);
            TavEditWindow* replaced = CurrentWindow;
            // Destroying a window can send messages before it returns. With CurrentWindow null,
            // OnSetFocus returns at once instead of giving the focus to the dying window.
            CurrentWindow = nullptr;
            replaced->Destroy();
        } else {
            ReportError("CreateBufferWin() - Could not find Current TavEditWindow");
        }
    } else {
        YWinNode(0).SetWindow(window);
        WindowCount = 1;
    }
    document->AttachWindow(window);
    window->SetBuffer(document);
    SetCurrentWindow(window);
    LayoutBufferWins(ClientRectOf(HWindow));
    return window;
}

// The window to split must hold a document, which the new window then shows too. The checks come
// before the new window is created, so a refusal leaves nothing to undo.
TavEditWindow* TavrinEdit::SplitWindow(TavEditWindow* windowToSplit, int type) {
    TavEditBuffer* document = windowToSplit->Buffer;
    if (!document->CanAttachWindow()) {
        ReportError("Cannot open another window for this file.");
        return nullptr;
    }
    YWinNode node;
    node.FindYWinNode(windowToSplit);
    if (!node.IsFound()) {
        ReportError("TavrinEdit::SplitWindow() - Could not find WindowToSplit");
        return nullptr;
    }
    if (!node.CanSplit()) {
        ShowInfo("This window cannot be split any further.");
        return nullptr;
    }
    uint16_t id = TakeWindowId();
    TavEditWindow* added = document->CreateView(this, id);
    if (!added) {
        ReportError("TavrinEdit::SplitBufferWin - Unable to create editing window");
        return nullptr;
    }
    document->AttachWindow(added);
    added->SetBuffer(document);
    // Type 3 puts the new window first and splits by width, type 1 puts it first and splits by
    // height. With type 4 the split is by width and the old window stays first.
    bool addedFirst = type == SplitTypeHeightFirst || type == SplitTypeWidthFirst;
    node.FirstChild().SetWindow(addedFirst ? added : windowToSplit);
    node.SecondChild().SetWindow(addedFirst ? windowToSplit : added);
    node.SetSplit(type == 3 || type == 4 ? SplitWidth : SplitHeight);
    LayoutBufferWins(ClientRectOf(HWindow));
    ++WindowCount;
    SetCurrentWindow(added);
    return added;
}

void TavrinEdit::CloseBufferWin(TavEditWindow* window) {
    if (WindowCount == 1) {
        // Node 0 is not cleared here. The count of 0 keeps FirstBufferWin and the layout from
        // reading it, and the next CreateBufferWin overwrites it.
        WindowCount = 0;
        SetCurrentWindow(nullptr);
        if (window->Buffer)
            window->Buffer->DetachWindow(window);
        window->Destroy();
        LayoutBufferWins(ClientRectOf(HWindow));
        return;
    }
    // Found now, while the window still has its place in the tree; after MoveSubtree there is no
    // leaf to walk on from.
    TavEditWindow* next = NextBufferWin(window);
    YWinNode node;
    node.FindYWinNode(window);
    if (!node.IsFound()) {
        ReportError("CloseBufferWin() - Could not find Buffer to close");
        return;
    }
    // The sibling moves up with all below it. If the root is split between A and B, closing A
    // leaves B at the root with the whole area.
    YWinNode::MoveSubtree(node.Parent().Index, node.Sibling().Index);
    --WindowCount;
    bool wasCurrent = CurrentWindow == window;
    if (wasCurrent)
        CurrentWindow = nullptr; // the closed window must not be reached again
    if (window->Buffer)
        window->Buffer->DetachWindow(window);
    window->Destroy();
    if (wasCurrent)
        SetCurrentWindow(next);
    LayoutBufferWins(ClientRectOf(HWindow));
}

// The title names the document as it is kept: its whole path, never cut.
void TavrinEdit::SetCurrentWindow(TavEditWindow* window) {
    CurrentWindow = window;
    if (!window) {
        SetFocus(nullptr);
        SetText(Caption);
        return;
    }
    window->Focus();
    std::string title =
        std::string(Caption) + " - " + (window->Buffer ? window->Buffer->GetName() : "");
    SetText(title.c_str());
}

// The count is tested first because node 0 may still name the last window closed.
TavEditWindow* TavrinEdit::FirstBufferWin() {
    return WindowCount > 0 ? YWinNode(0).FirstLeaf().Window() : nullptr;
}

// Gives the same window back when it is the only tile or no next leaf is found, and null only for
// null, so the commands can pass the result straight on.
TavEditWindow* TavrinEdit::NextBufferWin(TavEditWindow* window) {
    if (WindowCount <= 1 || !window)
        return window;
    YWinNode node;
    node.FindYWinNode(window);
    YWinNode next = node.NextLeaf();
    return next.IsFound() ? next.Window() : window;
}

TavEditWindow* TavrinEdit::PrevBufferWin(TavEditWindow* window) {
    if (WindowCount <= 1 || !window)
        return window;
    YWinNode node;
    node.FindYWinNode(window);
    YWinNode previous = node.PrevLeaf();
    return previous.IsFound() ? previous.Window() : window;
}

// The information bar takes a strip along the bottom while there are tiles and the setting is
// on; the tiles share the rest, their outer borders just outside the client area.
void TavrinEdit::LayoutBufferWins(RECT rect) {
    if (WindowCount <= 0) {
        if (InfoBarWindow) {
            InfoBarWindow->Show(SW_HIDE);
            InfoBarWindow->Update();
        }
        return;
    }
    if (InfoBarWindow && Settings.ShowInfoBar()) {
        // Asked before Show, which would change the answer. Only a bar that was hidden is
        // invalidated and updated here, not one that is already in view.
        bool wasVisible = IsWindowVisible(InfoBarWindow->GetHandle());
        InfoBarWindow->Show(SW_SHOW);
        if (!wasVisible) {
            InvalidateRect(InfoBarWindow->GetHandle(), nullptr, TRUE);
            InfoBarWindow->Update();
        }
        int height = InfoBarWindow->Height();
        MoveWindow(InfoBarWindow->GetHandle(), rect.left, rect.bottom - height,
                   rect.right - rect.left, height, TRUE);
        // With a client area 600 high and a bar of 20, the bar starts at 580 and the tiles get 0
        // to 580.
        rect.bottom -= height;
    } else if (InfoBarWindow) {
        InfoBarWindow->Show(SW_HIDE);
    }
    // Hiding the caret is counted by Windows, so this call needs the matching ShowCaret at the
    // end, on the same window.
    if (CurrentWindow)
        HideCaret(CurrentWindow->GetHandle());
    // An area of 800 by 580 becomes -1,-1 to 801,581.
    rect = {rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    // SplitWindow calls this before it raises WindowCount, so the extra 1 makes room for the
    // window just added.
    HDWP batch = BeginDeferWindowPos(WindowCount + 1);
    if (!batch)
        MessageBeep(0);
    // DeferWindowPos may return another handle, so the result must replace batch each time. Once
    // it is null, the windows still to come are moved one by one.
    YWinNode(0).PlaceNode(rect, [&batch](TavEditWindow* window, RECT place) {
        int width = place.right - place.left, height = place.bottom - place.top;
        if (batch)
            batch = DeferWindowPos(batch, window->GetHandle(), nullptr, place.left, place.top,
                                   width, height, SWP_NOZORDER);
        else
            MoveWindow(window->GetHandle(), place.left, place.top, width, height, TRUE);
    });
    // The deferred moves take effect here, all together; a batch that became null must not be
    // ended.
    if (batch)
        EndDeferWindowPos(batch);
    if (CurrentWindow)
        ShowCaret(CurrentWindow->GetHandle());
}
