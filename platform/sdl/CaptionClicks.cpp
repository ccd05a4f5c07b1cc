/*
 * Pairs a press with an earlier caption press by time and by distance on each axis.
 */
#include "CaptionClicks.h"

#include "backend/Backend.h"

#include <cstdlib>

void CaptionClicks::Taken(uint64_t now) {
    pressed_ = tracked_;
    pressedAt_ = now;
    // A press elsewhere cancels the earlier one.
    taken_ = onCaption_;
}

bool CaptionClicks::IsSecondPress(POINT point, uint64_t now) const {
    return taken_ && now - pressedAt_ <= DoubleClickMs &&
           std::abs(point.x - pressed_.x) <= DoubleClickSlop &&
           std::abs(point.y - pressed_.y) <= DoubleClickSlop;
}
