/*
 * Exercises the message queue and what feeds it: posted messages, painting, timers, keys, the
 * mouse and the host's window events. The driver plays the host, queueing input, moving a fake
 * clock and running script steps when the program's loop finds nothing to do. Some tests let the
 * driver run the loop and then read the log; others call PeekMessage themselves to see the order
 * of messages or how long an empty look would wait. A queued event has no effect until a loop
 * takes it, so the checks come after the loop has run.
 */
#include "UserTestSupport.h"

namespace {
using MessageLoopTest = UserTest;

TEST_F(MessageLoopTest, PaintComesOnlyWhenNothingElseWaits) {
    HWND top = MakeTopLevel();
    driver.RunUntilIdle();
    // The window is made invalid before the two posts, yet both posts must come out first:
    // painting is offered when nothing else waits, not in the order it was asked for.
    InvalidateRect(top, nullptr, TRUE);
    PostMessage(top, WM_USER, 1, 0);
    PostMessage(top, WM_USER, 2, 0);

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, top);
    // Looking at WM_PAINT, with or without removal, does not settle it. Dispatching lets the
    // window procedure paint and validate, and that is what ends the request.
    DispatchMessage(&msg);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD))
        << "painted once, nothing left";
}

TEST_F(MessageLoopTest, PaintWaitsUntilTheWindowIsValidated) {
    HWND top = MakeTopLevel();
    // Returning a result without painting leaves the window invalid, so the queue offers WM_PAINT
    // again and again until ValidateRect below withdraws the request.
    Handle(top, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_PAINT ? std::optional<LRESULT>(0) : std::nullopt; // ignores painting
    });
    driver.RunUntilIdle(nullptr, nullptr, 5);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT)) << "an unvalidated window keeps asking";
    ValidateRect(top, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageLoopTest, TimerFiresOnTheFakeClockOncePerDueTime) {
    HWND top = MakeTopLevel();
    driver.RunUntilIdle();
    ASSERT_EQ(SetTimer(top, 5, 100, nullptr), 5u);
    // With an interval of 100 the clock stops at 99, where nothing may fire, and then at exactly
    // 100, where the timer must. This fixes the edge: due means reached, not passed.
    driver.AdvanceClock(99);
    driver.RunUntilIdle();
    EXPECT_TRUE(Logged(WM_TIMER).empty());
    driver.AdvanceClock(1);
    driver.RunUntilIdle();
    ASSERT_EQ(Logged(WM_TIMER).size(), 1u);
    EXPECT_EQ(Logged(WM_TIMER)[0].wParam, 5u);
    // Ten intervals go by in one jump, but the count rises from 1 to 2 and not to 11. A program
    // that was busy is not flooded afterwards.
    driver.AdvanceClock(1000);
    driver.RunUntilIdle();
    EXPECT_EQ(Logged(WM_TIMER).size(), 2u) << "a late timer fires once, not once per interval";
    EXPECT_TRUE(KillTimer(top, 5));
    driver.AdvanceClock(1000);
    driver.RunUntilIdle();
    EXPECT_EQ(Logged(WM_TIMER).size(), 2u);
}

TEST_F(MessageLoopTest, TimerWithProcedureCallsItInsteadOfTheWindow) {
    HWND top = MakeTopLevel();
    // The counter is static because a lambda passed as a plain function pointer can capture
    // nothing. It is set to zero separately, since a static keeps its value if the test runs again
    // in the same process.
    static int calls = 0;
    calls = 0;
    SetTimer(top, 9, 10, [](HWND, UINT, UINT id, DWORD) { calls += id == 9; });
    driver.AdvanceClock(10);
    driver.RunUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Logged(WM_TIMER).empty());
}

TEST_F(MessageLoopTest, KeyStateIsAsItWasWhenTheKeyWentDown) {
    HWND top = MakeTopLevel();
    std::vector<bool> shiftAtKeyDown;
    Handle(top, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN && w == 'A')
            shiftAtKeyDown.push_back(GetKeyState(VK_SHIFT) < 0);
        return std::nullopt;
    });
    // Both presses are queued before the loop runs, so Shift is already up again when the first A
    // is handled. The handler must still see it down, which means key state has to follow the
    // messages taken and not the latest input.
    driver.PressKey('A', TestDriver::Shift);
    driver.PressKey('A');
    driver.RunUntilIdle();
    EXPECT_EQ(shiftAtKeyDown, (std::vector<bool>{true, false}));
    // GetKeyState reports a held key with its high bit, which makes the short negative; zero or
    // more means the key is up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    short capsBefore = GetKeyState(VK_CAPITAL);
    driver.PressKey(VK_CAPITAL);
    driver.RunUntilIdle();
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, capsBefore & 1) << "the low bit toggles with each press";
}

TEST_F(MessageLoopTest, TranslateMessageMakesCharactersFromKeysAndShift) {
    MakeTopLevel();
    // The string mixes characters that need Shift, such as Z, ! and the quotation mark, with ones
    // that do not, and adds Enter and Tab, which also produce characters.
    const std::string typed = "aZ1!;\"\r\t";
    driver.TypeText(typed);
    driver.PressKey('C', TestDriver::Ctrl);
    driver.PressKey(VK_LEFT);
    driver.RunUntilIdle();
    std::string chars;
    for (const LoggedMessage& m : Logged(WM_CHAR))
        chars.push_back(static_cast<char>(m.wParam));
    EXPECT_EQ(chars, typed + "\x03") << "Ctrl+C is byte 3; Left makes no character";
}

TEST_F(MessageLoopTest, SendMessageIsReentrant) {
    HWND top = MakeTopLevel();
    Handle(top, [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER)
            return std::nullopt;
        // Computes a factorial by sending itself a smaller number from inside the handler: 5 calls
        // 4 and so on down to 0, which gives 1, so 5*4*3*2*1*1 is 120. Each nested call must
        // return its own result to the one waiting for it.
        return w == 0 ? 1 : static_cast<LRESULT>(w) * SendMessage(h, WM_USER, w - 1, 0);
    });
    EXPECT_EQ(SendMessage(top, WM_USER, 5, 0), 120);
}

TEST_F(MessageLoopTest, QuitComesAfterPostedMessagesWithItsCode) {
    HWND top = MakeTopLevel();
    driver.RunUntilIdle();
    // Quit is asked for first but delivered last. It acts as a flag looked at when the posted
    // messages are used up, so work already queued is not lost. GetMessage returns false for it
    // and puts the exit code in wParam.
    PostQuitMessage(3);
    PostMessage(top, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageLoopTest, MouseGoesToTheWindowUnderItOrToTheCaptureWithSignedPoints) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {50, 40, 150, 140});
    driver.MouseDown(child, {10, 20});
    driver.RunUntilIdle();
    auto downs = Logged(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(LOWORD(downs[0].lParam), 10);
    EXPECT_EQ(HIWORD(downs[0].lParam), 20);
    EXPECT_TRUE(downs[0].wParam & MK_LBUTTON);

    // Without capture the point (-30, -5) in the child is (20, 35) in its parent, and the parent
    // would get the messages.
    SetCapture(child);
    driver.MouseMove(child, {-30, -5});
    driver.MouseUp(child, {-30, -5});
    driver.RunUntilIdle();
    auto moves = Logged(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().hwnd, child);
    // The coordinates are packed as 16-bit halves. LOWORD alone would give 65506 for -30, so the
    // cast to short is needed to bring the sign back.
    EXPECT_EQ(static_cast<short>(LOWORD(moves.back().lParam)), -30);
    EXPECT_EQ(static_cast<short>(HIWORD(moves.back().lParam)), -5);
    EXPECT_EQ(Logged(WM_LBUTTONUP).back().hwnd, child);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MessageLoopTest, TheWheelGoesToTheWindowUnderThePointerAndUnhandledToItsParent) {
    HWND top = MakeTopLevel();
    HWND under = MakeChild(top, 1, {50, 40, 150, 140});
    HWND focused = MakeChild(top, 2, {200, 40, 300, 140});
    SetFocus(focused);
    driver.RunUntilIdle();
    driver.KeyDown(VK_SHIFT);
    // One turn of the wheel toward the user and one small tilt, the latter less than a full step
    // of 120. Neither is handled by the child, so the default handling passes each on to the
    // parent and each shows up twice in the log.
    driver.Wheel(under, {10, 20}, -WHEEL_DELTA);
    driver.Wheel(under, {10, 20}, 30, true);
    driver.KeyUp(VK_SHIFT);
    driver.RunUntilIdle();
    // Wheel messages carry screen coordinates, unlike clicks. The expected point is converted from
    // the child once, and must be the same in the parent's copy of the message.
    POINT screen{10, 20};
    ClientToScreen(under, &screen);
    auto turns = Logged(WM_MOUSEWHEEL);
    ASSERT_EQ(turns.size(), 2u) << "the window under the pointer, then its parent";
    EXPECT_EQ(turns[0].hwnd, under);
    EXPECT_EQ(turns[1].hwnd, top);
    for (const LoggedMessage& turn : turns) {
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(turn.wParam), -WHEEL_DELTA);
        EXPECT_EQ(GET_KEYSTATE_WPARAM(turn.wParam), MK_SHIFT);
        EXPECT_EQ(static_cast<short>(LOWORD(turn.lParam)), screen.x) << "the screen point";
        EXPECT_EQ(static_cast<short>(HIWORD(turn.lParam)), screen.y);
    }
    auto tilts = Logged(WM_MOUSEHWHEEL);
    ASSERT_EQ(tilts.size(), 2u);
    EXPECT_EQ(tilts[0].hwnd, under);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(tilts[0].wParam), 30);
    EXPECT_TRUE(MessagesOf(focused, {WM_MOUSEWHEEL, WM_MOUSEHWHEEL}).empty())
        << "the focus is not where the wheel turns";

    // A window disabled under a dialog takes no turn, as it takes no click.
    ClearLog();
    // The parent is disabled and the child under the pointer is not, so the check has to look
    // further up than the window that was hit.
    EnableWindow(top, FALSE);
    driver.Wheel(under, {10, 20}, -WHEEL_DELTA);
    driver.RunUntilIdle();
    EXPECT_TRUE(Logged(WM_MOUSEWHEEL).empty());
}

TEST_F(MessageLoopTest, IdleScriptFeedsTheProgramsOwnLoop) {
    HWND top = MakeTopLevel();
    std::string typed;
    Handle(top, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CHAR)
            typed.push_back(static_cast<char>(w));
        return std::nullopt;
    });
    // A step runs when the loop finds the queue empty, so the second waits until the characters of
    // the first are handled. No end function is given here, so the script closes with a quit
    // message carrying the driver's own exit code.
    driver.SetIdleScript({[&] { driver.TypeText("hi"); }, [&] { driver.TypeText("!"); }});

    // The program's loop: poll, and do idle work whenever the queue is empty.
    MSG msg;
    for (;;) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(typed, "hi!");
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(TestDriver::ScriptEndedExitCode));
    EXPECT_TRUE(driver.ScriptFinished());
}
} // namespace

namespace {
TEST_F(MessageLoopTest, EachScriptStepComesAfterTheProgramsIdleTurn) {
    MakeTopLevel();
    std::vector<std::string> events;
    // The expected shape is idle, step 1, idle, step 2. The end function posts the quit message
    // that lets the loop below finish.
    driver.SetIdleScript({[&] { events.push_back("step 1"); }, [&] { events.push_back("step 2"); }},
                         [&] { PostQuitMessage(0); });
    MSG msg;
    for (;;) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            events.push_back("idle");
            continue;
        }
        if (msg.message == WM_QUIT)
            break;
        DispatchMessage(&msg);
    }
    // Two steps with an idle turn before each make four entries at least; more idle turns may
    // follow the last step. With fewer, the loop below could pass without having compared both
    // steps.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "idle");
    for (size_t i = 1; i < events.size(); ++i) {
        if (events[i] != "idle") {
            EXPECT_EQ(events[i - 1], "idle") << "two steps without an idle turn between them";
        }
    }
}
} // namespace

namespace {
TEST_F(MessageLoopTest, PollingLoopWithoutRemovingEndsWhenTheNextInputArrives) {
    // The shape of a drag that scrolls while the mouse is held outside: work until anything
    // at all is waiting, then let the waiting message be handled normally.
    HWND top = MakeTopLevel();
    driver.RunUntilIdle();
    int passes = 0;
    // Two empty steps keep the queue empty for a while, so the loop has to make at least three
    // passes before the button's release appears.
    driver.SetIdleScript({[] {}, [] {}, [&] { driver.MouseUp(top, {5, 5}); }});
    MSG msg;
    while (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        ++passes;
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_GE(passes, 3);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONUP)) << "still there for the normal loop";
}
} // namespace

namespace {
TEST_F(MessageLoopTest, DoubleClicksNeedTheClassStyleAndComeQuickly) {
    WNDCLASS wc{};
    // A window hears of double clicks only if its class asks for them with this style. The
    // fixture's class serves as the contrast in the third case.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = reinterpret_cast<HINSTANCE>(1);
    wc.lpszClassName = "DoubleClicker";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND plain = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    HWND clicker = CreateWindow("DoubleClicker", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200,
                                200, nullptr, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    struct Case {
        HWND hwnd;
        uint32_t pauseMs;
        size_t doubleClicks;
    };
    const Case cases[] = {{clicker, 100, 1}, {clicker, 600, 0}, {plain, 100, 0}};
    for (const Case& c : cases) {
        ClearLog();
        driver.Click(c.hwnd, {20, 20});
        driver.RunUntilIdle();
        driver.AdvanceClock(c.pauseMs);
        // The second click is one pixel off, as a real hand would be, and must still count as the
        // same place.
        driver.Click(c.hwnd, {21, 20});
        driver.RunUntilIdle();
        driver.AdvanceClock(1000); // the next case starts afresh
        EXPECT_EQ(MessagesOf(c.hwnd, {WM_LBUTTONDBLCLK}).size(), c.doubleClicks) << c.pauseMs;
        // A double click replaces the second button press, it does not follow it. Two clicks thus
        // log two presses, or one press and one double click.
        EXPECT_EQ(MessagesOf(c.hwnd, {WM_LBUTTONDOWN}).size(), 2 - c.doubleClicks);
    }
}

TEST_F(MessageLoopTest, HostResizeGivesANewClientSizeAndImage) {
    HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    int paints = 0;
    Handle(top, SolidPainter{RGB(0, 0, 255), &paints});
    driver.RunUntilIdle();
    ClearLog();
    driver.ResizeHost(top, 500, 400);
    driver.RunUntilIdle();
    RECT client = driver.ClientRect(top);
    ASSERT_EQ(Logged(WM_SIZE).size(), 1u);
    EXPECT_EQ(LOWORD(Logged(WM_SIZE)[0].lParam), client.right);
    EXPECT_EQ(driver.WindowRect(top).right, 500);
    // The last pixel of the new client area lies beyond the old 300 by 200 window, so blue there
    // proves that the image grew and was painted after the resize.
    EXPECT_EQ(driver.PixelAt(top, {client.right - 1, client.bottom - 1}), RGB(0, 0, 255))
        << "the new part painted";
}
} // namespace

namespace {
TEST_F(MessageLoopTest, HostWindowsAreDressedByStyleAndTheirManagerIsHeard) {
    HWND main = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 410, 310});
    // A caption without a sizing frame gives a fixed host window, and the parent argument of a
    // popup window becomes its owner. Both show in the look the host is given.
    HWND box = CreateWindow(ClassName, "box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80,
                            main, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    TestDriver::HostLook mainLook = driver.HostWindowLook(main);
    EXPECT_TRUE(mainLook.sizable);
    EXPECT_TRUE(mainLook.captioned);
    EXPECT_EQ(mainLook.owner, nullptr);
    TestDriver::HostLook boxLook = driver.HostWindowLook(box);
    EXPECT_FALSE(boxLook.sizable);
    EXPECT_TRUE(boxLook.captioned);
    EXPECT_EQ(boxLook.owner, main);

    ClearLog();
    driver.MoveHost(main, POINT{100, 120});
    driver.RunUntilIdle();
    EXPECT_EQ(driver.WindowRect(main).left, 100);
    EXPECT_EQ(driver.WindowRect(main).top, 120);
    EXPECT_EQ(MessagesOf(main, {WM_MOVE}).size(), 1u);

    // The host reports a state it has already chosen together with its rectangle. The program
    // hears this as a system command, but must keep the host's top of 30 and not work out a place
    // of its own.
    driver.SetHostState(main, TestDriver::HostState::Maximized, RECT{0, 30, 1024, 768});
    driver.RunUntilIdle();
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_EQ(driver.WindowRect(main).top, 30) << "where the host put it";
    EXPECT_EQ(Logged(WM_SYSCOMMAND).back().wParam, static_cast<WPARAM>(SC_MAXIMIZE));
    driver.SetHostState(main, TestDriver::HostState::Minimized);
    driver.RunUntilIdle();
    EXPECT_TRUE(IsIconic(main));
    // The rectangle has to come with the state, since the window returns to where the host puts
    // it: the right edge is checked against this 500.
    driver.SetHostState(main, TestDriver::HostState::Restored, RECT{100, 120, 500, 420});
    driver.RunUntilIdle();
    EXPECT_FALSE(IsIconic(main));
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_EQ(driver.WindowRect(main).right, 500);
}
} // namespace

namespace {
// What the host's window manager does to a window waits in the queue like any other input: a
// PeekMessage that takes nothing (here, one filtered to another message) runs no handler.
TEST_F(MessageLoopTest, HostWindowEventsWaitInTheQueueUntilTheLoopTakesThem) {
    struct Case {
        const char* name;
        std::function<void(TestDriver&, HWND)> push;
        UINT heard; // what the window hears once the event is dispatched
    };
    const Case cases[] = {
        {"resize", [](TestDriver& d, HWND w) { d.ResizeHost(w, 500, 400); }, WM_SIZE},
        {"move",
         [](TestDriver& d, HWND w) {
             d.MoveHost(w, POINT{90, 80});
         },
         WM_MOVE},
        {"maximize",
         [](TestDriver& d, HWND w) {
             d.SetHostState(w, TestDriver::HostState::Maximized, RECT{0, 0, 1024, 768});
         },
         WM_SYSCOMMAND},
        {"close", [](TestDriver& d, HWND w) { d.RequestClose(w); }, WM_CLOSE},
    };
    for (const Case& c : cases) {
        HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 310, 210});
        driver.RunUntilIdle();
        ClearLog();
        c.push(driver, top);
        MSG msg{};
        // Nothing was posted in this range, so the look finds no message although the host's event
        // is waiting. It may not handle that event as a side effect.
        EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE | PM_NOYIELD));
        EXPECT_TRUE(Logged(c.heard).empty()) << c.name << ": ran inside PeekMessage";
        driver.RunUntilIdle();
        EXPECT_EQ(Logged(c.heard).size(), 1u) << c.name;
        // The close case has already destroyed its window through the default handling; the others
        // still have theirs, which must go before the next case.
        if (IsWindow(top))
            DestroyWindow(top);
    }
}

// The owner of a modal dialog is disabled: the host's close, minimise and maximise do not reach
// it, while its place and size still follow the host. Enabled again, it takes them as before.
TEST_F(MessageLoopTest, ADisabledTopLevelWindowTakesNoCommandsFromTheHost) {
    HWND main = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 410, 310});
    driver.RunUntilIdle();
    EnableWindow(main, FALSE);
    ClearLog();
    // Four events are queued against the disabled window. The first three are requests and are
    // dropped; the resize reports something that has already happened, so the width of 600 must be
    // taken over.
    driver.RequestClose(main);
    driver.SetHostState(main, TestDriver::HostState::Minimized);
    driver.SetHostState(main, TestDriver::HostState::Maximized, RECT{0, 0, 1024, 768});
    driver.ResizeHost(main, 600, 500);
    driver.RunUntilIdle();
    EXPECT_TRUE(IsWindow(main));
    EXPECT_TRUE(MessagesOf(main, {WM_SYSCOMMAND, WM_CLOSE}).empty());
    EXPECT_FALSE(IsIconic(main));
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_EQ(driver.WindowRect(main).right - driver.WindowRect(main).left, 600)
        << "the host's size is a fact";

    EnableWindow(main, TRUE);
    // The same request that was dropped before now closes the window, so it was the disabled state
    // that held it back.
    driver.RequestClose(main);
    driver.RunUntilIdle();
    EXPECT_FALSE(IsWindow(main));
}
} // namespace

namespace {
// A loop that looks at the queue, finds it empty and does nothing visible before looking again
// rests until the next timer or event; a caller that draws between looks is polled each frame.
TEST_F(MessageLoopTest, AnEmptyLookAfterIdleWorkThatChangedNothingWaitsForTheNextTimer) {
    HWND top = MakeTopLevel();
    driver.RunUntilIdle();
    ASSERT_NE(SetTimer(top, 7, 500, nullptr), 0u);
    // The empty end function also keeps the quit message away; otherwise the looks below would
    // find that and not an empty queue.
    driver.SetIdleScript({}, [] {}); // nothing comes while the loop waits
    MSG msg;
    // Makes one look that must find nothing and returns how long the driver was asked to wait, in
    // milliseconds. A negative value means waiting without a limit.
    auto emptyLookWaits = [&] {
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        return driver.LastWaitMs();
    };
    PostMessage(top, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(emptyLookWaits(), 16) << "the first empty look waits a frame";
    EXPECT_EQ(emptyLookWaits(), 500) << "nothing changed: until the timer";

    HDC dc = GetDC(top);
    PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
    ReleaseDC(top, dc);
    EXPECT_EQ(emptyLookWaits(), 16) << "the caller drew: it may be scrolling";
    // The wait is measured to the moment the timer is due and not by its interval: 500 less the
    // 100 that have passed leaves 400. The drawing above cost one look at frame length first.
    driver.AdvanceClock(100);
    EXPECT_EQ(emptyLookWaits(), 400);

    // Together with the 100 before, the clock now stands at the timer's 500, so the next look
    // finds WM_TIMER where the earlier ones found nothing.
    driver.AdvanceClock(400);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(emptyLookWaits(), 16) << "after a message, a frame again";
    ASSERT_TRUE(KillTimer(top, 7));
    EXPECT_LT(emptyLookWaits(), 0) << "no timer: until anything comes";
}
} // namespace

namespace {
// The platform draws every frame and caption; the host learns which parts move and size the
// window, and gets the class's icon as an image.
TEST_F(MessageLoopTest, TheHostLearnsTheCaptionTheSizingFrameAndTheIcon) {
    WNDCLASS withIcon{};
    withIcon.lpfnWndProc = DefWindowProc;
    withIcon.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    withIcon.lpszClassName = "WithIcon";
    ASSERT_TRUE(RegisterClass(&withIcon));
    HWND main = CreateWindow("WithIcon", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    HWND box = CreateWindow(ClassName, "box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50,
                            50, 100, 80, main, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);

    TestDriver::HostLook look = driver.HostWindowLook(main);
    int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(look.sizingBorder, frame);
    // The drag area is measured from the window's own corner, not the screen's: the window stands
    // at x 10, yet the right edge is 400 less the frame. On the left it leaves out the frame and a
    // box as wide as the caption is high, where a click opens the system menu.
    EXPECT_EQ(look.dragArea.left, frame + caption) << "the system menu box is the program's";
    EXPECT_EQ(look.dragArea.top, frame);
    EXPECT_EQ(look.dragArea.right, 400 - frame);
    EXPECT_EQ(look.dragArea.bottom, frame + caption);
    ASSERT_EQ(look.iconWidth, 32);
    ASSERT_EQ(look.icon.size(), 32u * 32u);
    EXPECT_EQ(look.icon[0], 0u) << "a blank cell is transparent";
    // The pixels lie row by row, 32 to a row, so row 2, column 1 is index 65 and row 10, column 5
    // is index 325. The top byte is the opacity: FF is solid and 0 lets the background through.
    EXPECT_EQ(look.icon[2 * 32 + 1], 0xFF000000u) << "black, opaque";
    EXPECT_EQ(look.icon[10 * 32 + 5], 0xFFFFFFFFu) << "white, opaque";

    TestDriver::HostLook boxLook = driver.HostWindowLook(box);
    EXPECT_EQ(boxLook.sizingBorder, 0) << "a fixed frame sizes nothing";
    EXPECT_LT(boxLook.dragArea.left, boxLook.dragArea.right);
    EXPECT_TRUE(boxLook.icon.empty()) << "a class without an icon gives the host none";
}
} // namespace

namespace {
// In the background the caret stays shown and stops blinking, so the idle program has nothing
// to wake for; with the focus back it blinks again.
TEST_F(MessageLoopTest, TheCaretRestsWhileTheHostFocusIsElsewhere) {
    HWND top = MakeTopLevel();
    driver.RunUntilIdle();
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 10));
    ASSERT_TRUE(ShowCaret(top));
    driver.SetIdleScript({}, [] {});
    MSG msg;
    // Measures the wait of a loop at rest. The first look takes in a pending focus change; the
    // posted message then gives a known start, since the first empty look after a message waits
    // just one frame. The second empty look shows the real wait, and that is the one returned.
    auto restingWait = [&] {
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD); // takes the host's events
        PostMessage(top, WM_USER, 0, 0);
        EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        return driver.LastWaitMs();
    };
    EXPECT_GT(restingWait(), 0) << "until the next blink";

    driver.FocusHost(top, false);
    EXPECT_LT(restingWait(), 0) << "no blink to wait for";
    // Checked after the wait, because a caret caught in the hidden half of its blink when the
    // focus left would otherwise stay invisible for as long as the window is in the background.
    EXPECT_TRUE(driver.CaretDrawn()) << "shown, not blinking";
    driver.FocusHost(top, true);
    EXPECT_GT(restingWait(), 0);
}
} // namespace
