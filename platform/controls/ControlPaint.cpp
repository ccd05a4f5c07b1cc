/*
 * Draws with filled rectangles: lines are one pixel thick fills, and frames are four lines. Right
 * and bottom edges are exclusive throughout, as in a RECT. The focus frame inverts pixels instead
 * of filling them.
 */
#include "ControlPaint.h"

void ControlPaint::Fill(HDC dc, const RECT& rect, COLORREF color) {
    // Empty or reversed rectangles draw nothing, so callers may pass lines whose length has shrunk
    // to zero or less.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void ControlPaint::Frame(HDC dc, const RECT& rect, COLORREF color) {
    HorizontalLine(dc, rect.left, rect.right, rect.top, color);
    HorizontalLine(dc, rect.left, rect.right, rect.bottom - 1, color);
    VerticalLine(dc, rect.left, rect.top, rect.bottom, color);
    VerticalLine(dc, rect.right - 1, rect.top, rect.bottom, color);
}

void ControlPaint::HorizontalLine(HDC dc, int x1, int x2, int y, COLORREF color) {
    Fill(dc, RECT{x1, y, x2, y + 1}, color);
}

void ControlPaint::VerticalLine(HDC dc, int x, int y1, int y2, COLORREF color) {
    Fill(dc, RECT{x, y1, x + 1, y2}, color);
}

void ControlPaint::FocusFrame(HDC dc, const RECT& rect) {
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
        return;
    // Every other pixel along the edge, the corners shared by both edges counted once.
    for (int x = rect.left; x < rect.right; x += 2) {
        RECT top{x, rect.top, x + 1, rect.top + 1};
        RECT bottom{x, rect.bottom - 1, x + 1, rect.bottom};
        InvertRect(dc, &top);
        InvertRect(dc, &bottom);
    }
    // Starting at top + 2 and stopping before the last row keeps the corners from being inverted
    // twice, which would undo them. For a height of 5 only y = 2 is drawn.
    for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        RECT left{rect.left, y, rect.left + 1, y + 1};
        RECT right{rect.right - 1, y, rect.right, y + 1};
        InvertRect(dc, &left);
        InvertRect(dc, &right);
    }
}

void ControlPaint::Bevel(HDC dc, const RECT& rect, int width, bool pressed) {
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The pressed look is one shadow line at the top and left, whatever the width.
    if (pressed) {
        HorizontalLine(dc, rect.left, rect.right, rect.top, shadow);
        VerticalLine(dc, rect.left, rect.top, rect.bottom, shadow);
        return;
    }
    for (int i = 0; i < width; ++i) {
        // Light lines stop one pixel short, leaving the top right and bottom left corners to the
        // shadow: in a rectangle 10 wide, the first light line covers x 0 to 8.
        HorizontalLine(dc, rect.left + i, rect.right - i - 1, rect.top + i, light);
        VerticalLine(dc, rect.left + i, rect.top + i, rect.bottom - i - 1, light);
        HorizontalLine(dc, rect.left + i, rect.right - i, rect.bottom - 1 - i, shadow);
        VerticalLine(dc, rect.right - 1 - i, rect.top + i, rect.bottom - i, shadow);
    }
}

void ControlPaint::ParentBackground(HWND control, HDC dc, const RECT& rect, int controlType) {
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent) {
        LPARAM packed = MAKELPARAM(reinterpret_cast<uintptr_t>(control) & 0xFFFF, controlType);
        brush = reinterpret_cast<HBRUSH>(
            SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), packed));
    }
    // The brush belongs to the parent, so it is used but not deleted.
    if (brush)
        FillRect(dc, &rect, brush);
    else
        Fill(dc, rect, GetSysColor(COLOR_WINDOW));
}
