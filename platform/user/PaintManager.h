// Invalidation, the search for a window that needs WM_PAINT, device contexts on the top-level
// window's image, pixel scrolling and the presentation of changed pixels through the backend.
#pragma once

#include "Window.h"
#include "gdi/Region.h"

#include <cstddef>

class PaintManager {
public:
    // `clientArea` in client coordinates. Children that lie under it are invalidated too unless
    // the window clips its children.
    static void Invalidate(Window& w, const Region& clientArea, bool erase, bool allChildren);
    static void InvalidateAll(Window& w, bool erase); // whole client area and the frame
    static void Validate(Window& w, const Region* clientArea);
    static void InvalidateFrame(Window& w) { w.frameDirty = true; }
    // Invalidates the parts of `w`'s parent (or of the windows under a top-level window) that
    // lie under `surfaceArea`, after `w` moved away or was hidden.
    static void ExposeUnder(Window& w, const Region& surfaceArea);

    // The next window with an update region or a dirty frame, parents before children; frames
    // alone are painted on the way. Null when nothing needs painting.
    static Window* NextToPaint(HWND filter);
    static void PaintFrame(Window& w);

    // A DC on the client area (clipped to `clientClip` in client coordinates when given), or on
    // the whole window. Null when the window cannot be drawn (no image, out of memory).
    static HDC ClientDC(Window& w, const Region* clientClip);
    static HDC WholeWindowDC(Window& w);
    static void ReleaseDC(HDC dc);

    // Moves the client pixels within `scroll` (client coordinates) by (dx, dy), keeping
    // destinations within `clip`; returns the exposed area in client coordinates.
    static Region ScrollPixels(Window& w, int dx, int dy, const RECT& scroll, const RECT& clip);

    static bool EnsureSurface(Window& top);
    static void ReleaseSurface(Window& top);
    // Adds the bounds of `surfaceArea` to the pixels of w's top-level window to present. Up to
    // MaxPresentedRects rectangles are kept apart, so that changes far from each other (a row in
    // each of many tiles) are copied to the host without what lies between them.
    static void NotePixelsChanged(Window& w, const Region& surfaceArea);
    static constexpr size_t MaxPresentedRects = 128;
    // Hands every top-level window's changed pixels to the backend.
    static void PresentAll();
    // Whether any top-level window holds pixels drawn since its last presentation.
    static bool PresentPending();

private:
    static HDC Open(Window& w, Window& top, POINT origin, const Region& clip);
    // Moves the pixels of `moved` (client coordinates, client at `origin` on the image) from
    // (-dx, -dy) away; false when memory for the copy ran out.
    static bool CopyPixels(cairo_surface_t* surface, const Region& moved, POINT origin, int dx,
                           int dy);
};
