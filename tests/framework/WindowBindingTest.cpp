/*
 * Checks how a window object and its HWND are bound: creation, lookup by handle, message dispatch,
 * detaching and destruction. The objects write handler calls and deletions into the shared log, so
 * a test clears the log before a message whose entries it compares. CreateInfo is filled after an
 * object is constructed and before its Create. Assertion boxes wait for an answer, so the key
 * presses are queued with driver.SetIdleScript before the call that brings a box up.
 */
#include "FrameworkFixture.h"

#include "YError.h"

#include <algorithm>

// Matches a whole entry at any position, for tests where other windows log entries around the one
// of interest.
static bool Has(const CallLog& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

class WindowBindingTest : public FrameworkTest {
protected:
    // The tests need App set up before they create windows; the shared-class test later looks its
    // class up under this same TestInstance.
    void SetUp() override { App.Init(TestInstance, nullptr, "", SW_SHOWNORMAL); }
};

// Destroying the parent takes both child windows with it. The heap object is deleted along with
// its window, while the stack object only loses its handle, because its storage ends with the
// scope.
TEST_F(WindowBindingTest, ObjectsMadeWithNewAreDeletedWithTheirWindowAndLocalsAreDetached) {
    LoggingWindow top("TestTop", nullptr, 0, log);
    top.Name = "top";
    ASSERT_EQ(top.Create(), 1);
    auto* made = new LoggingWindow("TestChild", &top, 1, log);
    made->Name = "made";
    made->Create();
    LoggingWindow local("TestChild", &top, 2, log);
    local.Name = "local";
    local.Create();
    EXPECT_TRUE(made->IsDeleteable());
    EXPECT_FALSE(local.IsDeleteable());
    EXPECT_FALSE(top.IsDeleteable());
    // Kept in a variable because GetHandle returns null once the window is gone, and the raw
    // handle is still needed for IsWindow.
    HWND localHandle = local.GetHandle();
    EXPECT_EQ(YWindow::GetYWinPtr(localHandle), &local);

    // From here on `made` dangles, so its end is read from the log and not from the object.
    top.Destroy();
    EXPECT_TRUE(Has(log, "made deleted"));
    EXPECT_FALSE(Has(log, "local deleted"));
    EXPECT_EQ(local.GetHandle(), nullptr);
    EXPECT_EQ(top.GetHandle(), nullptr);
    EXPECT_FALSE(IsWindow(localHandle));
}

TEST_F(WindowBindingTest, AfterDetachingAWindowRunsUnderItsPreviousProcedureAgain) {
    LoggingWindow top("TestTop", nullptr, 0, log);
    ASSERT_EQ(top.Create(), 1);
    HWND handle = top.GetHandle();
    EXPECT_EQ(GetWindowLong(handle, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(YLibWindowProc));
    top.DetachHandle();
    // Create had put YLibWindowProc in front of the class's own procedure; detaching has to put
    // that one back, or messages would still enter the library without an object to go to.
    EXPECT_EQ(GetWindowLong(handle, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProc));
    EXPECT_EQ(GetProp(handle, "y+"), nullptr);
    EXPECT_EQ(YWindow::GetYWinPtr(handle), nullptr);
    // Creation has logged entries of its own; after clearing, a single entry would prove that the
    // message still reached the object.
    log.clear();
    SendMessage(handle, WM_USER + 5, 0, 0);
    EXPECT_TRUE(log.empty());
    // The object no longer holds the handle, so the test has to destroy the window itself.
    DestroyWindow(handle);
}

TEST_F(WindowBindingTest, TheFirstObjectOfAClassDecidesTheClass) {
    LoggingWindow first("TestShared", nullptr, 0, log);
    // The brush goes into the window class, which is registered at the first Create. The white
    // brush given for the second object therefore has no effect.
    CreateInfo.Background = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    CreateInfo.Style = WS_POPUP | WS_VISIBLE;
    CreateInfo.SetPosition(0, 0, 50, 50);
    ASSERT_EQ(first.Create(), 1);
    LoggingWindow second("TestShared", nullptr, 0, log);
    CreateInfo.Background = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    CreateInfo.Style = WS_POPUP | WS_VISIBLE;
    // The first window covers x 0 to 49, so starting at 60 keeps the two apart and the pixel read
    // below belongs to the second one.
    CreateInfo.SetPosition(60, 0, 50, 50);
    ASSERT_EQ(second.Create(), 1);

    WNDCLASS registered;
    ASSERT_TRUE(GetClassInfo(TestInstance, "TestShared", &registered));
    EXPECT_EQ(registered.hbrBackground, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The background is painted by messages still waiting in the queue, so they must run before a
    // pixel is read.
    driver.RunUntilIdle();
    EXPECT_EQ(driver.PixelAt(second.GetHandle(), {10, 10}), RGB(0, 0, 0));
    first.Destroy();
    second.Destroy();
}

// Each message reaches exactly one handler with its arguments unpacked.
TEST_F(WindowBindingTest, DispatchCallsOneHandlerPerMessage) {
    LoggingWindow window("TestTop", nullptr, 0, log);
    CreateInfo.Style = WS_OVERLAPPEDWINDOW;
    ASSERT_EQ(window.Create(), 1);
    // Handled messages stop at the object. If they went on, the default procedure would answer
    // WM_CLOSE by destroying the window and the later rows would have no target.
    window.Takes = 1;
    HWND h = window.GetHandle();
    RECT client;
    GetClientRect(h, &client);
    // Expected numbers are decimal: WM_USER + 9 is 1024 + 9 = 1033, and SC_CLOSE is 0xF060 =
    // 61536. Coordinates are signed 16-bit halves of lParam, so -5 must not come back as 65531.
    // WM_COMMAND passes on the high half of lParam, here 1, but WM_SYSCOMMAND reports 0 whatever
    // lParam holds.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string call;
    } rows[] = {
        {WM_MOVE, 0, MAKELPARAM(-5, 12), "OnMove -5 12"},
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200), "OnSize 0 0 300 200 2"},
        {WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(0, 1), "OnActivate 1 1"},
        {WM_CLOSE, 0, 0, "OnClose"},
        {WM_KEYDOWN, VK_F3, 0, "OnKey 256 114"},
        {WM_CHAR, 'a', 0, "OnKey 258 97"},
        {WM_COMMAND, 300, MAKELPARAM(0, 1), "OnCommand 300 1"},
        {WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(3, 4), "OnCommand 61536 0"},
        {WM_TIMER, 9, 0, "OnTimer 9"},
        {WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(77, 0), "OnVScroll 5 77"},
        {WM_HSCROLL, SB_LINEDOWN, MAKELPARAM(0, 0), "OnHScroll 1 0"},
        {WM_INITMENU, 0x1234, 0, "OnInitMenu 4660"},
        {WM_INITMENUPOPUP, 0x1234, MAKELPARAM(3, 1), "OnInitMenuPopup 4660 3 1"},
        {WM_MENUSELECT, 101, MAKELPARAM(0x80, 0), "OnMenuSelect 101 128"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 40), "OnMouse 513 -3 40 1"},
        {WM_MOUSEMOVE, 0, MAKELPARAM(5, -2), "OnMouse 512 5 -2 0"},
        {WM_USER + 9, 0, 0, "OnOtherMessage 1033"},
    };
    for (const auto& row : rows) {
        log.clear();
        SendMessage(h, row.message, row.wParam, row.lParam);
        // Comparing the whole log catches a second handler call as well as a missing one.
        EXPECT_EQ(log, CallLog{row.call}) << std::hex << row.message;
    }
    window.Destroy();
}

TEST_F(WindowBindingTest, AHandledMessageReturnsItsResultAndAnUnhandledOneGoesOn) {
    LoggingWindow window("TestTop", nullptr, 0, log);
    CreateInfo.WindowName = "Title";
    ASSERT_EQ(window.Create(), 1);
    HWND h = window.GetHandle();
    window.Takes = 1;
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 0);
    window.ResultToSet = 42;
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 42);
    // With the message left unhandled, the window's previous procedure answers it: WM_GETTEXT
    // returns the 5 characters copied, without the terminator.
    window.Takes = 0;
    char text[16] = {};
    EXPECT_EQ(SendMessage(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "Title");

    // The answer comes back as the message result even though Takes is 0, and zero refuses the end
    // of the session.
    window.CanCloseAnswer = 0;
    EXPECT_EQ(SendMessage(h, WM_QUERYENDSESSION, 0, 0), 0);
    window.CanCloseAnswer = -2;
    EXPECT_EQ(SendMessage(h, WM_QUERYENDSESSION, 0, 0), -2) << "widened with its sign";
    window.Destroy();
}

TEST_F(WindowBindingTest, WindowsThatCannotBeMadeYieldNullObjects) {
    // With the gate closed, new yields null and the constructor is skipped, which is why the log
    // stays empty.
    YWindow::AllocationGate = [] { return false; };
    LoggingWindow* refused = new LoggingWindow("TestTop", nullptr, 0, log);
    // The gate is static and would refuse windows in later tests too, so it is reopened before
    // anything is checked.
    YWindow::AllocationGate = nullptr;
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowBindingTest, AnAssertionShowsWhereItFailedAndOkCarriesOn) {
    std::string caption, text;
    // AssertFailed returns only after its box is answered, so this step runs while the box is the
    // active window. Enter presses OK.
    driver.SetIdleScript({[&] {
        HWND box = GetActiveWindow();
        caption = driver.WindowText(box);
        text = driver.WindowText(GetDlgItem(box, 0xFFFF));
        driver.PressKey(VK_RETURN);
    }});
    AssertFailed("HWindow", "YWIN", 42);
    EXPECT_EQ(caption, "ASSERTION FAILURE");
    EXPECT_EQ(text, "at line 42 in file YWIN: \"HWindow\"");
    EXPECT_FALSE(driver.Beeps().empty());
}

TEST_F(WindowBindingTest, CancelOnAnAssertionWithNoMainWindowEndsTheProgramWithMinusOne) {
    // The statement runs in a child process, so the test program survives the exit. An exit status
    // keeps only the low 8 bits, which turns -1 into 255.
    EXPECT_EXIT(
        {
            driver.SetIdleScript({[&] { driver.PressKey(VK_ESCAPE); }});
            AssertFailed("MainWindow", "YAPP", 7);
        },
        ::testing::ExitedWithCode(255), "");
}

namespace {
// Destroys its own window on WM_SETTEXT and leaves the message unhandled; with `Remake` it then
// makes itself a new window at once.
class SelfDestroying : public LoggingWindow {
public:
    SelfDestroying(CallLog& log, bool remake)
        : LoggingWindow("TestTop", nullptr, 0, log), Remake(remake) {}
    int16_t OnOtherMessage(YMessage& m) override {
        if (m.Message != WM_SETTEXT)
            return 0;
        // Copied first because Destroy may delete this object, after which no member can be read.
        bool remake = Remake;
        Destroy(); // an object made with new is deleted here
        if (remake) {
            CreateInfo.ClassNameStr = "TestTop";
            CreateInfo.WindowName = "remade";
            CreateInfo.Parent = nullptr;
            Create();
        }
        // Reports the message as unhandled, which makes the caller look for a previous procedure
        // after the window has gone.
        return 0;
    }
    bool Remake;
};
} // namespace

// The default WindowProc passes an unhandled message on to the previous procedure of the window
// it came for: a handler that destroyed that window (and maybe its object) leaves nothing to pass
// it to, and a new window of the same object must not receive it.
TEST_F(WindowBindingTest, AHandlerThatDestroysItsOwnWindowLeavesTheMessageThere) {
    auto* made = new SelfDestroying(log, false);
    made->Name = "made";
    ASSERT_EQ(made->Create(), 1);
    HWND first = made->GetHandle();
    EXPECT_EQ(SendMessage(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("lost")), 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(log.back(), "made deleted");

    SelfDestroying local(log, true);
    ASSERT_EQ(local.Create(), 1);
    first = local.GetHandle();
    // WM_SETTEXT leaves a visible trace: if it were passed on to the new window, the title would
    // no longer be "remade".
    SendMessage(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("meant for the first"));
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(IsWindow(local.GetHandle()));
    EXPECT_EQ(driver.WindowText(local.GetHandle()), "remade");
    local.Destroy();
}

// An object has one window and a window one object. A second Create, or binding a bound object
// or a window bound to another object, is refused with an assertion box (OK carries on), and
// every window keeps its object: before, a message could chase itself for ever.
TEST_F(WindowBindingTest, ASecondBindingIsRefused) {
    std::vector<std::string> boxes;
    // Runs once per box, recording its text before Enter closes it.
    auto answer = [&] {
        boxes.push_back(driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF)));
        driver.PressKey(VK_RETURN);
    };
    driver.SetIdleScript({answer, answer, answer}, [] {});
    LoggingWindow a("TestTop", nullptr, 0, log), b("TestTop", nullptr, 0, log);
    a.Name = "a";
    ASSERT_EQ(a.Create(), 1);
    b.Name = "b";
    ASSERT_EQ(b.Create(), 1);
    HWND aWindow = a.GetHandle(), bWindow = b.GetHandle();

    // Three refusals, one box each: creating again, taking b's window, and attaching the window
    // that a already has.
    EXPECT_EQ(a.Create(), 0);
    a.AttachHandle(bWindow);
    a.AttachHandle(aWindow);
    ASSERT_EQ(boxes.size(), 3u);
    for (const std::string& text : boxes)
        EXPECT_NE(text.find("YWIN"), std::string::npos) << text;
    EXPECT_EQ(a.GetHandle(), aWindow);
    EXPECT_EQ(YWindow::GetYWinPtr(aWindow), &a);
    EXPECT_EQ(YWindow::GetYWinPtr(bWindow), &b);
    // Each object now answers with its own number, so the result shows which one received the
    // message.
    a.Takes = b.Takes = 1;
    a.ResultToSet = 11;
    b.ResultToSet = 22;
    EXPECT_EQ(SendMessage(aWindow, WM_USER + 3, 0, 0), 11);
    EXPECT_EQ(SendMessage(bWindow, WM_USER + 3, 0, 0), 22);
    a.Destroy();
    b.Destroy();
}
