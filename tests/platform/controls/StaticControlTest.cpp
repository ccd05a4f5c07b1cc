/*
 * Creates Static controls with different styles and judges them by what they paint, since
 * alignment, wrapping and underlines show only as pixels. HasInk tells whether a rectangle of the
 * client area has been drawn on, and FirstInkColumn where the drawing starts. The rectangles come
 * from the font's own metrics through TextWidth and SystemMetrics, so the checks follow the font
 * in use.
 */
#include "ControlFixture.h"

class StaticControlTest : public ControlFixture {
protected:
    // The row just under the baseline, where the mnemonic's underline is drawn.
    int UnderlineRow() { return SystemMetrics().tmAscent + 1; }
};

TEST_F(StaticControlTest, MnemonicIsUnderlinedUnlessPrefixesAreOff) {
    HWND label = Make("Static", "&Files", SS_LEFT, RECT{10, 10, 150, 30}, 0xFFFF);
    int y = UnderlineRow();
    int fWidth = TextWidth("F");
    EXPECT_TRUE(HasInk(label, RECT{0, y, fWidth, y + 1}));
    // Only the mnemonic is underlined, and no '&' is shown.
    EXPECT_FALSE(HasInk(label, RECT{fWidth + 1, y, 140, y + 1}));
    int shownWidth = TextWidth("Files");
    EXPECT_FALSE(HasInk(label, RECT{shownWidth + 1, 0, 140, 20}));

    HWND plain = Make("Static", "&Files", SS_LEFT | SS_NOPREFIX, RECT{10, 40, 150, 60}, 0xFFFF);
    EXPECT_FALSE(HasInk(plain, RECT{0, y, 140, y + 1}));
    // With SS_NOPREFIX the '&' is an ordinary character, so the text reaches past the width of
    // "Files" alone.
    EXPECT_TRUE(HasInk(plain, RECT{shownWidth + 1, 0, TextWidth("&Files"), 20}));
}

TEST_F(StaticControlTest, LongLeftTextWrapsAtWords) {
    int height = SystemMetrics().tmHeight;
    // The box has room for "Files and" plus one more letter, so breaking in the middle of a word
    // would leave ink after "and".
    HWND label = Make("Static", "Files and more words", SS_LEFT,
                      RECT{10, 10, 10 + TextWidth("Files and m"), 10 + 3 * height}, 0xFFFF);
    int width = static_cast<int>(driver.ClientRect(label).right);
    EXPECT_TRUE(HasInk(label, RECT{0, height, width, 2 * height}));
    // "Files and" fits the first line; "more" went down rather than being cut.
    EXPECT_FALSE(HasInk(label, RECT{TextWidth("Files and") + 1, 0, width, height}));
}

TEST_F(StaticControlTest, CenteredAndRightTextAlign) {
    HWND centred = Make("Static", "Mid", SS_CENTER, RECT{10, 10, 210, 30}, 0xFFFF);
    HWND right = Make("Static", "End", SS_RIGHT, RECT{10, 40, 210, 60}, 0xFFFF);
    int width = 200;
    int mid = FirstInkColumn(centred, 0, width, 0, 20);
    // Text 24 pixels wide would start at (200 - 24) / 2 = 88. The tolerance allows for the gap
    // between a glyph's origin and its ink.
    EXPECT_NEAR(mid, (width - TextWidth("Mid")) / 2, 2);
    int end = FirstInkColumn(right, 0, width, 0, 20);
    EXPECT_NEAR(end, width - TextWidth("End"), 2);
}

TEST_F(StaticControlTest, IconStaticDrawsTheProgramIconItsTextNames) {
    // The pixel checks below give the meaning of the characters: 'C' is blue, '9' is red and a
    // space lets the white background through.
    static const char* const rows[] = {"C9", "9 "};
    static const IconImage image{2, 2, 16, rows};
    static const IconResource icon{&image, 1};
    // An arbitrary value that ties the registered icon to the windows created with the same
    // instance.
    HINSTANCE program = reinterpret_cast<HINSTANCE>(uintptr_t(0x4321));
    ASSERT_TRUE(RegisterResource(program, RT_ICON, "TESTICON", &icon, 1));
    HWND shown = CreateWindowEx(0, "Static", "TESTICON", WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10,
                                32, 32, parent, nullptr, program, nullptr);
    HWND unknown = CreateWindowEx(0, "Static", "NOSUCHICON", WS_CHILD | WS_VISIBLE | SS_ICON, 50,
                                  10, 32, 32, parent, nullptr, program, nullptr);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(shown, POINT{0, 0}), RGB(0, 0, 255));
    EXPECT_EQ(driver.PixelAt(shown, POINT{1, 0}), RGB(255, 0, 0));
    EXPECT_EQ(driver.PixelAt(shown, POINT{1, 1}), RGB(255, 255, 255)) << "transparent";
    // A name with no registered icon leaves the control blank; its text is not drawn instead.
    EXPECT_FALSE(HasInk(unknown, RECT{0, 0, 32, 32}));
}

TEST_F(StaticControlTest, LineBreaksEndLinesAndAnOverlongWordIsBrokenNotCut) {
    int height = SystemMetrics().tmHeight;
    // The path has no spaces to wrap at and is 31 characters long against the 12 that set the
    // width, so it needs at least three lines.
    int width = TextWidth("/home/user/a");
    HWND path = Make("Static", "/home/user/a/long/path/name.txt", SS_LEFT | SS_NOPREFIX,
                     RECT{10, 10, 10 + width, 10 + 4 * height}, 0xFFFF);
    // Nothing is lost past the right edge: the rest of the path goes on below.
    EXPECT_TRUE(HasInk(path, RECT{0, height, width, 2 * height}));
    EXPECT_TRUE(HasInk(path, RECT{0, 2 * height, width, 3 * height}));

    // "\r\n" counts as a single break, while the two "\n" after "cd" leave a blank line: "ab" is
    // on row 0, "cd" on row 1, nothing on row 2 and "ef" on row 3.
    HWND lines = Make("Static", "ab\r\ncd\n\nef", SS_LEFT | SS_NOPREFIX,
                      RECT{10, 100, 210, 100 + 5 * height}, 0xFFFF);
    EXPECT_FALSE(HasInk(lines, RECT{TextWidth("ab") + 1, 0, 200, height})) << "no CR glyph";
    EXPECT_TRUE(HasInk(lines, RECT{0, height, 200, 2 * height}));
    EXPECT_FALSE(HasInk(lines, RECT{0, 2 * height, 200, 3 * height})) << "an empty line";
    EXPECT_TRUE(HasInk(lines, RECT{0, 3 * height, 200, 4 * height}));
}
