// Lines, rectangles, fills and inversion.
#include "gdi/DeviceContext.h"
#include "gdi/SurfaceDC.h"
#include "gdi/SystemColors.h"

#include <algorithm>

namespace {

// Puts the corners in order: left 10 and right 4 become 4 and 10.
RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// A brush handle, or (as window classes and FillRect callers use) a system colour index + 1.
bool BrushColor(HBRUSH handle, COLORREF& color) {
    // System colours are tried first, since such a value is a small number posing as a handle, not
    // an entry in the object table. A false result covers both an unknown handle and a hollow
    // brush.
    if (SystemColors::FromBrush(handle, color))
        return true;
    Brush* brush = GdiObjectTable::Instance().FindAs<Brush>(reinterpret_cast<HGDIOBJ>(handle));
    if (!brush || brush->hollow)
        return false;
    color = brush->color;
    return true;
}

// Tells a hollow brush from an unknown handle, which BrushColor does not. FillRect and FrameRect
// ask this first, because a hollow brush means success with nothing drawn while an unknown one
// means failure.
bool IsHollow(HBRUSH handle) {
    Brush* brush = GdiObjectTable::Instance().FindAs<Brush>(reinterpret_cast<HGDIOBJ>(handle));
    return brush && brush->hollow;
}

// Draws the frame as four filled strips inside r, in surface coordinates. Top and bottom take the
// full width; the sides run only between them, so the corners are not painted twice.
void FillFrame(SurfacePainter& painter, const RECT& r, int thickness, COLORREF color) {
    // The thickness is held to half the size, rounded up, so that strips stay inside a small
    // rectangle yet still close it. A width of 5 with thickness 8 gives 3: the strips cover 0 to 3
    // and 2 to 5.
    int tx = std::min<int>(thickness, (r.right - r.left + 1) / 2);
    int ty = std::min<int>(thickness, (r.bottom - r.top + 1) / 2);
    painter.FillRect(RECT{r.left, r.top, r.right, r.top + ty}, color);
    painter.FillRect(RECT{r.left, r.bottom - ty, r.right, r.bottom}, color);
    painter.FillRect(RECT{r.left, r.top + ty, r.left + tx, r.bottom - ty}, color);
    painter.FillRect(RECT{r.right - tx, r.top + ty, r.right, r.bottom - ty}, color);
}

} // namespace

BOOL LineTo(HDC dc, int x, int y) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return FALSE;
    Pen pen = context->CurrentPen();
    // The current position is kept in logical coordinates and converted only for drawing.
    POINT from = context->State().position;
    if (pen.style != PS_NULL)
        context->Painter().DrawLine(context->ToSurface(from), context->ToSurface(POINT{x, y}),
                                    pen.width, pen.color);
    // The position moves even when a null pen draws nothing, so a chain of LineTo calls continues
    // from the right point.
    context->State().position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    // At least two points are needed for a segment. Unlike LineTo, this neither reads nor moves
    // the current position.
    if (!context || !points || count < 2)
        return FALSE;
    Pen pen = context->CurrentPen();
    // A null pen is a success with nothing to draw.
    if (pen.style == PS_NULL)
        return TRUE;
    SurfacePainter painter = context->Painter();
    for (int i = 1; i < count; ++i)
        painter.DrawLine(context->ToSurface(points[i - 1]), context->ToSurface(points[i]),
                         pen.width, pen.color);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return FALSE;
    // The corners may come in any order; they are sorted before the conversion to surface
    // coordinates, and all that follows works on the surface rectangle.
    RECT r = context->ToSurface(Normalized(left, top, right, bottom));
    Pen pen = context->CurrentPen();
    Brush brush = context->CurrentBrush();
    SurfacePainter painter = context->Painter();
    if (pen.style == PS_NULL) {
        // Without an outline the filled area is one pixel smaller to the right and below; the
        // editor's drawing code counts on that when it clears a field with Rectangle.
        if (!brush.hollow)
            painter.FillRect(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, brush.color);
        return TRUE;
    }
    // The outline lies inside the rectangle; the brush fills what it encloses.
    int w = pen.width;
    // The fill is inset by the pen width on each side: a square from 0 to 10 with a pen of 1 is
    // filled from 1 to 9, and the frame takes the rest.
    if (!brush.hollow)
        painter.FillRect(RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, brush.color);
    FillFrame(painter, r, w, pen.color);
    return TRUE;
}

int FillRect(HDC dc, LPCRECT rect, HBRUSH brush) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    COLORREF color = 0;
    if (!context || !rect)
        return 0;
    // This has to come before BrushColor, which would report the hollow brush as a failure.
    if (IsHollow(brush))
        return 1;
    if (!BrushColor(brush, color))
        return 0;
    context->Painter().FillRect(context->ToSurface(*rect), color);
    return 1;
}

int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    COLORREF color = 0;
    if (!context || !rect)
        return 0;
    if (IsHollow(brush))
        return 1;
    if (!BrushColor(brush, color))
        return 0;
    RECT r = context->ToSurface(*rect);
    // An empty rectangle counts as drawn.
    if (Region::IsEmptyRect(r))
        return 1;
    SurfacePainter painter = context->Painter();
    // The frame is one surface pixel thick and takes its colour from the brush; the selected pen
    // plays no part.
    FillFrame(painter, r, 1, color);
    return 1;
}

BOOL InvertRect(HDC dc, LPCRECT rect) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context || !rect)
        return FALSE;
    context->Painter().InvertRect(context->ToSurface(*rect));
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    if (!context)
        return FALSE;
    // A negative width or height extends to the left or upwards: x 10 with width -4 covers 6 to
    // 10.
    RECT r = context->ToSurface(Normalized(x, y, x + width, y + height));
    SurfacePainter painter = context->Painter();
    // Only the two pattern operations look at the selected brush, and with a hollow one they
    // succeed without touching the surface. An operation not listed here fails and draws nothing.
    switch (rop) {
    case PATCOPY: {
        Brush brush = context->CurrentBrush();
        if (!brush.hollow)
            painter.FillRect(r, brush.color);
        return TRUE;
    }
    case PATINVERT: {
        Brush brush = context->CurrentBrush();
        if (!brush.hollow)
            painter.XorRect(r, brush.color);
        return TRUE;
    }
    case DSTINVERT:
        painter.InvertRect(r);
        return TRUE;
    case WHITENESS:
        painter.FillRect(r, RGB(255, 255, 255));
        return TRUE;
    case BLACKNESS:
        painter.FillRect(r, RGB(0, 0, 0));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    DeviceContext* context = DeviceContext::FromHandle(dc);
    Region* found = GdiObjectTable::Instance().FindAs<Region>(reinterpret_cast<HGDIOBJ>(region));
    COLORREF color = 0;
    if (!context || !found || !BrushColor(brush, color))
        return FALSE;
    SurfacePainter painter = context->Painter();
    // The region's rectangles are in logical coordinates, so each is converted on its own. The
    // colour comes from the brush argument, not from the selected brush.
    for (const RECT& r : found->Rects())
        painter.FillRect(context->ToSurface(r), color);
    return TRUE;
}
