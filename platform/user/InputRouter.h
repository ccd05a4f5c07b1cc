// Turns the backend's input events into queued messages for the right window: keys to the focus
// (or, without one, to the active window as system keys), mouse events to the capture or the
// window under the point, in client or non-client form. An open menu or a scroll bar being
// pressed takes the input first.
//
// Host events are input, not calls: what the host's window manager does (close, move, size,
// minimise, maximise, restore) and the input an open menu or a pressed scroll bar takes wait in
// the queue as private messages, and are applied only when a loop dispatches them. Keys and
// text only go to the queue. The one exception is the mouse, as on the system we follow: which
// window and which of its parts a mouse event is for is asked while the event is taken from the
// host, inside PeekMessage or GetMessage, so a window's WM_NCHITTEST handler runs there, and a
// press on an inactive top-level window activates it there (WM_ACTIVATE, focus) before the press
// itself is queued.
#pragma once

#include "backend/Backend.h"
#include "winuser.h"

class Window;

class InputRouter {
public:
    // Private messages of the platform; DispatchMessage hands them to Deliver and no window
    // procedure ever sees them.
    static constexpr UINT HostWindowMessage = 0x03E0;   // the host's window manager
    static constexpr UINT TrackerInputMessage = 0x03E1; // a key or the mouse for a tracker
    // A key message's lParam bit (one the system leaves unused): the host types the key's
    // character itself, so TranslateMessage makes none.
    static constexpr LPARAM TypedByHostBit = LPARAM(1) << 25;
    static bool IsPrivate(UINT message) {
        return message == HostWindowMessage || message == TrackerInputMessage;
    }

    // Converts host events while the queue is empty, so each event is routed with the state its
    // predecessors left (the menu opened by Alt takes the next key).
    static void Pump();
    static void Route(const BackendEvent& event);
    // Applies a private message as a loop dispatches it.
    static void Deliver(const MSG& msg);
    // The disabled-window rule, for every kind of host input: a disabled window, or any window
    // of a disabled top-level window (the owner of a modal dialog), takes none.
    static bool TakesInput(const Window& w);
    // Alt went down alone and no other key followed: whether it did, forgetting it (the menu
    // bar opens for it once), or just forgetting it (another window became active).
    static bool TakeAltAlone();
    static void ForgetAltAlone();

private:
    static void RouteKey(const BackendEvent& event);
    static void RouteMouse(const BackendEvent& event);
    static void RouteText(const BackendEvent& event);
    static void RouteWheel(const BackendEvent& event);
    static void RouteHostWindow(const BackendEvent& event);
    static void RouteToTracker(const BackendEvent& event, POINT screen);
    static void DeliverHostWindow(const MSG& msg);
    static void DeliverToTracker(const MSG& msg);
    static void ApplyHostState(HWND h, BackendEvent::Kind kind, POINT place, SIZE size);
    static void HostFocusCame(Window& top);
    static void CancelModes();
};
