// A shown top-level window on the headless backend that records the WM_COMMAND notifications
// of the controls made inside it; input goes through the test driver.
#pragma once

#include "TestDriver.h"
#include "controls/ControlClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ControlFixture : public ::testing::Test {
protected:
    struct Notification {
        int id;
        int code;
        uintptr_t handleLow;
    };

    void SetUp() override {
        ASSERT_TRUE(RegisterControlClasses());
        Log().clear();
        WNDCLASS parentClass{};
        parentClass.lpfnWndProc = ParentProc;
        parentClass.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW) + 1);
        parentClass.lpszClassName = "ControlTestParent";
        RegisterClass(&parentClass);
        parent =
            CreateWindowEx(0, "ControlTestParent", "Controls", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           20, 20, 460, 320, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        ShowWindow(parent, SW_SHOW);
        driver.RunUntilIdle();
    }

    HWND Make(LPCSTR className, LPCSTR text, DWORD style, RECT r, int id) {
        HWND made =
            CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        EXPECT_NE(made, nullptr) << className;
        driver.RunUntilIdle();
        return made;
    }

    int Count(int id, int code) const {
        int n = 0;
        for (const Notification& each : Log())
            n += each.id == id && each.code == code;
        return n;
    }

    // Width of text in the system font, which the controls use unless told otherwise.
    static int TextWidth(const std::string& text) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SIZE size{};
        GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }

    static TEXTMETRIC SystemMetrics() {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return metrics;
    }

    // Whether any pixel of the client rectangle `area` differs from `background`.
    bool HasInk(HWND hwnd, RECT area, COLORREF background = RGB(255, 255, 255)) const {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (driver.PixelAt(hwnd, POINT{x, y}) != background)
                    return true;
        return false;
    }

    // The leftmost column in [from, to) of rows [top, bottom) holding a pixel unlike background.
    int FirstInkColumn(HWND hwnd, int from, int to, int top, int bottom,
                       COLORREF background = RGB(255, 255, 255)) const {
        for (int x = from; x < to; ++x)
            if (HasInk(hwnd, RECT{x, top, x + 1, bottom}, background))
                return x;
        return -1;
    }

    static std::vector<Notification>& Log() {
        static std::vector<Notification> log;
        return log;
    }

    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND) {
            Log().push_back({static_cast<int>(wParam), HIWORD(lParam), LOWORD(lParam)});
            if (OnCommand())
                OnCommand()(static_cast<int>(wParam), HIWORD(lParam));
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    // A reaction of the parent to a notification, for tests where the parent acts on it.
    static std::function<void(int, int)>& OnCommand() {
        static std::function<void(int, int)> react;
        return react;
    }

    void TearDown() override { OnCommand() = nullptr; }

    TestDriver driver;
    HWND parent = nullptr;
};
