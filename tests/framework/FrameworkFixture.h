// A fixture for the class library's tests: a fresh headless platform per test, an AppMain the
// test supplies, and window classes that log what reaches their handlers.
#pragma once

#include "TestDriver.h"
#include "YApp.h"
#include "YMainWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// What the test's AppMain does; WinMain calls it.
extern std::function<void(YApp&)> TestAppMain;

inline HINSTANCE const TestInstance = reinterpret_cast<HINSTANCE>(0x7E57);

// One handler call, as "OnCommand 203 0".
using CallLog = std::vector<std::string>;

// A window whose handlers log their calls and take only what the test asks them to.
class LoggingWindow : public YWindow {
public:
    LoggingWindow(LPCSTR className, YWindow* parent, UINT id, CallLog& log)
        : YWindow(className, parent, id), Log(log) {}
    ~LoggingWindow() override { Log.push_back(Name + " deleted"); }

    int16_t OnCommand(UINT id, UINT notifyCode) override;
    int16_t OnKey(YMessage& message) override;
    int16_t OnClose() override;
    int16_t OnSize(RECT& rect, UINT sizeType) override;
    int16_t OnMove(int x, int y) override;
    int16_t OnActivate(UINT state, BOOL minimized) override;
    int16_t OnTimer(UINT id) override;
    int16_t OnVScroll(UINT code, int pos) override;
    int16_t OnHScroll(UINT code, int pos) override;
    int16_t OnInitMenu(YMenu menu) override;
    int16_t OnInitMenuPopup(YMenu menu, UINT index, BOOL isSystemMenu) override;
    int16_t OnMenuSelect(UINT item, UINT flags) override;
    int16_t OnMouse(UINT message, POINT point, UINT keys) override;
    int16_t OnOtherMessage(YMessage& message) override;
    int16_t CanClose() override { return CanCloseAnswer; }

    CallLog& Log;
    std::string Name = "window";
    int16_t Takes = 0;       // what every logging handler returns
    LRESULT ResultToSet = 0; // put into the message record by OnOtherMessage
    int16_t CanCloseAnswer = 1;

private:
    int16_t Logged(const std::string& call);
};

class LoggingMainWindow : public YMainWindow {
public:
    explicit LoggingMainWindow(CallLog& log);
    ~LoggingMainWindow() override { Log.push_back("main deleted"); }

    int16_t Idle() override;
    int16_t OnCommand(UINT id, UINT notifyCode) override;
    int16_t OnClose() override;

    CallLog& Log;
    int16_t IdleAnswer = 1;
    int* IdleCalls = nullptr;
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the program: WinMain with this test's instance.
    int RunProgram(std::function<void(YApp&)> appMain);

    TestDriver driver;
    CallLog log;
};
