/*
 * Runs a small text editor through the window layer from end to end: a main window with a menu
 * from a resource, and a child that Notepad handles. Typed text reaches Notepad as WM_CHAR, which
 * changes the lines, repaints them and moves the caret and the scroll bar; the test then checks
 * that state and the pixels drawn. Afterwards it opens the Edit menu over the text and closes it
 * again, saving a picture of the window before and during.
 */
#include "UserTestSupport.h"

#include <filesystem>

namespace {
const MenuResourceItem DemoFile[] = {
    {MF_STRING, 100, "&New", nullptr, 0},
    {MF_STRING, 101, "&Open...", nullptr, 0},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {MF_STRING, 108, "E&xit", nullptr, 0},
};
// The test finds Copy by its position in the open popup, 1, so an item put before it would move
// the mouse to another one.
const MenuResourceItem DemoEdit[] = {
    {MF_STRING | MF_GRAYED, 202, "Cu&t\tCtrl+X", nullptr, 0},
    {MF_STRING, 203, "&Copy\tCtrl+C", nullptr, 0},
    {MF_STRING, 204, "&Paste\tCtrl+V", nullptr, 0},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {MF_STRING | MF_CHECKED, 403, "Show &InfoBar", nullptr, 0},
};
const MenuResourceItem DemoHelp[] = {{MF_STRING, 602, "&About...", nullptr, 0}};
// The counts are written by hand: an item added to one of the arrays above needs its number raised
// here. The test opens Edit by its position in this bar, 1.
const MenuResourceItem DemoBar[] = {
    {MF_POPUP, 0, "&File", DemoFile, 4},
    {MF_POPUP, 0, "&Edit", DemoEdit, 5},
    {MF_POPUP, 0, "&Help", DemoHelp, 1},
};

// A tiny text window: typed characters append to lines drawn in the fixed font, with a caret
// after the last character and a vertical bar over the lines.
struct Notepad {
    // Starts with one empty line, so that back() is valid before the first character and the last
    // line's index is not below zero.
    std::vector<std::string> lines{""};
    int charWidth = 0;
    int charHeight = 0;
    static constexpr int Margin = 3;

    // Has to run before the window gets the focus or paints, as the caret's height and the lines'
    // places come from these sizes. The font is selected first because GetTextMetrics measures the
    // one in the device context.
    void Measure(HWND hwnd) {
        HDC dc = GetDC(hwnd);
        SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(hwnd, dc);
        charWidth = tm.tmAveCharWidth;
        charHeight = tm.tmHeight + tm.tmExternalLeading;
    }
    // Counts one cell for each character, which holds only in a fixed font. After 23 characters on
    // the second line it gives x = 3 + 23 * charWidth and y = 3 + charHeight.
    POINT CaretCell() const {
        return POINT{Margin + static_cast<int>(lines.back().size()) * charWidth,
                     Margin + static_cast<int>(lines.size() - 1) * charHeight};
    }
    std::optional<LRESULT> operator()(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_SETFOCUS:
            // The caret is a shared resource that belongs to the window with the focus, so it is
            // made here and destroyed at WM_KILLFOCUS. It starts hidden, hence ShowCaret.
            CreateCaret(hwnd, nullptr, 2, charHeight);
            SetCaretPos(CaretCell().x, CaretCell().y);
            ShowCaret(hwnd);
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            return 0;
        case WM_CHAR:
            if (wParam == '\r')
                lines.emplace_back();
            else
                lines.back().push_back(static_cast<char>(wParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            UpdateWindow(hwnd);
            SetCaretPos(CaretCell().x, CaretCell().y);
            // The range grows before the position is set, and only the second call redraws the
            // bar. Two lines give a range of 0 to 22 and position 1.
            SetScrollRange(hwnd, SB_VERT, 0, static_cast<int>(lines.size()) + 20, FALSE);
            SetScrollPos(hwnd, SB_VERT, static_cast<int>(lines.size()) - 1, TRUE);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
            HDC dc = BeginPaint(hwnd, &ps);
            SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
            for (size_t i = 0; i < lines.size(); ++i)
                TextOut(dc, Margin, Margin + static_cast<int>(i) * charHeight, lines[i].data(),
                        static_cast<int>(lines[i].size()));
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return std::nullopt;
        }
    }
};

using DemonstrationTest = UserTest;

TEST_F(DemonstrationTest, WindowWithMenuScrollBarsAndCaretTypedIntoAndSaved) {
    HINSTANCE program = reinterpret_cast<HINSTANCE>(1);
    ASSERT_TRUE(RegisterResource(program, RT_MENU, "DEMOMENU", DemoBar, 3));
    HWND main = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, {0, 0, 480, 320},
                             "Demonstration - notes.txt");
    // The name differs in case from the registered one on purpose of the lookup: resource names
    // match without regard to case.
    SetMenu(main, LoadMenu(program, "DemoMenu"));
    Handle(main, SolidPainter{GetSysColor(COLOR_APPWORKSPACE), nullptr});
    RECT area = driver.ClientRect(main);
    HWND text =
        MakeChild(main, 1, {0, 0, area.right, area.bottom}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    // The handler holds a copy of the pointer, so the test reads the same lines and sizes that the
    // window works with.
    auto notepad = std::make_shared<Notepad>();
    notepad->Measure(text);
    Handle(text, [notepad](HWND h, UINT m, WPARAM w, LPARAM l) { return (*notepad)(h, m, w, l); });
    SetScrollRange(text, SB_VERT, 0, 20, FALSE);
    SetScrollRange(text, SB_HORZ, 0, 100, FALSE);
    SetScrollPos(text, SB_HORZ, 30, FALSE);
    ShowWindow(main, SW_SHOW);
    SetFocus(text);
    driver.RunUntilIdle();

    // The carriage return starts the second line, which then gets 23 characters.
    driver.TypeText("Hello, platform!\rSecond line: 0123456789");
    driver.RunUntilIdle();

    EXPECT_EQ(notepad->lines.size(), 2u);
    EXPECT_EQ(notepad->lines[1], "Second line: 0123456789");
    EXPECT_EQ(driver.CaretOwner(), text);
    POINT caret = driver.CaretPos();
    EXPECT_EQ(caret.x, Notepad::Margin + 23 * notepad->charWidth);
    EXPECT_EQ(caret.y, Notepad::Margin + notepad->charHeight);
    EXPECT_EQ(GetScrollPos(text, SB_VERT), 1);
    // The text ends where 23 fixed cells end: ink left of the caret, none right of it.
    bool inkBefore = false, inkAfter = false;
    for (int y = caret.y; y < caret.y + notepad->charHeight; ++y) {
        // Both scans keep clear of the caret, which is two pixels wide from caret.x: this one
        // stops at caret.x - 2, the next starts at caret.x + 2.
        for (int x = caret.x - notepad->charWidth; x < caret.x - 1; ++x)
            inkBefore = inkBefore || driver.PixelAt(text, {x, y}) != RGB(255, 255, 255);
        for (int x = caret.x + 2; x < caret.x + 3 * notepad->charWidth; ++x)
            inkAfter = inkAfter || driver.PixelAt(text, {x, y}) != RGB(255, 255, 255);
    }
    EXPECT_TRUE(inkBefore);
    EXPECT_FALSE(inkAfter);

    std::string saved = driver.SavePng(main, "platform-user/demonstration.png");
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(std::filesystem::exists(saved));

    // The same window with its Edit menu open.
    RECT title;
    ASSERT_TRUE(driver.MenuBarItemRect(main, 1, title));
    driver.ClickScreen(POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2});
    driver.RunUntilIdle();
    ASSERT_TRUE(driver.IsMenuOpen());
    RECT copy;
    ASSERT_TRUE(driver.OpenPopupItemRect(0, 1, copy));
    driver.MouseMoveScreen(POINT{copy.left + 5, copy.top + 2});
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.SavePng(main, "platform-user/demonstration-menu.png").empty());

    // Closing the menu gives back exactly what was beneath it.
    driver.PressKey(VK_ESCAPE);
    // The first Escape closes the popup, the second leaves the menu bar.
    driver.PressKey(VK_ESCAPE);
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.IsMenuOpen());
    POINT under{copy.left + 5, copy.top + 2};
    // The item's rectangle is in screen coordinates, while PixelAt is given a point in the text
    // window.
    ScreenToClient(text, &under);
    EXPECT_EQ(driver.PixelAt(text, under), RGB(255, 255, 255));
}
} // namespace
