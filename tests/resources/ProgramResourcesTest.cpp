/*
 * Loads the program's menu, accelerators, dialog templates and icon through the platform and
 * compares them with tables of expected names, ids and colours. The fixture registers the
 * resources under a made-up instance handle, and the loads find them by passing the same handle.
 * The driver supplies key presses, a step to run when a dialog is idle, and pixels to read, so
 * that accelerators turn into commands and modal dialogs end without a person.
 */
#include "ProgramResources.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7A1);

class ProgramResourcesTest : public ::testing::Test {
protected:
    // The driver is a member and so is built before SetUp runs; the registration can count on it
    // being there.
    void SetUp() override { ASSERT_TRUE(ProgramResources::Register(Program)); }
    TestDriver driver;
};

std::string MenuText(HMENU menu, int position) {
    // Zeroed first, so a call that fails yields an empty string and the comparison shows a plain
    // mismatch. Texts longer than 63 characters are cut.
    char text[64] = {};
    GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Separators are items as well, so the list also fixes where they stand. A submenu would show as
// -1, the value GetMenuItemID gives for an item without an id.
std::vector<int> CommandIds(HMENU popup) {
    std::vector<int> ids;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        ids.push_back(static_cast<int>(GetMenuItemID(popup, i)));
    return ids;
}

} // namespace

TEST_F(ProgramResourcesTest, TheMenuBarHoldsEveryCommandInItsPlace) {
    HMENU bar = LoadMenu(Program, "YAPPMENU");
    ASSERT_NE(bar, nullptr);
    const struct {
        const char* title;
        std::vector<int> ids; // -1... a separator has id 0
    } popups[] = {
        {"&File", {100, 101, 103, 104, 105, 102, 0, 106, 0, 108}},
        {"&Edit", {200, 201, 0, 202, 203, 204, 205, 0, 206}},
        {"&Text", {300, 301, 302, 0, 303}},
        {"&Options", {400, 401, 402, 0, 403}},
        {"&Window", {500, 501, 0, 502, 0, 503, 504}},
        {"&Help", {600, 0, 602}},
    };
    // Stops the test on a mismatch, because the loop and the lookups below go by position.
    ASSERT_EQ(GetMenuItemCount(bar), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(MenuText(bar, i), popups[i].title);
        EXPECT_EQ(CommandIds(GetSubMenu(bar, i)), popups[i].ids) << popups[i].title;
    }
    // The part after the tab is only a label in the menu; the accelerator table, tested next, is
    // what makes the key work.
    EXPECT_EQ(MenuText(GetSubMenu(bar, 1), 0), "&Undo\tCtrl+Z");
    EXPECT_EQ(MenuText(GetSubMenu(bar, 1), 1), "&Redo\tCtrl+Y");
    EXPECT_EQ(MenuText(GetSubMenu(bar, 1), 3), "Cu&t\tCtrl+X");
    EXPECT_EQ(MenuText(GetSubMenu(bar, 5), 0), "&Contents\tF1");
    // No window was given this bar, so the test has to free it, and its popups go with it.
    DestroyMenu(bar);
}

TEST_F(ProgramResourcesTest, EachAcceleratorGivesItsCommand) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The command is left on the window as a property because a lambda used as a window
        // procedure cannot capture a local variable.
        if (message == WM_COMMAND)
            SetProp(hwnd, "last", reinterpret_cast<HANDLE>(wParam));
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    windowClass.lpszClassName = "KeysTest";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(0, "KeysTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                 100, nullptr, nullptr, Program, nullptr);
    SetFocus(window);
    HACCEL keys = LoadAccelerators(Program, "YAPPKEYS");
    ASSERT_NE(keys, nullptr);
    // Command 0 in the last three rows means that the key without its modifier must give no
    // command at all.
    const struct {
        UINT key;
        unsigned modifiers;
        uintptr_t command;
    } cases[] = {
        {VK_DELETE, TestDriver::Shift, 202},
        {VK_INSERT, TestDriver::Ctrl, 203},
        {VK_INSERT, TestDriver::Shift, 204},
        {'X', TestDriver::Ctrl, 202},
        {'C', TestDriver::Ctrl, 203},
        {'V', TestDriver::Ctrl, 204},
        {'Z', TestDriver::Ctrl, 200},
        {VK_BACK, TestDriver::Alt, 200},
        {'Y', TestDriver::Ctrl, 201},
        {'Z', TestDriver::Ctrl | TestDriver::Shift, 201},
        {VK_F3, 0, 302},
        {VK_F1, 0, 600},
        {VK_DELETE, 0, 0},
        {VK_BACK, 0, 0},
        {'C', 0, 0},
    };
    for (const auto& c : cases) {
        // Neighbouring rows can expect the same command, as Ctrl+Z and Alt+Backspace both give
        // 200; without the reset a key that does nothing would pass on the value of the row
        // before.
        SetProp(window, "last", nullptr);
        driver.PressKey(c.key, c.modifiers);
        driver.RunUntilIdle(window, keys);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProp(window, "last")), c.command)
            << "key " << c.key << " modifiers " << c.modifiers;
    }
    DestroyWindow(window);
}

// Every template opens with the controls the program reaches by id; a picture of each is kept for
// a person to look at.
TEST_F(ProgramResourcesTest, EveryDialogOpensWithItsControls) {
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> controls;
    } dialogs[] = {
        {"ABOUT_DLG", {{IDOK, "Button"}}},
        {"FIND_DLG",
         {{100, "Edit"},
          {101, "Button"},
          {102, "Button"},
          {103, "Button"},
          {104, "Button"},
          {IDOK, "Button"},
          {IDCANCEL, "Button"}}},
        {"REPLACE_DLG",
         {{100, "Edit"},
          {101, "Edit"},
          {102, "Button"},
          {103, "Button"},
          {104, "Button"},
          {105, "Button"},
          {106, "Button"},
          {107, "Button"},
          {IDOK, "Button"},
          {IDCANCEL, "Button"}}},
        {"GOTO_DLG", {{100, "Edit"}, {IDOK, "Button"}, {IDCANCEL, "Button"}}},
        {"PRINT_DLG", {{100, "Static"}, {IDCANCEL, "Button"}}},
        {"ENV_DLG",
         {{100, "Button"},
          {101, "Button"},
          {102, "Button"},
          {103, "Button"},
          {104, "Button"},
          {105, "Button"},
          {IDOK, "Button"}}},
        {"TAB_DLG", {{100, "Edit"}, {IDOK, "Button"}, {IDCANCEL, "Button"}}},
        {"FILE_DLG", {{100, "ListBox"}, {IDOK, "Button"}, {IDCANCEL, "Button"}}},
        {"WINDOW_DLG", {{100, "ListBox"}, {IDOK, "Button"}, {IDCANCEL, "Button"}}},
    };
    for (const auto& d : dialogs) {
        std::vector<std::string> missing;
        // DialogBox does not return until the dialog ends, so the checks have to run from inside
        // its modal loop, once the dialog has nothing left to do.
        driver.SetIdleScript({[&] {
            HWND dialog = GetActiveWindow();
            for (auto [id, className] : d.controls) {
                char found[32] = {};
                GetClassName(GetDlgItem(dialog, id), found, sizeof found);
                // A control that does not exist leaves `found` empty, so it is reported in the
                // same way as one of the wrong class.
                if (strcasecmp(found, className) != 0)
                    missing.push_back(std::to_string(id));
            }
            driver.SavePng(dialog, std::string(d.name) + ".png");
            // The dialog manager turns Escape into a WM_COMMAND with IDCANCEL, even in ABOUT_DLG,
            // where no cancel button is listed. Without it the dialog would stay open and the test
            // would hang.
            driver.PressKey(VK_ESCAPE);
        }});
        int result = DialogBox(
            Program, d.name, nullptr, [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                // A button click has notification code 0 in the high word, so the whole wParam can
                // be compared with the id.
                if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
                    EndDialog(dialog, static_cast<int>(wParam));
                // True for WM_INITDIALOG lets the dialog manager set the first focus; false
                // otherwise leaves the message to default processing.
                return message == WM_INITDIALOG;
            });
        EXPECT_EQ(result, IDCANCEL) << d.name;
        EXPECT_TRUE(missing.empty())
            << d.name << " lacks control " << (missing.empty() ? "" : missing[0]);
    }
}

TEST_F(ProgramResourcesTest, TheIconDrawsItsColourImageAndLeavesTransparentPixelsAlone) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    // Black tells the cases apart: a transparent pixel stays black, while the page, the line and
    // the pencil have other colours.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "IconTest";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(0, "IconTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                 nullptr, Program, nullptr);
    // Lets the background be painted first, as a paint after DrawIcon would wipe the icon out.
    driver.RunUntilIdle();
    HICON icon = LoadIcon(Program, "YAPPICON");
    ASSERT_NE(icon, nullptr);
    HDC dc = GetDC(window);
    // Drawn at (4, 4), so pixel (x, y) of the icon lies at (4 + x, 4 + y) in the window: the
    // pencil's (26, 11) is read at (30, 15).
    EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
    ReleaseDC(window, dc);
    EXPECT_EQ(driver.PixelAt(window, {4 + 0, 4 + 0}), RGB(0, 0, 0)) << "transparent corner";
    EXPECT_EQ(driver.PixelAt(window, {4 + 5, 4 + 5}), RGB(255, 255, 255)) << "the page";
    EXPECT_EQ(driver.PixelAt(window, {4 + 6, 4 + 8}), RGB(0, 0, 128)) << "a written line";
    EXPECT_EQ(driver.PixelAt(window, {4 + 26, 4 + 11}), RGB(255, 255, 0)) << "the pencil";
    EXPECT_FALSE(DrawIcon(dc, 0, 0, nullptr));
    DestroyWindow(window);
}
