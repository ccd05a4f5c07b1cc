// The default processing of messages that every window procedure hands on.
#include "InputRouter.h"
#include "MenuTracker.h"
#include "NonClientPainter.h"
#include "PaintManager.h"
#include "ScrollTracker.h"
#include "UserState.h"
#include "WindowClass.h"
#include "WindowGeometry.h"
#include "backend/Backend.h"
#include "wingdi.h"

#include <algorithm>
#include <cstring>

namespace {

// The result tells the sender of WM_ERASEBKGND whether the background was filled: 0 when the
// window has no class or its class has no brush, 1 after the fill.
LRESULT EraseBackground(Window& w, HDC dc) {
    HBRUSH brush = w.windowClass ? w.windowClass->info.hbrBackground : nullptr;
    if (!brush)
        return 0;
    RECT client;
    GetClientRect(w.handle, &client);
    FillRect(dc, &client, brush); // a system colour's index + 1 included
    return 1;
}

// Serves WM_SETTEXT and the name given at creation. A null text is stored as an empty one. The
// copy can run out of memory, and the catch turns that into FALSE so that no exception leaves the
// window procedure.
LRESULT SetText(Window& w, LPCSTR text) {
    try {
        w.text = text ? text : "";
    } catch (...) {
        return FALSE;
    }
    // A child's text is only stored. A top-level window's text also goes to the host's title and,
    // when the window is visible and has a caption, is painted there.
    if (!w.IsChild()) {
        if (w.hostWindow)
            CurrentBackend().SetHostWindowTitle(w.hostWindow, w.text.c_str());
        if (w.IsVisibleFlag() && WindowGeometry::CaptionHeight(w) > 0)
            NonClientPainter::PaintCaption(w);
    }
    return TRUE;
}

// Returns the bytes copied without the closing zero, which maxCount does include: for a five-byte
// text and a maxCount of 4, room is min(5, 3) = 3.
LRESULT CopyText(const Window& w, WPARAM maxCount, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    // A maxCount of 0 must leave here, because the subtraction below is unsigned and would wrap to
    // a huge room.
    if (!out || maxCount == 0)
        return 0;
    size_t room = std::min(w.text.size(), static_cast<size_t>(maxCount) - 1);
    auto n = static_cast<size_t>(WholeCharacterBytes(w.text.data(), static_cast<int>(w.text.size()),
                                                     static_cast<int>(room)));
    std::memcpy(out, w.text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT NonClientButtonDown(Window& w, WPARAM hit, LPARAM lParam) {
    // The halves of lParam are signed, as a screen point can be negative: 0xFFFF has to become -1,
    // not 65535.
    POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (hit) {
    case HTVSCROLL:
    case HTHSCROLL:
        User().scrollTracker->Start(w.handle, hit == HTVSCROLL, screen);
        return 0;
    case HTMENU:
        User().menuTracker->StartWithMouse(w.handle, screen);
        return 0;
    case HTSYSMENU:
        User().menuTracker->StartSystemMenu(w.handle);
        return 0;
    default:
        return 0;
    }
}

// A double click on the caption maximises the window, or restores it when it is maximised or
// minimised; elsewhere in the frame it is another press.
LRESULT NonClientDoubleClick(Window& w, WPARAM hit, LPARAM lParam) {
    if (hit != HTCAPTION)
        return NonClientButtonDown(w, hit, lParam);
    // The state is tested before the maximise box, so a maximised or minimised window restores
    // even without one. Sending WM_SYSCOMMAND gives the window's own procedure the command before
    // SysCommand gets it.
    if (w.style & (WS_MAXIMIZE | WS_MINIMIZE))
        SendMessage(w.handle, WM_SYSCOMMAND, SC_RESTORE, lParam);
    else if (w.style & WS_MAXIMIZEBOX)
        SendMessage(w.handle, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
    return 0;
}

// Whatever the window is tracking with the mouse ends: the capture goes, an open menu closes,
// and a pressed scroll bar ends as if let go.
LRESULT CancelMode(HWND hwnd) {
    UserState& user = User();
    if (user.menuTracker->IsActive())
        user.menuTracker->Cancel();
    if (user.scrollTracker->IsActive())
        user.scrollTracker->EndWhereThePointerIs();
    // Read after both trackers have ended, so it sees the capture as they left it. A capture held
    // by another window stays.
    if (user.Capture() == hwnd)
        ReleaseCapture();
    return 0;
}

LRESULT SysCommand(Window& w, WPARAM command, LPARAM lParam) {
    // The low four bits of the command are not part of it: 0xF063 still counts as SC_CLOSE,
    // 0xF060.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        // Only asks: the program's procedure may keep the window open, and DefWindowProc destroys
        // it when WM_CLOSE is handed on.
        return SendMessage(w.handle, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        ShowWindow(w.handle, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(w.handle, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(w.handle, SW_RESTORE);
        return 0;
    case SC_KEYMENU: {
        // The menu belongs to the top-level window, though a child with the focus may have
        // received the key. A space in lParam opens the system menu; other characters, and 0 for
        // no character, go to the menu bar.
        Window* top = WindowGeometry::TopLevelOf(&w);
        if (!top)
            return 0;
        if (lParam == ' ')
            User().menuTracker->StartSystemMenu(top->handle);
        else
            User().menuTracker->StartWithKey(top->handle, static_cast<char>(lParam));
        return 0;
    }
    default:
        return 0;
    }
}
} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = User().WindowOf(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // The title is stored before WM_CREATE arrives. A failure to store it does not stop the
    // creation, since TRUE is returned either way.
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName)
            SetText(*w, cs->lpszName);
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        return SysCommand(*w, wParam, lParam);
    case WM_ERASEBKGND:
        return EraseBackground(*w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the update region must be validated, or WM_PAINT would keep coming
        // back. ValidateRect does this when BeginPaint fails.
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        else
            ValidateRect(hwnd, nullptr);
        return 0;
    }
    case WM_NCPAINT:
        NonClientPainter::Paint(*w);
        return 0;
    case WM_NCACTIVATE:
        w->frameDirty = true;
        return TRUE;
    case WM_NCHITTEST: {
        POINT origin = WindowGeometry::WindowOriginScreen(*w);
        // HitTest takes a point relative to the window: screen point (120, 95) in a window at
        // (100, 80) becomes (20, 15).
        POINT p{static_cast<short>(LOWORD(lParam)) - origin.x,
                static_cast<short>(HIWORD(lParam)) - origin.y};
        return WindowGeometry::HitTest(*w, p);
    }
    case WM_NCLBUTTONDOWN:
        return NonClientButtonDown(*w, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        return NonClientDoubleClick(*w, wParam, lParam);
    case WM_CANCELMODE:
        return CancelMode(hwnd);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam))
            SetFocus(hwnd);
        return 0;
    case WM_SETTEXT:
        return SetText(*w, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return CopyText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10) {
            if (Window* top = WindowGeometry::TopLevelOf(w))
                User().menuTracker->StartWithKey(top->handle, 0);
        } else if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29))) {
            // Bit 29 is tested because F4 also arrives as a system key without Alt when no window
            // has the focus. The command is posted, so the window closes after this key message is
            // done.
            if (Window* top = WindowGeometry::TopLevelOf(w))
                PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released on its own opens the menu bar for the keyboard.
        if (wParam == VK_MENU && InputRouter::TakeAltAlone()) {
            // VK_MENU is compared first, so the release of another key does not use up the
            // Alt-alone mark.
            if (Window* top = WindowGeometry::TopLevelOf(w))
                SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Only with Alt held: a key typed while no window has the focus is not a menu key.
        if (!(lParam & (LPARAM(1) << 29)))
            return 0;
        // The character travels in lParam, so Alt+Space reaches SysCommand as ' ' and opens the
        // system menu.
        if (Window* top = WindowGeometry::TopLevelOf(w))
            SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_MOUSEACTIVATE:
        return 1;
    case WM_SETCURSOR:
        return FALSE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // A window that does not scroll lets the one around it (a dialog's list, a tile's
        // scroll bar) take the turn.
        if (w->IsChild() && w->parent)
            return SendMessage(w->parent, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}
