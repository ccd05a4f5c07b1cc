// Pixel-exact drawing on a cairo surface inside a clip region, all in surface pixels. Rectangles
// and lines are drawn without antialiasing on whole pixels; text may be antialiased. Nothing
// outside the clip is ever touched. On a surface that keeps its drawing (a window's image, see
// PendingDrawing) the operations are kept and carried out when the pixels are needed. On an image
// with a device scale (a window's image on a high-density host) surface pixels are the window's
// own, each drawn on a square of the image's pixels.
#pragma once

#include "Region.h"

#include <cairo.h>
#include <cstdint>
#include <vector>

class Font;
class PendingDrawing;
class TextGlyphs;

class SurfacePainter {
public:
    enum Timing { AsTheSurfaceKeeps, AtOnce };

    SurfacePainter(cairo_t* cr, cairo_surface_t* surface, const Region& clip,
                   Timing timing = AsTheSurfaceKeeps);

    void FillRect(const RECT& rect, COLORREF color);
    // Flips every RGB bit, so inverting twice restores the pixels exactly.
    void InvertRect(const RECT& rect);
    // Flips the bits set in `color` (PATINVERT); images only, other surfaces get the nearest
    // blend.
    void XorRect(const RECT& rect, COLORREF color);
    // A line of `width` pixels from `from` up to, not including, `to`.
    void DrawLine(POINT from, POINT to, int width, COLORREF color);
    // Bytes of text with their left end at x and their baseline at y, read in the program's
    // code page. `width`, when the caller knows it (not negative), spares measuring a run that
    // lies wholly inside the clip.
    void DrawText(const Font& font, int x, int baselineY, const char* text, int count,
                  COLORREF color, long width = -1);
    // Moves pixels of an image by (dx, dy) so that they land on `destination` (surface pixels;
    // the clip plays no part). False when memory for the copy ran out and nothing moved.
    bool MovePixels(const Region& destination, int dx, int dy);
    // Glyphs already placed.
    void ShowText(const TextGlyphs& text, COLORREF color);

private:
    void SetColor(COLORREF color);
    bool BeginClip(); // false when the clip is empty; pair with EndClip
    void EndClip();
    void XorImagePixels(const RECT& area, uint32_t mask);

    cairo_t* cr_;
    cairo_surface_t* surface_;
    const Region& clip_;
    PendingDrawing* pending_ = nullptr;
};
