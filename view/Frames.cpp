/*
 * Draws borders as nested one-pixel outlines, each made of a light and a dark polyline. The public
 * functions share DrawFrame and differ only in colours: swapping white and grey turns a raised
 * frame into a sunken one.
 */
#include "Frames.h"

namespace {

// The light pen draws the left edge up and the top edge right; the dark pen the bottom edge right
// and the right edge up.
void DrawFrame(HDC dc, int x, int y, int width, int height, int n, COLORREF light, COLORREF dark) {
    HPEN lightPen = CreatePen(PS_SOLID, 1, light);
    HPEN darkPen = CreatePen(PS_SOLID, 1, dark);
    HGDIOBJ previous = SelectObject(dc, lightPen);
    int bottom = height - 1;
    for (int i = 0; i < n; ++i) {
        // Polyline leaves its last point unpainted, so with a width of 10 the first top edge aims
        // at x + 10 to paint up to x + 9. The dark edge aims one row above the top for the same
        // reason.
        POINT lightEdge[] = {{x + i, y + bottom - i}, {x + i, y + i}, {x + width - i, y + i}};
        SelectObject(dc, lightPen);
        Polyline(dc, lightEdge, 3);
        POINT darkEdge[] = {{x + i + 1, y + bottom - i},
                            {x + width - i - 1, y + bottom - i},
                            {x + width - i - 1, y + i - 1}};
        SelectObject(dc, darkPen);
        Polyline(dc, darkEdge, 3);
    }
    // A pen must not be deleted while it is selected, so the previous one goes back first.
    SelectObject(dc, previous);
    DeleteObject(lightPen);
    DeleteObject(darkPen);
}

const COLORREF White = RGB(255, 255, 255);
const COLORREF Grey = RGB(128, 128, 128);
const COLORREF LightGrey = RGB(192, 192, 192);

} // namespace

void DrawRaisedFrame(HDC dc, int x, int y, int width, int height, int n) {
    DrawFrame(dc, x, y, width, height, n, White, Grey);
}

void DrawFlatFrame(HDC dc, int x, int y, int width, int height, int n) {
    DrawFrame(dc, x, y, width, height, n, LightGrey, LightGrey);
}

void DrawSunkenFrame(HDC dc, int x, int y, int width, int height, int n) {
    DrawFrame(dc, x, y, width, height, n, Grey, White);
}
