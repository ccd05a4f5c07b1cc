// A fixture for the USER tests: a fresh platform per test, a window class whose procedure logs
// every message, and per-window handlers a test can put in front of the default processing.
#pragma once

#include "TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class UserTest : public ::testing::Test {
protected:
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    void SetUp() override;
    void TearDown() override;

    HWND MakeTopLevel(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      RECT rect = {40, 30, 440, 330}, const char* title = "Test");
    HWND MakeChild(HWND parent, UINT id, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE);
    void Handle(HWND hwnd, Handler handler) { handlers[hwnd] = std::move(handler); }
    // The messages `hwnd` received (null: any window), in order, limited to `wanted` if given.
    std::vector<UINT> MessagesOf(HWND hwnd, std::initializer_list<UINT> wanted = {}) const;
    std::vector<LoggedMessage> Logged(UINT message) const;
    void ClearLog() { log.clear(); }

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static constexpr const char* ClassName = "UserTestWindow";

    TestDriver driver;
    static std::vector<LoggedMessage> log;
    static std::map<HWND, Handler> handlers;
};

// Fills the client area with one colour in WM_PAINT and counts the paints.
struct SolidPainter {
    COLORREF color;
    int* paints;
    std::optional<LRESULT> operator()(HWND hwnd, UINT message, WPARAM, LPARAM) const;
};
