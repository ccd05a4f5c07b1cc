/*
 * Paints a label or an icon and keeps no state between paints: text, style, font and enabled state
 * are read from the window again at each WM_PAINT. The parent's background goes down first, then
 * the style's type picks PaintIcon or PaintText. Messages not handled here go on to DefaultProc.
 */
#include "StaticControl.h"

#include "ControlPaint.h"
#include "ControlPainting.h"
#include "controls/LabelText.h"

#include <string>

namespace {
// The type is a number in the low bits, not a set of flags, so it must be compared whole: SS_ICON
// is 3 and would pass a bit test for SS_CENTER, which is 1.
DWORD StaticType(DWORD style) {
    return style & 0x0F;
}
} // namespace

LRESULT StaticControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Lets the mouse through to the window underneath, so clicks on a label reach its parent.
        return HTTRANSPARENT;
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

void StaticControl::OnPaint() {
    ControlPainting painting(Window());
    if (!painting)
        return;
    ControlPaint::ParentBackground(Window(), painting.Dc(), painting.Client(), CTLCOLOR_STATIC);
    if (StaticType(Style()) == SS_ICON)
        PaintIcon(painting.Dc());
    else
        PaintText(painting.Dc(), painting.Client());
}

void StaticControl::PaintText(HDC dc, const RECT& client) {
    HWND hwnd = Window();
    // The extra byte is room for the terminator that GetWindowText writes; the resize below drops
    // it again.
    std::string raw(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    raw.resize(static_cast<size_t>(GetWindowText(hwnd, raw.data(), static_cast<int>(raw.size()))));
    DWORD style = Style();
    LabelText label(raw, !(style & SS_NOPREFIX));

    HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    int width = static_cast<int>(client.right - client.left);
    int y = client.top;
    for (const LabelText::Line& line : label.Wrap(dc, width)) {
        if (y >= client.bottom)
            break;
        int lineWidth = label.Width(dc, line.begin, line.end);
        int x = client.left;
        if (StaticType(style) == SS_CENTER)
            x += (width - lineWidth) / 2;
        else if (StaticType(style) == SS_RIGHT)
            x = client.right - lineWidth;
        label.Draw(dc, x, y, line.begin, line.end);
        y += metrics.tmHeight;
    }
    SelectObject(dc, oldFont);
}

void StaticControl::PaintIcon(HDC dc) {
    HWND hwnd = Window();
    char name[256] = {};
    GetWindowText(hwnd, name, sizeof name);
    if (!name[0])
        return;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLong(hwnd, GWL_HINSTANCE));
    if (HICON icon = LoadIcon(instance, name))
        DrawIcon(dc, 0, 0, icon);
}
