/*
 * Registers the test window class, logs each message its procedure receives and offers it to the
 * window's own handler before DefWindowProc. The log and the handler map are static because a
 * window procedure is called without a fixture object, so SetUp empties both before a test makes
 * windows. Tests then query the log by window or by message.
 */
#include "UserTestSupport.h"

std::vector<LoggedMessage> UserTest::log;
std::map<HWND, UserTest::Handler> UserTest::handlers;

LRESULT CALLBACK UserTest::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the handler runs, so messages the handler itself causes come after the one it
    // is working on.
    log.push_back(LoggedMessage{hwnd, message, wParam, lParam});
    auto it = handlers.find(hwnd);
    if (it != handlers.end()) {
        Handler handler = it->second; // the handler may replace itself
        // An empty result means the handler only watched, and default processing still follows.
        if (std::optional<LRESULT> result = handler(hwnd, message, wParam, lParam))
            return *result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void UserTest::SetUp() {
    log.clear();
    handlers.clear();
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = reinterpret_cast<HINSTANCE>(1);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = ClassName;
    ASSERT_TRUE(RegisterClass(&wc));
}

void UserTest::TearDown() {
    // Handlers may capture a test's locals by reference; those are gone by now, so no later
    // message may reach a handler.
    handlers.clear();
}

HWND UserTest::MakeTopLevel(DWORD style, RECT r, const char* title) {
    return CreateWindow(ClassName, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        nullptr, nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
}

HWND UserTest::MakeChild(HWND parent, UINT id, RECT r, DWORD style) {
    // For a child window the menu argument carries the control id, which GetDlgItem looks up.
    return CreateWindow(ClassName, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                        reinterpret_cast<HINSTANCE>(1), nullptr);
}

std::vector<UINT> UserTest::MessagesOf(HWND hwnd, std::initializer_list<UINT> wanted) const {
    std::vector<UINT> out;
    for (const LoggedMessage& m : log) {
        if (hwnd && m.hwnd != hwnd)
            continue;
        if (wanted.size() && std::find(wanted.begin(), wanted.end(), m.message) == wanted.end())
            continue;
        out.push_back(m.message);
    }
    return out;
}

std::vector<LoggedMessage> UserTest::Logged(UINT message) const {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : log)
        if (m.message == message)
            out.push_back(m);
    return out;
}

std::optional<LRESULT> SolidPainter::operator()(HWND hwnd, UINT message, WPARAM, LPARAM) const {
    if (message != WM_PAINT)
        return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    // `paints` may be null when no count is wanted.
    if (paints)
        ++*paints;
    return 0;
}
