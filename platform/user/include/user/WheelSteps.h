// Turns of the mouse wheel counted out in whole steps (lines, items, rows): the part of a turn
// too small for a step waits for the next turn the same way, so a smooth-scrolling host loses
// nothing. A turn the other way starts afresh.
#pragma once

class WheelSteps {
public:
    explicit WheelSteps(int stepsPerNotch) : stepsPerNotch_(stepsPerNotch) {}

    // The whole steps `delta` (in WHEEL_DELTA units, positive away from the user) makes with
    // what was left over: positive for steps back towards the start (up, left).
    int Take(int delta);

private:
    int stepsPerNotch_;
    int rest_ = 0;
};
