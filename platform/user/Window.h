// One window of the tree: its class, place, styles, text, properties, update area and the state
// of its standard scroll bars. Windows live in the user state's handle table and are reached
// only through checked HWNDs.
#pragma once

#include "ScrollBar.h"
#include "gdi/Region.h"
#include "winuser.h"

#include <cairo.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class WindowClass;

class Window {
public:
    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;
    HWND parent = nullptr;      // null for top-level windows
    HWND owner = nullptr;       // top-level windows made with a parent handle
    std::vector<HWND> children; // the top of the z-order first
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;          // child windows
    HMENU menu = nullptr; // top-level windows: the menu bar
    HMENU systemMenu = nullptr;
    HINSTANCE instance = nullptr;
    WNDPROC proc = nullptr;
    RECT rect{};       // in the parent's client coordinates (screen for top-level)
    RECT normalRect{}; // the rectangle to restore after maximize or minimize
    std::string text;
    std::vector<std::pair<std::string, HANDLE>> props;

    Region update; // client coordinates
    bool erasePending = false;
    bool frameDirty = false;
    bool internalPaint = false;
    bool sizeSent = false; // WM_SIZE/WM_MOVE went out (on creation or first show)
    bool destroying = false;

    ScrollBar vertical{true};
    ScrollBar horizontal{false};

    // Top-level windows only: the image every window of this tree draws into, and its host.
    cairo_surface_t* surface = nullptr;
    int hostWindow = 0;
    Region presentPending; // surface pixels changed since the last presentation
    Region overlay;        // surface pixels covered by an open menu popup

    // WindowGeometry's record of where this window lies on its image and what of it shows,
    // good while the window tree is at generation `seenGeneration` (see WindowGeometry).
    mutable uint64_t seenGeneration = 0;
    mutable POINT seenClientOrigin{};
    mutable Region seenWindow;
    mutable Region seenClient[2]; // with the children clipped at [1]

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsVisibleFlag() const { return (style & WS_VISIBLE) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};
