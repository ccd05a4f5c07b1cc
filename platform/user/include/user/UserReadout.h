// What the test driver may read of USER's state, without reaching into it: every call answers and
// none changes a window, the focus or a tracker. Handles that name no window answer as nothing.
#pragma once

#include "windef.h"

#include <cairo.h>
#include <cstddef>
#include <vector>

class UserReadout {
public:
    // A top-level window's pixels: its surface, where the window and its client area start in it,
    // and the window's size (frame included).
    struct Image {
        cairo_surface_t* surface = nullptr;
        POINT windowOrigin{};
        POINT clientOrigin{};
        SIZE windowSize{};
    };

    // The top-level windows, the top of the z-order first.
    static std::vector<HWND> TopLevels();
    static int HostWindowOf(HWND topLevel);
    // The window's rectangle on screen and whether it is marked visible.
    static bool ScreenRect(HWND hwnd, RECT& screen, bool& visible);
    // `hwnd`'s client area within the surface of its top-level window; false when it has none.
    static bool ImageOf(HWND hwnd, Image& image);

    // The menu bar's item `barIndex` on screen; false when the window has no such item showing.
    static bool MenuBarItemRect(HWND topLevel, int barIndex, RECT& screen);
    static bool OpenPopupItemRect(int level, int itemIndex, RECT& screen);
    static bool IsMenuOpen();

    static HWND CaretOwner();
    static SIZE CaretSize();
    static bool CaretShown();
    static bool CaretDrawn();

    static const std::vector<UINT>& Beeps();
    static size_t LiveWindows();
    static size_t LiveMenus();

    // The one change it makes: every window destroyed and all state but the system classes
    // forgotten, so that a test starts from nothing.
    static void Reset();
};
