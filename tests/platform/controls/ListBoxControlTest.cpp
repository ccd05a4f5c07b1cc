/*
 * Drives a ListBox window with messages and simulated input, then checks its items, selection,
 * scroll position, style bits, notifications and painted pixels. Tests build the control through
 * MakeList, which stores the handle that Add, Item, Items and Selected work on, so it must come
 * before them. Mouse, key and clock steps are followed by RunUntilIdle before the outcome is read,
 * whereas the result of a direct SendMessage can be checked at once. Row positions and box heights
 * are derived from the font's height rather than fixed in pixels.
 */
#include "ControlFixture.h"

namespace {
constexpr int ListId = 100;
} // namespace

class ListBoxControlTest : public ControlFixture {
protected:
    HWND MakeList(DWORD style, int height = 120) {
        // The border takes one pixel at the top and one at the bottom, which is why tests that
        // need exactly n rows pass n * ItemHeight() + 2.
        list = Make("ListBox", "", WS_BORDER | style, RECT{10, 10, 170, 10 + height}, ListId);
        return list;
    }

    void Add(std::initializer_list<const char*> items) {
        for (const char* item : items)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        driver.RunUntilIdle();
    }

    std::string Item(int index) {
        LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length == LB_ERR)
            return "<none>";
        // LB_GETTEXT also writes a terminating NUL, which the reported length leaves out. The
        // extra byte makes room for it, and the resize below drops it again so that the text
        // compares equal to a plain literal.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }

    std::vector<std::string> Items() {
        std::vector<std::string> all;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i)
            all.push_back(Item(i));
        return all;
    }

    int Selected() { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
    int ItemHeight() { return SystemMetrics().tmHeight; }
    // The point is in client coordinates, and the row counts from the top of the view: it equals
    // the item index only while the list is unscrolled. With 16-pixel rows, row 2 gives y = 2 * 16
    // + 8 = 40, the middle of the row.
    POINT ItemPoint(int visibleRow) {
        return POINT{20, visibleRow * ItemHeight() + ItemHeight() / 2};
    }

    HWND list = nullptr;
};

TEST_F(ListBoxControlTest, SortedListKeepsCaseInsensitiveOrder) {
    MakeList(LBS_SORT | LBS_NOTIFY);
    // Each number is the item's place at the moment it is added, not in the final list. "cherry"
    // goes in at 1 between "Apple" and "pear" and is later pushed down to 4. "apple" equals
    // "Apple" when case is ignored and lands after it, at 1.
    const std::pair<const char*, int> adds[] = {
        {"pear", 0}, {"Apple", 0}, {"cherry", 1}, {"banana", 1}, {"apple", 1}, {"Banana2", 3},
    };
    for (auto [text, index] : adds)
        EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)), index)
            << text;
    EXPECT_EQ(Items(),
              (std::vector<std::string>{"Apple", "apple", "banana", "Banana2", "cherry", "pear"}));

    // A start index of -1 searches from the first item. The match is a prefix in any case, so
    // "BAN" finds "banana" at 2 ahead of "Banana2" at 3.
    EXPECT_EQ(
        SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BAN")),
        2);
    // The search starts after the given index and wraps round.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("ban")), 2);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("kiwi")), LB_ERR);
    EXPECT_EQ(
        SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ch")),
        4);
    EXPECT_EQ(Selected(), 4);

    // LB_DELETESTRING returns the number of items left. The deleted item stood above the selected
    // one, so the selected index drops from 4 to 3 and still means "cherry".
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(Item(3), "cherry");
    // Only five items remain, so index 9 must be refused before the null buffer is written to.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(nullptr)), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selected(), LB_ERR);
}

TEST_F(ListBoxControlTest, UnsortedListKeepsInsertionOrder) {
    MakeList(LBS_NOTIFY);
    Add({"one", "two", "three"});
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("between")), 1);
    // Index -1 appends: four items are present by now, so the new one gets index 4.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("last")),
              4);
    // An index past the end is refused rather than clamped; the comparison below shows that "far"
    // was not added.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("far")), LB_ERR);
    EXPECT_EQ(Items(), (std::vector<std::string>{"one", "between", "two", "three", "last"}));
}

TEST_F(ListBoxControlTest, ClickAndKeysSelectAndNotify) {
    MakeList(LBS_NOTIFY);
    Add({"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
         "juliet", "kilo", "lima", "mike", "november"});
    driver.Click(list, ItemPoint(2));
    driver.RunUntilIdle();
    EXPECT_EQ(driver.Focus(), list);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Item(Selected()), "charlie");
    EXPECT_EQ(Count(ListId, LBN_SELCHANGE), 1);

    struct Case {
        UINT key;
        int selected;
    };
    // Whole rows in view, the step on which the paging and top index expectations rest.
    int page = static_cast<int>(driver.ClientRect(list).bottom) / ItemHeight();
    // The cases build on each other, starting from item 2 chosen by the click. Up and Down stop at
    // the ends, 0 and 13, instead of wrapping. Page Down from the top selects the last row in
    // view, page - 1.
    const Case keys[] = {
        {VK_DOWN, 3}, {VK_UP, 2}, {VK_UP, 1},          {VK_END, 13},  {VK_DOWN, 13},
        {VK_HOME, 0}, {VK_UP, 0}, {VK_NEXT, page - 1}, {VK_PRIOR, 0},
    };
    for (const Case& each : keys) {
        driver.PressKey(each.key);
        driver.RunUntilIdle();
        EXPECT_EQ(Selected(), each.selected) << "key " << each.key;
    }
    // Typing a letter goes to the next item starting with it.
    driver.TypeText("m");
    driver.RunUntilIdle();
    EXPECT_EQ(Item(Selected()), "mike");

    // The selection stays in view, whoever chose it.
    driver.PressKey(VK_END);
    driver.RunUntilIdle();
    // Item 13 sits in the bottom row, so the first row shown is 13 - (page - 1), which is 14 -
    // page.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 14 - page);
    // Item 1 is above the view, and the list scrolls up just far enough to make it the first row.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    // Clearing the selection with -1 returns LB_ERR although the request succeeds.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(Selected(), LB_ERR);
}

TEST_F(ListBoxControlTest, ScrollBarShowsOnlyWhileItemsOverflow) {
    MakeList(LBS_NOTIFY | WS_VSCROLL, 3 * ItemHeight() + 2);
    Add({"a", "b"});
    // The bar was asked for at creation, yet the style bit is off while two items fit the three
    // rows. Five items bring it back.
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    Add({"c", "d", "e"});
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    // A click on the bar's lower arrow scrolls one item.
    RECT frame = driver.WindowRect(list);
    // Half the button's size, measured in from the border at the bottom right corner, hits the
    // middle of the lower arrow.
    int arrow = GetSystemMetrics(SM_CXVSCROLL) / 2;
    driver.ClickScreen(POINT{frame.right - 1 - arrow, frame.bottom - 1 - arrow});
    driver.RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    // With five items and three rows the top index can go no further than 5 - 3 = 2.
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
    // The thumb position travels in the high word of wParam, which is zero here, so this scrolls
    // back to the top.
    SendMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(0, 0));
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    // Deleting from the end keeps index 3 valid for the second call. The three items left fit the
    // box, so the bar goes and the top index must fall from 1 to 0.
    SendMessage(list, LB_DELETESTRING, 4, 0);
    SendMessage(list, LB_DELETESTRING, 3, 0);
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxControlTest, DoubleClickNotifiesWithTheClickedItemSelected) {
    MakeList(LBS_NOTIFY);
    Add({"first", "second", "third"});
    // The clock is not advanced between the two clicks on the same point, so they count as one
    // double click.
    driver.Click(list, ItemPoint(1));
    driver.Click(list, ItemPoint(1));
    driver.RunUntilIdle();
    EXPECT_EQ(Count(ListId, LBN_DBLCLK), 1);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(ListBoxControlTest, AParentThatDestroysTheListOnDoubleClickIsSafe) {
    MakeList(LBS_NOTIFY);
    Add({"first", "second"});
    // The list is destroyed from within its own notification, so whatever it does after notifying
    // must not rely on the window still being there.
    OnCommand() = [this](int id, int code) {
        if (id == ListId && code == LBN_DBLCLK)
            DestroyWindow(list);
    };
    driver.Click(list, ItemPoint(0));
    driver.Click(list, ItemPoint(0));
    driver.RunUntilIdle();
    EXPECT_EQ(Count(ListId, LBN_DBLCLK), 1);
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(ListBoxControlTest, TabsLineItemsUpAtTabStops) {
    MakeList(LBS_USETABSTOPS);
    Add({"a\tb"});
    int rowTop = 0, rowBottom = ItemHeight();
    const int margin = 2;
    // Adding 2 before dividing by 4 rounds to the nearest pixel. With a horizontal base unit of 7,
    // 32 units give (224 + 2) / 4 = 56 pixels.
    auto units = [](int du) { return (du * LOWORD(GetDialogBaseUnits()) + 2) / 4; };
    auto columnOfB = [&] {
        driver.RunUntilIdle();
        // The scan starts just past the "a", so the first ink it meets belongs to the "b".
        return FirstInkColumn(list, margin + TextWidth("a") + 1, 160, rowTop, rowBottom);
    };
    // By default every 32 dialog units, a dialog unit being a quarter of the average width.
    // (A glyph's ink may start a pixel right of its origin.)
    EXPECT_NEAR(columnOfB(), margin + units(32), 1);
    int stops[] = {16};
    SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    // The row painted with the old stops has to be drawn again before its ink is measured.
    InvalidateRect(list, nullptr, TRUE);
    EXPECT_NEAR(columnOfB(), margin + units(16), 1);
}

TEST_F(ListBoxControlTest, HeightIsTrimmedToWholeItemsUnlessAskedNotTo) {
    int item = ItemHeight();
    MakeList(0, 5 * item + item / 2);
    EXPECT_EQ(driver.ClientRect(list).bottom, 5 * item);
    // This one has no border, so its client height equals the window height, half item included.
    HWND loose = Make("ListBox", "", LBS_NOINTEGRALHEIGHT,
                      RECT{200, 10, 300, 10 + 5 * item + item / 2}, 101);
    EXPECT_EQ(driver.ClientRect(loose).bottom, 5 * item + item / 2);
}

TEST_F(ListBoxControlTest, DraggingBelowTheBoxScrollsOnAsTimePasses) {
    MakeList(LBS_NOTIFY, 4 * ItemHeight() + 2);
    Add({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    driver.MouseDown(list, ItemPoint(0));
    // The pointer is 30 pixels below the four rows. This first move already selects item 4, the
    // one just below the view, and scrolls by one.
    driver.MouseMove(list, POINT{20, 4 * ItemHeight() + 30});
    driver.RunUntilIdle();
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    // The mouse stays still, so only the clock can carry the selection on. Ten ticks are more than
    // the five items left, which shows that it stops at item 9, with 10 - 4 = 6 on top.
    for (int tick = 0; tick < 10; ++tick) {
        driver.AdvanceClock(100);
        driver.RunUntilIdle();
    }
    EXPECT_EQ(Selected(), 9);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 6);
    driver.MouseUp(list, POINT{20, 4 * ItemHeight() + 30});
    driver.RunUntilIdle();
    // After the button is released, passing time must no longer move the selection.
    SendMessage(list, LB_SETCURSEL, 7, 0);
    driver.AdvanceClock(1000);
    driver.RunUntilIdle();
    EXPECT_EQ(Selected(), 7);
}

// A folder may hold more than 65,535 names: no index may be read as a 16-bit value.
TEST_F(ListBoxControlTest, IndicesPastSixteenBitsAreItemsLikeAnyOther) {
    MakeList(LBS_NOTIFY | WS_VSCROLL, 4 * ItemHeight() + 2);
    // This local constant hides the fixture's Count() within the test.
    constexpr int Count = 70000;
    for (int i = 0; i < Count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "item%05d", i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    driver.RunUntilIdle();
    // Cut to 16 bits, these would turn into -1 (if signed), 0 and 4463: a cleared selection or a
    // wrong item.
    for (int index : {0xFFFF, 0x10000, Count - 1}) {
        EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0), index);
        EXPECT_EQ(Selected(), index);
        char expected[16];
        std::snprintf(expected, sizeof expected, "item%05d", index);
        EXPECT_EQ(Item(index), expected);
    }
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(Selected(), LB_ERR) << "-1 still clears the selection";

    // Dragging the thumb from the top to the bottom of the bar shows the last items.
    SendMessage(list, WM_VSCROLL, SB_TOP, 0);
    RECT frame = driver.WindowRect(list);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    // With the list at its top, the thumb begins right below the upper arrow button; a quarter of
    // a button further down lands on it.
    POINT thumb{frame.right - 1 - arrow / 2, frame.top + 1 + arrow + arrow / 4};
    driver.MouseDownScreen(thumb);
    driver.MouseMoveScreen(POINT{thumb.x, frame.bottom + 50});
    driver.MouseUpScreen(POINT{thumb.x, frame.bottom + 50});
    driver.RunUntilIdle();
    // The expected top index, 69996, is more than the 16-bit position in a WM_VSCROLL message can
    // carry.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), Count - 4);
}

// In the UTF-8 code page a typed character arrives as its bytes; the list goes to the next item
// that starts with the whole character.
TEST_F(ListBoxControlTest, TypingAUtf8CharacterGoesToTheItemStartingWithIt) {
    SetProgramCodePage(CP_UTF8);
    MakeList(LBS_NOTIFY);
    // The second and third items share their first byte, 0xC3, so matching on that byte alone
    // would confuse them.
    Add({"apple", "\xC3\xA9t\xC3\xA9", "\xC3\xB6tzi", "\xE6\x97\xA5\xE6\x9C\xAC", "zebra"});
    SendMessage(list, LB_SETCURSEL, 0, 0);
    // TypeText takes no window, and no click has given the list the focus here.
    SetFocus(list);
    // The order matters, as each search starts from the previous hit: 0 to 2, 2 to 3, round the
    // end to 1, then to 4.
    const struct {
        const char* typed;
        const char* item;
    } cases[] = {
        {"\xC3\xB6", "\xC3\xB6tzi"},
        {"\xE6\x97\xA5", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"z", "zebra"},
    };
    for (const auto& c : cases) {
        driver.TypeText(c.typed);
        driver.RunUntilIdle();
        EXPECT_EQ(Item(Selected()), c.item) << c.typed;
    }
    // A failed EXPECT does not leave the test early, so the code page is set back in that case
    // too.
    SetProgramCodePage(CP_WINDOWS_1252);
}
