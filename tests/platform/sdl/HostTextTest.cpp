#include "HostText.h"

#include <gtest/gtest.h>

namespace {
struct ToHostCase {
    const char* program;
    const char* host;
};

TEST(HostText, ProgramTextReachesTheHostAsUtf8WithLineFeeds) {
    const ToHostCase cases[] = {
        {"a\r\nb", "a\nb"},
        {"\r\n\r\n", "\n\n"},
        {"lone\rcarriage", "lone\rcarriage"},
        {"trailing\r", "trailing\r"},
        {"\x80 5", "\xE2\x82\xAC 5"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x81", "\xC2\x81"},
    };
    for (const ToHostCase& c : cases)
        EXPECT_EQ(HostText::ToHost(c.program), c.host) << c.program;
}

struct FromHostCase {
    const char* host;
    const char* program;
    int missing;
};

TEST(HostText, HostTextArrivesInTheCharacterSetWithCarriageReturnLineFeeds) {
    const FromHostCase cases[] = {
        {"a\nb", "a\r\nb", 0},
        {"a\r\nb", "a\r\nb", 0},
        {"\n\n", "\r\n\r\n", 0},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80", 0},
        {"\xC2\x81", "\x81", 0},
        {"\xD0\x96x", "?x", 1},       // a letter the set lacks
        {"\xF0\x9F\x98\x80", "?", 1}, // a character beyond the basic plane
        {"a\xFF"
         "b",
         "a?b", 1},             // a byte that starts nothing
        {"end\xC3", "end?", 1}, // a sequence cut short
        {"\xC3(", "?(", 1},     // a lead byte without its continuation
    };
    for (const FromHostCase& c : cases) {
        int missing = -1;
        EXPECT_EQ(HostText::FromHost(c.host, missing, '?'), c.program) << c.host;
        EXPECT_EQ(missing, c.missing) << c.host;
    }
}

TEST(HostText, CharactersTheSetLacksCanBeLeftOut) {
    int missing = 0;
    EXPECT_EQ(HostText::FromHost("a\xD0\x96"
                                 "b\xE2\x84\xA2",
                                 missing),
              "ab\x99");
    EXPECT_EQ(missing, 1);
}
} // namespace
