#include "InputRouter.h"
#include "MenuTracker.h"
#include "ScrollTracker.h"
#include "UserState.h"
#include "WindowClass.h"
#include "WindowGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {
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
    msg.pt = User().Cursor();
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

// A second press of the same button soon and near enough becomes a double click where it is
// `wanted`: in the client area of classes that ask for them, in every frame. `hostTookFirst`: the
// host's window manager took the first press (it moved the window by the caption).
UINT WithDoubleClick(const Window& w, UINT message, POINT point, bool wanted, bool hostTookFirst) {
    DWORD now = static_cast<DWORD>(CurrentBackend().Milliseconds());
    bool second = hostTookFirst || (lastClick.hwnd == w.handle && lastClick.message == message &&
                                    now - lastClick.time <= DoubleClickMs &&
                                    std::abs(point.x - lastClick.point.x) <= DoubleClickSlop &&
                                    std::abs(point.y - lastClick.point.y) <= DoubleClickSlop);
    if (wanted && second) {
        lastClick = LastClick{};
        return message + 2; // each button's DBLCLK message follows its UP message
    }
    lastClick = LastClick{w.handle, message, now, point};
    return message;
}

bool ButtonsHeld() {
    const KeyState& k = User().keys;
    return k.IsAsyncDown(VK_LBUTTON) || k.IsAsyncDown(VK_RBUTTON) || k.IsAsyncDown(VK_MBUTTON);
}

// A private message carries its event: the kind and a size or key in wParam, a point in lParam.
uint64_t Field(LONG value, int bits) {
    LONG most = static_cast<LONG>((uint64_t(1) << bits) - 1);
    return static_cast<uint64_t>(std::clamp<LONG>(value, 0, most));
}

WPARAM PackKind(BackendEvent::Kind kind, uint64_t rest) {
    return static_cast<WPARAM>(static_cast<uint64_t>(kind) | rest << 8);
}

BackendEvent::Kind KindOf(WPARAM wParam) {
    return static_cast<BackendEvent::Kind>(wParam & 0xFF);
}

WPARAM PackSize(BackendEvent::Kind kind, SIZE size) {
    return PackKind(kind, Field(size.cx, 24) | Field(size.cy, 24) << 24);
}

SIZE SizeOf(WPARAM wParam) {
    return SIZE{static_cast<LONG>((wParam >> 8) & 0xFFFFFF),
                static_cast<LONG>((wParam >> 32) & 0xFFFFFF)};
}

LPARAM PackPoint(POINT p) {
    return static_cast<LPARAM>(static_cast<uint64_t>(static_cast<uint32_t>(p.x)) |
                               static_cast<uint64_t>(static_cast<uint32_t>(p.y)) << 32);
}

POINT PointOf(LPARAM lParam) {
    uint64_t bits = static_cast<uint64_t>(lParam);
    return POINT{static_cast<int32_t>(bits & 0xFFFFFFFF), static_cast<int32_t>(bits >> 32)};
}

Window* TopLevelForHost(int hostWindow) {
    for (HWND h : User().TopLevels()) {
        Window* w = User().WindowOf(h);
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
    case BackendEvent::Kind::Resize:
    case BackendEvent::Kind::Move:
    case BackendEvent::Kind::Minimize:
    case BackendEvent::Kind::Maximize:
    case BackendEvent::Kind::Restore:
        RouteHostWindow(event);
        break;
    case BackendEvent::Kind::FocusGained:
    case BackendEvent::Kind::FocusLost:
        // The caret's blink follows at once: a program in the background wakes for nothing.
        // Activation and the end of a drag wait in the queue like the window manager's changes.
        User().caret.SetHostFocus(event.kind == BackendEvent::Kind::FocusGained);
        RouteHostWindow(event);
        break;
    case BackendEvent::Kind::KeyTakenByHost:
        User().altAlone_ = false;
        break;
    case BackendEvent::Kind::Refused:
        MessageBeep(0);
        break;
    case BackendEvent::Kind::Wheel:
    case BackendEvent::Kind::HorizontalWheel:
        RouteWheel(event);
        break;
    }
}

void InputRouter::ForgetAltAlone() {
    User().altAlone_ = false;
}

bool InputRouter::TakeAltAlone() {
    return std::exchange(User().altAlone_, false);
}

bool InputRouter::TakesInput(const Window& w) {
    if (w.style & WS_DISABLED)
        return false;
    const Window* top = WindowGeometry::TopLevelOf(const_cast<Window*>(&w));
    return !top || !(top->style & WS_DISABLED);
}

void InputRouter::RouteHostWindow(const BackendEvent& event) {
    if (Window* top = TopLevelForHost(event.hostWindow))
        User().queue.Post(MakeMessage(top->handle, HostWindowMessage,
                                      PackSize(event.kind, event.size), PackPoint(event.point)));
}

void InputRouter::RouteToTracker(const BackendEvent& event, POINT screen) {
    bool mouse =
        event.kind != BackendEvent::Kind::KeyDown && event.kind != BackendEvent::Kind::KeyUp;
    uint64_t detail = mouse ? ButtonKey(event.button) : (event.virtualKey & 0xFF);
    User().queue.Post(
        MakeMessage(nullptr, TrackerInputMessage, PackKind(event.kind, detail), PackPoint(screen)));
}

void InputRouter::Deliver(const MSG& msg) {
    if (msg.message == HostWindowMessage)
        DeliverHostWindow(msg);
    else if (msg.message == TrackerInputMessage)
        DeliverToTracker(msg);
}

// The program follows the host's place and size whatever its state (the host has already
// changed the window); commands (close, minimise, maximise, restore) reach only a window that
// takes input.
void InputRouter::DeliverHostWindow(const MSG& msg) {
    Window* top = User().WindowOf(msg.hwnd);
    if (!top || top->IsChild())
        return;
    HWND h = top->handle;
    BackendEvent::Kind kind = KindOf(msg.wParam);
    SIZE size = SizeOf(msg.wParam);
    POINT place = PointOf(msg.lParam);
    switch (kind) {
    case BackendEvent::Kind::CloseRequest:
        if (TakesInput(*top))
            SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case BackendEvent::Kind::Resize:
        MoveWindow(h, top->rect.left, top->rect.top, size.cx, size.cy, TRUE);
        break;
    case BackendEvent::Kind::Move:
        SetWindowPos(h, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case BackendEvent::Kind::Minimize:
    case BackendEvent::Kind::Maximize:
    case BackendEvent::Kind::Restore:
        ApplyHostState(h, kind, place, size);
        break;
    case BackendEvent::Kind::FocusGained:
        HostFocusCame(*top);
        break;
    case BackendEvent::Kind::FocusLost:
        CancelModes();
        break;
    default:
        break;
    }
}

// The window manager gave the keyboard to a window (a click on its caption, the task list): the
// program activates it, so its keys reach its focus. A window disabled under a dialog passes
// the keyboard on to the active dialog, as a click on it would.
void InputRouter::HostFocusCame(Window& top) {
    UserState& user = User();
    if (TakesInput(top)) {
        if (user.Active() != top.handle && top.IsVisibleFlag())
            SetActiveWindow(top.handle);
        return;
    }
    Window* active = user.WindowOf(user.Active());
    if (active && active != &top && active->hostWindow && active->IsVisibleFlag())
        CurrentBackend().FocusHostWindow(active->hostWindow);
}

// The keyboard went elsewhere in the middle of a drag, a scroll or a menu: what a real desktop
// does then ends it. The buttons count as released, and the window holding the capture (or the
// active one) hears WM_CANCELMODE; its default processing lets the capture go and closes what is
// being tracked.
void InputRouter::CancelModes() {
    UserState& user = User();
    bool tracking = user.scrollTracker->IsActive() || user.menuTracker->IsActive();
    if (!user.Capture() && !tracking && !ButtonsHeld())
        return;
    for (UINT button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
        user.keys.ApplyAsync(button, false);
        user.keys.ApplySync(button, false);
    }
    HWND target = user.Capture() ? user.Capture() : user.Active();
    if (target && user.WindowOf(target))
        SendMessage(target, WM_CANCELMODE, 0, 0);
}

void InputRouter::DeliverToTracker(const MSG& msg) {
    UserState& user = User();
    BackendEvent::Kind kind = KindOf(msg.wParam);
    UINT detail = static_cast<UINT>((msg.wParam >> 8) & 0xFF);
    POINT screen = PointOf(msg.lParam);
    bool down = kind == BackendEvent::Kind::KeyDown || kind == BackendEvent::Kind::MouseDown;
    bool up = kind == BackendEvent::Kind::KeyUp || kind == BackendEvent::Kind::MouseUp;
    if (down || up)
        user.keys.ApplySync(detail, down);
    if (kind == BackendEvent::Kind::KeyDown || kind == BackendEvent::Kind::KeyUp) {
        // The menu loop reads keys itself; the program's windows never see them.
        if (down)
            user.menuTracker->HandleKey(detail);
        return;
    }
    if (user.scrollTracker->IsActive())
        user.scrollTracker->HandleMouse(screen, down, up);
    else if (user.menuTracker->IsActive())
        user.menuTracker->HandleMouse(screen, down, up);
}

void InputRouter::ApplyHostState(HWND h, BackendEvent::Kind kind, POINT place, SIZE size) {
    Window* top = User().WindowOf(h);
    if (!top)
        return;
    UINT command = kind == BackendEvent::Kind::Minimize   ? SC_MINIMIZE
                   : kind == BackendEvent::Kind::Maximize ? SC_MAXIMIZE
                                                          : SC_RESTORE;
    bool minimized = (top->style & WS_MINIMIZE) != 0;
    bool maximized = (top->style & WS_MAXIMIZE) != 0;
    bool already = (command == SC_MINIMIZE && minimized) || (command == SC_MAXIMIZE && maximized) ||
                   (command == SC_RESTORE && !minimized && !maximized);
    // The program hears it as the command its own system menu would give.
    if (!already && TakesInput(*top))
        SendMessage(h, WM_SYSCOMMAND, command, 0);
    // The host decides where a maximized or restored window goes (below a panel, inside its own
    // frame): its rectangle is what GetWindowRect reports from now on.
    if (command != SC_MINIMIZE && IsWindow(h) && size.cx > 0 && size.cy > 0)
        SetWindowPos(h, nullptr, place.x, place.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void InputRouter::RouteKey(const BackendEvent& event) {
    UserState& user = User();
    bool down = event.kind == BackendEvent::Kind::KeyDown;
    UINT vk = event.virtualKey & 0xFF;
    bool repeat = down && user.keys.IsAsyncDown(vk);
    user.keys.ApplyAsync(vk, down);
    if (user.menuTracker->IsActive()) {
        RouteToTracker(event, user.Cursor());
        return;
    }
    if (down)
        user.altAlone_ = vk == VK_MENU && !event.heldOnArrival;
    HWND target = user.Focus() ? user.Focus() : user.Active();
    if (!target)
        return;
    // AltGr chooses a character: the Alt it holds down makes no shortcut of the key.
    bool alt = (user.keys.IsAsyncDown(VK_MENU) || vk == VK_MENU) && !event.altGr;
    bool control = user.keys.IsAsyncDown(VK_CONTROL);
    bool system = (alt && !control) || vk == VK_F10 || !user.Focus();
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    LPARAM lParam = 1;
    if (alt)
        lParam |= LPARAM(1) << 29;
    if (event.typedByHost)
        lParam |= TypedByHostBit;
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
    if (event.withAlt) {
        HWND target = user.Focus() ? user.Focus() : user.Active();
        if (target)
            user.queue.Post(MakeMessage(target, WM_SYSCHAR, event.text, 1 | LPARAM(1) << 29));
        return;
    }
    if (HWND target = user.Focus())
        user.queue.Post(MakeMessage(target, WM_CHAR, event.text, 1));
}

void InputRouter::RouteMouse(const BackendEvent& event) {
    UserState& user = User();
    Window* top = TopLevelForHost(event.hostWindow);
    if (!top)
        return;
    POINT screen{top->rect.left + event.point.x, top->rect.top + event.point.y};
    user.cursor_ = screen;
    bool isDown = event.kind == BackendEvent::Kind::MouseDown;
    bool isUp = event.kind == BackendEvent::Kind::MouseUp;
    if (isDown || isUp)
        user.keys.ApplyAsync(ButtonKey(event.button), isDown);
    if (isDown)
        user.altAlone_ = false; // Alt held over a click is no menu key
    if (user.scrollTracker->IsActive() || user.menuTracker->IsActive()) {
        RouteToTracker(event, screen);
        return;
    }
    HWND target = user.Capture() ? user.Capture() : WindowFromPoint(screen);
    Window* w = user.WindowOf(target);
    if (!w || !TakesInput(*w))
        return;
    if (isDown) {
        Window* owner = WindowGeometry::TopLevelOf(w);
        if (owner && owner->handle != user.Active())
            SetActiveWindow(owner->handle);
        if (!(w = user.WindowOf(target)))
            return;
    }
    // The window says which of its parts lies under the point (its default procedure asks the
    // geometry); with the capture set, everything is client input.
    int hit = HTCLIENT;
    if (!user.Capture()) {
        hit = static_cast<int>(
            SendMessage(target, WM_NCHITTEST, 0,
                        MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
        if (!(w = user.WindowOf(target)) || hit == HTNOWHERE || hit == HTTRANSPARENT ||
            hit == HTERROR)
            return;
    }
    UINT message = isDown || isUp ? ButtonMessage(event.button, isDown) : WM_MOUSEMOVE;
    if (hit == HTCLIENT) {
        POINT client = screen;
        ScreenToClient(target, &client);
        if (isDown)
            message =
                WithDoubleClick(*w, message, client,
                                w->windowClass && (w->windowClass->info.style & CS_DBLCLKS), false);
        user.queue.Post(
            MakeMessage(target, message, MouseKeys(),
                        MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y))));
        return;
    }
    UINT ncMessage = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    if (isDown)
        ncMessage = WithDoubleClick(*w, ncMessage, screen, true, event.secondClick);
    user.queue.Post(
        MakeMessage(target, ncMessage, static_cast<WPARAM>(hit),
                    MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
}

// The wheel turns what lies under the pointer, not what has the focus: a tile, a list, a help page
// the user is looking at. An open menu or a pressed scroll bar lets it pass unnoticed.
void InputRouter::RouteWheel(const BackendEvent& event) {
    UserState& user = User();
    Window* top = TopLevelForHost(event.hostWindow);
    if (!top || event.wheel == 0 || user.scrollTracker->IsActive() || user.menuTracker->IsActive())
        return;
    POINT screen{top->rect.left + event.point.x, top->rect.top + event.point.y};
    user.cursor_ = screen;
    HWND target = user.Capture() ? user.Capture() : WindowFromPoint(screen);
    Window* w = user.WindowOf(target);
    if (!w || !TakesInput(*w))
        return;
    UINT message = event.kind == BackendEvent::Kind::Wheel ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
    auto turn = static_cast<WORD>(static_cast<short>(std::clamp(event.wheel, -32768, 32767)));
    user.queue.Post(
        MakeMessage(target, message, MAKELONG(static_cast<WORD>(MouseKeys()), turn),
                    MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
}
