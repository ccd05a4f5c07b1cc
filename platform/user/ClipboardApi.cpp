// The USER functions of the clipboard.
#include "UserState.h"

BOOL OpenClipboard(HWND owner) {
    if (owner && !IsWindow(owner))
        return FALSE;
    return User().clipboard.Open(owner) ? TRUE : FALSE;
}

BOOL CloseClipboard() {
    return User().clipboard.Close() ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
    return User().clipboard.Empty() ? TRUE : FALSE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    return User().clipboard.SetData(format, data);
}

HANDLE GetClipboardData(UINT format) {
    return User().clipboard.GetData(format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return User().clipboard.IsFormatAvailable(format) ? TRUE : FALSE;
}

HWND GetOpenClipboardWindow() {
    return User().clipboard.IsOpen() ? User().clipboard.Opener() : nullptr;
}

HWND GetClipboardOwner() {
    return User().clipboard.Owner();
}
