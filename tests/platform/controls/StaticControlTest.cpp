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
    EXPECT_TRUE(HasInk(plain, RECT{shownWidth + 1, 0, TextWidth("&Files"), 20}));
}

TEST_F(StaticControlTest, LongLeftTextWrapsAtWords) {
    int height = SystemMetrics().tmHeight;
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
    EXPECT_NEAR(mid, (width - TextWidth("Mid")) / 2, 2);
    int end = FirstInkColumn(right, 0, width, 0, 20);
    EXPECT_NEAR(end, width - TextWidth("End"), 2);
}
