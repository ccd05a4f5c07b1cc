// A device context of a control's window with the control's font selected, released when it goes
// out of scope; for measuring text outside WM_PAINT.
#pragma once

#include <windows.h>

class FontDC {
public:
    FontDC(HWND hwnd, HFONT font);
    ~FontDC();
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};
