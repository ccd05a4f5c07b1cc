/*
 * Keeps a modeless dialog alive beside a running job. Show disables the owner and hands this
 * object to the dialog procedure, which finds it again through a window property and sets
 * CancelChosen. The job has to call HandleMessages regularly, or a click on Cancel stays in the
 * queue.
 */
#include "PrintingBox.h"

#include "YApp.h"

#include <cstdio>

namespace {
const char* const BoxProperty = "TavPrintingBox";
}

void PrintingBox::Close() {
    if (!Box)
        return;
    // The owner first, so that it is the window activated when the box goes.
    if (OwnerWasEnabled && IsWindow(Owner))
        EnableWindow(Owner, TRUE);
    if (IsWindow(Box)) {
        // Without the property, messages sent during destruction no longer reach this object.
        RemoveProp(Box, BoxProperty);
        DestroyWindow(Box);
    }
    if (Owner && IsWindow(Owner))
        SetActiveWindow(Owner);
    Box = nullptr;
}

bool PrintingBox::Show(HWND owner) {
    Box = CreateDialogParam(App.GetInstance(), "PRINT_DLG", owner, Procedure,
                            reinterpret_cast<LPARAM>(this));
    if (!Box)
        return false;
    Owner = owner;
    // An owner that was already disabled stays so: Close enables only what was disabled here.
    OwnerWasEnabled = owner && IsWindowEnabled(owner);
    if (OwnerWasEnabled)
        EnableWindow(owner, FALSE);
    ShowWindow(Box, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(Box, IDCANCEL));
    UpdateWindow(Box);
    return true;
}

void PrintingBox::ShowPage(int32_t page) {
    uint32_t now = GetTickCount();
    // The first page shows at once, PageShown still being 0. Unsigned subtraction survives the
    // tick count's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms, too soon for a change.
    if (!Box || page == PageShown || (PageShown && now - ShownAt < RefreshMs))
        return;
    PageShown = page;
    ShownAt = now;
    char text[32];
    std::snprintf(text, sizeof text, "Printing page %ld", static_cast<long>(page));
    SetDlgItemText(Box, PageTextId, text);
}

bool PrintingBox::HandleMessages() {
    MSG msg{};
    // Never waits: the job goes on as soon as the queue is empty.
    while (!CancelChosen && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the program's own loop
            CancelChosen = true;
            break;
        }
        if (Box && IsWindow(Box) && IsDialogMessage(Box, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !CancelChosen;
}

BOOL CALLBACK PrintingBox::Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetProp(box, BoxProperty, reinterpret_cast<HANDLE>(lParam));
        return TRUE;
    }
    // Null for messages that come before WM_INITDIALOG.
    auto* self = static_cast<PrintingBox*>(GetProp(box, BoxProperty));
    if (self && message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        self->CancelChosen = true;
        return TRUE;
    }
    return FALSE;
}
