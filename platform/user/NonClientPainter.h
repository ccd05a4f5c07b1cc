// Draws the parts of a window around its client area: border or sizing frame, caption with the
// title and the system-menu box, the menu bar, and the standard scroll bars.
#pragma once

#include "Window.h"

#include <vector>

class NonClientPainter {
public:
    static void Paint(Window& w);
    static void PaintCaption(Window& w);
    static void PaintMenuBar(Window& w);
    static void PaintScrollBar(Window& w, bool vertical);
    // The menu bar's items in window coordinates, in menu order (separators get empty rects).
    static std::vector<RECT> MenuBarItemRects(const Window& w);

    static constexpr int MenuBarItemPadding = 8;

private:
    static void PaintFrame(Window& w, HDC dc);
    static void PaintCaptionOn(Window& w, HDC dc);
    static void PaintMenuBarOn(Window& w, HDC dc);
    static void PaintScrollBarOn(Window& w, HDC dc, bool vertical);
};
