/*
 * Turns handler calls into log lines and lets a test supply the program's main function.
 * RunProgram stores the function in a global and enters WinMain, which reaches it again through
 * AppMain. The logging windows append one line per call to a log owned by the test, so the log
 * must outlive them.
 */
#include "FrameworkFixture.h"

std::function<void(YApp&)> TestAppMain;

void AppMain(YApp& app) {
    if (TestAppMain)
        TestAppMain(app);
}

// Every logging handler of LoggingWindow ends here, so Takes decides for all of them at once what
// the caller gets back.
int16_t LoggingWindow::Logged(const std::string& call) {
    Log.push_back(call);
    return Takes;
}

// Puts a space before each value, so the result can follow a handler's name directly: {203, 1}
// gives " 203 1" and the entry "OnCommand 203 1".
static std::string Join(std::initializer_list<long long> values) {
    std::string text;
    for (long long v : values)
        text += " " + std::to_string(v);
    return text;
}

int16_t LoggingWindow::OnCommand(UINT id, UINT code) {
    return Logged("OnCommand" + Join({id, code}));
}
// WParam needs the cast because a braced list does not allow a narrowing conversion.
int16_t LoggingWindow::OnKey(YMessage& m) {
    return Logged("OnKey" + Join({m.Message, static_cast<long long>(m.WParam)}));
}
int16_t LoggingWindow::OnClose() {
    return Logged("OnClose");
}
int16_t LoggingWindow::OnSize(RECT& r, UINT type) {
    return Logged("OnSize" + Join({r.left, r.top, r.right, r.bottom, type}));
}
int16_t LoggingWindow::OnMove(int x, int y) {
    return Logged("OnMove" + Join({x, y}));
}
int16_t LoggingWindow::OnActivate(UINT state, BOOL minimized) {
    return Logged("OnActivate" + Join({state, minimized}));
}
int16_t LoggingWindow::OnTimer(UINT id) {
    return Logged("OnTimer" + Join({id}));
}
int16_t LoggingWindow::OnVScroll(UINT code, int pos) {
    return Logged("OnVScroll" + Join({code, pos}));
}
int16_t LoggingWindow::OnHScroll(UINT code, int pos) {
    return Logged("OnHScroll" + Join({code, pos}));
}
int16_t LoggingWindow::OnInitMenu(YMenu menu) {
    return Logged("OnInitMenu" + Join({reinterpret_cast<long long>(menu.Handle)}));
}
int16_t LoggingWindow::OnInitMenuPopup(YMenu menu, UINT index, BOOL system) {
    return Logged("OnInitMenuPopup" +
                  Join({reinterpret_cast<long long>(menu.Handle), index, system}));
}
int16_t LoggingWindow::OnMenuSelect(UINT item, UINT flags) {
    return Logged("OnMenuSelect" + Join({item, flags}));
}
int16_t LoggingWindow::OnMouse(UINT message, POINT p, UINT keys) {
    return Logged("OnMouse" + Join({message, p.x, p.y, keys}));
}
int16_t LoggingWindow::OnOtherMessage(YMessage& m) {
    if (m.Message < WM_USER)
        return 0; // the platform's own traffic is not what these tests look at
    // The result is stored even when Takes is 0.
    m.Result = ResultToSet;
    return Logged("OnOtherMessage" + Join({m.Message}));
}

// The window is created in the constructor, so GetHandle can be used right after new.
LoggingMainWindow::LoggingMainWindow(CallLog& log) : YMainWindow("TestMain"), Log(log) {
    CreateInfo.SetPosition(20, 20, 400, 300);
    Create();
}

int16_t LoggingMainWindow::Idle() {
    if (IdleCalls)
        ++*IdleCalls;
    return IdleAnswer;
}

int16_t LoggingMainWindow::OnCommand(UINT id, UINT code) {
    Log.push_back("main OnCommand " + std::to_string(id) + " " + std::to_string(code));
    return 0;
}

int16_t LoggingMainWindow::OnClose() {
    Log.push_back("main OnClose");
    return 0;
}

void FrameworkTest::SetUp() {}

// The stored function may hold references to the finished test's locals, so it must not stay
// callable.
void FrameworkTest::TearDown() {
    TestAppMain = nullptr;
}

int FrameworkTest::RunProgram(std::function<void(YApp&)> appMain) {
    TestAppMain = std::move(appMain);
    return WinMain(TestInstance, nullptr, "", SW_SHOWNORMAL);
}
