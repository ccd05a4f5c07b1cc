/*
 * Starts the whole program inside the test process and checks its main window from start to exit:
 * title, menu states, About box, help message, settings file and placement. Each test hands Run a
 * script that receives the main window and gives the driver steps for the program's idle moments,
 * with an optional last action that ends the program. What the steps see goes into the test's
 * locals, because the window is gone by the time Run returns and the checks are made. The settings
 * file outlives a run, so a test that runs the program several times renews it before each one.
 */
#include "InfoBar.h"
#include "ScriptedProgram.h"
#include "SettingsRecord.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "YApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Every test here ends the program by File Exit or the close box: each step must have run,
    // and the exit code be 0.
    int Run(ScriptedProgram::Script script) {
        return program.RunToEnd(driver, std::move(script), 0);
    }
    // Sends WM_INITMENUPOPUP first, as Windows does when a popup opens, so that the program brings
    // the items up to date before their state is read. `popup` counts from 0 along the menu bar,
    // and `id` must be an item in that popup.
    static UINT StateOf(HWND window, int popup, UINT id) {
        HMENU menu = GetSubMenu(GetMenu(window), popup);
        SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(popup, 0));
        return GetMenuState(menu, id, MF_BYCOMMAND);
    }
    std::string IniText() const { return program.IniText(); }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A2)};
    // Refers into `program`, so it must stay declared below it: members are initialised in the
    // order of declaration.
    const fs::path& ini = program.IniPath();
};

} // namespace

TEST_F(MainWindowTest, AFirstStartShowsAnEmptyWorkspaceAndGreysWhatNeedsADocument) {
    std::string title;
    bool infoBarShown = true;
    uint32_t workspace = 0;
    std::vector<std::pair<UINT, bool>> greyed; // (id, greyed) as found
    int code = Run([&](TavrinEdit& main) {
        // The steps copy the handle, because this lambda has returned before they run. The test's
        // own locals can be held by reference, as they live until Run is over.
        HWND window = main.GetHandle();
        driver.SetIdleScript(
            {
                [&, window] {
                    title = driver.WindowText(window);
                    infoBarShown = driver.IsVisible(main.InfoBarWindow->GetHandle());
                    workspace = driver.PixelAt(window, {100, 100});
                    for (UINT id : {102u, 103u, 104u, 105u, 106u})
                        greyed.push_back({id, StateOf(window, 0, id) & MF_GRAYED});
                    // 204 is left out: that is Paste, which depends on the clipboard and has its
                    // own test below.
                    for (UINT id : {202u, 203u, 205u, 206u})
                        greyed.push_back({id, StateOf(window, 1, id) & MF_GRAYED});
                    for (UINT id : {300u, 301u, 302u, 303u})
                        greyed.push_back({id, StateOf(window, 2, id) & MF_GRAYED});
                    driver.SavePng(window, "main-window-empty.png");
                },
                [&] { driver.PressKey('X', TestDriver::Alt); }, // nothing: Alt+X is no command
            },
            [&main] { main.FileExit(); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, "TavrinEdit 1.0");
    EXPECT_FALSE(infoBarShown);
    EXPECT_EQ(workspace, GetSysColor(COLOR_APPWORKSPACE));
    for (auto [id, isGreyed] : greyed)
        EXPECT_TRUE(isGreyed) << id;
}

TEST_F(MainWindowTest, PasteIsOfferedWhenTheClipboardHoldsTextAndShowInfoBarFollowsTheSetting) {
    UINT paste = 0, infoBarCheck = 0, infoBarAfterToggle = 0;
    driver.SetHostClipboardText("from elsewhere");
    Run([&](TavrinEdit& main) {
        HWND window = main.GetHandle();
        driver.SetIdleScript({[&, window] {
                                 // No document is open here, so text on the clipboard is enough
                                 // for Paste to be offered.
                                 paste = StateOf(window, 1, 204);
                                 infoBarCheck = StateOf(window, 3, 403);
                                 // SendMessage returns once the command has been handled, so the
                                 // next line already sees the new state.
                                 SendMessage(window, WM_COMMAND, 403, 0);
                                 infoBarAfterToggle = StateOf(window, 3, 403);
                             }},
                             [&main] { main.FileExit(); });
    });
    EXPECT_FALSE(paste & MF_GRAYED);
    // The check mark follows the setting and not the bar itself, which the first test expects
    // hidden while no document is open.
    EXPECT_TRUE(infoBarCheck & MF_CHECKED);
    EXPECT_FALSE(infoBarAfterToggle & MF_CHECKED);
    EXPECT_NE(IniText().find("ShowInfoBar=0"), std::string::npos) << "written at Exit";
}

TEST_F(MainWindowTest, ExitWritesTheSettingsBesideTheProgramAndTheCloseBoxDoesTheSame) {
    for (bool closeBox : {false, true}) {
        // Removed for each round, so that the text read below was written by this round's exit.
        fs::remove(ini);
        int code = Run([&](TavrinEdit& main) {
            HWND window = main.GetHandle();
            EXPECT_EQ(fs::path(main.IniPath), ini);
            EXPECT_EQ(fs::path(main.HelpPath), fs::path(ini).replace_extension("hlp"));
            // Neither script has a last action: its own steps must end the program, with exit code
            // 0.
            if (closeBox)
                driver.SetIdleScript({[&, window] { driver.RequestClose(window); }});
            else
                driver.SetIdleScript({[&] { driver.PressKey('F', TestDriver::Alt); },
                                      [&] { driver.PressKey('X'); }});
        });
        EXPECT_EQ(code, 0) << closeBox;
        std::string text = IniText();
        EXPECT_NE(text.find("[TavrinEdit 1.0]"), std::string::npos) << closeBox;
        // With the file removed, 50 and 1 cannot have been read from it; they are the program's
        // own values.
        EXPECT_NE(text.find("WinLeftPos=50"), std::string::npos) << closeBox;
        EXPECT_NE(text.find("RepPrompt=1"), std::string::npos) << closeBox;
    }
}

TEST_F(MainWindowTest, TheAboutBoxShowsTheProductAndClosesWithEnter) {
    std::string caption;
    Run([&](TavrinEdit& main) {
        HWND window = main.GetHandle();
        // Posted, so that this step is over before the box opens. The next step then runs from the
        // box's own message loop.
        driver.SetIdleScript({[&, window] { PostMessage(window, WM_COMMAND, 602, 0); },
                              [&] {
                                  caption = driver.WindowText(GetActiveWindow());
                                  driver.SavePng(GetActiveWindow(), "about-box.png");
                                  driver.PressKey(VK_RETURN);
                              }},
                             [&main] { main.FileExit(); });
    });
    EXPECT_EQ(caption, "About TavrinEdit");
}

TEST_F(MainWindowTest, HelpWithoutItsFileSaysSo) {
    std::string shown;
    Run([&](TavrinEdit& main) {
        HWND window = main.GetHandle();
        driver.SetIdleScript({[&] { driver.PressKey(VK_F1); },
                              [&] {
                                  // 0xFFFF is the control id of the text in a message box.
                                  shown = driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF));
                                  driver.PressKey(VK_RETURN);
                              }},
                             [&main] { main.FileExit(); });
        (void)window;
    });
    EXPECT_NE(shown.find("shell_tests.hlp"), std::string::npos) << shown;
}

// Whatever the settings file asks, the window starts on the screen with its caption in reach and
// a usable size, text is readable in its font, and Exit writes the placement the window had.
TEST_F(MainWindowTest, OddSettingsGiveAWindowOnTheScreenAndAReadableFont) {
    // The spans and heights press on the limits of 16 bits: -32768 to 32767 is 65535 wide, more
    // than a signed 16-bit number holds, and 10000 nines fit no integer type. The two "far off"
    // windows have an ordinary size, 500 by 350, so only their position is odd.
    const struct {
        const char* name;
        int left, top, right, bottom;
        std::string fontHeight;
    } cases[] = {
        {"the widest span", -32768, -32768, 32767, 32767, "-12"},
        {"swapped edges", 550, 400, 50, 50, "-32768"},
        {"zero size", 0, 0, 0, 0, "32767"},
        {"far off the top left", -30000, -30000, -29500, -29650, "0"},
        {"far off the bottom right", 30000, 30000, 30500, 30350, std::string(10000, '9')},
        {"bigger than the screen", 0, 0, 32000, 32000, "-12"},
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program reads it.
        std::ofstream(ini) << "[TavrinEdit 1.0]\nWinLeftPos=" << c.left << "\nWinTopPos=" << c.top
                           << "\nWinRightPos=" << c.right << "\nWinBottomPos=" << c.bottom
                           << "\nFontHeight=" << c.fontHeight << "\n";
        // Settings is global and would otherwise carry the values of the case before into this
        // one.
        Settings = SettingsRecord();
        RECT place{};
        int charHeight = 0, charWidth = 0;
        int code = Run([&](TavrinEdit& main) {
            // Measured before any step runs, so this is the placement the window started with.
            GetWindowRect(main.GetHandle(), &place);
            charHeight = main.CharHeight;
            charWidth = main.CharWidth;
            driver.SetIdleScript({}, [&main] { main.FileExit(); });
        });
        EXPECT_EQ(code, 0);
        EXPECT_GE(place.left, 0);
        EXPECT_GE(place.top, 0);
        EXPECT_LE(place.right, screenWidth);
        EXPECT_LE(place.bottom, screenHeight);
        EXPECT_GE(place.right - place.left, 200);
        EXPECT_GE(place.bottom - place.top, 150);
        EXPECT_TRUE(charHeight > 0 && charHeight < 100) << charHeight;
        EXPECT_TRUE(charWidth > 0 && charWidth < 100) << charWidth;
        std::string text = IniText();
        // The line feed ends the number: without it, a value of 5 would also be found in
        // "WinLeftPos=50".
        for (auto [key, value] : {std::pair{"WinLeftPos=", place.left},
                                  {"WinTopPos=", place.top},
                                  {"WinRightPos=", place.right},
                                  {"WinBottomPos=", place.bottom}})
            EXPECT_NE(text.find(key + std::to_string(value) + "\n"), std::string::npos) << key;
    }
}
