#include "WheelAmounts.h"

#include "winuser.h"

#include <algorithm>
#include <cmath>

int WheelAmounts::Take(float notches) {
    if (!std::isfinite(notches) || notches == 0)
        return 0;
    if ((notches > 0) != (rest_ > 0))
        rest_ = 0;
    // A hundred notches at once is already more than any window has to show.
    constexpr float Most = 100 * WHEEL_DELTA;
    float units = std::clamp(notches * WHEEL_DELTA + rest_, -Most, Most);
    int whole = static_cast<int>(units);
    rest_ = units - static_cast<float>(whole);
    return whole;
}
