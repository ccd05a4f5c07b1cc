/*
 * Keeps BeginPaint and EndPaint paired over an object's lifetime; the old font goes back before
 * EndPaint, while the device context is still valid.
 */
#include "ControlPainting.h"

ControlPainting::ControlPainting(HWND hwnd, HFONT font)
    : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {
    if (!dc_)
        return;
    GetClientRect(hwnd, &client_);
    if (font) {
        oldFont_ = SelectObject(dc_, font);
        SetBkMode(dc_, TRANSPARENT);
    }
}

ControlPainting::~ControlPainting() {
    if (!dc_)
        return;
    if (oldFont_)
        SelectObject(dc_, oldFont_);
    EndPaint(hwnd_, &paint_);
}
