/*
 * Talks to the X display behind SDL's windows. The functions that take a window or an event first
 * check that SDL runs on X11, and give false or do nothing elsewhere. Refused requests are tallied
 * in one count for the whole process, which moves only after the error handler is installed.
 * Waiting is the part that keeps state: Learn stores the descriptor of SDL's connection and Wait
 * polls it, so Learn has to succeed first.
 */
#include "X11Connection.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace {
unsigned long refused = 0;

// Xlib ignores the value returned; returning at all is what lets the program go on. Nothing here
// may send a request to the display, which Xlib forbids inside an error handler.
int ReportAndCarryOn(Display* display, XErrorEvent* error) {
    char reason[128] = "";
    XGetErrorText(display, error->error_code, reason, sizeof reason);
    ++refused;
    std::fprintf(stderr, "%s: the display refused a request (%s; request %u, serial %lu)\n",
                 program_invocation_short_name, reason, error->request_code, error->serial);
    return 0;
}
} // namespace

void X11Connection::ReportRefusedRequests() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        XSetErrorHandler(ReportAndCarryOn);
}

unsigned long X11Connection::RefusedRequests() {
    return refused;
}

// A window manager that follows the desktop's conventions names its check window on the root.
bool X11Connection::WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    // True asks for an atom that already exists: None means that no client has named it, so the
    // property cannot be set either.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also reads as Success, with type None and count 0, so the type and the
    // count have to be checked too.
    bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return named;
}

bool X11Connection::IsKeyboardGrabbed(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message.msg.x11.event;
    return event.type == FocusOut && event.xfocus.mode == NotifyGrab;
}

bool X11Connection::IsLevelThreeShiftPress(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress)
        return false;
    // Index 0 is the key's unshifted symbol, so modifiers already held do not change the answer.
    XKeyEvent press = message.msg.x11.event.xkey;
    KeySym key = XLookupKeysym(&press, 0);
    return key == XK_ISO_Level3_Shift || key == XK_Mode_switch;
}

void X11Connection::CancelMoveOrSize(SDL_Window* window) {
    constexpr long MoveResizeCancel = 11, FromAnApplication = 1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[2] = MoveResizeCancel;
    event.xclient.data.l[4] = FromAnApplication;
    // The event goes to the root window with the substructure masks because a window manager
    // listens there. No reply is awaited, so without the flush it could stay in Xlib's buffer.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

int X11Connection::FontDpi() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return 0;
    // SDL does not share its connection before a window exists; the resources are read once,
    // at start, through one of our own.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const char* value = XGetDefault(display, "Xft", "dpi");
    // The string belongs to the display, so it is turned into a number before the connection
    // closes. "120.5" gives 120, and text without a leading number gives 0, as if unset.
    int dpi = value ? std::atoi(value) : 0;
    XCloseDisplay(display);
    return dpi > 0 ? dpi : 0;
}

void X11Connection::Learn(SDL_Window* window) {
    if (IsKnown() || !window)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display)
        descriptor_ = ConnectionNumber(info.info.x11.display);
}

bool X11Connection::Wait(int timeoutMs) const {
    // Only unread bytes on the socket count. Events Xlib has already moved to its own queue do not
    // wake this wait, so look there before calling.
    pollfd input{descriptor_, POLLIN, 0};
    int ready;
    do
        ready = poll(&input, 1, timeoutMs < 0 ? -1 : timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}
