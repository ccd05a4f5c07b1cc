#include "winkernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(FormatApiTest, ConversionTable) {
    char out[WSPRINTF_LIMIT];
    struct Case {
        std::string expected;
        int length;
    };
    auto check = [&](int n, const char* expected) {
        EXPECT_STREQ(out, expected);
        EXPECT_EQ(n, static_cast<int>(strlen(expected)));
    };
    check(wsprintf(out, "%d|%d|%d", 0, -42, 2147483647), "0|-42|2147483647");
    check(wsprintf(out, "%d", static_cast<int>(0x80000000u)), "-2147483648");
    check(wsprintf(out, "%u|%lu", 4000000000u, static_cast<DWORD>(4294967295u)),
          "4000000000|4294967295");
    check(wsprintf(out, "%ld", static_cast<LONG>(-70000)), "-70000");
    check(wsprintf(out, "%x|%X|%lx|%#x", 255u, 0xBEEFu, static_cast<DWORD>(0xABCDEF12u), 16u),
          "ff|BEEF|abcdef12|0x10");
    check(wsprintf(out, "[%5d][%-5d][%05d][%-05d]", 42, 42, -42, 7),
          "[   42][42   ][-0042][7    ]");
    check(wsprintf(out, "[%c%c][%3c]", 'o', 'k', 'x'), "[ok][  x]");
    check(wsprintf(out, "[%s][%8s][%-8s][%.3s][%6.2s]", "abc", "abc", "abc", "abcdef", "xyz"),
          "[abc][     abc][abc     ][abc][    xy]");
    check(wsprintf(out, "100%% %s", static_cast<const char*>(nullptr)), "100% (null)");
    check(wsprintf(out, "%s - %s", "TavrinEdit 1.0", "readme.txt"), "TavrinEdit 1.0 - readme.txt");
    check(wsprintf(out, "at line %u in file %s: \"%s\"", 12u, "YWIN", "p != 0"),
          "at line 12 in file YWIN: \"p != 0\"");
    check(wsprintf(out, "%luK", static_cast<DWORD>(123456)), "123456K");
    check(wsprintf(out, "odd %q and end %"), "odd q and end ");
}

TEST(FormatApiTest, BoundedVariantNeverWritesPastItsSize) {
    const std::string longName(300, 'n');
    for (int size : {1, 2, 16, 128}) {
        SCOPED_TRACE(size);
        // An exact-size heap block, so AddressSanitizer sees any overrun.
        std::unique_ptr<char[]> block(new char[size]);
        int n = wsnprintf(block.get(), size, "Unable to open file '%s'. %d", longName.c_str(), 7);
        EXPECT_EQ(n, size - 1);
        EXPECT_EQ(strlen(block.get()), static_cast<size_t>(size - 1));
        EXPECT_EQ(std::string(block.get()),
                  std::string("Unable to open file '" + longName).substr(0, size - 1));
    }
    char untouched = 'z';
    EXPECT_EQ(wsnprintf(&untouched, 0, "abc"), 0);
    EXPECT_EQ(untouched, 'z');
    std::unique_ptr<char[]> block(new char[8]);
    EXPECT_EQ(wsnprintf(block.get(), 8, "[%300d]", 5), 7);
    EXPECT_STREQ(block.get(), "[      ");
}

TEST(FormatApiTest, UnboundedVariantStopsAtItsLimit) {
    std::unique_ptr<char[]> block(new char[WSPRINTF_LIMIT]);
    const std::string huge(5000, 'h');
    EXPECT_EQ(wsprintf(block.get(), "%s", huge.c_str()), WSPRINTF_LIMIT - 1);
}

} // namespace
