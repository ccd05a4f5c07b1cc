// The system's colours (COLOR_SCROLLBAR to COLOR_BTNHIGHLIGHT): what GetSysColor answers, and what
// a brush given as a colour's index + 1 (a window class's background, a FillRect) paints.
#pragma once

#include "windef.h"

class SystemColors {
public:
    static constexpr int Count = 21;

    // Black for an index the system has no colour for.
    static COLORREF At(int index);
    // Whether `brush` names a system colour by its index + 1 rather than being a brush handle.
    static bool FromBrush(HBRUSH brush, COLORREF& color);
};
