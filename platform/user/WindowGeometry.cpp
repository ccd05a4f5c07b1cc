/*
 * Works out where a window's frame parts, client area and visible pixels lie, from its styles, its
 * rectangle and its chain of parents. Part sizes come from GetSystemMetrics, and ClientArea is the
 * base on which origins, scroll bars and clipping rest. The client's surface origin and the
 * visible regions are costly, so they are read through Seen, which stores them in the window and
 * compares a generation number to know when they are stale. Code that changes the tree must call
 * TreeChanged before these are read again.
 */
#include "WindowGeometry.h"
#include "UserState.h"

#include <algorithm>
#include <cassert>

namespace {
// Starts above every window's record, so a new window computes its own.
uint64_t treeGeneration = 1;
} // namespace

// One step of the counter makes the record of every window stale at once, without visiting them;
// each is worked out again when it is next read.
void WindowGeometry::TreeChanged() {
    ++treeGeneration;
}

// The record lives in the window itself and is filled through a const reference. With asserts on,
// the values are worked out again on each call, so the record saves time only when NDEBUG is
// defined.
const Window& WindowGeometry::Seen(const Window& w) {
    if (w.seenGeneration != treeGeneration) {
        w.seenClientOrigin = ComputeClientOriginInSurface(w);
        w.seenWindow = ComputeVisibleWindowRegion(w);
        w.seenClient[0] = ComputeVisibleClientRegion(w, false);
        w.seenClient[1] = ComputeVisibleClientRegion(w, true);
        w.seenGeneration = treeGeneration;
    }
#ifndef NDEBUG
    // A change of the tree that did not call TreeChanged shows up here in every debug test run.
    POINT origin = ComputeClientOriginInSurface(w);
    assert(origin.x == w.seenClientOrigin.x && origin.y == w.seenClientOrigin.y);
    assert(ComputeVisibleWindowRegion(w) == w.seenWindow);
    assert(ComputeVisibleClientRegion(w, false) == w.seenClient[0]);
    assert(ComputeVisibleClientRegion(w, true) == w.seenClient[1]);
#endif
    return w;
}

int WindowGeometry::FrameWidth(const Window& w) {
    if (w.style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this matches a dialog frame without the
    // border bit. A plain captioned window fails it and gets the SM_CXBORDER width below.
    if ((w.style & WS_CAPTION) == WS_DLGFRAME || (w.exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (w.style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int WindowGeometry::CaptionHeight(const Window& w) {
    // Both bits of WS_CAPTION must be set; a test for non-zero would give a caption to a window
    // with WS_BORDER alone.
    return (w.style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
}

int WindowGeometry::MenuBarHeight(const Window& w) {
    return (!w.IsChild() && w.menu) ? GetSystemMetrics(SM_CYMENU) : 0;
}

// Example: a 200 by 100 window with a frame of 4, a caption of 18 and no menu has the client area
// (4, 22, 196, 96); a vertical bar 16 wide brings the right edge to 180.
RECT WindowGeometry::ClientArea(const Window& w) {
    int frame = FrameWidth(w);
    RECT r{frame, frame + CaptionHeight(w) + MenuBarHeight(w), w.Width() - frame,
           w.Height() - frame};
    if (w.style & WS_VSCROLL)
        r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL)
        r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame would give an inverted rectangle; it becomes an empty one
    // here, so widths and heights taken from it are not negative.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

RECT WindowGeometry::CaptionRect(const Window& w) {
    int frame = FrameWidth(w);
    return RECT{frame, frame, w.Width() - frame, frame + CaptionHeight(w)};
}

RECT WindowGeometry::CloseBoxRect(const Window& w) {
    RECT caption = CaptionRect(w);
    if (!(w.style & WS_SYSMENU) || caption.bottom <= caption.top)
        return RECT{};
    int size = caption.bottom - caption.top;
    // A square at the caption's left end, as wide as the caption is high.
    return RECT{caption.left, caption.top, caption.left + size, caption.bottom};
}

RECT WindowGeometry::MenuBarRect(const Window& w) {
    int frame = FrameWidth(w);
    int top = frame + CaptionHeight(w);
    return RECT{frame, top, w.Width() - frame, top + MenuBarHeight(w)};
}

// The bars take the space ClientArea gave up, so they start where the client area ends. With both
// shown, the corner between them belongs to neither.
RECT WindowGeometry::ScrollBarRect(const Window& w, bool vertical) {
    RECT client = ClientArea(w);
    if (vertical) {
        if (!(w.style & WS_VSCROLL))
            return RECT{};
        return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
                    client.bottom};
    }
    if (!(w.style & WS_HSCROLL))
        return RECT{};
    return RECT{client.left, client.bottom, client.right,
                client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// A child's rectangle is relative to its parent's client area, so this and ClientOriginScreen call
// each other up the chain. With a top-level window at (100, 50) whose client area starts at (4,
// 22), a child at (10, 10) lies at (114, 82).
POINT WindowGeometry::WindowOriginScreen(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    if (w.IsChild() && w.parent) {
        if (Window* parent = User().WindowOf(w.parent)) {
            POINT origin = ClientOriginScreen(*parent);
            p.x += origin.x;
            p.y += origin.y;
        }
    }
    return p;
}

POINT WindowGeometry::ClientOriginScreen(const Window& w) {
    POINT p = WindowOriginScreen(w);
    RECT client = ClientArea(w);
    return POINT{p.x + client.left, p.y + client.top};
}

// If a parent's handle finds no window, the last window reached counts as the top one. A non-null
// argument therefore gives a non-null result, which WindowOriginInSurface relies on.
Window* WindowGeometry::TopLevelOf(Window* w) {
    while (w && w->IsChild() && w->parent) {
        Window* parent = User().WindowOf(w->parent);
        if (!parent)
            break;
        w = parent;
    }
    return w;
}

POINT WindowGeometry::WindowOriginInSurface(const Window& w) {
    Window* top = TopLevelOf(const_cast<Window*>(&w));
    POINT p = WindowOriginScreen(w);
    return POINT{p.x - top->rect.left, p.y - top->rect.top};
}

POINT WindowGeometry::ClientOriginInSurface(const Window& w) {
    return Seen(w).seenClientOrigin;
}

POINT WindowGeometry::ComputeClientOriginInSurface(const Window& w) {
    POINT p = WindowOriginInSurface(w);
    RECT client = ClientArea(w);
    return POINT{p.x + client.left, p.y + client.top};
}

bool WindowGeometry::IsShowing(const Window& w) {
    const Window* cur = &w;
    while (cur) {
        if (!cur->IsVisibleFlag())
            return false;
        if (!cur->IsChild() || !cur->parent)
            return true;
        cur = User().WindowOf(cur->parent);
    }
    // Reached when a parent's handle finds no window: a child cut off from its parent counts as
    // hidden.
    return false;
}

Region WindowGeometry::VisibleWindowRegion(const Window& w) {
    return Seen(w).seenWindow;
}

Region WindowGeometry::VisibleClientRegion(const Window& w, bool clipChildren) {
    return Seen(w).seenClient[clipChildren ? 1 : 0];
}

Region WindowGeometry::ComputeVisibleWindowRegion(const Window& w) {
    Region region;
    if (!IsShowing(w))
        return region;
    POINT origin = WindowOriginInSurface(w);
    RECT r{origin.x, origin.y, origin.x + w.Width(), origin.y + w.Height()};
    const Window* cur = &w;
    // Each ancestor's client area cuts the rectangle further, since a child may reach beyond its
    // parent at any level.
    while (cur->IsChild() && cur->parent) {
        const Window* parent = User().WindowOf(cur->parent);
        if (!parent)
            break;
        POINT po = ComputeClientOriginInSurface(*parent);
        RECT pc = ClientArea(*parent);
        r = Region::IntersectRects(
            r, RECT{po.x, po.y, po.x + pc.right - pc.left, po.y + pc.bottom - pc.top});
        cur = parent;
    }
    region.Union(r);
    if (w.IsChild() && (w.style & WS_CLIPSIBLINGS) && w.parent) {
        if (Window* parent = User().WindowOf(w.parent)) {
            // The list runs from the top of the z-order down, so the siblings met before the
            // window itself are the ones above it.
            for (HWND sibling : parent->children) {
                if (sibling == w.handle)
                    break;
                Window* s = User().WindowOf(sibling);
                if (s && s->IsVisibleFlag()) {
                    POINT so = WindowOriginInSurface(*s);
                    region.Subtract(RECT{so.x, so.y, so.x + s->Width(), so.y + s->Height()});
                }
            }
        }
    }
    const Window* top = TopLevelOf(const_cast<Window*>(&w));
    if (!top->overlay.IsEmpty())
        region.Subtract(top->overlay);
    return region;
}

Region WindowGeometry::ComputeVisibleClientRegion(const Window& w, bool clipChildren) {
    Region region = ComputeVisibleWindowRegion(w);
    POINT co = ComputeClientOriginInSurface(w);
    RECT client = ClientArea(w);
    region.Intersect(
        RECT{co.x, co.y, co.x + client.right - client.left, co.y + client.bottom - client.top});
    if (clipChildren) {
        // Direct children are enough, as a grandchild is itself clipped to its parent's client
        // area.
        for (HWND child : w.children) {
            Window* c = User().WindowOf(child);
            if (c && c->IsVisibleFlag()) {
                POINT o = WindowOriginInSurface(*c);
                region.Subtract(RECT{o.x, o.y, o.x + c->Width(), o.y + c->Height()});
            }
        }
    }
    return region;
}

int WindowGeometry::HitTest(const Window& w, POINT p) {
    if (p.x < 0 || p.y < 0 || p.x >= w.Width() || p.y >= w.Height())
        return HTNOWHERE;
    if (Contains(ClientArea(w), p))
        return HTCLIENT;
    if (Contains(ScrollBarRect(w, true), p))
        return HTVSCROLL;
    if (Contains(ScrollBarRect(w, false), p))
        return HTHSCROLL;
    if (Contains(MenuBarRect(w), p))
        return HTMENU;
    // The close box lies inside the caption, so it is tested first; otherwise the caption would
    // claim its points.
    if (Contains(CloseBoxRect(w), p))
        return HTSYSMENU;
    if (Contains(CaptionRect(w), p))
        return HTCAPTION;
    return HTBORDER;
}
