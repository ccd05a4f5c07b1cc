/*
 * Ties a control object to its window through a window property and passes each message to the
 * object's WindowProc. Dispatch counts the messages in progress in depth_, so an object whose
 * window is destroyed in the middle of a call stays valid until the outermost call ends.
 * DefaultProc and NotifyParent do the shared work that the controls call from their own handlers.
 */
#include "ControlBase.h"

namespace {
// The property that holds a control window's object.
constexpr const char* ControlProperty = "tavrin.control";
} // namespace

ControlBase* ControlBase::FromWindow(HWND hwnd) {
    return static_cast<ControlBase*>(GetProp(hwnd, ControlProperty));
}

bool ControlBase::Attach(HWND hwnd, ControlBase* control) {
    return SetProp(hwnd, ControlProperty, control) != FALSE;
}

LRESULT ControlBase::Dispatch(ControlBase* control, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = control->hwnd_;
    // The last message of a window never reaches WindowProc. The property goes first, so
    // FromWindow no longer finds the object.
    if (message == WM_NCDESTROY) {
        RemoveProp(hwnd, ControlProperty);
        control->destroyed_ = true;
        if (control->depth_ == 0)
            delete control;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // A notification may destroy the window while one of its messages is still being handled;
    // the object then lives until the outermost message returns.
    ++control->depth_;
    LRESULT result = 0;
    try {
        result = control->WindowProc(message, wParam, lParam);
    } catch (...) {
        // An exception must not pass through the system's window procedure call, so the message
        // answers 0 instead.
        result = 0;
    }
    if (--control->depth_ == 0 && control->destroyed_)
        delete control;
    return result;
}

HFONT ControlBase::Font() const {
    return font_ ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

LRESULT ControlBase::SetFont(WPARAM font, LPARAM redraw) {
    font_ = reinterpret_cast<HFONT>(font);
    if (redraw)
        InvalidateRect(hwnd_, nullptr, TRUE);
    return 0;
}

LRESULT ControlBase::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        // The text is stored before the repaint is asked for, so painting reads the new one.
        LRESULT result = DefWindowProc(hwnd_, message, wParam, lParam);
        InvalidateRect(hwnd_, nullptr, FALSE);
        return result;
    }
    case WM_SETFONT:
        return SetFont(wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(AssignedFont());
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

bool ControlBase::NotifyParent(int code) {
    HWND self = hwnd_;
    HWND parent = GetParent(self);
    if (parent) {
        // The notification code goes in the high word and the low 16 bits of the window handle in
        // the low word: code 0x0300 from window 0x12345 gives 0x03002345.
        LPARAM packed = MAKELPARAM(reinterpret_cast<uintptr_t>(self) & 0xFFFF, code);
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(self)), packed);
    }
    // Reading destroyed_ here relies on Dispatch keeping the object alive during the message.
    return !destroyed_ && IsWindow(self);
}
