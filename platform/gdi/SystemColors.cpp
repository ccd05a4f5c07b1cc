/*
 * Holds a fixed palette of system colours and looks one up by its index, or by a brush handle that
 * is really a small number, the index plus one. Both lookups check the range before they touch the
 * table.
 */
#include "gdi/SystemColors.h"

#include "wingdi.h"

#include <cstdint>

namespace {
constexpr COLORREF Colors[SystemColors::Count] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(255, 255, 255), // COLOR_INACTIVECAPTION
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(255, 255, 232), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};
} // namespace

COLORREF SystemColors::At(int index) {
    // An index out of range gives 0, the same value as black, so a caller cannot tell the two
    // apart.
    return index >= 0 && index < Count ? Colors[index] : 0;
}

bool SystemColors::FromBrush(HBRUSH brush, COLORREF& color) {
    auto value = reinterpret_cast<uintptr_t>(brush);
    // Null is 0 and fails here, as does a handle above Count, and color is then left unchanged. A
    // handle of 6 reads Colors[5], white.
    if (value < 1 || value > static_cast<uintptr_t>(Count))
        return false;
    color = Colors[value - 1];
    return true;
}
