/*
 * Compares each press with the one before it, in time and place, to continue or restart a run.
 */
#include "ClickCounter.h"

#include <cstdlib>

int ClickCounter::Press(POINT at, DWORD time) {
    int slopX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, slopY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The unsigned difference stays right when the tick count wraps.
    bool goesOn = Count > 0 && time - LastTime <= IntervalMs && std::abs(at.x - Last.x) <= slopX &&
                  std::abs(at.y - Last.y) <= slopY;
    Count = goesOn ? Count % 3 + 1 : 1;
    Last = at;
    LastTime = time;
    return Count;
}
