/*
 * Turns wheel deltas into whole steps, carrying the remainder over until the wheel changes
 * direction.
 */
#include "user/WheelSteps.h"

#include "winuser.h"

int WheelSteps::Take(int delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0))
        rest_ = 0;
    rest_ += delta;
    int unit = WHEEL_DELTA / (stepsPerNotch_ > 0 ? stepsPerNotch_ : 1);
    int steps = rest_ / unit;
    rest_ -= steps * unit;
    return steps;
}
