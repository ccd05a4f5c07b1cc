// The part every standard control shares: the window it serves, its font, notifications to the
// parent, and the window procedure that finds the control's object from its window.
#pragma once

#include <windows.h>

class ControlBase {
public:
    explicit ControlBase(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~ControlBase() = default;
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The object of a control window made by ControlProc, or null.
    static ControlBase* FromWindow(HWND hwnd);

    // The window procedure of a control class: makes a T at WM_NCCREATE and deletes it once its
    // window is gone and no message for it is still being handled.
    template <class T>
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    HWND Window() const { return hwnd_; }
    DWORD Style() const { return static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)); }
    bool Destroyed() const { return destroyed_; }
    HFONT Font() const;
    // The font WM_SETFONT gave, or null for the system font.
    HFONT AssignedFont() const { return font_; }
    LRESULT SetFont(WPARAM font, LPARAM redraw);
    // What every control answers alike, after its own cases: its font (WM_SETFONT, WM_GETFONT),
    // a repaint for a new text or enabled state (WM_SETTEXT, WM_ENABLE) and no erasing, as its
    // WM_PAINT fills the whole client area (WM_ERASEBKGND). The rest goes to DefWindowProc.
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Sends WM_COMMAND to the parent; false when the control's window did not survive it.
    bool NotifyParent(int code);
    // Whether the window has the keyboard focus.
    bool HasFocus() const { return GetFocus() == hwnd_; }

private:
    static LRESULT Dispatch(ControlBase* control, UINT message, WPARAM wParam, LPARAM lParam);
    static bool Attach(HWND hwnd, ControlBase* control);

    HWND hwnd_;
    HFONT font_ = nullptr;
    int depth_ = 0;
    bool destroyed_ = false;
};

template <class T>
LRESULT CALLBACK ControlBase::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && !FromWindow(hwnd)) {
        T* made = nullptr;
        try {
            made = new T(hwnd);
        } catch (...) {
            return FALSE;
        }
        if (!Attach(hwnd, made)) {
            delete made;
            return FALSE;
        }
    }
    ControlBase* control = FromWindow(hwnd);
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    return Dispatch(control, message, wParam, lParam);
}
