#include "HostText.h"
#include "winkernel.h"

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
        // Decoded strictly: a malformed sequence is one '?', never a control character.
        {"a\xC0\x80z", "a?z", 1},     // an overlong NUL would cut a paste short
        {"a\xE0\x80\x8Az", "a?z", 1}, // an overlong line feed
        {"\xC1\xBF", "?", 1},         // an overlong '?'
        {"\xF0\x80\x81\x81", "?", 1}, // an overlong 'A' in four bytes
        {"\xED\xA0\x80x", "?x", 1},   // a surrogate
        {"\xF4\x90\x80\x80", "?", 1}, // beyond U+10FFFF
        {"\xE2\x82x", "?x", 1},       // cut short before its last byte
        {"\x80\xBF", "??", 2},        // continuation bytes that follow nothing
    };
    for (const FromHostCase& c : cases) {
        int missing = -1;
        EXPECT_EQ(HostText::FromHost(c.host, missing, '?'), c.program) << c.host;
        EXPECT_EQ(missing, c.missing) << c.host;
    }
    int missing = -1;
    EXPECT_EQ(HostText::FromHost(std::string_view("a\0b", 3), missing, '?'), "a?b")
        << "a zero would end the text";
    EXPECT_EQ(missing, 1);
}

// Host text is taken only up to a limit of program bytes, never splitting a character or a
// line end.
TEST(HostText, TakingStopsAtTheLimitBetweenCharacters) {
    const struct {
        const char* host;
        size_t limit;
        const char* program;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"a\nb", 2, "a"},
        {"a\nb", 3, "a\r\n"},
        {"\xC3\xA9\xC3\xA9", 1, "\xE9"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        int missing = -1;
        EXPECT_EQ(HostText::FromHost(c.host, missing, '?', c.limit), c.program)
            << c.host << " within " << c.limit;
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

// In the UTF-8 code page the bytes cross unchanged both ways; only line ends change, a zero is
// the one character the program cannot hold, and the limit never cuts a character.
TEST(HostText, Utf8CrossesUnchangedButForLineEnds) {
    SetProgramCodePage(CP_UTF8);
    const ToHostCase toHost[] = {
        {"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xE6\x97\xA5\r\n\xF0\x9F\x99\x82",
         "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xE6\x97\xA5\n\xF0\x9F\x99\x82"},
        {"stray \xFF\xC3 bytes", "stray \xFF\xC3 bytes"},
        {"lone\rcarriage", "lone\rcarriage"},
    };
    for (const ToHostCase& c : toHost)
        EXPECT_EQ(HostText::ToHost(c.program), c.host) << c.program;
    const FromHostCase fromHost[] = {
        {"caf\xC3\xA9\n\xE6\x97\xA5", "caf\xC3\xA9\r\n\xE6\x97\xA5", 0},
        {"\xD0\x96 \xF0\x9F\x99\x82", "\xD0\x96 \xF0\x9F\x99\x82", 0},
        {"a\xFF\xC3(", "a\xFF\xC3(", 0}, // bytes that are no UTF-8 are kept as they are
        {"a\r\nb", "a\r\nb", 0},
    };
    for (const FromHostCase& c : fromHost) {
        int missing = -1;
        EXPECT_EQ(HostText::FromHost(c.host, missing, '?'), c.program) << c.host;
        EXPECT_EQ(missing, c.missing) << c.host;
    }
    int missing = -1;
    EXPECT_EQ(HostText::FromHost(std::string_view("a\0b", 3), missing, '?'), "a?b");
    EXPECT_EQ(missing, 1);
    const struct {
        const char* host;
        size_t limit;
        const char* program;
    } limits[] = {
        {"\xC3\xA9\xC3\xA9", 3, "\xC3\xA9"},
        {"a\xE6\x97\xA5", 3, "a"},
        {"e\xCC\x81x", 2, ""}, // the mark belongs to its letter
        {"a\nb", 2, "a"},
        {"\xF0\x9F\x99\x82", 4, "\xF0\x9F\x99\x82"},
    };
    for (const auto& c : limits) {
        EXPECT_EQ(HostText::FromHost(c.host, missing, '?', c.limit), c.program)
            << c.host << " within " << c.limit;
    }
    SetProgramCodePage(CP_WINDOWS_1252);
}

// The host's window title is valid UTF-8 whatever the program's bytes: in the UTF-8 code page a
// byte that starts no character shows as U+FFFD there, and well-formed text passes unchanged.
TEST(HostText, TitlesAreAlwaysValidUtf8) {
    SetProgramCodePage(CP_UTF8);
    const ToHostCase cases[] = {
        {"TavrinEdit 1.0 - /home/na\xC3\xAFve-\xE6\x97\xA5.txt",
         "TavrinEdit 1.0 - /home/na\xC3\xAFve-\xE6\x97\xA5.txt"},
        {"caf\xE9.txt", "caf\xEF\xBF\xBD.txt"},                   // a 1252 byte in a UTF-8 name
        {"\xE6\x97.txt", "\xEF\xBF\xBD\xEF\xBF\xBD.txt"},         // a cut sequence: each byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // an overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xF0\x9F\x99\x82 \xEF\xBF\xBD", "\xF0\x9F\x99\x82 \xEF\xBF\xBD"},
        {"a\r\nb", "a\nb"},
    };
    for (const ToHostCase& c : cases)
        EXPECT_EQ(HostText::ToHostTitle(c.program), c.host) << c.program;
    SetProgramCodePage(CP_WINDOWS_1252);
    EXPECT_EQ(HostText::ToHostTitle("caf\xE9 \x81"), "caf\xC3\xA9 \xC2\x81");
}
