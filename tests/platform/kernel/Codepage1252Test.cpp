/*
 * Checks the conversion between Windows-1252 bytes and Unicode in both directions, first one
 * character at a time and then for whole UTF-8 strings, including what happens to input that has
 * no byte.
 */
#include "kernel/Codepage1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage1252Test, HighBytesMapToTheirCharacters) {
    // The five bytes to which Windows-1252 assigns no character, such as 0x81, map to the code of
    // the same value, which lets them survive a round trip.
    const struct {
        unsigned char byte;
        char32_t code;
    } cases[] = {{0x80, 0x20AC}, {0x82, 0x201A}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x93, 0x201C},
                 {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0x81, 0x81},   {0x8D, 0x8D},
                 {0x8F, 0x8F},   {0x90, 0x90},   {0x9D, 0x9D},   {0xA0, 0xA0},   {0xE9, 0xE9},
                 {0xFF, 0xFF},   {'A', 'A'},     {0x00, 0x00}};
    for (const auto& c : cases) {
        EXPECT_EQ(Codepage1252::ToUnicode(c.byte), c.code) << int(c.byte);
        unsigned char back = 0;
        EXPECT_TRUE(Codepage1252::FromUnicode(c.code, back));
        EXPECT_EQ(back, c.byte);
    }
}

TEST(Codepage1252Test, EveryByteSurvivesUtf8RoundTrip) {
    std::string all;
    // Zero is among the bytes, so the length is passed along instead of relying on a terminator.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = Codepage1252::ToUtf8(all.data(), all.size());
    EXPECT_EQ(Codepage1252::FromUtf8(utf8), all);
    EXPECT_EQ(Codepage1252::ToUtf8("\x80", 1), "\xE2\x82\xAC");
}

TEST(Codepage1252Test, MissingAndMalformedInputBecomesFallback) {
    // Starts at 0 to show that a failed conversion still writes the '?'.
    unsigned char byte = 0;
    EXPECT_FALSE(Codepage1252::FromUnicode(0x4E2D, byte));
    EXPECT_EQ(byte, '?');
    // A CJK character, a lone continuation byte, a truncated sequence and an overlong '/'.
    EXPECT_EQ(Codepage1252::FromUtf8("a\xE4\xB8\xAD"
                                     "b\x80"
                                     "c\xC0\xAF"
                                     "d\xE2\x82"),
              "a?b?c??d??");
}

} // namespace
