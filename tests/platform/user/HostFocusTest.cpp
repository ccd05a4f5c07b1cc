#include "UserTestSupport.h"
#include "backend/Backend.h"

namespace {

class HostFocusTest : public UserTest {
protected:
    // The window a typed character reaches, or none when it reaches no window or several.
    HWND TypedCharacterGoesTo(const char* text) {
        ClearLog();
        driver.TypeText(text);
        driver.RunUntilIdle();
        return Logged(WM_CHAR).size() == 1 ? Logged(WM_CHAR)[0].hwnd : nullptr;
    }
};

// A message box or a dialog that goes away hands the keyboard back to its owner: the owner is
// active, has the focus and, on the host, the keyboard (which a bare X server would otherwise
// leave with no window at all).
TEST_F(HostFocusTest, AClosedMessageBoxOrOwnedWindowGivesTheKeyboardBackToItsOwner) {
    HWND main = MakeTopLevel();
    driver.RunUntilIdle();
    ASSERT_EQ(driver.HostKeyboard(), main);
    HWND boxSeen = nullptr;
    driver.SetIdleScript({[&] {
        boxSeen = driver.HostKeyboard();
        driver.PressKey(VK_RETURN);
    }});
    EXPECT_EQ(MessageBox(main, "Done.", "Test", MB_OK), IDOK);
    EXPECT_NE(boxSeen, main) << "the box had the keyboard while it was up";
    EXPECT_NE(boxSeen, nullptr);
    EXPECT_EQ(driver.ActiveWindow(), main);
    EXPECT_EQ(driver.Focus(), main);
    EXPECT_EQ(driver.HostKeyboard(), main);

    HWND owned = CreateWindow(ClassName, "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 200,
                              100, main, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    EnableWindow(main, FALSE);
    driver.RunUntilIdle();
    ASSERT_EQ(driver.HostKeyboard(), owned);
    EnableWindow(main, TRUE);
    DestroyWindow(owned);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.ActiveWindow(), main);
    EXPECT_EQ(driver.HostKeyboard(), main);
    EXPECT_EQ(TypedCharacterGoesTo("k"), main);
}

// A dialog of the main window closing while the help window is open gives the keyboard back to
// the main window, not to the help window in front of it.
TEST_F(HostFocusTest, AClosedDialogActivatesItsOwnerBeforeAnyOtherWindow) {
    HWND main = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300}, "main");
    HWND help = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 0, 900, 300}, "help");
    SetActiveWindow(main);
    HWND dialog = CreateWindow(ClassName, "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 200,
                               100, main, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    driver.RunUntilIdle();
    ASSERT_EQ(driver.ActiveWindow(), dialog);
    ClearLog();
    DestroyWindow(dialog);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.ActiveWindow(), main);
    EXPECT_EQ(driver.HostKeyboard(), main);
    EXPECT_TRUE(MessagesOf(help, {WM_ACTIVATE}).empty()) << "the help window never came between";
}

// With a second top-level window (the help window) in front, the window manager giving the
// main window the keyboard (a click on its caption, the task list) activates it: the keys typed
// next reach the main window's focus, not the help window's.
TEST_F(HostFocusTest, TheWindowManagerGivingAWindowTheKeyboardActivatesIt) {
    HWND main = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300}, "main");
    HWND pane = MakeChild(main, 1, {0, 0, 100, 100});
    Handle(main, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE) {
            SetFocus(pane); // as the editor puts the focus in its current pane
            return 0;
        }
        return std::nullopt;
    });
    HWND help = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 0, 900, 300}, "help");
    driver.FocusHost(help, true);
    driver.RunUntilIdle();
    ASSERT_EQ(driver.ActiveWindow(), help);
    ASSERT_EQ(driver.Focus(), help);

    driver.FocusHost(main, true);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.ActiveWindow(), main);
    EXPECT_EQ(driver.Focus(), pane);
    EXPECT_EQ(TypedCharacterGoesTo("x"), pane);

    // The same again changes nothing: no second activation.
    ClearLog();
    driver.FocusHost(main, true);
    driver.RunUntilIdle();
    EXPECT_TRUE(Logged(WM_ACTIVATE).empty());
}

// An owner disabled under a dialog takes no activation: the keyboard the window manager gave it
// goes on to the dialog, which stays active.
TEST_F(HostFocusTest, TheKeyboardGivenToADisabledOwnerGoesOnToItsDialog) {
    HWND main = MakeTopLevel();
    HWND dialog = CreateWindow(ClassName, "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 200,
                               100, main, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    EnableWindow(main, FALSE);
    driver.RunUntilIdle();
    ASSERT_EQ(driver.ActiveWindow(), dialog);
    ClearLog();
    driver.FocusHost(main, true);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.ActiveWindow(), dialog);
    EXPECT_TRUE(MessagesOf(main, {WM_ACTIVATE}).empty());
    EXPECT_EQ(driver.HostKeyboard(), dialog);
}

// Losing the keyboard in the middle of a drag ends it as a desktop does: WM_CANCELMODE, the
// capture let go, the button no longer down, and the moves after it carry no button.
TEST_F(HostFocusTest, LosingTheKeyboardMidDragReleasesTheCaptureAndTheButton) {
    HWND main = MakeTopLevel();
    Handle(main, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN)
            SetCapture(h);
        return std::nullopt;
    });
    driver.RunUntilIdle();
    driver.MouseDown(main, {20, 20});
    driver.MouseMove(main, {40, 30});
    driver.RunUntilIdle();
    ASSERT_EQ(GetCapture(), main);
    ASSERT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    ClearLog();

    driver.FocusHost(main, false);
    driver.RunUntilIdle();
    EXPECT_EQ(MessagesOf(main, {WM_CANCELMODE}).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    driver.MouseMove(main, {60, 40});
    driver.RunUntilIdle();
    auto moves = Logged(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_FALSE(moves.back().wParam & MK_LBUTTON);

    // Without a drag the keyboard comes and goes unheard.
    ClearLog();
    driver.FocusHost(main, true);
    driver.FocusHost(main, false);
    driver.RunUntilIdle();
    EXPECT_TRUE(Logged(WM_CANCELMODE).empty());
}

// A scroll bar's thumb held when the keyboard goes ends as if let go where it was; an open
// menu closes.
TEST_F(HostFocusTest, LosingTheKeyboardEndsAThumbDragAndClosesAMenu) {
    HWND main = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
    SetScrollRange(main, SB_VERT, 0, 100, FALSE);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&Open");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(main, bar);
    driver.RunUntilIdle();
    RECT r = driver.WindowRect(main);
    int frame = GetSystemMetrics(SM_CXFRAME), arrow = GetSystemMetrics(SM_CXVSCROLL);
    POINT clientTop{0, 0};
    ClientToScreen(main, &clientTop);
    POINT thumb{r.right - frame - arrow / 2, clientTop.y + arrow + 3};
    driver.MouseDownScreen(thumb);
    driver.MouseMoveScreen(POINT{thumb.x, thumb.y + 60});
    driver.RunUntilIdle();
    ClearLog();
    driver.FocusHost(main, false);
    driver.RunUntilIdle();
    auto scrolls = Logged(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBPOSITION);
    EXPECT_GT(static_cast<int>(LOWORD(scrolls[0].lParam)), 0) << "where the thumb was dragged";
    EXPECT_EQ(scrolls[1].wParam, static_cast<WPARAM>(SB_ENDSCROLL));

    driver.FocusHost(main, true);
    driver.PressKey('F', TestDriver::Alt);
    driver.RunUntilIdle();
    ASSERT_TRUE(driver.IsMenuOpen());
    driver.FocusHost(main, false);
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.IsMenuOpen());
}

// A double click on the caption maximises the window and another restores it, whether the
// program saw both presses or the host's window manager took the first (it moves the window by
// the caption). Double clicks elsewhere in the frame are presses like any other.
TEST_F(HostFocusTest, ADoubleClickOnTheCaptionMaximisesAndRestores) {
    HWND main = MakeTopLevel();
    driver.RunUntilIdle();
    RECT normal = driver.WindowRect(main);
    POINT caption{(normal.left + normal.right) / 2,
                  normal.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    driver.ClickScreen(caption);
    driver.ClickScreen(caption);
    driver.RunUntilIdle();
    EXPECT_TRUE(IsZoomed(main));
    auto commands = Logged(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_MAXIMIZE));

    RECT maximised = driver.WindowRect(main);
    caption = POINT{(maximised.left + maximised.right) / 2, maximised.top + 8};
    driver.AdvanceClock(1000);
    driver.ClickScreen(caption);
    driver.RunUntilIdle();
    driver.AdvanceClock(DoubleClickMs + 1);
    driver.ClickScreen(caption);
    driver.RunUntilIdle();
    EXPECT_TRUE(IsZoomed(main)) << "two clicks too far apart are no double click";
    driver.SecondCaptionClick(caption);
    driver.RunUntilIdle();
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_EQ(driver.WindowRect(main).left, normal.left);
    EXPECT_EQ(driver.WindowRect(main).right, normal.right);

    // The sizing frame's double click sizes nothing and maximises nothing.
    ClearLog();
    POINT edge{normal.left + 1, (normal.top + normal.bottom) / 2};
    driver.AdvanceClock(1000);
    driver.ClickScreen(edge);
    driver.ClickScreen(edge);
    driver.RunUntilIdle();
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_TRUE(Logged(WM_SYSCOMMAND).empty());
    EXPECT_EQ(MessagesOf(main, {WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}));
}
} // namespace

namespace {
// The window manager's own shortcut (openbox opens its window menu on Alt+Space) takes the key
// pressed with Alt; the Alt released after it opens no menu bar in the program.
TEST_F(HostFocusTest, AnAltHeldOverAWindowManagersShortcutOpensNoMenu) {
    HWND main = MakeTopLevel();
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&Open");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(main, bar);
    driver.RunUntilIdle();
    driver.KeyDown(VK_MENU);
    driver.KeyTakenByHost();
    driver.KeyUp(VK_MENU);
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.IsMenuOpen());
    driver.KeyDown(VK_MENU);
    driver.KeyUp(VK_MENU);
    driver.RunUntilIdle();
    EXPECT_TRUE(driver.IsMenuOpen()) << "Alt alone still selects the menu bar";
}
} // namespace
