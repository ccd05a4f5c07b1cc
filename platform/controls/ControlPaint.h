// Drawing pieces the standard controls share: solid fills and lines, the dotted focus frame,
// the 3-D edges of buttons, and the background a control's parent asks for.
#pragma once

#include <windows.h>

class ControlPaint {
public:
    static void Fill(HDC dc, const RECT& rect, COLORREF color);
    static void Frame(HDC dc, const RECT& rect, COLORREF color);
    static void HorizontalLine(HDC dc, int x1, int x2, int y, COLORREF color);
    static void VerticalLine(HDC dc, int x, int y1, int y2, COLORREF color);
    // A dotted frame drawn by inversion, so drawing it twice removes it.
    static void FocusFrame(HDC dc, const RECT& rect);
    // Raised (or, when pressed, sunken) edges of `width` pixels just inside `rect`.
    static void Bevel(HDC dc, const RECT& rect, int width, bool pressed);
    // Fills `rect` with the brush the parent gives for WM_CTLCOLOR, or the window colour.
    static void ParentBackground(HWND control, HDC dc, const RECT& rect, int controlType);
};
