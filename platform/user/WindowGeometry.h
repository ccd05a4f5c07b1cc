// Where a window's parts lie: frame, caption, menu bar, scroll bars and client area in the
// window's own coordinates, the window's place on screen and on its top-level window's image,
// and the part of it that can be seen.
#pragma once

#include "Window.h"
#include "gdi/Region.h"

class WindowGeometry {
public:
    static int FrameWidth(const Window& w);
    static int CaptionHeight(const Window& w);
    static int MenuBarHeight(const Window& w);

    // Window coordinates: (0, 0) is the window's top-left corner.
    static RECT ClientArea(const Window& w);
    static RECT CaptionRect(const Window& w);
    static RECT MenuBarRect(const Window& w);
    static RECT ScrollBarRect(const Window& w, bool vertical); // empty when the bar is hidden
    static RECT CloseBoxRect(const Window& w);

    static POINT WindowOriginScreen(const Window& w);
    static POINT ClientOriginScreen(const Window& w);
    static Window* TopLevelOf(Window* w);
    // Offsets on the top-level window's image.
    static POINT WindowOriginInSurface(const Window& w);
    static POINT ClientOriginInSurface(const Window& w);

    // The window and all its ancestors are visible.
    static bool IsShowing(const Window& w);
    // What of the window can be seen, in its image's pixels: clipped by ancestors' client areas,
    // by siblings above it when it has WS_CLIPSIBLINGS, and by an open menu popup.
    static Region VisibleWindowRegion(const Window& w);
    // The client part of that, without the children when `clipChildren` is set.
    static Region VisibleClientRegion(const Window& w, bool clipChildren);

    // The three above are kept per window until the window tree changes: whatever changes a
    // window's place, size, styles, showing, z-order, menu bar, parent's children or its image's
    // popup cover calls this (creating and destroying windows included). Every device context
    // and caret drawing reads them, so without the record each would subtract every sibling.
    static void TreeChanged();

    // HTCLIENT, HTVSCROLL, HTMENU, ... for a point in window coordinates.
    static int HitTest(const Window& w, POINT windowPoint);

    static bool Contains(const RECT& r, POINT p) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    }
    static RECT Offset(RECT r, int dx, int dy) {
        return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }

private:
    static const Window& Seen(const Window& w); // w with its record up to date
    static POINT ComputeClientOriginInSurface(const Window& w);
    static Region ComputeVisibleWindowRegion(const Window& w);
    static Region ComputeVisibleClientRegion(const Window& w, bool clipChildren);
};
