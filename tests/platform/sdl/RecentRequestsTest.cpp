#include "RecentRequests.h"

#include <gtest/gtest.h>

namespace {
TEST(RecentRequests, ReportsOfRecentRequestsAreEchoesEvenWhenSuperseded) {
    RecentRequests requests;
    requests.NotePlace(POINT{10, 20}, 1000);
    requests.NotePlace(POINT{300, 200}, 1005);
    // The host reports the first request after the second was made: an echo, not a user move.
    EXPECT_TRUE(requests.IsPlaceEcho(POINT{10, 20}, 1030));
    EXPECT_TRUE(requests.IsPlaceEcho(POINT{300, 200}, 1040));
    // A place nobody asked for is the user's (or the window manager's) doing.
    EXPECT_FALSE(requests.IsPlaceEcho(POINT{11, 20}, 1040));
    // Places and sizes are not confused with each other.
    EXPECT_FALSE(requests.IsSizeEcho(SIZE{10, 20}, 1040));
}

TEST(RecentRequests, OldRequestsStopCountingAsEchoes) {
    RecentRequests requests;
    requests.NoteSize(SIZE{640, 480}, 1000);
    EXPECT_TRUE(requests.IsSizeEcho(SIZE{640, 480}, 1000 + RecentRequests::EchoWindowMs));
    EXPECT_FALSE(requests.IsSizeEcho(SIZE{640, 480}, 1001 + RecentRequests::EchoWindowMs));
}

TEST(RecentRequests, OnlyTheLatestRequestsAreRemembered) {
    RecentRequests requests;
    for (LONG i = 0; i <= static_cast<LONG>(RecentRequests::Remembered); ++i)
        requests.NotePlace(POINT{i, i}, 1000);
    EXPECT_FALSE(requests.IsPlaceEcho(POINT{0, 0}, 1000));
    EXPECT_TRUE(requests.IsPlaceEcho(POINT{1, 1}, 1000));
}
} // namespace
