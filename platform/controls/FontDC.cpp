/*
 * Takes a window's DC with a font selected, and restores the previous font before releasing it.
 */
#include "FontDC.h"

FontDC::FontDC(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
    if (dc_ && font)
        previous_ = SelectObject(dc_, font);
}

FontDC::~FontDC() {
    if (!dc_)
        return;
    if (previous_)
        SelectObject(dc_, previous_);
    ReleaseDC(hwnd_, dc_);
}
