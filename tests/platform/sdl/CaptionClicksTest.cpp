#include "CaptionClicks.h"

#include "backend/Backend.h"

#include <gtest/gtest.h>

namespace {
// Only a press the window manager took begins a double click; the next press near it in time is
// the program's, and the one after that starts afresh.
TEST(CaptionClicks, ASecondPressSoonAndNearATakenPressIsTheProgramsOnce) {
    CaptionClicks clicks;
    clicks.Track(POINT{100, 10});
    EXPECT_FALSE(clicks.IsSecondPress(POINT{100, 10}, 1000))
        << "moving over the caption takes nothing";
    clicks.Taken(1000);
    struct Case {
        POINT at;
        uint64_t time;
        bool second;
    } cases[] = {
        {{100, 10}, 1000 + DoubleClickMs, true},
        {{100 + DoubleClickSlop, 10 - DoubleClickSlop}, 1200, true},
        {{100, 10}, 1001 + DoubleClickMs, false},
        {{101 + DoubleClickSlop, 10}, 1200, false},
        {{100, 11 + DoubleClickSlop}, 1200, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clicks.IsSecondPress(c.at, c.time), c.second)
            << c.at.x << "," << c.at.y << " at " << c.time;
    clicks.Forget();
    EXPECT_FALSE(clicks.IsSecondPress(POINT{100, 10}, 1100));
}

// Moves between the presses track new points; the taken press keeps its own.
TEST(CaptionClicks, MovesAfterTheTakenPressDoNotShiftIt) {
    CaptionClicks clicks;
    clicks.Track(POINT{50, 8});
    clicks.Taken(2000);
    clicks.Track(POINT{300, 8});
    EXPECT_TRUE(clicks.IsSecondPress(POINT{50, 8}, 2100));
    EXPECT_FALSE(clicks.IsSecondPress(POINT{300, 8}, 2100));

    // A press on the sizing frame begins nothing.
    clicks.Forget();
    clicks.Track(POINT{50, 8});
    clicks.TrackOtherPart();
    clicks.Taken(3000);
    EXPECT_FALSE(clicks.IsSecondPress(POINT{50, 8}, 3100));
}
} // namespace
