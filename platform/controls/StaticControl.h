// The "Static" control: a label aligned left, centred or right, wrapped at word boundaries, with
// its mnemonic underlined; or, with SS_ICON, the program's icon named by its text.
#pragma once

#include "ControlBase.h"

class StaticControl : public ControlBase {
public:
    explicit StaticControl(HWND hwnd) : ControlBase(hwnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void PaintText(HDC dc, const RECT& client);
    void PaintIcon(HDC dc);
};
