// A press on a window's standard scroll bar: arrows and page areas send their code at once and
// again on a repeat timer while the button stays down over them; the thumb follows the mouse
// with SB_THUMBTRACK and ends with SB_THUMBPOSITION; every press ends with SB_ENDSCROLL.
#pragma once

#include "ScrollBar.h"
#include "winuser.h"

class ScrollTracker {
public:
    static constexpr UINT FirstRepeatMs = 400;
    static constexpr UINT RepeatMs = 50;

    void Start(HWND hwnd, bool vertical, POINT screen);
    bool IsActive() const { return hwnd_ != nullptr; }
    void HandleMouse(POINT screen, bool down, bool up);
    void Cancel();
    // Ends the tracking as a release where the pointer was last seen would.
    void EndWhereThePointerIs();
    void WindowGone(HWND hwnd);

private:
    void Send(WPARAM code, int pos);
    void Repeat();
    bool PointerOverPart() const;
    RECT BarRect() const; // window coordinates; empty when the bar went away
    POINT ToWindow(POINT screen) const;

    HWND hwnd_ = nullptr;
    bool vertical_ = true;
    ScrollBar::Part part_ = ScrollBar::Part::None;
    POINT pointer_{};
    int grabOffset_ = 0; // pixels between the thumb's leading edge and the pointer
};
