/*
 * Finds the top-level window behind a host window number, reports its style and owner, and applies
 * host moves and state changes through ordinary window calls. The lookup runs afresh on each call,
 * and a number that matches no window leaves everything unchanged.
 */
#include "HostWindowBridge.h"

#include "user/UserState.h"
#include "user/Window.h"

namespace {
HWND TopLevelForHost(int hostWindow) {
    if (hostWindow <= 0)
        return nullptr;
    UserState& user = User();
    for (HWND h : user.topLevels) {
        Window* w = user.FindWindow(h);
        if (w && w->hostWindow == hostWindow)
            return h;
    }
    return nullptr;
}
} // namespace

HostWindowBridge::Traits HostWindowBridge::TraitsOf(int hostWindow) {
    Traits traits;
    Window* w = User().FindWindow(TopLevelForHost(hostWindow));
    if (!w)
        return traits;
    traits.known = true;
    traits.sizable = (w->style & WS_THICKFRAME) != 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a window
    // with only a border has no caption.
    traits.captioned = (w->style & WS_CAPTION) == WS_CAPTION;
    if (Window* owner = User().FindWindow(w->owner))
        traits.ownerHostWindow = owner->hostWindow;
    return traits;
}

void HostWindowBridge::ApplyMove(int hostWindow, POINT screen) {
    HWND h = TopLevelForHost(hostWindow);
    if (h)
        SetWindowPos(h, nullptr, screen.x, screen.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HostWindowBridge::ApplyState(int hostWindow, UINT sysCommand, const RECT& screenRect) {
    HWND h = TopLevelForHost(hostWindow);
    if (!h)
        return;
    // Not null here, since TopLevelForHost returns only handles that FindWindow resolves.
    Window* w = User().FindWindow(h);
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    bool maximized = (w->style & WS_MAXIMIZE) != 0;
    bool already = (sysCommand == SC_MINIMIZE && minimized) ||
                   (sysCommand == SC_MAXIMIZE && maximized) ||
                   (sysCommand == SC_RESTORE && !minimized && !maximized);
    // A window already in the state gets no second command, only the new rectangle. The window's
    // procedure may destroy the window while handling the message, so IsWindow is asked again
    // below and w is not used after this.
    if (!already)
        SendMessage(h, WM_SYSCOMMAND, sysCommand, 0);
    // The host decides where a maximised window goes (below a panel, inside its frame), so its
    // rectangle, not the whole screen, is what GetWindowRect reports. A minimised window keeps it.
    if (sysCommand != SC_MINIMIZE && IsWindow(h))
        SetWindowPos(h, nullptr, screenRect.left, screenRect.top,
                     screenRect.right - screenRect.left, screenRect.bottom - screenRect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}
