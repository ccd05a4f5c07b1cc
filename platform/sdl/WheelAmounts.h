// One axis of the host's wheel, turned into WHEEL_DELTA units. The host tells notches, in parts
// of one when it scrolls smoothly (a touchpad); what is left below one unit waits for the next
// turn the same way, so many small strokes add up to the notches they make.
#pragma once

class WheelAmounts {
public:
    // The whole units `notches` makes with what was left over (0: none yet). A turn the other
    // way drops what was left, which belonged to the turn it undoes.
    int Take(float notches);

private:
    float rest_ = 0;
};
