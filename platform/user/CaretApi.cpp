// The USER functions of the caret.
#include "UserState.h"

// The bitmap is ignored; the caret is a plain rectangle of the given size.
BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    return User().caret.Create(hwnd, width, height) ? TRUE : FALSE;
}

BOOL DestroyCaret() {
    return User().caret.Destroy() ? TRUE : FALSE;
}

BOOL SetCaretPos(int x, int y) {
    return User().caret.SetPos(x, y) ? TRUE : FALSE;
}

BOOL GetCaretPos(LPPOINT point) {
    // Without a caret the call fails and leaves the caller's point untouched.
    if (!point || !User().caret.Owner())
        return FALSE;
    *point = User().caret.Pos();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    return User().caret.Show(hwnd) ? TRUE : FALSE;
}

BOOL HideCaret(HWND hwnd) {
    return User().caret.Hide(hwnd) ? TRUE : FALSE;
}

UINT GetCaretBlinkTime() {
    return User().caret.BlinkMs();
}

// Zero brings back the default interval, so there is no failing value.
BOOL SetCaretBlinkTime(UINT ms) {
    User().caret.SetBlinkMs(ms);
    return TRUE;
}
