/*
 * Checks the life of windows on the platform: creation, destruction, handles, classes, focus,
 * activation, show states, stacking and what a window takes along when it goes. The tests build
 * small window trees through the fixture, usually clear the log just before the step in question,
 * and compare the order or number of messages logged after it. Direct calls such as SetFocus or
 * ShowWindow are checked as soon as they return, while clicks, keys and timers come from the
 * driver and need RunUntilIdle first. WindowTreeTest is only another name for the fixture, so its
 * log, handlers and driver are shared by all of them.
 */
#include "UserTestSupport.h"

#include <cstring>

namespace {
using WindowTreeTest = UserTest;

TEST_F(WindowTreeTest, DestroyedHandleIsRefusedEverywhere) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 7, {10, 10, 60, 60});
    ASSERT_TRUE(IsWindow(child));
    ASSERT_TRUE(DestroyWindow(child));
    // Creating and destroying the child were logged as well; without this the check below for a
    // silent procedure would find those messages.
    ClearLog();

    RECT r{};
    POINT p{};
    EXPECT_FALSE(IsWindow(child));
    // A live window could answer 0 too, so this result alone proves little; the empty log below
    // shows that no procedure ran.
    EXPECT_EQ(SendMessage(child, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowText(child, "x"));
    EXPECT_EQ(GetWindowTextLength(child), 0);
    EXPECT_EQ(GetWindowLong(child, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLong(child, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProc)), 0);
    EXPECT_FALSE(SetProp(child, "p", reinterpret_cast<HANDLE>(1)));
    EXPECT_FALSE(ShowWindow(child, SW_SHOW));
    EXPECT_FALSE(MoveWindow(child, 0, 0, 5, 5, TRUE));
    EXPECT_FALSE(GetClientRect(child, &r));
    EXPECT_FALSE(ClientToScreen(child, &p));
    EXPECT_FALSE(InvalidateRect(child, nullptr, TRUE));
    EXPECT_EQ(GetDC(child), nullptr);
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(SetTimer(child, 1, 10, nullptr), 0u);
    EXPECT_FALSE(DestroyWindow(child));
    EXPECT_EQ(GetDlgItem(top, 7), nullptr);
    EXPECT_EQ(MakeChild(child, 8, {0, 0, 5, 5}), nullptr);
    EXPECT_TRUE(MessagesOf(child).empty()) << "a dead window's procedure ran";

    // The slot is used again, but the old handle still names nothing.
    HWND next = MakeChild(top, 9, {0, 0, 5, 5});
    ASSERT_NE(next, nullptr);
    // If the two handles were equal, IsWindow(child) would turn true again and a caller with the
    // stale handle would act on a stranger's window.
    EXPECT_NE(next, child);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTreeTest, DestroyWindowTellsParentBeforeChildrenAndEndsWithNcDestroy) {
    HWND top = MakeTopLevel();
    HWND a = MakeChild(top, 1, {0, 0, 50, 50});
    HWND grandchild = MakeChild(a, 3, {0, 0, 10, 10});
    HWND b = MakeChild(top, 2, {60, 0, 110, 50});
    ClearLog();

    ASSERT_TRUE(DestroyWindow(top));

    // Keeps only the two messages that mark the start and the end of a window's destruction; four
    // windows with two messages each make the 8 entries expected below.
    std::vector<std::pair<HWND, UINT>> order;
    for (const LoggedMessage& m : log)
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            order.emplace_back(m.hwnd, m.message);
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order.front(), std::make_pair(top, static_cast<UINT>(WM_DESTROY)));
    EXPECT_EQ(order.back(), std::make_pair(top, static_cast<UINT>(WM_NCDESTROY)));
    // Gives the index at which a window got a message, so that comparing two indices tells which
    // came first.
    auto at = [&](HWND h, UINT m) {
        return std::find(order.begin(), order.end(), std::make_pair(h, m)) - order.begin();
    };
    // WM_DESTROY goes down the tree and WM_NCDESTROY comes back up, so the grandchild's pair lies
    // inside that of its parent. The order between the siblings a and b is left open.
    EXPECT_LT(at(a, WM_DESTROY), at(grandchild, WM_DESTROY));
    EXPECT_LT(at(grandchild, WM_NCDESTROY), at(a, WM_NCDESTROY));
    EXPECT_LT(at(b, WM_DESTROY), at(b, WM_NCDESTROY));
    for (HWND h : {top, a, b, grandchild})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTreeTest, WindowIsStillWholeDuringItsDestroyMessage) {
    HWND top = MakeTopLevel();
    // The value needs 37 bits, so a property cut to 32 would fail the comparison in the handler.
    SetProp(top, "y+", reinterpret_cast<HANDLE>(0x1234567890ULL));
    // Starts false, so the test also fails if WM_DESTROY does not arrive at all.
    bool sawProperty = false;
    Handle(top, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY)
            sawProperty =
                IsWindow(h) && GetProp(h, "y+") == reinterpret_cast<HANDLE>(0x1234567890ULL);
        // The handler only watches; DefWindowProc still gets each message, so the window is
        // created and destroyed as usual.
        return std::nullopt;
    });
    DestroyWindow(top);
    EXPECT_TRUE(sawProperty);
}

TEST_F(WindowTreeTest, CreationSendsCreateMessagesAndSizeWhenShown) {
    int param = 0;
    // Without WS_VISIBLE creation must not show the window, which keeps WM_SIZE back until
    // ShowWindow below.
    HWND top = CreateWindow(ClassName, "Title", WS_OVERLAPPED | WS_CAPTION, 0, 0, 200, 100, nullptr,
                            nullptr, reinterpret_cast<HINSTANCE>(1), &param);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(MessagesOf(top, {WM_NCCREATE, WM_CREATE, WM_SIZE}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE}))
        << "a hidden window gets its size when first shown";
    EXPECT_EQ(driver.WindowText(top), "Title");

    ShowWindow(top, SW_SHOW);
    auto sizes = Logged(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    RECT client = driver.ClientRect(top);
    // WM_SIZE packs the client width into the low word and the height into the high word, so it is
    // compared with the client rectangle and not with the 200 by 100 of the whole window.
    EXPECT_EQ(LOWORD(sizes[0].lParam), client.right);
    EXPECT_EQ(HIWORD(sizes[0].lParam), client.bottom);
    EXPECT_TRUE(driver.IsVisible(top));
}

TEST_F(WindowTreeTest, CreateRefusedByWmCreateLeavesNoWindow) {
    // Static so that the lambda below can use it without a capture; a lambda with captures could
    // not be converted to a WNDPROC.
    static HWND created = nullptr;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) {
            created = h;
            auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
            // Answering -1 to WM_CREATE makes CreateWindow destroy the window and return null. The
            // creation parameter picks the answer: 42 refuses, 0 lets the window live.
            return *static_cast<int*>(cs->lpCreateParams) == 42 ? -1 : 0;
        }
        return DefWindowProc(h, m, w, l);
    };
    wc.hInstance = reinterpret_cast<HINSTANCE>(1);
    wc.lpszClassName = "Refuser";
    ASSERT_TRUE(RegisterClass(&wc));
    int refuse = 42;
    // The class was registered as "Refuser"; the other spellings here and below also show that
    // class names match without regard to case.
    EXPECT_EQ(CreateWindow("refuser", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           reinterpret_cast<HINSTANCE>(1), &refuse),
              nullptr);
    // The handle was already valid during WM_CREATE, so a program may have stored it; once
    // creation has failed it must name nothing.
    EXPECT_NE(created, nullptr);
    EXPECT_FALSE(IsWindow(created));
    int accept = 0;
    EXPECT_NE(CreateWindow("REFUSER", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           reinterpret_cast<HINSTANCE>(1), &accept),
              nullptr);
}

TEST_F(WindowTreeTest, ClassesAreFoundByInstanceAndSystemClassesWithoutOne) {
    WNDCLASS info{};
    EXPECT_TRUE(GetClassInfo(reinterpret_cast<HINSTANCE>(1), "usertestwindow", &info));
    // The procedure shows that the class found is the one the fixture registered in SetUp.
    EXPECT_EQ(info.lpfnWndProc, &Procedure);
    EXPECT_FALSE(GetClassInfo(nullptr, ClassName, &info)) << "a program class is no system class";
    WNDCLASS again{};
    again.lpfnWndProc = DefWindowProc;
    again.hInstance = reinterpret_cast<HINSTANCE>(1);
    again.lpszClassName = ClassName;
    // The different procedure does not help: name and instance together already make it a
    // duplicate.
    EXPECT_FALSE(RegisterClass(&again)) << "registered twice";
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l);
// The procedure Subclass hands messages on to. Subclass is in charge from the moment SetWindowLong
// swaps it in, so nothing may be sent to the window before the result is stored here.
WNDPROC previous = nullptr;
// Kept apart from the fixture's log, which then shows only what Subclass passed on. As a global it
// outlives a test, so it is cleared before use.
std::vector<UINT> seenBySubclass;

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
    seenBySubclass.push_back(m);
    if (m == WM_USER + 1)
        return 77; // taken here, never passed on
    return CallWindowProc(previous, h, m, w, l);
}

TEST_F(WindowTreeTest, SubclassedWindowPassesMessagesToItsPreviousProcedure) {
    HWND top = MakeTopLevel();
    seenBySubclass.clear();
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLong(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    // Also proves that SetWindowLong returns the whole pointer, which CallWindowProc needs to be
    // able to call it.
    ASSERT_EQ(previous, &Procedure);
    ClearLog();

    EXPECT_TRUE(SetWindowText(top, "through both"));
    EXPECT_EQ(SendMessage(top, WM_USER + 1, 0, 0), 77);
    EXPECT_EQ(driver.WindowText(top), "through both")
        << "the old procedure's default kept the text";
    // The fixture's log holds what reached the old procedure: WM_SETTEXT came through, WM_USER + 1
    // stopped at Subclass.
    EXPECT_EQ(MessagesOf(top, {WM_SETTEXT, WM_USER + 1}), (std::vector<UINT>{WM_SETTEXT}));
    EXPECT_NE(std::find(seenBySubclass.begin(), seenBySubclass.end(), WM_USER + 1),
              seenBySubclass.end());

    // Undoing the subclass puts the old procedure back in sole charge.
    SetWindowLong(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    seenBySubclass.clear();
    SendMessage(top, WM_USER + 1, 0, 0);
    EXPECT_TRUE(seenBySubclass.empty());
}

TEST_F(WindowTreeTest, FocusChangeSendsKillFocusToOldBeforeSetFocusToNewEachWithTheOther) {
    HWND top = MakeTopLevel();
    HWND a = MakeChild(top, 1, {0, 0, 50, 50});
    HWND b = MakeChild(top, 2, {60, 0, 110, 50});
    // Gives the focus to a first, so that the next SetFocus has an old window to tell and to
    // return.
    SetFocus(a);
    ClearLog();

    EXPECT_EQ(SetFocus(b), a);

    std::vector<LoggedMessage> focus;
    for (const LoggedMessage& m : log)
        if (m.message == WM_KILLFOCUS || m.message == WM_SETFOCUS)
            focus.push_back(m);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].hwnd, a);
    EXPECT_EQ(focus[0].message, static_cast<UINT>(WM_KILLFOCUS));
    // In WM_KILLFOCUS wParam names the window that gains the focus; in WM_SETFOCUS it names the
    // one that lost it.
    EXPECT_EQ(reinterpret_cast<HWND>(focus[0].wParam), b);
    EXPECT_EQ(focus[1].hwnd, b);
    EXPECT_EQ(focus[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(focus[1].wParam), a);
    EXPECT_EQ(driver.Focus(), b);

    ClearLog();
    SetFocus(b);
    EXPECT_TRUE(MessagesOf(nullptr, {WM_KILLFOCUS, WM_SETFOCUS}).empty())
        << "no change, no messages";
    // Null takes the focus away without giving it to another window, so b hears WM_KILLFOCUS and
    // the focus ends up nowhere.
    SetFocus(nullptr);
    EXPECT_EQ(MessagesOf(b, {WM_KILLFOCUS}).size(), 1u);
    EXPECT_EQ(driver.Focus(), nullptr);
}

TEST_F(WindowTreeTest, ShowingATopLevelWindowActivatesItAndGivesItTheFocus) {
    // Left hidden at first by the missing WS_VISIBLE, so that the activation below comes from
    // ShowWindow.
    HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW);
    ShowWindow(top, SW_SHOWNORMAL);
    EXPECT_EQ(driver.ActiveWindow(), top);
    EXPECT_EQ(driver.Focus(), top);
    auto activations = Logged(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    // The low word holds the kind of activation and the high word tells whether the window is
    // minimised, so the two are taken apart before comparing.
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_ACTIVE);
}

TEST_F(WindowTreeTest, CloseCommandClosesThroughWmCloseAndDefaultDestroys) {
    HWND top = MakeTopLevel();
    EXPECT_EQ(SendMessage(top, WM_QUERYENDSESSION, 0, 0), TRUE);
    // Two default steps follow each other inside this call: DefWindowProc turns SC_CLOSE into
    // WM_CLOSE, and its answer to WM_CLOSE is to destroy the window. No loop has to run in
    // between.
    SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(MessagesOf(top, {WM_CLOSE, WM_DESTROY}), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));

    // A window that refuses WM_CLOSE stays.
    HWND stubborn = MakeTopLevel();
    Handle(stubborn, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning 0 keeps WM_CLOSE away from DefWindowProc, which would destroy the window; the
        // other messages still get default processing.
        return m == WM_CLOSE ? std::optional<LRESULT>(0) : std::nullopt;
    });
    driver.RequestClose(stubborn);
    driver.RunUntilIdle();
    EXPECT_TRUE(IsWindow(stubborn));
    // The log still holds the WM_CLOSE of the first window, so the count has to be limited to this
    // one.
    EXPECT_EQ(MessagesOf(stubborn, {WM_CLOSE}).size(), 1u);
}

TEST_F(WindowTreeTest, PropertiesHoldPointerWideValuesByNameWithoutCase) {
    HWND top = MakeTopLevel();
    // The value reaches into the upper 32 bits, so storing it in anything narrower than a pointer
    // would change it.
    HANDLE wide = reinterpret_cast<HANDLE>(0x7FEDCBA987654321ULL);
    EXPECT_TRUE(SetProp(top, "y+", wide));
    EXPECT_EQ(GetProp(top, "Y+"), wide);
    EXPECT_EQ(GetProp(top, "other"), nullptr);
    EXPECT_EQ(RemoveProp(top, "y+"), wide);
    EXPECT_EQ(GetProp(top, "y+"), nullptr);
}

TEST_F(WindowTreeTest, ClientAreaLiesInsideFrameCaptionAndChildOffsets) {
    HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 50, 500, 350});
    int frame = GetSystemMetrics(SM_CXFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    RECT client = driver.ClientRect(top);
    // The window is 400 by 300. The frame is taken off on both sides, the caption once from the
    // height.
    EXPECT_EQ(client.right, 400 - 2 * frame);
    EXPECT_EQ(client.bottom, 300 - 2 * frame - caption);

    HWND child = MakeChild(top, 5, {10, 20, 110, 70}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // From left to right: the parent's left edge at 100, its frame, the child's offset of 10
    // inside the parent's client area, and 1 for the child's own border. The caption joins the sum
    // only for y.
    EXPECT_EQ(p.x, 100 + frame + 10 + 1);
    EXPECT_EQ(p.y, 50 + frame + caption + 20 + 1);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    RECT wr = driver.WindowRect(child);
    // The border lies inside the window's rectangle, so the child keeps the full width of 110 -
    // 10.
    EXPECT_EQ(wr.right - wr.left, 100);
    EXPECT_EQ(GetDlgItem(top, 5), child);
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_EQ(GetParent(child), top);
}

TEST_F(WindowTreeTest, DeferredPositionsAllApplyAtTheEnd) {
    HWND top = MakeTopLevel();
    HWND a = MakeChild(top, 1, {0, 0, 10, 10});
    HWND b = MakeChild(top, 2, {0, 0, 10, 10});
    ClearLog();
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_NE(batch, nullptr);
    // DeferWindowPos may return a different handle, or null on failure, so its result has to
    // replace the old one after each call.
    batch = DeferWindowPos(batch, a, nullptr, 0, 0, 100, 80, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, nullptr, 100, 0, 60, 80, SWP_NOZORDER);
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(Logged(WM_SIZE).empty()) << "nothing moves before the batch ends";
    EXPECT_TRUE(EndDeferWindowPos(batch));
    // These children have no border or frame, so the client width equals the window width given to
    // the batch.
    EXPECT_EQ(driver.ClientRect(a).right, 100);
    EXPECT_EQ(driver.ClientRect(b).right, 60);
    EXPECT_EQ(MessagesOf(a, {WM_SIZE}).size(), 1u);
    EXPECT_EQ(MessagesOf(b, {WM_SIZE}).size(), 1u);
    EXPECT_FALSE(EndDeferWindowPos(batch)) << "a batch ends once";
}

TEST_F(WindowTreeTest, StyleBitsOfMinimizeAndMaximizeFollowShowWindow) {
    HWND top = MakeTopLevel();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    EXPECT_TRUE(GetWindowLong(top, GWL_STYLE) & WS_MAXIMIZE);
    // The last entry is the one that counts, since making the window visible can have logged a
    // size before.
    EXPECT_EQ(Logged(WM_SIZE).back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(top));
    // 440 is the right edge of MakeTopLevel's default rectangle: restoring goes back to the place
    // the window had before it was maximised.
    EXPECT_EQ(driver.WindowRect(top).right, 440);
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
}

// A minimised window heard a size of nothing (its children laid out to nothing): coming back at
// the size it had, by any way back, it hears its size again and paints whole.
TEST_F(WindowTreeTest, AWindowBackFromMinimisedHearsItsSizeAgain) {
    struct Case {
        const char* name;
        std::function<void(TestDriver&, HWND)> restore;
    };
    const Case cases[] = {
        {"ShowWindow", [](TestDriver&, HWND w) { ShowWindow(w, SW_RESTORE); }},
        {"system menu", [](TestDriver&, HWND w) { SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"host",
         [](TestDriver& d, HWND w) {
             // The host hands back the rectangle the window already reports. The place gives no
             // reason for a new WM_SIZE here, so leaving the minimised state has to be reason
             // enough.
             RECT place = d.WindowRect(w);
             d.SetHostState(w, TestDriver::HostState::Restored, place);
             d.RunUntilIdle();
         }},
    };
    for (const Case& c : cases) {
        HWND top = MakeTopLevel();
        driver.RunUntilIdle();
        RECT client{};
        // Measured before minimising, as this is the size the window must hear again on its way
        // back.
        GetClientRect(top, &client);
        ShowWindow(top, SW_MINIMIZE);
        ASSERT_EQ(Logged(WM_SIZE).back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED)) << c.name;
        driver.RunUntilIdle();
        // Exactly one WM_SIZE is expected from the restore, so the one that reported the
        // minimising must not be counted.
        ClearLog();
        c.restore(driver, top);
        EXPECT_FALSE(IsIconic(top)) << c.name;
        auto sizes = Logged(WM_SIZE);
        ASSERT_EQ(sizes.size(), 1u) << c.name;
        EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED)) << c.name;
        EXPECT_EQ(LOWORD(sizes[0].lParam), client.right) << c.name;
        EXPECT_EQ(HIWORD(sizes[0].lParam), client.bottom) << c.name;
        driver.RunUntilIdle();
        EXPECT_FALSE(MessagesOf(top, {WM_PAINT}).empty()) << c.name << ": not painted again";
        // Each case starts with a window of its own, so nothing one way of restoring leaves behind
        // can help the next.
        DestroyWindow(top);
    }
}

TEST_F(WindowTreeTest, DisabledWindowLosesFocusAndGetsNoMouse) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {0, 0, 50, 50});
    SetFocus(child);
    // EnableWindow returns whether the window was disabled before the call: false here, and true
    // when it is enabled again at the end.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_EQ(driver.Focus(), nullptr);
    ClearLog();
    driver.Click(child, {5, 5});
    driver.RunUntilIdle();
    EXPECT_TRUE(MessagesOf(child, {WM_LBUTTONDOWN}).empty());
    EXPECT_TRUE(EnableWindow(child, TRUE)) << "it was disabled";
}
} // namespace

namespace {
TEST_F(WindowTreeTest, ChildrenStackInCreationOrderAndTransparentOnesLetClicksThrough) {
    HWND top = MakeTopLevel();
    HWND group = MakeChild(top, 1, {0, 0, 200, 100});
    HWND inside = MakeChild(top, 2, {20, 20, 80, 60});
    // GW_CHILD gives the top of the stacking order and GW_HWNDNEXT the sibling below, so on this
    // platform a child created later lies under the earlier ones.
    EXPECT_EQ(GetWindow(top, GW_CHILD), group);
    EXPECT_EQ(GetWindow(group, GW_HWNDNEXT), inside);
    EXPECT_EQ(GetWindow(inside, GW_HWNDNEXT), nullptr);

    // The point (30, 30) lies in both children, so the stacking order decides which of them gets
    // the click.
    driver.Click(top, {30, 30});
    driver.RunUntilIdle();
    EXPECT_EQ(MessagesOf(group, {WM_LBUTTONDOWN}).size(), 1u) << "the first child lies on top";

    // HTTRANSPARENT makes the hit test go on to the next window under the point, here the second
    // child.
    Handle(group, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_NCHITTEST ? std::optional<LRESULT>(HTTRANSPARENT) : std::nullopt;
    });
    driver.Click(top, {30, 30});
    driver.RunUntilIdle();
    EXPECT_EQ(MessagesOf(inside, {WM_LBUTTONDOWN}).size(), 1u);
    // The log was not cleared, so this 1 is still the first click; a second one would mean that
    // the transparent child had got the button as well.
    EXPECT_EQ(MessagesOf(group, {WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(WindowTreeTest, ClickingAnInactiveTopLevelWindowActivatesIt) {
    HWND first = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    HWND second = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 0, 500, 200});
    // The window shown last is active, which makes the first one the inactive window that the
    // click needs.
    ASSERT_EQ(driver.ActiveWindow(), second);
    ClearLog();
    driver.Click(first, {10, 10});
    driver.RunUntilIdle();
    EXPECT_EQ(driver.ActiveWindow(), first);
    auto activations = Logged(WM_ACTIVATE);
    // One message for each side of the change: the window that loses hears of it before the one
    // that gains.
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, second);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    EXPECT_EQ(activations[1].hwnd, first);
    EXPECT_EQ(driver.Focus(), first) << "the default activation gives the window the focus";
}
} // namespace

namespace {
TEST_F(WindowTreeTest, ADestroyedWindowTakesItsCaretTimersCaptureFocusAndMenuAlong) {
    HWND top = MakeTopLevel();
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&One");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&File");
    SetMenu(top, bar);
    HWND child = MakeChild(top, 1, {0, 0, 100, 100});
    SetFocus(child);
    CreateCaret(child, nullptr, 2, 10);
    ShowCaret(child);
    SetCapture(child);
    SetTimer(child, 3, 10, nullptr);
    // Alt+F opens the popup under "&File" while the child still holds the focus, the capture, the
    // caret and the timer.
    driver.PressKey('F', TestDriver::Alt);
    driver.RunUntilIdle();
    // Without an open menu here, the later check that it is closed would prove nothing.
    ASSERT_TRUE(driver.IsMenuOpen());

    DestroyWindow(child);
    POINT p;
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    ClearLog();
    // Ten periods of the 10 ms timer, so it would have fired had it outlived its window.
    driver.AdvanceClock(100);
    driver.RunUntilIdle();
    EXPECT_TRUE(Logged(WM_TIMER).empty());

    DestroyWindow(top);
    EXPECT_FALSE(driver.IsMenuOpen());
    // The bar belongs to the window since SetMenu, and the popup to the bar since AppendMenu, so
    // both go with the window and the test must not destroy them itself.
    EXPECT_FALSE(IsMenu(bar)) << "a window's menu goes with it";
    EXPECT_FALSE(IsMenu(popup));
    // Destroying the window was logged too; from here on an entry could only come from the key.
    ClearLog();
    driver.PressKey(VK_RETURN);
    driver.RunUntilIdle();
    EXPECT_TRUE(log.empty()) << "nothing left to receive the key";
}
} // namespace

namespace {
TEST_F(WindowTreeTest, OwnedWindowsGoBeforeTheirOwner) {
    HWND owner = MakeTopLevel();
    // With WS_POPUP in place of WS_CHILD the parent argument names an owner. The window is not
    // part of the owner's client area, but GetParent returns the owner and the two are destroyed
    // together.
    HWND owned = CreateWindow(ClassName, "owned", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner,
                              nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    ASSERT_EQ(GetParent(owned), owner);
    ClearLog();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    auto destroys = Logged(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    // An owned window hears WM_DESTROY before its owner, the reverse of a child, which hears it
    // after its parent.
    EXPECT_EQ(destroys[0].hwnd, owned);
    EXPECT_EQ(destroys[1].hwnd, owner);
}
} // namespace
