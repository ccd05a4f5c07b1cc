// The USER functions of the clipboard, and of the host's primary selection beside it.
#include "UserState.h"

#include "backend/Backend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

BOOL OpenClipboard(HWND owner) {
    // A null owner is allowed; EmptyClipboard then leaves the clipboard without an owner.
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

// Null can mean either that the clipboard is closed or that it was opened without a window.
HWND GetOpenClipboardWindow() {
    return User().clipboard.IsOpen() ? User().clipboard.Opener() : nullptr;
}

HWND GetClipboardOwner() {
    return User().clipboard.Owner();
}

BOOL SetPrimarySelectionText(LPCSTR text, DWORD size) {
    if (!text)
        return FALSE;
    try {
        // Exactly size bytes are taken, so the text needs no closing zero. Building the string can
        // throw, which becomes FALSE.
        return CurrentBackend().SetPrimarySelectionText(std::string(text, size)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

DWORD GetPrimarySelectionText(LPSTR buffer, DWORD size) {
    std::string bytes;
    if (!CurrentBackend().GetPrimarySelectionText(bytes))
        return 0;
    if (buffer && size > 0) {
        // One byte is kept for the zero: 10 bytes into a buffer of 4 copies 3 and ends with a
        // zero.
        size_t copied = std::min<size_t>(bytes.size(), size - 1);
        std::memcpy(buffer, bytes.data(), copied);
        buffer[copied] = 0;
    }
    // Returns the full length, not the copied part, so a null buffer can be used to ask for the
    // size.
    return static_cast<DWORD>(std::min<size_t>(bytes.size(), UINT32_MAX));
}
