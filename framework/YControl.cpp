/*
 * Binds a control object to the dialog item that already carries its id, and falls back to making
 * a window of its own when there is none.
 */
#include "YControl.h"

YControl::YControl(LPCSTR className, YWindow* parent, UINT id, DWORD style)
    : YWindow(className, parent, id) {
    // Added to the base's WS_CHILD | WS_VISIBLE; a control without a parent starts from style 0.
    CreateInfo.Style |= style;
    AttachToDialogItem();
}

int16_t YControl::Create() {
    if (AttachToDialogItem())
        return 1;
    return YWindow::Create();
}

int16_t YControl::AttachToDialogItem() {
    if (HWindow)
        return 1;
    HWND parent = CreateInfo.Parent ? CreateInfo.Parent->GetHandle() : nullptr;
    if (!parent)
        return 0;
    HWND item = GetDlgItem(parent, static_cast<int>(CreateInfo.Id));
    if (!item)
        return 0;
    AttachHandle(item);
    return HWindow ? 1 : 0; // an item bound to another object stays with it
}
