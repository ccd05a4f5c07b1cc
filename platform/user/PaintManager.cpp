#include "PaintManager.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "backend/Backend.h"
#include "gdi/PendingDrawing.h"
#include "gdi/SurfaceDC.h"
#include "gdi/SurfacePainter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {
struct OpenDC {
    HDC dc;
    HWND hwnd;
    Region area; // surface pixels the DC may touch
};
// Few are open at once, and one is opened for every paint: a short list, searched from its end.
std::vector<OpenDC>& OpenDCs() {
    static auto* dcs = new std::vector<OpenDC>; // outlives static destruction, like User()
    return *dcs;
}

RECT ClientBounds(const Window& w) {
    RECT c = WindowGeometry::ClientArea(w);
    return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}
} // namespace

void PaintManager::Invalidate(Window& w, const Region& clientArea, bool erase, bool allChildren) {
    Region area = clientArea;
    area.Intersect(ClientBounds(w));
    if (!area.IsEmpty()) {
        w.update.Union(area);
        if (erase)
            w.erasePending = true;
    }
    if (!allChildren && (w.style & WS_CLIPCHILDREN))
        return;
    for (HWND child : w.children) {
        Window* c = User().WindowOf(child);
        if (!c || !c->IsVisibleFlag())
            continue;
        Region childArea = clientArea;
        RECT cc = WindowGeometry::ClientArea(*c);
        childArea.Offset(-(c->rect.left + cc.left), -(c->rect.top + cc.top));
        RECT whole{-cc.left, -cc.top, c->Width() - cc.left, c->Height() - cc.top};
        if (childArea.Intersects(whole))
            c->frameDirty = true;
        Invalidate(*c, childArea, erase, allChildren);
    }
}

void PaintManager::InvalidateAll(Window& w, bool erase) {
    w.frameDirty = true;
    Invalidate(w, Region(ClientBounds(w)), erase, false);
}

void PaintManager::Validate(Window& w, const Region* clientArea) {
    if (!clientArea) {
        w.update.Clear();
        w.erasePending = false;
        w.internalPaint = false;
        return;
    }
    w.update.Subtract(*clientArea);
    if (w.update.IsEmpty())
        w.erasePending = false;
}

void PaintManager::ExposeUnder(Window& w, const Region& surfaceArea) {
    if (surfaceArea.IsEmpty())
        return;
    if (w.IsChild() && w.parent) {
        Window* parent = User().WindowOf(w.parent);
        if (!parent)
            return;
        POINT po = WindowGeometry::ClientOriginInSurface(*parent);
        Region area = surfaceArea;
        area.Offset(-po.x, -po.y);
        // Siblings under the old place show again as well.
        Invalidate(*parent, area, true, true);
        return;
    }
    // A top-level window uncovered the screen: on a host with one window per top-level window
    // there is nothing of ours beneath it.
}

Window* PaintManager::NextToPaint(HWND filter) {
    UserState& user = User();
    // Depth first from each top-level window: parents are painted before their children.
    std::vector<HWND> stack(user.TopLevels().rbegin(), user.TopLevels().rend());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        Window* w = user.WindowOf(h);
        if (!w || !w->IsVisibleFlag())
            continue;
        bool wanted = !filter || filter == h;
        if (wanted && w->frameDirty && w->update.IsEmpty() && !w->internalPaint)
            PaintFrame(*w);
        w = user.WindowOf(h); // painting the frame may have destroyed it
        if (!w)
            continue;
        if (wanted && (!w->update.IsEmpty() || w->internalPaint))
            return w;
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

void PaintManager::PaintFrame(Window& w) {
    w.frameDirty = false;
    if (!WindowGeometry::IsShowing(w))
        return;
    SendMessage(w.handle, WM_NCPAINT, 0, 0);
}

HDC PaintManager::Open(Window& w, Window& top, POINT origin, const Region& clip) {
    // Drawing must not meet the caret's inverted pixels: take it away while a DC is out.
    User().caret.Suspend();
    HDC dc = CreateSurfaceDC(top.surface, origin, clip);
    if (!dc) {
        User().caret.Resume();
        return nullptr;
    }
    try {
        OpenDCs().push_back(OpenDC{dc, w.handle, clip});
    } catch (...) {
        DeleteSurfaceDC(dc);
        User().caret.Resume();
        return nullptr;
    }
    return dc;
}

HDC PaintManager::ClientDC(Window& w, const Region* clientClip) {
    Window* top = WindowGeometry::TopLevelOf(&w);
    if (!top || !EnsureSurface(*top))
        return nullptr;
    POINT origin = WindowGeometry::ClientOriginInSurface(w);
    Region clip = WindowGeometry::VisibleClientRegion(w, (w.style & WS_CLIPCHILDREN) != 0);
    if (clientClip) {
        Region limit = *clientClip;
        limit.Offset(origin.x, origin.y);
        clip.Intersect(limit);
    }
    return Open(w, *top, origin, clip);
}

HDC PaintManager::WholeWindowDC(Window& w) {
    Window* top = WindowGeometry::TopLevelOf(&w);
    if (!top || !EnsureSurface(*top))
        return nullptr;
    POINT origin = WindowGeometry::WindowOriginInSurface(w);
    Region clip = WindowGeometry::VisibleWindowRegion(w);
    return Open(w, *top, origin, clip);
}

void PaintManager::ReleaseDC(HDC dc) {
    std::vector<OpenDC>& open = OpenDCs();
    auto it = std::find_if(open.rbegin(), open.rend(),
                           [dc](const OpenDC& entry) { return entry.dc == dc; });
    if (it == open.rend())
        return;
    if (Window* w = User().WindowOf(it->hwnd))
        NotePixelsChanged(*w, it->area);
    open.erase(std::next(it).base());
    DeleteSurfaceDC(dc);
    User().caret.Resume();
}

Region PaintManager::ScrollPixels(Window& w, int dx, int dy, const RECT& scroll, const RECT& clip) {
    Region exposed;
    Window* top = WindowGeometry::TopLevelOf(&w);
    if (!top || !EnsureSurface(*top))
        return exposed;
    POINT co = WindowGeometry::ClientOriginInSurface(w);
    Region visible = WindowGeometry::VisibleClientRegion(w, false);
    visible.Offset(-co.x, -co.y); // client coordinates from here on

    Region destination(Region::IntersectRects(clip, ClientBounds(w)));
    destination.Intersect(visible);
    Region source(scroll);
    source.Intersect(visible);
    source.Offset(dx, dy); // where the source pixels land
    Region moved = destination;
    moved.Intersect(source);
    exposed = destination;
    exposed.Subtract(moved);
    // Only the part of the scroll rectangle is exposed; pixels outside it stay as they are.
    exposed.Intersect(scroll);
    if (moved.IsEmpty())
        return exposed;

    if (!CopyPixels(top->surface, moved, POINT{co.x, co.y}, dx, dy))
        return destination; // no room to move pixels: repaint the whole destination instead
    Region changed = moved;
    changed.Offset(co.x, co.y);
    NotePixelsChanged(w, changed);
    return exposed;
}

bool PaintManager::CopyPixels(cairo_surface_t* s, const Region& moved, POINT origin, int dx,
                              int dy) {
    Region destination = moved;
    destination.Offset(origin.x, origin.y);
    Region noClip; // a move reads and writes raw pixels, and needs no cairo context
    return SurfacePainter(nullptr, s, noClip).MovePixels(destination, dx, dy);
}

bool PaintManager::EnsureSurface(Window& top) {
    // On a high-density host the image has the host's pixels; everything drawn on it stays in
    // the window's own coordinates through cairo's device scale.
    int scale = CurrentBackend().PixelScale();
    int width = std::max(1, top.Width()) * scale;
    int height = std::max(1, top.Height()) * scale;
    if (top.surface && cairo_image_surface_get_width(top.surface) == width &&
        cairo_image_surface_get_height(top.surface) == height)
        return true;
    cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(fresh) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(fresh);
        return false;
    }
    cairo_surface_set_device_scale(fresh, scale, scale);
    cairo_t* cr = cairo_create(fresh);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PendingDrawing::Attach(fresh);
    if (top.surface) {
        PendingDrawing::CarryOutKeptOnly(top.surface);
        // Keep what was drawn: a resize only exposes new strips.
        cairo_set_source_surface(cr, top.surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(top.surface);
    }
    cairo_destroy(cr);
    top.surface = fresh;
    return true;
}

void PaintManager::ReleaseSurface(Window& top) {
    if (top.surface)
        cairo_surface_destroy(top.surface);
    top.surface = nullptr;
}

void PaintManager::NotePixelsChanged(Window& w, const Region& surfaceArea) {
    Window* top = WindowGeometry::TopLevelOf(&w);
    if (!top || surfaceArea.IsEmpty())
        return;
    // Each change counts by its bounds, and past the limit the whole pending area becomes its
    // bounds: adding to it stays cheap however many small changes come between two
    // presentations.
    top->presentPending.Union(surfaceArea.Bounds());
    if (top->presentPending.Rects().size() > MaxPresentedRects)
        top->presentPending = Region(top->presentPending.Bounds());
}

bool PaintManager::PresentPending() {
    UserState& user = User();
    if (user.caret.NeedsPuttingBack())
        return true;
    for (HWND h : user.TopLevels()) {
        Window* top = user.WindowOf(h);
        if (top && !top->presentPending.IsEmpty())
            return true;
    }
    return false;
}

void PaintManager::PresentAll() {
    UserState& user = User();
    user.caret.PutBack();
    for (HWND h : user.TopLevels()) {
        Window* top = user.WindowOf(h);
        if (!top || top->presentPending.IsEmpty() || !top->surface || !top->hostWindow)
            continue;
        Region changed = top->presentPending;
        top->presentPending.Clear();
        PendingDrawing::CarryOutWithOverlay(top->surface);
        cairo_surface_flush(top->surface);
        CurrentBackend().Present(top->hostWindow, top->surface, changed.Rects());
    }
}
