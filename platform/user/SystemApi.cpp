// The USER functions of key state, beeps, system metrics and colours, cursors and icons.
#include "UserState.h"
#include "backend/Backend.h"
#include "gdi/SurfaceDC.h"
#include "gdi/SystemColors.h"

namespace {
// Our look: the sizes of frames, bars and boxes, in pixels.
constexpr int BorderWidth = 1;
constexpr int FrameWidth = 4;
constexpr int DialogFrameWidth = 4;
constexpr int CaptionHeight = 20;
constexpr int MenuBarHeight = 20;
constexpr int ScrollBarWidth = 16;
constexpr int IconSize = 32;
constexpr int CursorSize = 32;

// Cursors and icons are names until a host shows them; handles from this range stand for the
// system's predefined ones.
constexpr uintptr_t PredefinedHandleBase = 0x5F000000;
} // namespace

short GetKeyState(int virtualKey) {
    return User().keys.Get(static_cast<UINT>(virtualKey));
}

short GetAsyncKeyState(int virtualKey) {
    return User().keys.GetAsync(static_cast<UINT>(virtualKey));
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = User().Cursor();
    return TRUE;
}

BOOL MessageBeep(UINT type) {
    try {
        User().beeps.push_back(type);
    } catch (...) {
        // A beep that cannot be recorded is still a beep given.
    }
    return TRUE;
}

// Dialog units, the controls' own sizes and message boxes all come from the system font.
LONG GetDialogBaseUnits() {
    TEXTMETRIC metrics = SystemFontMetrics();
    return MAKELONG(metrics.tmAveCharWidth, metrics.tmHeight);
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
    if (action != SPI_GETWORKAREA || !value)
        return FALSE;
    *static_cast<RECT*>(value) = CurrentBackend().WorkArea();
    return TRUE;
}

int GetSystemMetrics(int index) {
    // Only the screen's own sizes ask the host; the rest are our look's constants, read on every
    // paint.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return CurrentBackend().ScreenSize().cx;
    case SM_CYSCREEN:
        return CurrentBackend().ScreenSize().cy;
    case SM_CYFULLSCREEN:
        return CurrentBackend().ScreenSize().cy - CaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return ScrollBarWidth;
    case SM_CYCAPTION:
        return CaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return BorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return DialogFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return FrameWidth;
    case SM_CYMENU:
        return MenuBarHeight;
    case SM_CXICON:
    case SM_CYICON:
        return IconSize;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return CursorSize;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return CaptionHeight;
    case SM_CXMIN:
        return 100;
    case SM_CYMIN:
        return CaptionHeight + 2 * FrameWidth;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

COLORREF GetSysColor(int index) {
    return SystemColors::At(index);
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name))
        return nullptr;
    return reinterpret_cast<HCURSOR>(PredefinedHandleBase | reinterpret_cast<uintptr_t>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    static HCURSOR current = nullptr;
    HCURSOR old = current;
    current = cursor;
    return old;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name) && !instance)
        return reinterpret_cast<HICON>(PredefinedHandleBase | reinterpret_cast<uintptr_t>(name));
    // The program's icons are resources; the handle names the registry entry.
    HRSRC found = FindResource(instance, name, RT_ICON);
    if (!found)
        found = FindResource(instance, name, RT_GROUP_ICON);
    return reinterpret_cast<HICON>(found);
}

DWORD GetTickCount() {
    return static_cast<DWORD>(CurrentBackend().Milliseconds());
}
