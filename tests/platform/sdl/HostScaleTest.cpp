/*
 * Pins down how a whole-number scale between program and host pixels is chosen and applied. The
 * factor comes from a setting's text through Parse or from a screen's DPI through ForDpi. A
 * HostScale then multiplies places going to the host and divides those coming back, where points
 * round down, sizes round up and rectangles grow outwards to whole program pixels.
 */
#include "HostScale.h"

#include <gtest/gtest.h>

namespace {
TEST(HostScale, OnlyWholeFactorsFromOneToTheLargestAreTaken) {
    // A factor of 0 means the setting was refused.
    const struct {
        const char* setting;
        int factor;
    } cases[] = {{"1", 1},
                 {"2", 2},
                 {"4", 4},
                 {"0", 0},
                 {"5", 0},
                 {"-2", 0},
                 {"", 0},
                 {nullptr, 0},
                 {"1.5", 0},
                 {"2x", 0},
                 {"99999999999999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HostScale::Parse(c.setting), c.factor) << (c.setting ? c.setting : "(none)");
}

TEST(HostScale, AScreensDpiGivesAFactorOnlyAtWholeMultiplesOf96) {
    EXPECT_EQ(HostScale::ForDpi(0), 1);
    EXPECT_EQ(HostScale::ForDpi(96), 1);
    // 144 is 1.5 times 96, and the fraction is dropped.
    EXPECT_EQ(HostScale::ForDpi(144), 1);
    EXPECT_EQ(HostScale::ForDpi(192), 2);
    EXPECT_EQ(HostScale::ForDpi(288), 3);
    EXPECT_EQ(HostScale::ForDpi(2000), HostScale::Largest);
}

TEST(HostScale, PlacesGoOutMultipliedAndComeBackInTheProgramPixelThatCoversThem) {
    HostScale scale(2);
    RECT host = scale.ToHost(RECT{60, 60, 540, 360});
    EXPECT_EQ(host.left, 120);
    EXPECT_EQ(host.bottom, 720);
    EXPECT_EQ(scale.ToProgram(POINT{121, 120}).x, 60);
    // A captured mouse left of or above the window stays left of or above it.
    POINT outside = scale.ToProgram(POINT{-1, -3});
    // Plain integer division would turn -1 / 2 into 0, a point inside the window; rounding down
    // keeps it outside.
    EXPECT_EQ(outside.x, -1);
    EXPECT_EQ(outside.y, -2);
    // An odd host size is covered whole, and an even one comes back as it went.
    EXPECT_EQ(scale.ToProgram(SIZE{601, 400}).cx, 301);
    EXPECT_EQ(scale.ToProgram(SIZE{600, 400}).cx, 300);
    // 25 / 2 rounds down to 12 and 1023 / 2 up to 512, so no host pixel is lost.
    RECT work = scale.ToProgram(RECT{0, 25, 1023, 768});
    EXPECT_EQ(work.top, 12);
    EXPECT_EQ(work.right, 512);
    EXPECT_EQ(work.bottom, 384);
}

TEST(HostScale, ScaleOneChangesNothing) {
    HostScale scale;
    EXPECT_EQ(scale.Factor(), 1);
    EXPECT_EQ(scale.ToProgram(POINT{-7, 13}).x, -7);
    EXPECT_EQ(scale.ToProgram(SIZE{601, 401}).cy, 401);
    EXPECT_EQ(scale.ToHost(RECT{1, 2, 3, 4}).right, 3);
}
} // namespace
