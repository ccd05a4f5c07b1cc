/*
 * Runs the help window through WinHelp against a real file: opening, scrolling, reuse, closing and
 * refusal. The fixture writes a help file into a fresh temporary directory and creates an owner
 * window, and OpenHelp then asks for the contents and returns the one window that appears.
 * TestDriver supplies keys, pixels and window state. Posted work is carried out by RunUntilIdle,
 * so the tests call it after an action and before they look at its outcome.
 */
#include "help/HelpWindow.h"
#include "TestDriver.h"
#include "dialog/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tavrin-help-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        helpFile = dir + "/TAVEDIT.hlp";
        std::string text = "# Contents\nThe editor keeps text in lines.\n\n# Keys\n";
        for (int i = 1; i <= 80; ++i)
            text += "  Key " + std::to_string(i) + "\tdoes something\n";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test opens it.
        std::ofstream(helpFile, std::ios::binary) << text;

        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = DefWindowProc;
        // A window class may name a system colour instead of a brush, given as the colour's index
        // plus one.
        ownerClass.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_APPWORKSPACE) + 1);
        ownerClass.lpszClassName = "HelpOwner";
        RegisterClass(&ownerClass);
        owner = CreateWindowEx(0, "HelpOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                               300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        driver.RunUntilIdle();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Uses EXPECT because ASSERT cannot return from a function with a value. A null result means
    // no window opened, so callers assert on it before going on.
    HWND OpenHelp() {
        EXPECT_TRUE(WinHelp(owner, helpFile.c_str(), HELP_CONTENTS, 0));
        driver.RunUntilIdle();
        std::vector<HWND> shown = HelpWindow::All();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? nullptr : shown[0];
    }

    // Right and bottom are exclusive, and one pixel that is not pure white is enough.
    bool HasInk(HWND hwnd, RECT area) const {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (driver.PixelAt(hwnd, POINT{x, y}) != RGB(255, 255, 255))
                    return true;
        return false;
    }

    TestDriver driver;
    std::string dir, helpFile;
    HWND owner = nullptr;
};

} // namespace

TEST_F(HelpWindowTest, ContentsOpensATopLevelWindowShowingTheFile) {
    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(GetParent(help), nullptr);
    EXPECT_TRUE(driver.IsVisible(help));
    EXPECT_EQ(driver.ActiveWindow(), help);
    EXPECT_EQ(driver.WindowText(help), "Help - TAVEDIT.hlp");
    const std::vector<HelpLayout::Row>& rows = *HelpWindow::RowsOf(help);
    // Two headings, one line of text, the blank row before the second heading and 80 keys make 84.
    // Key 1 is therefore row 4 and Key 10 row 13.
    ASSERT_EQ(rows.size(), 84u);
    EXPECT_EQ(rows[0].Text(), "Contents");
    EXPECT_TRUE(rows[0].bold);
    EXPECT_EQ(rows[1].Text(), "The editor keeps text in lines.");
    EXPECT_FALSE(rows[1].bold);
    EXPECT_EQ(rows[4].Text(), "  Key 1\tdoes something");
    EXPECT_EQ(rows[4].cells[1].x, rows[13].cells[1].x) << "Key 1 and Key 10 line up";
    EXPECT_TRUE(GetWindowLong(help, GWL_STYLE) & WS_VSCROLL) << "more rows than the window holds";

    // The first row, "Contents", has ink at the left and none far to the right.
    RECT client = driver.ClientRect(help);
    const int firstRowBottom = 20;
    EXPECT_TRUE(HasInk(help, RECT{0, 0, client.right / 3, firstRowBottom}));
    EXPECT_FALSE(HasInk(help, RECT{client.right / 2, 0, client.right - 40, firstRowBottom}));
    EXPECT_NE(driver.SavePng(help, "help-window.png"), "");
}

TEST_F(HelpWindowTest, KeysAndTheScrollBarScrollTheText) {
    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    int minPos = 0, last = 0;
    GetScrollRange(help, SB_VERT, &minPos, &last);
    ASSERT_GT(last, 0);
    // The steps run in order, each from the row the last one left. They also press Up at the top
    // and Down at the end, where the position must hold. The size of a page depends on the window,
    // so -1 records the row reached instead of comparing it.
    const struct {
        UINT key;
        int expectedTop; // -1: one page down from the top
    } steps[] = {{VK_DOWN, 1},   {VK_UP, 0},      {VK_UP, 0},  {VK_NEXT, -1},
                 {VK_END, last}, {VK_DOWN, last}, {VK_HOME, 0}};
    int page = 0;
    for (const auto& step : steps) {
        driver.PressKey(step.key);
        driver.RunUntilIdle();
        int top = HelpWindow::TopRowOf(help);
        if (step.expectedTop == -1) {
            page = top;
            EXPECT_GT(page, 5) << "a page is many rows";
        } else {
            EXPECT_EQ(top, step.expectedTop) << step.key;
        }
        EXPECT_EQ(GetScrollPos(help, SB_VERT), top) << step.key;
    }
    // VK_HOME left the window at row 0, so one page down by the scroll bar must land on the same
    // row that VK_NEXT reached.
    SendMessage(help, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(HelpWindow::TopRowOf(help), page);
    SendMessage(help, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(HelpWindow::TopRowOf(help), page + 1);
}

TEST_F(HelpWindowTest, ASecondCallBringsTheWindowForwardAndQuitClosesIt) {
    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    // Scrolls away from the top first; otherwise the check for row 0 after the second call would
    // prove nothing.
    driver.PressKey(VK_NEXT);
    SetActiveWindow(owner);
    driver.RunUntilIdle();
    ASSERT_EQ(driver.ActiveWindow(), owner);

    // The same file spelled differently, so the open window has to be found by the file and not by
    // comparing path strings.
    std::string samePath = dir + "/./TAVEDIT.hlp";
    EXPECT_TRUE(WinHelp(owner, samePath.c_str(), HELP_CONTENTS, 0));
    driver.RunUntilIdle();
    EXPECT_EQ(HelpWindow::All(), std::vector<HWND>{help}) << "no second window";
    EXPECT_EQ(driver.ActiveWindow(), help);
    EXPECT_EQ(HelpWindow::TopRowOf(help), 0) << "back at the contents";

    EXPECT_TRUE(WinHelp(owner, helpFile.c_str(), HELP_QUIT, 0));
    driver.RunUntilIdle();
    EXPECT_FALSE(IsWindow(help));
    EXPECT_TRUE(HelpWindow::All().empty());
    // HELP_QUIT succeeds with no help window open, so a program can send it on exit without
    // checking first.
    EXPECT_TRUE(WinHelp(owner, helpFile.c_str(), HELP_QUIT, 0)) << "nothing to close is fine";
    EXPECT_TRUE(IsWindow(owner));
}

TEST_F(HelpWindowTest, EscClosesTheWindow) {
    HWND help = OpenHelp();
    ASSERT_NE(help, nullptr);
    driver.PressKey(VK_DOWN);
    EXPECT_TRUE(IsWindow(help)) << "other keys scroll";
    driver.PressKey(VK_ESCAPE);
    driver.RunUntilIdle();
    EXPECT_FALSE(IsWindow(help));
    EXPECT_TRUE(HelpWindow::All().empty());
    EXPECT_TRUE(IsWindow(owner));
}

TEST_F(HelpWindowTest, AFileThatCannotBeReadIsReportedAndOpensNothing) {
    const std::string missing = dir + "/Missing.hlp";
    // One path does not exist; the other exists but is a directory. Both must end in the same
    // message.
    for (const std::string& path : {missing, dir}) {
        std::string message;
        // The script is set before WinHelp because the message box comes up during that call; it
        // reads the text, then presses Enter to end the box. If no box appeared, message would
        // stay empty and the comparison below would fail.
        driver.SetIdleScript({[&] {
            HWND box = driver.ActiveWindow();
            message = driver.WindowText(GetDlgItem(box, MessageBoxDialog::MessageTextId));
            driver.PressKey(VK_RETURN);
        }});
        EXPECT_FALSE(WinHelp(owner, path.c_str(), HELP_CONTENTS, 0));
        EXPECT_EQ(message, "Cannot open help file '" + path + "'.");
        EXPECT_TRUE(HelpWindow::All().empty());
    }
    // The file is readable here, so the refusal can only come from the command.
    EXPECT_FALSE(WinHelp(owner, helpFile.c_str(), 0x0101, 0)) << "an unknown command";
    EXPECT_TRUE(HelpWindow::All().empty());
}
