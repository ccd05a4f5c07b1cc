// Counts the presses of the left button that follow each other quickly at about one place: 1 for
// a single click, 2 for a double click, 3 for a triple click, and then 1 again.
#pragma once

#include "windows.h"

class ClickCounter {
public:
    static constexpr DWORD IntervalMs = 500; // the longest pause within one run of clicks

    // The press's place in its run of clicks.
    int Press(POINT at, DWORD time);

private:
    POINT Last{};
    DWORD LastTime = 0;
    int Count = 0;
};
