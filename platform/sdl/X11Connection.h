// What the SDL backend does with X11 itself. It waits on the display's connection on its own:
// SDL 2.26 wakes its own wait by sending an event, through a second connection, to a window it
// picked when the wait began, and can still name a window destroyed meanwhile; the display
// refuses that and Xlib's default handler ends the program. And a request the display refuses is
// reported on standard error, and the program carries on.
#pragma once

#include <SDL.h>

struct SDL_SysWMmsg;

class X11Connection {
public:
    // Installs the error handler when SDL runs on X11; call once SDL's video is up.
    static void ReportRefusedRequests();
    // How many requests the display has refused so far.
    static unsigned long RefusedRequests();
    // Whether a window manager runs on the display of `window` (it hands the keyboard between
    // windows); false when the host is not X11.
    static bool WindowManagerRuns(SDL_Window* window);
    // Whether the host's event is the keyboard going to a grab (a window manager's shortcut key
    // pressed in the program's window), not to another window.
    static bool IsKeyboardGrabbed(const SDL_SysWMmsg& message);
    // Whether the host's event is a key press of the layout's AltGr (a level-three shift, as
    // the right Alt is on most layouts but the US one), whatever SDL names the key.
    static bool IsLevelThreeShiftPress(const SDL_SysWMmsg& message);
    // Tells the window manager to stop moving or sizing `window` for the program.
    static void CancelMoveOrSize(SDL_Window* window);
    // The dots per inch the desktop set for its fonts (the Xft.dpi resource, which desktops
    // raise for a high-density screen), or 0 when the host is not X11 or none is set.
    static int FontDpi();

    // Learns the connection from a host window, when the host is X11.
    void Learn(SDL_Window* window);
    bool IsKnown() const { return descriptor_ >= 0; }
    // Waits up to timeoutMs (negative: no limit) for input on the connection; whether some came.
    bool Wait(int timeoutMs) const;

private:
    int descriptor_ = -1;
};
