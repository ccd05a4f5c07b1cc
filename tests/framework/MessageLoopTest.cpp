/*
 * Runs whole programs through RunProgram and checks how the message loop hands out keys, idle time
 * and quit messages. Each test's main function creates the main window, stores it in
 * app.MainWindow, sets the script and then calls app.Run, which returns when the loop ends. What
 * happened is read afterwards from the log and the exit code.
 */
#include "FrameworkFixture.h"

#include <algorithm>

// Compares whole entries, so the numbers have to match as well as the handler's name.
static bool Has(const CallLog& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(FrameworkTest, AnAcceleratorReachesTheMainWindowAndNeverTheFocusedWindow) {
    static const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'C', 203}};
    ASSERT_TRUE(RegisterResource(TestInstance, RT_ACCELERATOR, "YAPPKEYS", keys, 1));
    int code = RunProgram([&](YApp& app) {
        auto* main = new LoggingMainWindow(log);
        app.MainWindow = main;
        auto* child = new LoggingWindow("TestChild", main, 7, log);
        child->Name = "child";
        child->Create();
        EXPECT_NE(app.HAccTable, nullptr);
        driver.SetIdleScript({[=] { child->Focus(); },
                              [&] { driver.PressKey('C', TestDriver::Ctrl); },
                              [&] { driver.TypeText("x"); }},
                             [=] { main->Destroy(); });
        app.Run();
    });
    EXPECT_EQ(code, 0);
    // The numbers are messages and keys: 256 is WM_KEYDOWN with 67 for 'C', and 258 is WM_CHAR
    // with 120 for 'x'.
    EXPECT_TRUE(Has(log, "main OnCommand 203 1")) << "an accelerator says so in the high word";
    EXPECT_FALSE(Has(log, "OnKey 256 67")) << "the child saw the accelerator's key";
    EXPECT_TRUE(Has(log, "OnKey 258 120")) << "ordinary typing still reaches the focus";
    EXPECT_TRUE(Has(log, "child deleted"));
    EXPECT_TRUE(Has(log, "main deleted"));
}

// Idle is called each time the queue empties, until it first declines; then the loop waits.
TEST_F(FrameworkTest, IdleTimeLastsUntilIdleDeclines) {
    for (int16_t answer : {0, 1}) {
        int idleCalls = 0;
        RunProgram([&](YApp& app) {
            auto* main = new LoggingMainWindow(log);
            main->IdleAnswer = answer;
            main->IdleCalls = &idleCalls;
            app.MainWindow = main;
            HWND handle = main->GetHandle();
            // A step that gives no input lets the loop find the queue empty.
            auto nothing = [] {};
            // Each posted message wakes the loop and lets the queue run empty again. If Idle
            // answers 1 it is called at the start and after each of the two messages, so at least
            // 3 times; if it answers 0 the first call is the last.
            driver.SetIdleScript({nothing, [=] { PostMessage(handle, WM_USER + 1, 0, 0); }, nothing,
                                  [=] { PostMessage(handle, WM_USER + 2, 0, 0); }, nothing},
                                 [=] { main->Destroy(); });
            app.Run();
        });
        if (answer == 0)
            EXPECT_EQ(idleCalls, 1);
        else
            EXPECT_GE(idleCalls, 3);
    }
}

TEST_F(FrameworkTest, AQuitFoundWhileIdleEndsTheLoopWithItsCode) {
    // Declared outside the program's main function because the window outlives the loop and is
    // destroyed after it.
    HWND handle = nullptr;
    int code = RunProgram([&](YApp& app) {
        auto* main = new LoggingMainWindow(log);
        app.MainWindow = main;
        handle = main->GetHandle();
        driver.SetIdleScript({[] { PostQuitMessage(7); }}, [] {});
        app.Run();
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(App.ExitCode, 7);
    // A quit message ends the loop without destroying any window, so the main window is still
    // there until the test removes it.
    EXPECT_FALSE(Has(log, "main deleted"));
    DestroyWindow(handle); // the test's own clean-up
    EXPECT_TRUE(Has(log, "main deleted"));
}

TEST_F(FrameworkTest, CloseFromTheSystemMenuReachesOnCommandThenClosesTheProgram) {
    int code = RunProgram([&](YApp& app) {
        auto* main = new LoggingMainWindow(log);
        app.MainWindow = main;
        HWND handle = main->GetHandle();
        driver.SetIdleScript({[=] { PostMessage(handle, WM_SYSCOMMAND, SC_CLOSE, 0); }});
        app.Run();
    });
    EXPECT_EQ(code, 0);
    // 61536 is 0xF060, SC_CLOSE, which arrives as a command id. The handler returns 0, so the
    // close goes on to OnClose and then to the deletion.
    CallLog expected = {"main OnCommand 61536 0", "main OnClose", "main deleted"};
    CallLog seen;
    std::copy_if(log.begin(), log.end(), std::back_inserter(seen),
                 [](const std::string& s) { return s.rfind("main", 0) == 0; });
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameworkTest, TheCloseBoxEndsTheProgramWithExitCodeZero) {
    int code = RunProgram([&](YApp& app) {
        auto* main = new LoggingMainWindow(log);
        app.MainWindow = main;
        HWND handle = main->GetHandle();
        driver.SetIdleScript({[=, this] { driver.RequestClose(handle); }});
        app.Run();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Has(log, "main deleted"));
    // The global pointer must be cleared when the main window goes, or it would point to a deleted
    // object.
    EXPECT_EQ(App.MainWindow, nullptr);
}
