// The presses on a window's caption that the host's window manager took (it moves the window by
// them, through the hit test). A second press soon after and near such a press is the second half
// of a double click: the hit test leaves that one to the program, whose caption double click
// maximises and restores the window as on any desktop.
#pragma once

#include "windef.h"

#include <cstdint>

class CaptionClicks {
public:
    // The hit test found the caption under `point` (window coordinates), or another part the
    // window manager takes (the sizing frame).
    void Track(POINT point) {
        tracked_ = point;
        onCaption_ = true;
    }
    void TrackOtherPart() { onCaption_ = false; }
    // The host took the press last tracked; only a press on the caption begins a double click.
    void Taken(uint64_t now);
    // Whether a press at `point` now is the second of a double click begun by a taken press.
    bool IsSecondPress(POINT point, uint64_t now) const;
    // The second press reached the program: a third one starts afresh.
    void Forget() { taken_ = false; }

private:
    POINT tracked_{};
    bool onCaption_ = false;
    POINT pressed_{};
    uint64_t pressedAt_ = 0;
    bool taken_ = false;
};
