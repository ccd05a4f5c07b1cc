// A control's WM_PAINT from start to end: BeginPaint and the client rectangle and, given a font,
// that font selected with transparent text; when it goes, the old font back and EndPaint.
#pragma once

#include <windows.h>

class ControlPainting {
public:
    explicit ControlPainting(HWND hwnd, HFONT font = nullptr);
    ~ControlPainting();
    ControlPainting(const ControlPainting&) = delete;
    ControlPainting& operator=(const ControlPainting&) = delete;

    // False when there is nothing to paint on.
    explicit operator bool() const { return dc_ != nullptr; }
    HDC Dc() const { return dc_; }
    const RECT& Client() const { return client_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
    RECT client_{};
    HGDIOBJ oldFont_ = nullptr;
};
