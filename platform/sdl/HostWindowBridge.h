// The window-manager changes that the backend's event list cannot carry yet (a host move, a
// minimise, maximise or restore) and what a host window needs to know of its top-level window
// (its owner, whether it has a sizing frame or a caption). Until the backend interface carries
// them, the SDL backend reaches the top-level window behind a host window through here, and
// applies host changes the way the program's own calls would.
#pragma once

#include "windef.h"

class HostWindowBridge {
public:
    struct Traits {
        bool known = false;
        bool sizable = false;
        bool captioned = false;
        int ownerHostWindow = 0; // the host window of the owner, 0 for none
    };

    static Traits TraitsOf(int hostWindow);
    // The host moved the window: its place becomes the window's place (WM_MOVE follows).
    static void ApplyMove(int hostWindow, POINT screen);
    // The host minimised, maximised or restored the window: the program hears it as the
    // matching WM_SYSCOMMAND, and the window's rectangle becomes the host's `screenRect`.
    static void ApplyState(int hostWindow, UINT sysCommand, const RECT& screenRect);
};
