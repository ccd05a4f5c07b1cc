/*
 * Forwards each call to the Win32 scroll bar functions; Windows holds the range and position, and
 * no copy is kept here.
 */
#include "WindowScrollBar.h"

WindowScrollBar::WindowScrollBar(HWND window, int bar) : Bar(bar), Window(window) {
    Show();
}

void WindowScrollBar::SetRange(int minPos, int maxPos, bool redraw) {
    SetScrollRange(Window, Bar, minPos, maxPos, redraw);
}

void WindowScrollBar::SetPosition(int pos, bool redraw) {
    SetScrollPos(Window, Bar, pos, redraw);
}

// While the thumb is dragged this still gives the last position set.
int WindowScrollBar::Position() const {
    return GetScrollPos(Window, Bar);
}

void WindowScrollBar::Show() {
    ShowScrollBar(Window, Bar, TRUE);
}

void WindowScrollBar::Hide() {
    ShowScrollBar(Window, Bar, FALSE);
}
