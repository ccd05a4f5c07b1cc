/*
 * Drives a menu bar with File and Edit popups through direct menu calls and through simulated keys
 * and clicks, and checks which messages come out. The fixture registers the resource tables,
 * builds a shown main window with the loaded bar and a focused child, and clears the log, so a
 * test starts with none of the set-up's messages in it. A test then pushes input into the driver,
 * runs the loop until idle and reads the shared log. Input does nothing until the loop runs, and
 * the log keeps growing, so tests with several cases clear it before each one.
 */
#include "UserTestSupport.h"

#include <cstring>

namespace {
// Tests reach these items by position as well as by id, and the separator counts as a position:
// Exit is at 3, and the first item a test appends lands at 4.
const MenuResourceItem FileItems[] = {
    {MF_STRING, 100, "&New", nullptr, 0},
    {MF_STRING, 101, "&Open...", nullptr, 0},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {MF_STRING, 108, "E&xit", nullptr, 0},
};
// The states matter as much as the ids. Cut is first and grey, so opening Edit from the keyboard
// starts on an item that gives no command, and one Down is needed to reach Copy. Paste is last,
// where Up from the first item wraps to.
const MenuResourceItem EditItems[] = {
    {MF_STRING | MF_GRAYED, 202, "Cu&t\tCtrl+X", nullptr, 0},
    {MF_STRING, 203, "&Copy\tCtrl+C", nullptr, 0},
    {MF_STRING | MF_CHECKED, 204, "&Paste\tCtrl+V", nullptr, 0},
};
// The last number is the length of the table beside it and is kept by hand: adding a row to
// FileItems means changing its 4 to 5, and several positions and counts in the tests with it.
const MenuResourceItem Bar[] = {
    {MF_POPUP, 0, "&File", FileItems, 4},
    {MF_POPUP, 0, "&Edit", EditItems, 3},
};
// Command 302 has no item in either popup, so F3 shows that a key can send a command no menu
// offers. Two keys share 202, whose item is loaded grey, so both are expected to send nothing.
const ACCEL Keys[] = {
    {FVIRTKEY | FCONTROL, 'C', 203},
    {FVIRTKEY | FCONTROL, 'X', 202},
    {FVIRTKEY, VK_F3, 302},
    {FVIRTKEY | FSHIFT, VK_DELETE, 202},
};
// An invented non-null value, not a pointer to anything. It serves as the key under which the
// resources are registered and looked up, so both sides must use the same one.
const HINSTANCE Program = reinterpret_cast<HINSTANCE>(1);

class MenuTest : public UserTest {
protected:
    // Registration comes before LoadMenu, which finds the bar by name; TESTMENU is registered and
    // TestMenu is asked for, so the lookup must ignore case. A failed ASSERT here makes GoogleTest
    // skip the test's body, so the tests may rely on a loaded menu.
    void SetUp() override {
        UserTest::SetUp();
        ASSERT_TRUE(RegisterResource(Program, RT_MENU, "TESTMENU", Bar, 2));
        ASSERT_TRUE(RegisterResource(Program, RT_ACCELERATOR, "TESTKEYS", Keys, 4));
        main = MakeTopLevel(WS_OVERLAPPEDWINDOW);
        menu = LoadMenu(Program, "TestMenu");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(SetMenu(main, menu));
        ShowWindow(main, SW_SHOW);
        // The child takes the focus so that keys aimed at the focused window and commands aimed at
        // the main window arrive at different handles and can be told apart in the log.
        edit = MakeChild(main, 1, {0, 0, 200, 150});
        SetFocus(edit);
        driver.RunUntilIdle();
        // Showing, focusing and first painting have filled the log by now. Clearing it after the
        // queue has run dry keeps those messages out of the tests' counts.
        ClearLog();
    }

    // Gathers the ids in order of arrival from the whole log, whichever window received them. A
    // 203 from a key and a 203 from the menu look the same here; a test that cares reads the high
    // word of lParam, 1 for an accelerator and 0 for a menu.
    std::vector<UINT> Commands() const {
        std::vector<UINT> ids;
        for (const LoggedMessage& m : log)
            if (m.message == WM_COMMAND)
                ids.push_back(static_cast<UINT>(m.wParam));
        return ids;
    }

    HWND main = nullptr;
    HWND edit = nullptr;
    HMENU menu = nullptr;
};

TEST_F(MenuTest, ResourceMenuLoadsWithItsItemsAndStates) {
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    HMENU editMenu = GetSubMenu(menu, 1);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 3), 108u);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1)) << "a popup has no id";
    char text[32];
    // The result counts the characters without the closing null: five for &Copy, one for the tab
    // and six for Ctrl+C make 12. The ampersand is part of the text.
    EXPECT_EQ(GetMenuString(menu, 203, text, sizeof text, MF_BYCOMMAND), 12)
        << "found in a submenu";
    EXPECT_STREQ(text, "&Copy\tCtrl+C");
    EXPECT_EQ(GetMenuState(editMenu, 202, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // EnableMenuItem returns the state before the change, so these two calls check each other. The
    // first finds Cut grey and enables it through the bar; the second reaches the same item by
    // position in the submenu and must find it enabled before greying it again. Their order cannot
    // be swapped.
    EXPECT_EQ(EnableMenuItem(menu, 202, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(editMenu, 0, MF_BYPOSITION | MF_GRAYED),
              static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(CheckMenuItem(editMenu, 204, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(editMenu, 204, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // An unknown id gives -1, which differs from MF_ENABLED, a zero that means the item was found
    // and was enabled.
    EXPECT_EQ(EnableMenuItem(editMenu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(LoadMenu(Program, "missing"), nullptr);
    // A resource is found by type and name together: the same name under RT_MENU finds nothing.
    EXPECT_NE(FindResource(Program, "testkeys", RT_ACCELERATOR), nullptr);
    EXPECT_EQ(FindResource(Program, "testkeys", RT_MENU), nullptr);
}

TEST_F(MenuTest, ItemsAreAppendedInsertedRemovedAndDeleted) {
    HMENU file = GetSubMenu(menu, 0);
    HMENU list = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(list, MF_STRING, 110, "&1 a.txt"));
    // With MF_POPUP the id argument carries the submenu's handle. From here the File menu owns the
    // list, which is why deleting the item later destroys it too.
    ASSERT_TRUE(AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(list), "&Recent"));
    ASSERT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING, 99, "&First"));
    // Four loaded items, the Recent popup at the end and the new item at the front make six.
    // Removing the front one moves Recent from position 5 to 4, the position deleted next.
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuItemID(file, 0), 99u);
    EXPECT_TRUE(RemoveMenu(file, 0, MF_BYPOSITION));
    EXPECT_TRUE(DeleteMenu(file, 4, MF_BYPOSITION)) << "the popup goes, with its menu";
    EXPECT_FALSE(IsMenu(list));
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_FALSE(RemoveMenu(file, 9, MF_BYPOSITION));
    // The list went with its item, so a second destroy must fail and report it instead of touching
    // a menu that no longer exists.
    EXPECT_TRUE(DestroyMenu(list) == FALSE);
}

TEST_F(MenuTest, AcceleratorSendsCommandToMainWindowAndFocusNeverSeesTheKey) {
    HACCEL keys = LoadAccelerators(Program, "testkeys");
    ASSERT_NE(keys, nullptr);
    driver.PressKey('C', TestDriver::Ctrl);
    // The table and the window that gets its commands are handed to the loop, which tries each key
    // against the table before ordinary delivery. Ctrl alone matches no entry and goes on to the
    // child; C with Ctrl held matches and is used up.
    driver.RunUntilIdle(main, keys);

    auto commands = Logged(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, main);
    EXPECT_EQ(commands[0].wParam, 203u);
    EXPECT_EQ(HIWORD(commands[0].lParam), 1) << "from an accelerator";
    for (const LoggedMessage& m : Logged(WM_KEYDOWN))
        EXPECT_NE(m.wParam, static_cast<WPARAM>('C')) << "the focused window saw the key";
    EXPECT_TRUE(Logged(WM_CHAR).empty());
    EXPECT_FALSE(MessagesOf(edit, {WM_KEYDOWN}).empty()) << "it still saw Ctrl itself";

    struct Case {
        UINT key;
        unsigned modifiers;
        std::vector<UINT> commands;
    };
    // An empty list covers two different outcomes. Shift+F3 and Ctrl+Shift+C match no entry, since
    // an extra modifier spoils the match. Shift+Delete and Ctrl+X do match, but their command
    // belongs to a grey item.
    const Case cases[] = {
        {VK_F3, TestDriver::None, {302}},
        {VK_F3, TestDriver::Shift, {}}, // modifiers must match exactly
        {'C', TestDriver::Ctrl | TestDriver::Shift, {}},
        {VK_DELETE, TestDriver::Shift, {}}, // Cut is grey: the key is swallowed
        {'X', TestDriver::Ctrl, {}},
    };
    for (const Case& c : cases) {
        ClearLog();
        driver.PressKey(c.key, c.modifiers);
        driver.RunUntilIdle(main, keys);
        EXPECT_EQ(Commands(), c.commands) << "key " << c.key << " modifiers " << c.modifiers;
    }
    // The log is cleared at the start of each pass, so this looks at the last case alone. Ctrl+X
    // has to stay last for the check to mean what its message says.
    EXPECT_TRUE(MessagesOf(edit, {WM_CHAR}).empty()) << "Ctrl+X never became a character";
}

TEST_F(MenuTest, PopupOpeningTellsItsIndexInTheBar) {
    // Positions count from zero in the bar and in the popup: the second popup is Edit and its
    // second item is Copy, hence the 203 expected below.
    ASSERT_TRUE(driver.ChooseMenuItem(main, 1, 1));
    // Comparing the whole filtered sequence checks order and number at once: the bar is announced
    // once, then the popup, and the command comes last.
    EXPECT_EQ(MessagesOf(main, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
              (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    auto popups = Logged(WM_INITMENUPOPUP);
    EXPECT_EQ(reinterpret_cast<HMENU>(popups[0].wParam), GetSubMenu(menu, 1));
    EXPECT_EQ(LOWORD(popups[0].lParam), 1);
    EXPECT_EQ(HIWORD(popups[0].lParam), 0) << "not the system menu";
    EXPECT_EQ(Commands(), (std::vector<UINT>{203}));
    EXPECT_EQ(HIWORD(Logged(WM_COMMAND)[0].lParam), 0) << "from a menu";
    EXPECT_FALSE(driver.IsMenuOpen());
    EXPECT_FALSE(Logged(WM_MENUSELECT).empty());
}

TEST_F(MenuTest, PopupFilledInAtInitIsWhatShows) {
    Handle(main, [](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_INITMENUPOPUP && LOWORD(l) == 0)
            AppendMenu(reinterpret_cast<HMENU>(w), MF_STRING, 110, "&1 notes.txt");
        return std::nullopt;
    });
    // File has positions 0 to 3 when loaded, so position 4 exists only if the item added by the
    // handler is there before the popup is laid out.
    ASSERT_TRUE(driver.ChooseMenuItem(main, 0, 4));
    EXPECT_EQ(Commands(), (std::vector<UINT>{110}));
}

TEST_F(MenuTest, AMessageBoxShownWhileAPopupOpensEndsTheMenuAndTakesTheKeys) {
    int answer = 0;
    Handle(main, [&answer](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // MessageBox does not return until it is answered, so it runs its own loop inside the
        // handler while the popup is still being opened. The test waits on the low word being 1,
        // Edit's place in the bar.
        if (m == WM_INITMENUPOPUP && LOWORD(l) == 1)
            answer = MessageBox(nullptr, "busy", nullptr, MB_OK | MB_TASKMODAL);
        return std::nullopt;
    });
    // The step runs when the box's loop finds the queue empty, so Enter is pressed with the box
    // already up. The second function runs once the steps are used up; doing nothing there avoids
    // the quit message a script otherwise ends with.
    driver.SetIdleScript({[this] { driver.PressKey(VK_RETURN); }}, [] {});
    driver.PressKey('E', TestDriver::Alt);
    driver.RunUntilIdle();
    EXPECT_EQ(answer, IDOK) << "Enter reached the box";
    EXPECT_FALSE(driver.IsMenuOpen());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, GreyItemCannotBeChosen) {
    // The driver reports that it reached the item, which is no sign of a command. The menu is
    // still to be left after this, so two Escapes follow: one for the popup and one for the bar.
    ASSERT_TRUE(driver.ChooseMenuItem(main, 1, 0));
    EXPECT_TRUE(Commands().empty());
    driver.PressKey(VK_ESCAPE);
    driver.PressKey(VK_ESCAPE);
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.IsMenuOpen());
}

TEST_F(MenuTest, KeyboardWalksTheMenu) {
    struct Case {
        const char* name;
        std::function<void(TestDriver&)> keys;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"Alt+F then x",
         [](TestDriver& d) {
             // Alt+F opens File, then X alone picks the item whose text has the ampersand before
             // the x, E&xit with id 108.
             d.PressKey('F', TestDriver::Alt);
             d.PressKey('X');
         },
         {108}},
        {"Alt alone, Enter, Enter",
         [](TestDriver& d) {
             // Alt pressed and released alone selects File in the bar without opening it. The
             // first Enter opens the popup at its first item and the second chooses that item,
             // 100.
             d.PressKey(VK_MENU);
             d.PressKey(VK_RETURN);
             d.PressKey(VK_RETURN);
         },
         {100}},
        {"F10, Right, Down, Down, Enter",
         [](TestDriver& d) {
             // F10 selects File and Right moves to Edit. The first Down opens the popup on Cut,
             // the second moves to Copy, and Enter sends 203.
             d.PressKey(VK_F10);
             d.PressKey(VK_RIGHT);
             d.PressKey(VK_DOWN);
             d.PressKey(VK_DOWN);
             d.PressKey(VK_RETURN);
         },
         {203}},
        {"Alt+E, Up wraps, Enter",
         [](TestDriver& d) {
             d.PressKey('E', TestDriver::Alt);
             d.PressKey(VK_UP);
             d.PressKey(VK_RETURN);
         },
         {204}},
        {"Alt+F, Esc, Esc",
         [](TestDriver& d) {
             d.PressKey('F', TestDriver::Alt);
             d.PressKey(VK_ESCAPE);
             d.PressKey(VK_ESCAPE);
         },
         {}},
    };
    // All cases use the same window, so each must leave the menu closed; otherwise the next one's
    // first key would go on with the old walk.
    for (const Case& c : cases) {
        ClearLog();
        c.keys(driver);
        driver.RunUntilIdle();
        EXPECT_EQ(Commands(), c.commands) << c.name;
        EXPECT_FALSE(driver.IsMenuOpen()) << c.name;
        EXPECT_TRUE(MessagesOf(edit, {WM_CHAR}).empty())
            << c.name << ": a menu key reached the window";
    }
}

TEST_F(MenuTest, SystemMenuClosesTheWindow) {
    driver.PressKey(VK_SPACE, TestDriver::Alt);
    driver.RunUntilIdle();
    ASSERT_TRUE(driver.IsMenuOpen());
    auto popups = Logged(WM_INITMENUPOPUP);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(HIWORD(popups[0].lParam), 1) << "the system menu";
    driver.PressKey('C');
    driver.RunUntilIdle();
    auto commands = Logged(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    // The last entry is compared because opening the menu from the keyboard may itself log a
    // WM_SYSCOMMAND before the one that closes the window.
    EXPECT_EQ(commands.back().wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_FALSE(IsWindow(main));
}
} // namespace

namespace {
TEST_F(MenuTest, SystemMenuBoxOpensTheSystemMenuWithTheMouse) {
    RECT frame = driver.WindowRect(main);
    int edge = GetSystemMetrics(SM_CXFRAME);
    // Four pixels inside the sizing frame at the top left lies on the system menu box. The frame
    // width comes from the system metrics, so the point follows if that width changes.
    driver.ClickScreen(POINT{frame.left + edge + 4, frame.top + edge + 4});
    driver.RunUntilIdle();
    ASSERT_TRUE(driver.IsMenuOpen());
    HMENU system = GetSystemMenu(main, FALSE);
    EXPECT_EQ(GetMenuItemCount(system), 5);
    RECT close;
    ASSERT_TRUE(driver.OpenPopupItemRect(0, 4, close));
    driver.ClickScreen(POINT{(close.left + close.right) / 2, (close.top + close.bottom) / 2});
    driver.RunUntilIdle();
    EXPECT_FALSE(IsWindow(main));
}
} // namespace

namespace {
TEST_F(MenuTest, PopupTallerThanRoomBelowStaysOnTheWindowAndWorks) {
    HMENU longMenu = GetSubMenu(menu, 0);
    // Twelve items join the four loaded ones, giving positions 0 to 15 with id 711 at the end. In
    // a window 160 high they cannot stand in one column.
    for (UINT id = 700; id < 712; ++id)
        AppendMenu(longMenu, MF_STRING, id, "An item");
    struct Case {
        int width;
        bool belowTitle; // enough width for the columns below the title
    };
    for (Case c : {Case{560, true}, Case{300, false}}) {
        MoveWindow(main, 0, 0, c.width, 160, TRUE);
        driver.RunUntilIdle();
        ClearLog();
        RECT window = driver.WindowRect(main);
        RECT title;
        ASSERT_TRUE(driver.MenuBarItemRect(main, 0, title));
        driver.ClickScreen(POINT{title.left + 2, title.top + 2});
        driver.RunUntilIdle();
        ASSERT_TRUE(driver.IsMenuOpen()) << c.width;
        // In the narrow window the popup may cover the title that was clicked, which puts an item
        // under the pointer. The release of the opening click must not choose it.
        EXPECT_TRUE(Commands().empty()) << "the click that opened the popup chose nothing";
        RECT first, last;
        ASSERT_TRUE(driver.OpenPopupItemRect(0, 0, first));
        ASSERT_TRUE(driver.OpenPopupItemRect(0, 15, last));
        // This checks both directions: at width 560 the popup must start below the title, and at
        // 300 it must start higher, because the columns do not fit there.
        EXPECT_EQ(first.top >= title.bottom, c.belowTitle) << c.width;
        EXPECT_LE(last.bottom, window.bottom);
        EXPECT_LE(last.right, window.right);
        EXPECT_GT(last.left, first.left) << "the rest went on in another column";
        driver.SavePng(main, "platform-user/menu-columns-" + std::to_string(c.width) + ".png");
        driver.ClickScreen(POINT{(last.left + last.right) / 2, (last.top + last.bottom) / 2});
        driver.RunUntilIdle();
        EXPECT_EQ(Commands(), (std::vector<UINT>{711})) << c.width;
    }
}
} // namespace

// A program may change its menus while the user walks them: the menu loop holds no menu or item
// across the messages it sends. Items added on each selection (the item lists grow and move)
// leave the walk working; a bar replaced and destroyed on each selection leaves nothing to
// choose, and Esc still leaves the menu.
TEST_F(MenuTest, AMenuChangedWhileTheUserWalksItIsNeverReadAfterItIsGone) {
    struct Case {
        const char* name;
        std::function<void(HWND)> onSelect;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"items added",
         [](HWND hwnd) {
             // The additions go at the end of both lists, so Cut and Copy keep positions 0 and 1
             // and the walk must still arrive at 203, however often the lists have grown.
             HMENU bar = GetMenu(hwnd);
             for (int i = 0; i < 40; ++i) {
                 AppendMenu(bar, MF_STRING, 900, "x");
                 AppendMenu(GetSubMenu(bar, 1), MF_STRING, 901, "y");
             }
         },
         {203}},
        {"bar replaced",
         [](HWND hwnd) {
             // The old handle is fetched first, since GetMenu returns the new bar after SetMenu.
             // The old bar is destroyed only once the window has let go of it.
             HMENU old = GetMenu(hwnd);
             SetMenu(hwnd, LoadMenu(Program, "TestMenu"));
             DestroyMenu(old);
         },
         {}},
    };
    for (const Case& c : cases) {
        // A new bar for each case keeps the items added by the first out of the second. From here
        // on the fixture's own menu handle is no longer the window's bar.
        SetMenu(main, LoadMenu(Program, "TestMenu"));
        Handle(main, [&c](HWND hwnd, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            // A low word of 0xFFFF is how WM_MENUSELECT tells that the menu has closed. Without
            // this test the change would also run at that point, when nothing is selected.
            if (m == WM_MENUSELECT && LOWORD(l) != 0xFFFF)
                c.onSelect(hwnd);
            return std::nullopt;
        });
        ClearLog();
        driver.PressKey('E', TestDriver::Alt); // opens Edit at its first item
        driver.RunUntilIdle();
        driver.PressKey(VK_DOWN);
        driver.PressKey(VK_RETURN);
        driver.RunUntilIdle();
        // How many Escapes are needed depends on how far the menu was left, so the loop stops as
        // soon as it is closed. The limit of three turns a menu that will not close into a failed
        // check, not an endless loop.
        for (int i = 0; i < 3 && driver.IsMenuOpen(); ++i) {
            driver.PressKey(VK_ESCAPE);
            driver.RunUntilIdle();
        }
        EXPECT_FALSE(driver.IsMenuOpen()) << c.name;
        EXPECT_EQ(Commands(), c.commands) << c.name;
    }
}

// A menu left open when a message box comes up is closed: the box's owner is disabled, and the
// keys go to the box, not to the menu.
TEST_F(MenuTest, AMessageBoxClosesAnOpenMenuAndTakesTheKeys) {
    int answer = 0;
    Handle(main, [&answer](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 1)
            answer = MessageBox(hwnd, "Question", "Box", MB_OKCANCEL);
        return std::nullopt;
    });
    driver.PressKey('F', TestDriver::Alt);
    driver.RunUntilIdle();
    ASSERT_TRUE(driver.IsMenuOpen());
    // Posting lets the box come up from the running loop while the popup is open. Escape would
    // mean something to both: in the menu it steps back, in the box it answers IDCANCEL, so the
    // answer shows who got the key.
    PostMessage(main, WM_USER + 1, 0, 0);
    driver.SetIdleScript({[&] { driver.PressKey(VK_ESCAPE); }});
    driver.RunUntilIdle();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_FALSE(driver.IsMenuOpen());
}

namespace {
// The system menu is made once; its Restore, Minimize and Maximize follow the window's state at
// each opening, so a maximised window can be restored from it.
TEST_F(MenuTest, SystemMenuItemsFollowTheWindowsState) {
    // Asks for the system menu again on each call, so the result is the state at that moment and
    // not one remembered from before ShowWindow.
    auto grey = [&](UINT command) {
        return (GetMenuState(GetSystemMenu(main, FALSE), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(grey(SC_RESTORE));
    EXPECT_FALSE(grey(SC_MAXIMIZE));
    ShowWindow(main, SW_SHOWMAXIMIZED);
    EXPECT_FALSE(grey(SC_RESTORE));
    EXPECT_TRUE(grey(SC_MAXIMIZE));

    driver.PressKey(VK_SPACE, TestDriver::Alt);
    driver.RunUntilIdle();
    driver.PressKey('R');
    driver.RunUntilIdle();
    EXPECT_FALSE(IsZoomed(main)) << "restored from the system menu";
}

// The window manager keeps Alt+F4 to itself: the program sees Alt go down, then a message box
// comes up, then Alt goes up. That opens no menu in the box.
TEST_F(MenuTest, AnAltPressedBeforeAnotherWindowIsActivatedOpensNoMenu) {
    driver.KeyDown(VK_MENU);
    driver.RunUntilIdle();
    HWND box = CreateWindow(ClassName, "box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50,
                            50, 200, 100, main, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    // The test stands on this: the release has to reach a different active window from the one
    // that saw Alt go down. Were the main window still active, letting go of Alt would rightly
    // open its menu.
    ASSERT_EQ(GetActiveWindow(), box);
    driver.KeyUp(VK_MENU);
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.IsMenuOpen());
}
// A key whose character the host's layout types (after a dead key, with AltGr) makes no
// character of its own, and AltGr makes no Alt shortcut: only the host's characters arrive, and
// no menu opens.
TEST_F(MenuTest, KeysTheHostTypesGiveOnlyTheHostsCharactersAndAltGrOpensNoMenu) {
    driver.TypeOnLayout(VK_OEM_4, ""); // a dead ^
    driver.TypeOnLayout('E', "\xEA");
    driver.KeyDown(VK_MENU); // AltGr
    driver.TypeOnLayout('E', "\x80", true);
    driver.KeyUp(VK_MENU);
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.IsMenuOpen());
    std::vector<UINT> keys, characters;
    for (const LoggedMessage& m : log) {
        if (m.hwnd != edit)
            continue;
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
            keys.push_back(m.message);
        // Packs the message and the character into one number, so a single comparison tells what
        // arrived and in which form. WM_CHAR is 0x0102, so with 0xEA it becomes 0x102EA. The
        // character must fit in one byte for this.
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR)
            characters.push_back(static_cast<UINT>(m.message << 8 | m.wParam));
    }
    EXPECT_EQ(characters, (std::vector<UINT>{WM_CHAR << 8 | 0xEA, WM_CHAR << 8 | 0x80}));
    // The dead key, E, Alt (a system key), E with AltGr (not one).
    EXPECT_EQ(keys, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYDOWN}));
}

// Alt with a key the host's layout gives a character of its own (ö, where the US layout has ;)
// chooses by that character: WM_SYSCHAR carries it, not the US key's.
TEST_F(MenuTest, AltWithALayoutsOwnLetterChoosesByThatLetter) {
    HMENU oil = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(oil, MF_STRING, 120, "&Fill"));
    // The ampersand stands before the byte 0xF6, so that letter is the popup's shortcut. Matching
    // by the US key would look for a semicolon and find no title.
    ASSERT_TRUE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(oil), "&\xF6l"));
    driver.KeyDown(VK_MENU);
    driver.TypeWithAltOnLayout(VK_OEM_1, 0xF6);
    driver.KeyUp(VK_MENU);
    driver.RunUntilIdle();
    std::vector<UINT> characters;
    for (const LoggedMessage& m : log)
        if (m.hwnd == edit && (m.message == WM_CHAR || m.message == WM_SYSCHAR))
            characters.push_back(static_cast<UINT>(m.message << 8 | m.wParam));
    EXPECT_EQ(characters, (std::vector<UINT>{WM_SYSCHAR << 8 | 0xF6}));
    ASSERT_TRUE(driver.IsMenuOpen());
    driver.PressKey(VK_RETURN);
    driver.RunUntilIdle();
    EXPECT_EQ(Commands(), (std::vector<UINT>{120}));
}

// An Alt the host reports held as its keyboard comes to the window was pressed before, with a
// letter for the window it left: its release opens no menu. A new Alt alone still does.
TEST_F(MenuTest, AnAltStillHeldWhenTheKeyboardArrivesOpensNoMenu) {
    driver.KeyStillHeld(VK_MENU);
    driver.KeyUp(VK_MENU);
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.IsMenuOpen());
    // The second half guards against passing for the wrong reason: if Alt never opened the menu at
    // all, the first check would hold too.
    driver.PressKey(VK_MENU);
    driver.RunUntilIdle();
    EXPECT_TRUE(driver.IsMenuOpen());
}
} // namespace

// A menu item's text copied into a fixed buffer ends between two characters in UTF-8 (a
// document's name in the Window menu read into a short label).
TEST_F(MenuTest, StringCopiesIntoAFixedBufferNeverEndInsideACharacterInUtf8) {
    ASSERT_TRUE(SetProgramCodePage(CP_UTF8));
    // This local menu hides the fixture's member of the same name. It is attached to no window, so
    // the test has to destroy it itself.
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 7, "&1 \xE6\x97\xA5\xE6\x9C\xAC.txt");
    char label[8] = {};
    // A size of 6 leaves five bytes for text. After the three of "&1 " the next character needs
    // three more, so it is left out whole and 3 is returned. With a size of 7 it just fits, giving
    // 6.
    EXPECT_EQ(GetMenuString(menu, 7, label, 6, MF_BYCOMMAND), 3);
    EXPECT_STREQ(label, "&1 ");
    EXPECT_EQ(GetMenuString(menu, 7, label, 7, MF_BYCOMMAND), 6);
    EXPECT_STREQ(label, "&1 \xE6\x97\xA5");
    // In this code page a byte is a character, so the same size of 6 now yields five bytes. The
    // call also puts back the code page, which is a setting of the whole program.
    SetProgramCodePage(CP_WINDOWS_1252);
    EXPECT_EQ(GetMenuString(menu, 7, label, 6, MF_BYCOMMAND), 5);
    DestroyMenu(menu);
}
