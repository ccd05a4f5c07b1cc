/*
 * Feeds sequences of wheel turns, in notches, to a WheelAmounts and compares the whole units each
 * Take passes on with a table of expected ones.
 */
#include "WheelAmounts.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<float> notches;
    std::vector<int> units; // what each turn passes on
};

TEST(WheelAmounts, PartsOfANotchAddUpAndNothingIsLost) {
    const Case cases[] = {
        {"whole notches", {1, -2}, {WHEEL_DELTA, -2 * WHEEL_DELTA}},
        {"a tenth at a time",
         {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
         {12, 12, 12, 12, 12, 12, 12, 12, 12, 12}},
        {"less than a unit waits", {0.005f, 0.005f}, {0, 1}},
        {"thirds make a notch", {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, {40, 40, 40}},
        {"the other way drops what was left", {0.005f, -0.005f, -0.005f}, {0, 0, -1}},
        {"no turn, or no number", {0, NAN, INFINITY}, {0, 0, 0}},
        {"a huge turn is bounded", {1e9f}, {100 * WHEEL_DELTA}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh axis, since Take carries a remainder over: 0.005 of a notch is
        // 0.6 units, so the first turn gives 0 and the second, at 1.2, gives 1.
        WheelAmounts axis;
        std::vector<int> passed;
        for (float n : c.notches)
            passed.push_back(axis.Take(n));
        EXPECT_EQ(passed, c.units) << c.name;
    }
}

} // namespace
