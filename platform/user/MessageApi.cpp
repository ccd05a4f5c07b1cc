// The USER functions of the message queue: retrieval with WM_PAINT and WM_TIMER made when
// nothing else waits, posting, sending, translation, dispatch and timers.
#include "InputRouter.h"
#include "PaintManager.h"
#include "UserState.h"
#include "backend/Backend.h"
#include "backend/KeyboardLayout.h"

namespace {
// How long an empty PeekMessage lets the host wait for input while its caller is busy between
// looks (drawing as it scrolls): one frame, so a polling loop runs at display rate.
constexpr int IdleWaitMs = 16;

// Whether the latest look at the queue found nothing. A second empty look in a row, with nothing
// drawn by the caller in between, means the caller's idle work changed nothing: that look may
// wait for the next host event, message or timer, however long it takes, as Windows let other
// tasks run inside PeekMessage.
bool lastLookFoundNothing = false;

void NoteTaken(const MSG& msg) {
    KeyState& keys = User().keys;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        keys.ApplySync(static_cast<UINT>(msg.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keys.ApplySync(static_cast<UINT>(msg.wParam), false);
        break;
    case WM_LBUTTONDOWN:
        keys.ApplySync(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        keys.ApplySync(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
        keys.ApplySync(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        keys.ApplySync(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
        keys.ApplySync(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        keys.ApplySync(VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

// One pass over every source of messages, in Windows' order of priority.
bool Retrieve(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    UserState& user = User();
    uint64_t now = CurrentBackend().Milliseconds();
    user.work.Rest(now);
    user.timers.RunInternal(now);
    InputRouter::Pump();
    if (user.queue.Take(msg, hwnd, filterMin, filterMax, remove)) {
        if (remove)
            NoteTaken(msg);
        return true;
    }
    if (user.queue.QuitPending() && MessageQueue::InFilter(WM_QUIT, filterMin, filterMax)) {
        msg = MSG{};
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(user.queue.QuitCode());
        msg.time = static_cast<DWORD>(now);
        if (remove)
            user.queue.ClearQuit();
        return true;
    }
    if (MessageQueue::InFilter(WM_PAINT, filterMin, filterMax)) {
        if (Window* w = PaintManager::NextToPaint(hwnd)) {
            msg = MSG{};
            msg.hwnd = w->handle;
            msg.message = WM_PAINT;
            msg.time = static_cast<DWORD>(now);
            return true; // WM_PAINT stays until the update region is validated
        }
    }
    if (MessageQueue::InFilter(WM_TIMER, filterMin, filterMax) &&
        user.timers.TakeDue(msg, hwnd, now, remove))
        return true;
    PaintManager::PresentAll();
    return false;
}

// Retrieve, remembering whether it found nothing.
bool Look(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    bool found = Retrieve(msg, hwnd, filterMin, filterMax, remove);
    lastLookFoundNothing = !found;
    return found;
}
} // namespace

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg)
        return FALSE;
    bool remove = (removeFlags & PM_REMOVE) != 0;
    bool resting = lastLookFoundNothing && !PaintManager::PresentPending();
    if (Look(*msg, hwnd, filterMin, filterMax, remove))
        return TRUE;
    if (removeFlags & PM_NOYIELD)
        return FALSE;
    // Idle is not busy: let the host wait for input, then look once more. Look again whatever
    // the wait says: the host (or a test) may also have moved the clock.
    Backend& backend = CurrentBackend();
    backend.WaitEvent(resting ? User().timers.MsUntilNext(backend.Milliseconds()) : IdleWaitMs);
    return Look(*msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg)
        return FALSE;
    for (;;) {
        if (Look(*msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        CurrentBackend().WaitEvent(User().timers.MsUntilNext(CurrentBackend().Milliseconds()));
    }
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !User().WindowOf(hwnd))
        return FALSE;
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(CurrentBackend().Milliseconds());
    msg.pt = User().Cursor();
    return User().queue.Post(msg) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = User().WindowOf(hwnd);
    if (!w || !w->proc)
        return 0;
    // Copy the procedure: the call may subclass or destroy the window.
    WNDPROC proc = w->proc;
    return proc(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    User().queue.RequestQuit(exitCode);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    if (msg->lParam & InputRouter::TypedByHostBit)
        return FALSE; // its character, if any, comes as host text
    const KeyState& keys = User().keys;
    bool system = msg->message == WM_SYSKEYDOWN;
    int ch = KeyboardLayout::CharFor(
        static_cast<UINT>(msg->wParam), keys.IsDown(VK_SHIFT), keys.IsDown(VK_CONTROL) && !system,
        (keys.Get(VK_CAPITAL) & 1) != 0, (keys.Get(VK_NUMLOCK) & 1) != 0);
    if (ch < 0)
        return FALSE;
    MSG out = *msg;
    out.message = system ? WM_SYSCHAR : WM_CHAR;
    out.wParam = static_cast<WPARAM>(static_cast<unsigned char>(ch));
    return User().queue.PostFront(out) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    if (InputRouter::IsPrivate(msg->message)) {
        InputRouter::Deliver(*msg);
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
    UserState& user = User();
    if (hwnd && !user.WindowOf(hwnd))
        return 0;
    if (!hwnd)
        id = user.timers.NextFreeId();
    if (!user.timers.Set(hwnd, id, elapseMs, proc, CurrentBackend().Milliseconds()))
        return 0;
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    return User().timers.Kill(hwnd, id) ? TRUE : FALSE;
}
