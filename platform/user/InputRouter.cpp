#include "user/InputRouter.h"
#include "user/MenuTracker.h"
#include "user/ScrollTracker.h"
#include "user/UserState.h"
#include "user/WindowClass.h"
#include "user/WindowGeometry.h"

#include <cstdlib>

namespace {
constexpr DWORD DoubleClickMs = 500;
constexpr int DoubleClickSlop = 4;

struct LastClick {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT point{};
} lastClick;

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(CurrentBackend().Milliseconds());
    msg.pt = User().cursor;
    return msg;
}

UINT ButtonKey(int button) {
    return button == BackendEvent::Right    ? VK_RBUTTON
           : button == BackendEvent::Middle ? VK_MBUTTON
                                            : VK_LBUTTON;
}

UINT ButtonMessage(int button, bool down) {
    UINT base = button == BackendEvent::Right    ? WM_RBUTTONDOWN
                : button == BackendEvent::Middle ? WM_MBUTTONDOWN
                                                 : WM_LBUTTONDOWN;
    return down ? base : base + 1;
}

WPARAM MouseKeys() {
    const KeyState& k = User().keys;
    WPARAM flags = 0;
    if (k.IsAsyncDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (k.IsAsyncDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (k.IsAsyncDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (k.IsAsyncDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (k.IsAsyncDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

// A second press of the same button soon and near enough becomes a double click, for classes
// that ask for them.
UINT WithDoubleClick(const Window& w, UINT message, POINT client) {
    DWORD now = static_cast<DWORD>(CurrentBackend().Milliseconds());
    bool wanted = w.windowClass && (w.windowClass->info.style & CS_DBLCLKS);
    if (wanted && lastClick.hwnd == w.handle && lastClick.message == message &&
        now - lastClick.time <= DoubleClickMs &&
        std::abs(client.x - lastClick.point.x) <= DoubleClickSlop &&
        std::abs(client.y - lastClick.point.y) <= DoubleClickSlop) {
        lastClick = LastClick{};
        return message + 2; // each button's DBLCLK message follows its UP message
    }
    lastClick = LastClick{w.handle, message, now, client};
    return message;
}

Window* TopLevelForHost(int hostWindow) {
    for (HWND h : User().topLevels) {
        Window* w = User().FindWindow(h);
        if (w && w->hostWindow == hostWindow)
            return w;
    }
    return nullptr;
}
} // namespace

void InputRouter::Pump() {
    UserState& user = User();
    BackendEvent event;
    while (user.queue.IsEmpty() && CurrentBackend().PollEvent(event))
        Route(event);
}

void InputRouter::Route(const BackendEvent& event) {
    switch (event.kind) {
    case BackendEvent::Kind::KeyDown:
    case BackendEvent::Kind::KeyUp:
        RouteKey(event);
        break;
    case BackendEvent::Kind::Text:
        RouteText(event);
        break;
    case BackendEvent::Kind::MouseMove:
    case BackendEvent::Kind::MouseDown:
    case BackendEvent::Kind::MouseUp:
        RouteMouse(event);
        break;
    case BackendEvent::Kind::CloseRequest:
        if (Window* top = TopLevelForHost(event.hostWindow))
            User().queue.Post(MakeMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0));
        break;
    case BackendEvent::Kind::Resize:
        if (Window* top = TopLevelForHost(event.hostWindow))
            MoveWindow(top->handle, top->rect.left, top->rect.top, event.size.cx, event.size.cy,
                       TRUE);
        break;
    case BackendEvent::Kind::Move:
        if (Window* top = TopLevelForHost(event.hostWindow))
            SetWindowPos(top->handle, nullptr, event.point.x, event.point.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case BackendEvent::Kind::Minimize:
    case BackendEvent::Kind::Maximize:
    case BackendEvent::Kind::Restore:
        RouteHostState(event);
        break;
    }
}

void InputRouter::RouteHostState(const BackendEvent& event) {
    Window* top = TopLevelForHost(event.hostWindow);
    if (!top)
        return;
    HWND h = top->handle;
    UINT command = event.kind == BackendEvent::Kind::Minimize   ? SC_MINIMIZE
                   : event.kind == BackendEvent::Kind::Maximize ? SC_MAXIMIZE
                                                                : SC_RESTORE;
    bool minimized = (top->style & WS_MINIMIZE) != 0;
    bool maximized = (top->style & WS_MAXIMIZE) != 0;
    bool already = (command == SC_MINIMIZE && minimized) || (command == SC_MAXIMIZE && maximized) ||
                   (command == SC_RESTORE && !minimized && !maximized);
    // The program hears it as the command its own system menu would give.
    if (!already)
        SendMessage(h, WM_SYSCOMMAND, command, 0);
    // The host decides where a maximized or restored window goes (below a panel, inside its own
    // frame): its rectangle is what GetWindowRect reports from now on.
    if (command != SC_MINIMIZE && IsWindow(h) && event.size.cx > 0 && event.size.cy > 0)
        SetWindowPos(h, nullptr, event.point.x, event.point.y, event.size.cx, event.size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void InputRouter::RouteKey(const BackendEvent& event) {
    UserState& user = User();
    bool down = event.kind == BackendEvent::Kind::KeyDown;
    UINT vk = event.virtualKey & 0xFF;
    bool repeat = down && user.keys.IsAsyncDown(vk);
    user.keys.ApplyAsync(vk, down);
    if (user.menuTracker->IsActive()) {
        // The menu loop reads keys itself; the program's windows never see them.
        user.keys.ApplySync(vk, down);
        if (down)
            user.menuTracker->HandleKey(vk);
        return;
    }
    if (down)
        user.altAlone = vk == VK_MENU;
    HWND target = user.focus ? user.focus : user.active;
    if (!target)
        return;
    bool alt = user.keys.IsAsyncDown(VK_MENU) || vk == VK_MENU;
    bool control = user.keys.IsAsyncDown(VK_CONTROL);
    bool system = (alt && !control) || vk == VK_F10 || !user.focus;
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    LPARAM lParam = 1;
    if (alt)
        lParam |= LPARAM(1) << 29;
    if (repeat)
        lParam |= LPARAM(1) << 30;
    if (!down)
        lParam |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    user.queue.Post(MakeMessage(target, message, vk, lParam));
}

void InputRouter::RouteText(const BackendEvent& event) {
    UserState& user = User();
    if (user.menuTracker->IsActive())
        return;
    if (HWND target = user.focus)
        user.queue.Post(MakeMessage(target, WM_CHAR, event.text, 1));
}

void InputRouter::RouteMouse(const BackendEvent& event) {
    UserState& user = User();
    Window* top = TopLevelForHost(event.hostWindow);
    if (!top)
        return;
    POINT screen{top->rect.left + event.point.x, top->rect.top + event.point.y};
    user.cursor = screen;
    bool isDown = event.kind == BackendEvent::Kind::MouseDown;
    bool isUp = event.kind == BackendEvent::Kind::MouseUp;
    if (isDown || isUp)
        user.keys.ApplyAsync(ButtonKey(event.button), isDown);
    if (isDown)
        user.altAlone = false; // Alt held over a click is no menu key
    if (user.scrollTracker->IsActive()) {
        user.keys.ApplySync(ButtonKey(event.button), isDown);
        user.scrollTracker->HandleMouse(screen, isDown, isUp);
        return;
    }
    if (user.menuTracker->IsActive()) {
        user.keys.ApplySync(ButtonKey(event.button), isDown);
        user.menuTracker->HandleMouse(screen, isDown, isUp);
        return;
    }
    HWND target = user.capture ? user.capture : WindowFromPoint(screen);
    Window* w = user.FindWindow(target);
    if (!w || (w->style & WS_DISABLED))
        return;
    // A disabled top-level window (the owner of a modal dialog) takes no input in any child.
    if (Window* topLevel = WindowGeometry::TopLevelOf(w);
        topLevel && (topLevel->style & WS_DISABLED))
        return;
    if (isDown) {
        Window* owner = WindowGeometry::TopLevelOf(w);
        if (owner && owner->handle != user.active)
            SetActiveWindow(owner->handle);
        if (!(w = user.FindWindow(target)))
            return;
    }
    // The window says which of its parts lies under the point (its default procedure asks the
    // geometry); with the capture set, everything is client input.
    int hit = HTCLIENT;
    if (!user.capture) {
        hit = static_cast<int>(
            SendMessage(target, WM_NCHITTEST, 0,
                        MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
        if (!(w = user.FindWindow(target)) || hit == HTNOWHERE || hit == HTTRANSPARENT ||
            hit == HTERROR)
            return;
    }
    UINT message = isDown || isUp ? ButtonMessage(event.button, isDown) : WM_MOUSEMOVE;
    if (hit == HTCLIENT) {
        POINT client = screen;
        ScreenToClient(target, &client);
        if (isDown)
            message = WithDoubleClick(*w, message, client);
        user.queue.Post(
            MakeMessage(target, message, MouseKeys(),
                        MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y))));
        return;
    }
    UINT ncMessage = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    user.queue.Post(
        MakeMessage(target, ncMessage, static_cast<WPARAM>(hit),
                    MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
}
