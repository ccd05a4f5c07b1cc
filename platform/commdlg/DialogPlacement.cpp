/*
 * Centres the dialog from its measured size and the owner's rectangle.
 */
#include "DialogPlacement.h"

#include <algorithm>

void PlaceOverOwner(HWND dialog, HWND owner) {
    RECT frame, area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetWindowRect(dialog, &frame);
    if (owner && IsWindow(owner))
        GetWindowRect(owner, &area);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 3;
    // The outer max wins: a dialog wider or taller than the screen starts at 0, keeping its top
    // left corner in view.
    x = std::max(0, std::min<int>(x, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min<int>(y, GetSystemMetrics(SM_CYSCREEN) - height));
    MoveWindow(dialog, x, y, width, height, FALSE);
}
