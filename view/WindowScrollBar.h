// One standard scroll bar of a window, wrapped so the editing window can drive it by name.
#pragma once

#include <windows.h>

class WindowScrollBar {
public:
    // bar is SB_VERT or SB_HORZ; the bar is shown at once.
    WindowScrollBar(HWND window, int bar);

    void SetRange(int minPos, int maxPos, bool redraw);
    void SetPosition(int pos, bool redraw);
    int Position() const;
    void Show();
    void Hide();

private:
    int Bar;
    HWND Window;
};
