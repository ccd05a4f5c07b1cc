/*
 * Checks the clipboard calls against the test driver's host clipboard: who may hold it open, who
 * owns a block, and how host text turns into a CF_TEXT block. Text travels in movable global
 * blocks that TextBlock makes and TextOf reads, and data can be set or fetched only between
 * OpenClipboard and CloseClipboard. The last two tests size their host text from MaxHostTextBytes,
 * so that a line end or a character falls right on the limit.
 */
#include "UserTestSupport.h"
#include "backend/Backend.h"

#include <cstring>

namespace {
using ClipboardTest = UserTest;

// The size counts the terminating null, which marks the end of CF_TEXT. The block is the caller's
// to free until SetClipboardData accepts it.
HGLOBAL TextBlock(const char* text) {
    size_t n = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(n));
    std::memcpy(GlobalLock(block), text, n);
    GlobalUnlock(block);
    return block;
}

// A block that cannot be locked reads as empty text; otherwise the text ends at the first null.
std::string TextOf(HANDLE block) {
    auto* bytes = static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(block)));
    std::string text = bytes ? bytes : "";
    GlobalUnlock(static_cast<HGLOBAL>(block));
    return text;
}

TEST_F(ClipboardTest, OnlyOneOpenerAtATime) {
    HWND a = MakeTopLevel();
    HWND b = MakeTopLevel();
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(b));
    CloseClipboard();
}

TEST_F(ClipboardTest, TextGoesToTheHostAndComesBack) {
    HWND main = MakeTopLevel();
    HGLOBAL refused = TextBlock("closed");
    EXPECT_EQ(SetClipboardData(CF_TEXT, refused), nullptr) << "needs an open clipboard";
    GlobalFree(refused); // a refused block stays the caller's
    ASSERT_TRUE(OpenClipboard(main));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = TextBlock("two\r\nlines");
    // Getting the same handle back means success: the block now belongs to the clipboard, so it is
    // not freed here.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    CloseClipboard();
    EXPECT_EQ(driver.ClipboardText(), "two\r\nlines");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardOwner(), main);

    ASSERT_TRUE(OpenClipboard(main));
    HANDLE got = GetClipboardData(CF_TEXT);
    EXPECT_EQ(got, block) << "our own block, not a copy";
    EXPECT_EQ(TextOf(got), "two\r\nlines");
    CloseClipboard();
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "closed again";
}

TEST_F(ClipboardTest, TextFromAnotherProgramArrivesAsABlock) {
    HWND main = MakeTopLevel();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    driver.SetHostClipboardText("from elsewhere");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(main));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(TextOf(got), "from elsewhere");
    // The block is just as long as the text and its null: 14 + 1 = 15 bytes.
    EXPECT_EQ(GlobalSize(static_cast<HGLOBAL>(got)), std::strlen("from elsewhere") + 1);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    CloseClipboard();
}

// Host text is taken up to a limit well inside a block's 32-bit size; a line end at the limit
// is not split.
TEST_F(ClipboardTest, HostTextIsTakenUpToTheLimit) {
    HWND main = MakeTopLevel();
    // The carriage return is byte number MaxHostTextBytes and the line feed the one after it.
    // Neither arrives: the x's and the null fill the block exactly.
    driver.SetHostClipboardText(std::string(MaxHostTextBytes - 1, 'x') + "\r\ntail");
    ASSERT_TRUE(OpenClipboard(main));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(GlobalSize(static_cast<HGLOBAL>(got)), MaxHostTextBytes);
    std::string text = TextOf(got);
    EXPECT_EQ(text.size(), MaxHostTextBytes - 1);
    EXPECT_EQ(text.find_first_not_of('x'), std::string::npos);
    CloseClipboard();
}

// In the UTF-8 code page host text crosses as it is, and the limit never cuts a character.
TEST_F(ClipboardTest, Utf8HostTextIsTakenWholeAndCutBetweenCharacters) {
    SetProgramCodePage(CP_UTF8);
    HWND main = MakeTopLevel();
    const std::string greek =
        "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xE6\x97\xA5\r\n\xF0\x9F\x99\x82";
    driver.SetHostClipboardText(greek);
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), greek);
    CloseClipboard();
    // The three-byte character begins at byte number MaxHostTextBytes and would run past the
    // limit, so it is left out whole, and the tail with it.
    driver.SetHostClipboardText(std::string(MaxHostTextBytes - 1, 'x') + "\xE6\x97\xA5tail");
    ASSERT_TRUE(OpenClipboard(main));
    std::string text = TextOf(GetClipboardData(CF_TEXT));
    EXPECT_EQ(text, std::string(MaxHostTextBytes - 1, 'x'));
    CloseClipboard();
    // The code page outlives the test's windows, so it is set back for the tests that follow.
    SetProgramCodePage(CP_WINDOWS_1252);
}
} // namespace
