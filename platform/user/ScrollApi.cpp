// The USER functions of the standard scroll bars.
#include "NonClientPainter.h"
#include "UserState.h"
#include "WindowGeometry.h"
#include "WindowTree.h"

namespace {
ScrollBar* BarOf(Window& w, int bar) {
    if (bar == SB_VERT)
        return &w.vertical;
    if (bar == SB_HORZ)
        return &w.horizontal;
    return nullptr;
}

DWORD StyleBit(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// Shows or hides bars by their style bits; a change of the frame gives a new client area.
void SetShown(Window& w, DWORD bits, bool show) {
    DWORD wanted = show ? (w.style | bits) : (w.style & ~bits);
    if (wanted == w.style)
        return;
    RECT oldClient = WindowGeometry::ClientArea(w);
    w.style = wanted;
    WindowGeometry::TreeChanged();
    WindowTree::FrameChanged(w, oldClient);
}

void Redraw(Window& w, int bar) {
    if ((w.style & StyleBit(bar)) && WindowGeometry::IsShowing(w))
        NonClientPainter::PaintScrollBar(w, bar == SB_VERT);
}
} // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w = User().WindowOf(hwnd);
    ScrollBar* sb = w ? BarOf(*w, bar) : nullptr;
    if (!sb)
        return 0;
    int old = sb->SetPos(pos);
    // A long document moves the thumb by a pixel only every so many lines.
    if (redraw && old != sb->Pos() &&
        !sb->LooksAsPainted(WindowGeometry::ScrollBarRect(*w, bar == SB_VERT)))
        Redraw(*w, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = User().WindowOf(hwnd);
    ScrollBar* sb = w ? BarOf(*w, bar) : nullptr;
    return sb ? sb->Pos() : 0;
}

int GetScrollTrackPos(HWND hwnd, int bar) {
    Window* w = User().WindowOf(hwnd);
    ScrollBar* sb = w ? BarOf(*w, bar) : nullptr;
    return sb ? sb->TrackPos() : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    Window* w = User().WindowOf(hwnd);
    ScrollBar* sb = w ? BarOf(*w, bar) : nullptr;
    if (!sb)
        return FALSE;
    sb->SetRange(minPos, maxPos);
    // A standard bar with an empty range disappears, and one with a range shows again.
    SetShown(*w, StyleBit(bar), sb->HasRange());
    if ((w = User().WindowOf(hwnd)) && redraw)
        Redraw(*w, bar);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    Window* w = User().WindowOf(hwnd);
    ScrollBar* sb = w ? BarOf(*w, bar) : nullptr;
    if (!sb)
        return FALSE;
    if (minPos)
        *minPos = sb->Min();
    if (maxPos)
        *maxPos = sb->Max();
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = User().WindowOf(hwnd);
    if (!w)
        return FALSE;
    DWORD bits = bar == SB_BOTH   ? (WS_VSCROLL | WS_HSCROLL)
                 : bar == SB_VERT ? WS_VSCROLL
                 : bar == SB_HORZ ? WS_HSCROLL
                                  : 0;
    if (!bits)
        return FALSE;
    SetShown(*w, bits, show != FALSE);
    return TRUE;
}
