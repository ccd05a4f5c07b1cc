// The USER functions of invalidation, painting, device contexts and scrolling pixels.
#include "PaintManager.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "backend/Backend.h"
#include "gdi/GdiObjectTable.h"
#include "gdi/SurfaceDC.h"

namespace {
// Returns null once the window is gone. Code below calls it again after steps that can run a
// window procedure, because a Window pointer kept across them may no longer be valid.
Window* Find(HWND hwnd) {
    return User().WindowOf(hwnd);
}

// Moves the client area to origin 0,0: (4, 24, 204, 174) in the window becomes (0, 0, 200, 150).
RECT ClientBounds(const Window& w) {
    RECT c = WindowGeometry::ClientArea(w);
    return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

Region AreaOf(const Window& w, LPCRECT rect) {
    return Region(rect ? *rect : ClientBounds(w));
}

// Visits a window before its children. It works with handles, not pointers, because a visit may
// send messages that destroy windows; a handle that has died is skipped when its turn comes.
void ForSelfAndDescendants(HWND hwnd, bool descendants, void (*visit)(Window&, void*),
                           void* context) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    visit(*w, context);
    if (!descendants)
        return;
    std::vector<HWND> children;
    // Looked up again and copied only after the visit, so the list is current and later changes to
    // it cannot upset the loop.
    if ((w = Find(hwnd)))
        children = w->children;
    for (HWND child : children)
        ForSelfAndDescendants(child, true, visit, context);
}

void PaintNow(Window& w, void*) {
    HWND h = w.handle;
    if (!WindowGeometry::IsShowing(w))
        return;
    // The frame is painted here only when no WM_PAINT will follow; otherwise BeginPaint does it.
    if (w.frameDirty && w.update.IsEmpty() && !w.internalPaint)
        PaintManager::PaintFrame(w);
    Window* again = Find(h);
    if (again && (!again->update.IsEmpty() || again->internalPaint))
        SendMessage(h, WM_PAINT, 0, 0);
}

// A 1 x 1 image for the DC of no window (GetDC(NULL)): it serves text measurement.
cairo_surface_t* ScreenSurface() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    return surface;
}
} // namespace

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (!hwnd) {
        for (HWND top : User().TopLevels())
            if (Window* w = Find(top))
                PaintManager::InvalidateAll(*w, erase);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    PaintManager::Invalidate(*w, AreaOf(*w, rect), erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        PaintManager::Validate(*w, nullptr);
        return TRUE;
    }
    Region area(*rect);
    PaintManager::Validate(*w, &area);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    // Filled in even when nothing waits for paint, before the FALSE below.
    if (rect)
        *rect = w->update.Bounds();
    if (w->update.IsEmpty())
        return FALSE;
    // The flag is cleared before the message goes out, so a handler that calls back here does not
    // start a second erase. The window is not touched afterwards, as the handler may have
    // destroyed it.
    if (erase && w->erasePending) {
        Region area = w->update;
        if (HDC dc = PaintManager::ClientDC(*w, &area)) {
            w->erasePending = false;
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            PaintManager::ReleaseDC(dc);
        }
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!Find(hwnd))
        return FALSE;
    ForSelfAndDescendants(hwnd, false, PaintNow, nullptr);
    User().work.Drew(CurrentBackend().Milliseconds());
    return TRUE;
}

void LongWorkGoesOn() {
    UserState& user = User();
    if (!user.work.GoesOn(CurrentBackend().Milliseconds()))
        return;
    // Each window at most once a pass: one that leaves itself invalid is not asked again.
    std::vector<HWND> topLevels = user.TopLevels();
    for (HWND top : topLevels)
        ForSelfAndDescendants(top, true, PaintNow, nullptr);
    // Retrieve presents only when it finds no message, so work that stays away from the message
    // loop needs its drawing presented here.
    PaintManager::PresentAll();
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    // RDW_NOCHILDREN wins when both flags are given.
    bool children = (flags & RDW_ALLCHILDREN) && !(flags & RDW_NOCHILDREN);
    Region area = AreaOf(*w, rect);
    if (region) {
        // A valid region replaces the rectangle; with an unknown handle the rectangle's area
        // stands.
        if (Region* r =
                GdiObjectTable::Instance().FindAs<Region>(reinterpret_cast<HGDIOBJ>(region)))
            area = *r;
    }
    if (flags & RDW_INVALIDATE) {
        PaintManager::Invalidate(*w, area, (flags & RDW_ERASE) != 0, children);
        if (flags & RDW_FRAME) {
            struct Frame {
                static void Mark(Window& x, void*) { x.frameDirty = true; }
            };
            ForSelfAndDescendants(hwnd, children, Frame::Mark, nullptr);
        }
    }
    if ((w = Find(hwnd)) && (flags & RDW_INTERNALPAINT))
        w->internalPaint = true;
    if ((w = Find(hwnd)) && (flags & RDW_VALIDATE)) {
        PaintManager::Validate(*w, rect || region ? &area : nullptr);
        if (children) {
            struct All {
                static void Validate(Window& x, void*) { PaintManager::Validate(x, nullptr); }
            };
            ForSelfAndDescendants(hwnd, true, All::Validate, nullptr);
        }
    }
    // Comes last, so that painting sees the result of both invalidating and validating. Either
    // flag runs the full paint, not just the erase.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        ForSelfAndDescendants(hwnd, children, PaintNow, nullptr);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = Find(hwnd);
    if (!w || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    if (w->frameDirty)
        PaintManager::PaintFrame(*w);
    if (!(w = Find(hwnd)))
        return nullptr;
    // Both are read before Validate empties the update region, and the copy becomes the DC's clip.
    // Validating before any message is sent means that whatever is invalidated during the erase or
    // the painting stays for the next WM_PAINT.
    Region area = w->update;
    bool erase = w->erasePending;
    PaintManager::Validate(*w, nullptr);
    HDC dc = PaintManager::ClientDC(*w, &area);
    if (!dc)
        return nullptr;
    paint->hdc = dc;
    paint->rcPaint = area.Bounds();
    paint->fErase = TRUE; // "the background still needs erasing" when the erase was refused
    if (erase)
        paint->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    else
        paint->fErase = FALSE;
    return dc;
}

// Only the DC is left to release: BeginPaint has already validated the window.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc)
        return FALSE;
    PaintManager::ReleaseDC(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    // Each call makes a new DC on the shared surface, to be given back with a null window.
    if (!hwnd)
        return CreateSurfaceDC(ScreenSurface(), POINT{0, 0}, Region(RECT{0, 0, 1, 1}));
    Window* w = Find(hwnd);
    return w ? PaintManager::ClientDC(*w, nullptr) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
    if (!dc)
        return 0;
    if (!hwnd)
        return DeleteSurfaceDC(dc) ? 1 : 0;
    PaintManager::ReleaseDC(dc);
    return 1;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect) {
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    RECT client = ClientBounds(*w);
    RECT scroll = scrollRect ? Region::IntersectRects(*scrollRect, client) : client;
    RECT clip = clipRect ? Region::IntersectRects(*clipRect, client) : client;
    // Keeps the caret from being moved along with the pixels; every path from here must reach
    // Resume.
    User().caret.Suspend();
    Region exposed = PaintManager::ScrollPixels(*w, dx, dy, scroll, clip);
    // Areas already waiting for paint move with the pixels they belong to.
    if (!w->update.IsEmpty()) {
        // Scrolling a 100-high client by dy -10 moves a waiting strip at 40 to 50 up to 30 to 40,
        // while one at 0 to 10 lands outside the clip and is dropped.
        Region moving = w->update;
        moving.Intersect(scroll);
        w->update.Subtract(moving);
        moving.Offset(dx, dy);
        moving.Intersect(clip);
        w->update.Union(moving);
    }
    // Added after the shift above, since the exposed area is already in its final place.
    PaintManager::Invalidate(*w, exposed, true, false);
    if (!scrollRect) {
        // Scrolling the whole client area carries the children along.
        std::vector<HWND> children = w->children;
        // The handles were copied and each is looked up anew, because MoveWindow may run code that
        // changes the child list.
        for (HWND child : children) {
            Window* c = Find(child);
            if (!c)
                continue;
            RECT moved = c->rect;
            moved = RECT{moved.left + dx, moved.top + dy, moved.right + dx, moved.bottom + dy};
            MoveWindow(child, moved.left, moved.top, moved.right - moved.left,
                       moved.bottom - moved.top, TRUE);
        }
    }
    User().caret.Resume();
    return TRUE;
}
