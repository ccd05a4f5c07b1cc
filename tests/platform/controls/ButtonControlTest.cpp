/*
 * Drives buttons of each style with mouse, keys and messages, then checks their state, their
 * notifications and their pixels. Input goes through the driver, and RunUntilIdle must follow it
 * before a result is read; messages sent straight to a button take effect at once. Check asks the
 * button for its state, while Count looks in the fixture's log of what the parent was told.
 * Drawing is judged by single pixels, so those tests also wait for the repaint.
 */
#include "ControlFixture.h"

class ButtonControlTest : public ControlFixture {
protected:
    int Check(HWND button) { return static_cast<int>(SendMessage(button, BM_GETCHECK, 0, 0)); }
};

TEST_F(ButtonControlTest, AutoCheckBoxTogglesOnClickAndSpace) {
    HWND box =
        Make("Button", "&Case Sensitive", BS_AUTOCHECKBOX | WS_TABSTOP, RECT{10, 10, 170, 30}, 101);
    driver.Click(box, POINT{5, 10});
    driver.RunUntilIdle();
    EXPECT_EQ(Check(box), BST_CHECKED);
    EXPECT_EQ(driver.Focus(), box);
    EXPECT_EQ(Count(101, BN_CLICKED), 1);

    // Space clicks when it is released, not when pressed.
    driver.KeyDown(VK_SPACE);
    driver.RunUntilIdle();
    EXPECT_EQ(Check(box), BST_CHECKED);
    // While the key is down the button only looks pushed: the check mark and the click count must
    // wait for the release.
    EXPECT_TRUE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
    driver.KeyUp(VK_SPACE);
    driver.RunUntilIdle();
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    EXPECT_EQ(Count(101, BN_CLICKED), 2);

    // A press released outside the button is no click.
    driver.MouseDown(box, POINT{5, 10});
    // The button is 160 pixels wide, so x = 300 lies well outside it. Both the move and the
    // release happen there, and the check, the count and the pushed look must end as they were
    // before the press.
    driver.MouseMove(box, POINT{300, 10});
    driver.MouseUp(box, POINT{300, 10});
    driver.RunUntilIdle();
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    EXPECT_EQ(Count(101, BN_CLICKED), 2);
    EXPECT_FALSE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonControlTest, PlainCheckBoxOnlyNotifiesAndTakesItsStateFromTheParent) {
    HWND box = Make("Button", "Plain", BS_CHECKBOX, RECT{10, 10, 170, 30}, 102);
    driver.Click(box, POINT{5, 10});
    driver.RunUntilIdle();
    // Without the automatic style a click leaves the box unchecked and only tells the parent,
    // whose part the test then plays with BM_SETCHECK.
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    EXPECT_EQ(Count(102, BN_CLICKED), 1);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Check(box), BST_CHECKED);
    // The low two bits of BM_GETSTATE hold the check state; the mask drops the pushed and focus
    // bits.
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0) & 3, BST_CHECKED);
}

TEST_F(ButtonControlTest, AutoRadioButtonsOfAGroupExcludeEachOther) {
    // WS_GROUP opens a group that runs to the next control with that style, so these three buttons
    // belong together and "Other group" starts a new one.
    HWND top =
        Make("Button", "Start at &Top", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 10, 170, 30}, 103);
    HWND cursor =
        Make("Button", "Start at &Cursor", BS_AUTORADIOBUTTON, RECT{10, 30, 170, 50}, 104);
    HWND end = Make("Button", "Start at &End", BS_AUTORADIOBUTTON, RECT{10, 50, 170, 70}, 105);
    HWND nextGroup =
        Make("Button", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 80, 170, 100}, 106);
    // This button is checked beforehand so that the clicks in the first group would show up if
    // they reached across the border.
    SendMessage(nextGroup, BM_SETCHECK, BST_CHECKED, 0);

    driver.Click(top, POINT{5, 10});
    driver.RunUntilIdle();
    EXPECT_EQ(Check(top), BST_CHECKED);
    driver.Click(end, POINT{5, 10});
    driver.RunUntilIdle();
    EXPECT_EQ(Check(top), BST_UNCHECKED);
    EXPECT_EQ(Check(end), BST_CHECKED);
    SendMessage(cursor, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(cursor), BST_CHECKED);
    EXPECT_EQ(Check(end), BST_UNCHECKED);
    EXPECT_EQ(Check(nextGroup), BST_CHECKED);
    // Three clicks give three notifications: top, end and cursor. A button that loses its mark
    // because a neighbour gained it reports nothing.
    EXPECT_EQ(Count(103, BN_CLICKED) + Count(104, BN_CLICKED) + Count(105, BN_CLICKED), 3);
}

TEST_F(ButtonControlTest, DialogCodesTellTheDialogManagerWhatEachControlIs) {
    struct Case {
        LPCSTR className;
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {"Button", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"Button", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"Button", BS_AUTOCHECKBOX, DLGC_BUTTON},
        {"Button", BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"Button", BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"Button", BS_GROUPBOX, DLGC_STATIC},
        {"Static", SS_LEFT, DLGC_STATIC},
        {"EDIT", 0, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {"ListBox", 0, DLGC_WANTARROWS | DLGC_WANTCHARS},
    };
    for (const Case& each : cases) {
        // The control is destroyed at the end of each round, so the cases can share one place and
        // the id 7.
        HWND control = Make(each.className, "x", each.style, RECT{0, 0, 50, 20}, 7);
        EXPECT_EQ(SendMessage(control, WM_GETDLGCODE, 0, 0), each.code)
            << each.className << " " << each.style;
        DestroyWindow(control);
    }
}

TEST_F(ButtonControlTest, SetStyleMovesTheDefaultBorderBetweenPushButtons) {
    HWND ok = Make("Button", "&OK", BS_DEFPUSHBUTTON, RECT{10, 10, 86, 40}, IDOK);
    HWND cancel = Make("Button", "&Cancel", BS_PUSHBUTTON, RECT{100, 10, 176, 40}, IDCANCEL);
    // Pixel (1, 15) is the second column from the left, halfway down a button 30 pixels high. It
    // is black in a frame two pixels thick and shows the face behind a frame of one.
    const COLORREF black = RGB(0, 0, 0);
    // The default button's frame is two pixels thick; an ordinary one has one, then the face.
    auto thick = [&](HWND button) { return driver.PixelAt(button, POINT{1, 15}) == black; };
    EXPECT_TRUE(thick(ok));
    EXPECT_FALSE(thick(cancel));

    SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(cancel, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    driver.RunUntilIdle();
    EXPECT_FALSE(thick(ok));
    EXPECT_TRUE(thick(cancel));
    EXPECT_EQ(SendMessage(cancel, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // BM_SETSTYLE must change only the button's kind; if it wrote over the whole style word, the
    // button would lose WS_CHILD and WS_VISIBLE.
    EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
}

TEST_F(ButtonControlTest, ThreeStateBoxCyclesThroughItsStates) {
    HWND box = Make("Button", "Three", BS_AUTO3STATE, RECT{10, 10, 170, 30}, 107);
    // The box starts unchecked, so the third click brings it back to where it began.
    for (int expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        SendMessage(box, BM_CLICK, 0, 0);
        EXPECT_EQ(Check(box), expected);
    }
    EXPECT_EQ(Count(107, BN_CLICKED), 3);
}

TEST_F(ButtonControlTest, DisabledButtonDrawsItsTextGrey) {
    HWND button = Make("Button", "&Help", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, 3);
    RECT inside = driver.ClientRect(button);
    // Four pixels are cut from each side because the frame is black too and would be counted as
    // text.
    inside = RECT{inside.left + 4, inside.top + 4, inside.right - 4, inside.bottom - 4};
    auto inkOf = [&](COLORREF colour) {
        int n = 0;
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x)
                n += driver.PixelAt(button, POINT{x, y}) == colour;
        return n;
    };
    const COLORREF black = RGB(0, 0, 0);
    // Finding black text first gives the later count of zero a meaning: the text changed colour
    // and was not simply missing all along.
    EXPECT_GT(inkOf(black), 0);
    EnableWindow(button, FALSE);
    driver.RunUntilIdle();
    EXPECT_EQ(inkOf(black), 0);
    EXPECT_GT(inkOf(GetSysColor(COLOR_GRAYTEXT)), 0);
}
