// The Options popup driven as a person would: a larger font chosen in the font dialog, scroll bars
// and backups switched in the environment dialog, the tab width typed, the information bar
// toggled.
#include "EnvironmentDialog.h"
#include "InfoBar.h"
#include "ScriptedProgram.h"
#include "ScriptSteps.h"
#include "SettingsRecord.h"
#include "TabWidthDialog.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "commdlg/FontDialog.h"
#include "dialog/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {


// Gives each test its own folder, driver and program. The helpers that return steps do nothing
// when called: the list is built before the program starts, and `main` is set only while Run is at
// work, so it may be used inside a step but not while the list is put together.
class OptionCommandsTest : public ::testing::Test {
protected:
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folder. An earlier process may have had the same id, so what it left is removed
    // first.
    void SetUp() override {
        home = fs::current_path();
        directory = fs::temp_directory_path() /
                    ("tavrin-options-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    // Goes back to the first folder before removing the test's own, so that the process is not
    // left standing in a folder that no longer exists.
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(directory);
    }

    // Runs the program with the steps, one each time a loop of it is idle; `before` runs once the
    // main window exists, on the settings a missing settings file gives. Every step must run and
    // the program end with `exitCode` (0 for steps that end with File Exit).
    void Run(std::vector<Step> steps, std::function<void()> before = {},
             int exitCode = TestDriver::ScriptEndedExitCode) {
        program.RunToEnd(
            driver,
            [this, steps = std::move(steps), before](TavrinEdit& window) {
                // Set ahead of `before` and the steps, since both may use it.
                main = &window;
                // Calling an empty std::function throws, and tests that need no special settings
                // pass none.
                if (before)
                    before();
                driver.SetIdleScript(steps);
            },
            exitCode);
        // The window is gone once RunToEnd returns, so the pointer must not outlive it.
        main = nullptr;
    }

    // Binary mode puts CR LF and LF on the disk exactly as given. The file is closed when the
    // statement ends, so it can be opened at once.
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path path = directory / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Gives the bytes unchanged, so that line ends can be compared too. A file that does not exist
    // gives an empty string.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A menu command chosen with the keyboard: Alt and the popup's letter, then the item's.
    std::vector<Step> Menu(UINT popup, UINT item) {
        // Two steps and not one, so that the popup has opened by the time the item's letter
        // arrives. The letters are held by value, as the steps run long after this call.
        return {[this, popup] { driver.PressKey(popup, TestDriver::Alt); },
                [this, item] { driver.PressKey(item); }};
    }
    // Three steps: two for the menu, and one that types the full path into the dialog and accepts
    // it. A step placed after these finds the document open.
    std::vector<Step> Open(const fs::path& path) {
        std::vector<Step> steps = Menu('F', 'O');
        steps.push_back([this, path] {
            driver.TypeText(path.string());
            driver.PressKey(VK_RETURN);
        });
        return steps;
    }
    // The current tile split across, then its new half split twice down: four tiles.
    std::vector<Step> SplitIntoFour() {
        return Join({Menu('W', 'W'), Menu('W', 'H'), Menu('W', 'H')});
    }

    // Collects the tiles in the program's own order and ends whether NextBufferWin gives null
    // after the last tile or comes round to the first. With A, B and C in a ring, the tile after C
    // is A, so the loop stops with three; a single tile that follows itself is taken once. Without
    // a tile the result is empty.
    std::vector<TavEditWindow*> Tiles() const {
        std::vector<TavEditWindow*> tiles;
        TavEditWindow* first = main->FirstBufferWin();
        for (TavEditWindow* w = first; w; w = main->NextBufferWin(w)) {
            tiles.push_back(w);
            if (main->NextBufferWin(w) == first)
                break;
        }
        return tiles;
    }
    // Reads the window's style bits, so it tells whether the tile has the bar at this moment,
    // whatever the setting says. `bar` is WS_VSCROLL or WS_HSCROLL.
    static bool BarShown(const TavEditWindow* tile, DWORD bar) {
        return (GetWindowLong(tile->GetHandle(), GWL_STYLE) & bar) != 0;
    }

    // Whatever window is active when the step runs: a dialog, or a message box on top of it. The
    // same call can therefore give different windows in successive steps.
    HWND Dialog() const { return driver.ActiveWindow(); }
    // Null when the active window has no such control, which the tab width test uses to see
    // whether its dialog is still open.
    HWND Item(int id) const { return GetDlgItem(Dialog(), id); }
    // Empty when no message box is up, so a message that fails to appear shows as a failed
    // comparison.
    std::string MessageText() const {
        HWND text = Item(MessageBoxDialog::MessageTextId);
        return text ? driver.WindowText(text) : std::string();
    }
    // Clicks the middle of the control. A client rectangle starts at 0,0, so half of right and
    // bottom is the centre: a box of 80 by 20 is clicked at 40,10. The control must be in the
    // active window.
    void ClickItem(int id) {
        RECT r = driver.ClientRect(Item(id));
        driver.Click(Item(id), POINT{r.right / 2, r.bottom / 2});
    }
    // Joins the lines with "|" and puts none after the last, so a document that ends with a line
    // break shows a "|" at its end, for its empty last line. The text is taken by its length and
    // needs no terminating zero.
    static std::string Lines(const TavEditBuffer* document) {
        std::string text;
        for (const TextLine* line = document->FirstLine; line; line = line->Next)
            text += std::string(line->Text, line->Length) + (line->Next ? "|" : "");
        return text;
    }
    // The vertical resolution, needed to turn a size in points into the height in pixels that the
    // settings file keeps.
    static int ScreenDpi() {
        HDC dc = GetDC(nullptr);
        int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return dpi;
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A5)};
    TavrinEdit* main = nullptr;
    fs::path home, directory;
};

// What a tile reports about itself beside the size of its client area in pixels, so that one can
// be checked against the other.
struct TileMetrics {
    int16_t rows, columns;
    int height, width;
};

TEST_F(OptionCommandsTest, ALargerFontFromTheFontDialogReachesEveryTileAndTheCaret) {
    fs::path file = Write("letters.txt", "alpha\r\nbeta\r\ngamma\r\n");
    std::vector<TileMetrics> before, after;
    SIZE caretBefore{}, caretAfter{};
    int16_t heightBefore = 0;
    RECT barBefore{}, barAfter{};
    std::string dialogTitle;
    // Run once before and once after the change of font, with the tiles in the same order, so that
    // equal indexes mean the same tile.
    auto measure = [this](std::vector<TileMetrics>& into) {
        for (TavEditWindow* tile : Tiles()) {
            RECT client = driver.ClientRect(tile->GetHandle());
            into.push_back({tile->Rows(), tile->Columns(), client.bottom, client.right});
        }
    };
    Run(
        Join({Open(file),
              SplitIntoFour(),
              {[&] {
                  measure(before);
                  caretBefore = driver.CaretSize();
                  heightBefore = main->CharHeight;
                  barBefore = driver.WindowRect(main->InfoBarWindow->GetHandle());
                  EXPECT_NE(driver.SavePng(main->GetHandle(), "font-before.png"), "");
              }},
              Menu('O', 'F'),
              {[&] {
                   dialogTitle = driver.WindowText(Dialog());
                   // Alt+S goes to the size box, where 16 is typed as points; the name of the font
                   // is left as it was.
                   driver.PressKey('S', TestDriver::Alt);
                   driver.TypeText("16");
                   driver.PressKey(VK_RETURN);
               },
               [&] {
                   measure(after);
                   caretAfter = driver.CaretSize();
                   barAfter = driver.WindowRect(main->InfoBarWindow->GetHandle());
                   EXPECT_NE(driver.SavePng(main->GetHandle(), "font-after.png"), "");
               }},
              Menu('F', 'X')}),
        [] { Settings.SetShowInfoBar(); }, 0);

    EXPECT_EQ(dialogTitle, "Font");
    // Asserted, not merely expected, because the loop below indexes both lists up to 3.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    // The caret is as tall as a line of text. The height of the new caret can therefore stand for
    // the new character height in the row counts below.
    EXPECT_EQ(caretBefore.cy, heightBefore);
    EXPECT_GT(caretAfter.cy, caretBefore.cy) << "the focused tile's caret is made anew";
    EXPECT_EQ(caretAfter.cx, TavEditWindow::CaretWidth);
    int heightAfter = caretAfter.cy;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].height, before[i].height) << "the tiles keep their places";
        // Whole rows only: the division drops a part row at the bottom. A tile 200 pixels high
        // with 21 pixel characters has 9 rows, and 11 pixels are left over.
        EXPECT_EQ(after[i].rows, after[i].height / heightAfter);
        EXPECT_LT(after[i].rows, before[i].rows);
        EXPECT_LT(after[i].columns, before[i].columns);
    }
    // A RECT is four LONGs with no padding, so comparing the bytes compares all four edges.
    EXPECT_EQ(memcmp(&barBefore, &barAfter, sizeof barBefore), 0) << "the bar keeps its size";
    std::string ini = program.IniText();
    EXPECT_NE(ini.find("FontFace=DejaVu Sans Mono"), std::string::npos) << ini;
    // Points to pixels, rounded to the nearest by adding half of 72 before the division. At 96
    // dpi, 16 points give (1536 + 36) / 72 = 21, kept as -21: in a LOGFONT a negative height means
    // the height of the characters and not of the cell.
    EXPECT_NE(ini.find("FontHeight=" + std::to_string(-(16 * ScreenDpi() + 36) / 72)),
              std::string::npos)
        << "the chosen font is kept at Exit";
}

TEST_F(OptionCommandsTest, TheFontDialogCancelledOrRefusingChangesNothing) {
    LOGFONT before{};
    HFONT fontBefore = nullptr;
    bool same = false;
    std::string refusal;
    Run(Join({Menu('F', 'N'),
              {[&] {
                  // Both the description and the handle are kept, so that the last step can tell
                  // that the font itself was not replaced either.
                  before = main->LogFont;
                  fontBefore = main->Font;
              }},
              Menu('O', 'F'),
              {[&] {
                   driver.PressKey('F', TestDriver::Alt);
                   driver.TypeText("DejaVu Sans"); // not fixed pitch: not on offer
                   driver.PressKey(VK_RETURN);
               },
               [&] {
                   // Enter answers only the message. The font dialog is still open behind it, and
                   // the next step cancels that with Escape.
                   refusal = MessageText();
                   driver.PressKey(VK_RETURN);
               },
               [&] { driver.PressKey(VK_ESCAPE); },
               [&] {
                   same = memcmp(&before, &main->LogFont, sizeof before) == 0 &&
                          main->Font == fontBefore;
               }}}));
    EXPECT_EQ(refusal, "There is no font with that name.\nChoose a font from the list of fonts.");
    EXPECT_TRUE(same);
}

TEST_F(OptionCommandsTest, ScrollBarsGoAndComeBackInTheFocusedTileOfFour) {
    fs::path file = Write("lines.txt", "one\r\ntwo\r\nthree\r\n");
    // One look at the four tiles: the two bars of the focused tile, and whether any other tile
    // shows either bar.
    struct Seen {
        bool focusedVert, focusedHorz, othersShowAny;
    };
    std::vector<Seen> seen;
    bool checkedAtStart[2] = {};
    bool focusOnOk = false;
    // Compares against CurrentWindow at the moment of each look, so it stays right after the focus
    // has moved to another tile.
    auto look = [&] {
        Seen s{BarShown(main->CurrentWindow, WS_VSCROLL), BarShown(main->CurrentWindow, WS_HSCROLL),
               false};
        for (TavEditWindow* tile : Tiles())
            if (tile != main->CurrentWindow)
                s.othersShowAny |= BarShown(tile, WS_VSCROLL) || BarShown(tile, WS_HSCROLL);
        seen.push_back(s);
    };
    // Each press flips a box and does not set it, so the result depends on how the dialog opened:
    // from both on this gives both off, and the next time both on.
    auto bothBoxes = [this] {
        driver.PressKey('V', TestDriver::Alt);
        driver.PressKey('H', TestDriver::Alt);
    };
    Run(Join({Open(file),
              SplitIntoFour(),
              {look},
              Menu('O', 'E'),
              {[&] {
                   checkedAtStart[0] =
                       IsDlgButtonChecked(Dialog(), EnvironmentDialog::VertScrollBarId) ==
                       BST_CHECKED;
                   checkedAtStart[1] =
                       IsDlgButtonChecked(Dialog(), EnvironmentDialog::HorizScrollBarId) ==
                       BST_CHECKED;
                   // Read before bothBoxes, whose keys may move the focus.
                   focusOnOk = driver.Focus() == Item(IDOK);
                   bothBoxes();
                   driver.PressKey(VK_RETURN);
               },
               look},
              Menu('W', 'N'),
              {look},
              Menu('O', 'E'),
              {[&] {
                   bothBoxes();
                   driver.PressKey(VK_ESCAPE); // Cancel: still off
               },
               look},
              Menu('O', 'E'),
              {[&] {
                   bothBoxes();
                   driver.PressKey(VK_RETURN);
               },
               look}}),
        [] {
            // Both bars start switched on, so the first change in the dialog has to take them
            // away.
            Settings.SetVertScrollBar();
            Settings.SetHorizScrollBar();
        });
    EXPECT_TRUE(checkedAtStart[0] && checkedAtStart[1]);
    EXPECT_TRUE(focusOnOk);
    ASSERT_EQ(seen.size(), 5u);
    // One row for each look: at the start, after both boxes are cleared, after Alt+W and N, after
    // a change given up with Escape, and after both are ticked again. The third row shows that the
    // choice holds for the program and not just for the tile that had the focus.
    const bool expected[5][2] = {
        {true, true}, {false, false}, {false, false}, {false, false}, {true, true}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].focusedVert, expected[i][0]);
        EXPECT_EQ(seen[i].focusedHorz, expected[i][1]);
        EXPECT_FALSE(seen[i].othersShowAny) << "only the focused tile shows bars";
    }
    EXPECT_TRUE(Settings.VertScrollBar() && Settings.HorizScrollBar());
}

TEST_F(OptionCommandsTest, BackupFilesOffThenOnAsSeenOnDisk) {
    fs::path file = Write("diary.txt", "monday\r\n");
    fs::path backup = directory / "diary.bak";
    // Starts as the opposite of what is expected, so that the check cannot pass unless the step
    // has really looked.
    bool backupAfterFirstSave = true;
    std::string fileAfterFirstSave;
    // Used twice below. The click flips the box, so with backups on at the start the first use
    // switches them off and the second on.
    auto toggleBackups = Join({Menu('O', 'E'), {[&] {
                                   ClickItem(EnvironmentDialog::BAKFilesId);
                                   driver.PressKey(VK_RETURN);
                               }}});
    Run(Join({Open(file),
              toggleBackups,
              {[&] { driver.TypeText("1 "); }},
              Menu('F', 'S'),
              {[&] {
                  // Looked at between the two saves, because the second one makes the backup and
                  // changes the file again.
                  backupAfterFirstSave = fs::exists(backup);
                  fileAfterFirstSave = Read(file);
              }},
              toggleBackups,
              {[&] { driver.TypeText("2 "); }},
              Menu('F', 'S')}),
        [] { Settings.SetBAKFiles(); });
    EXPECT_EQ(fileAfterFirstSave, "1 monday\r\n");
    EXPECT_FALSE(backupAfterFirstSave);
    EXPECT_EQ(Read(backup), "1 monday\r\n") << "the file as it was before the second save";
    // The caret stays behind the "1 " typed first, so the "2 " goes between it and "monday".
    EXPECT_EQ(Read(file), "1 2 monday\r\n");
}

// Off by default; ticked, a file of LF lines opens as lines, is edited and saved with LF, and the
// clipboard still carries CR LF both ways; the settings file keeps the choice.
TEST_F(OptionCommandsTest, UnixFilesTickedOpensAndSavesLineFeedLines) {
    fs::path file = Write("unix.txt", "one\ntwo\n");
    bool offAtStart = true;
    std::vector<std::string> lines;
    std::string copied;
    Run(Join({Menu('O', 'E'),
              {[&] {
                  offAtStart = !IsDlgButtonChecked(Dialog(), EnvironmentDialog::UnixFilesId);
                  ClickItem(EnvironmentDialog::UnixFilesId);
                  driver.PressKey(VK_RETURN);
              }},
              Open(file),
              {[&] {
                  // The lines are collected one by one, so the empty line after the last line feed
                  // is seen as a line of its own.
                  TavEditBuffer* document = main->CurrentDocument();
                  for (const TextLine* line = document->FirstLine; line; line = line->Next)
                      lines.emplace_back(line->Text, line->Length);
                  // Down goes to the start of "two", where "2: " is typed. Shift+Home then selects
                  // those three characters, and Shift+Up extends the selection to the start of
                  // "one", so the copy holds one line break with text on both sides.
                  driver.PressKey(VK_DOWN);
                  driver.TypeText("2: ");
                  driver.PressKey(VK_HOME, TestDriver::Shift);
                  driver.PressKey(VK_UP, TestDriver::Shift);
                  driver.PressKey('C', TestDriver::Ctrl);
              }},
              {[&] {
                  // The copy must be read first, since the next line replaces what is on the
                  // clipboard.
                  copied = driver.ClipboardText();
                  driver.SetHostClipboardText("x\r\ny");
                  // Ctrl+End goes to the empty last line, so the pasted text becomes "x" and "y"
                  // at the end of the file.
                  driver.PressKey(VK_END, TestDriver::Ctrl);
                  driver.PressKey('V', TestDriver::Ctrl);
              }},
              Menu('F', 'S'),
              Menu('F', 'X')}),
        {}, 0);
    EXPECT_TRUE(offAtStart);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", ""}));
    EXPECT_EQ(copied, "one\r\n2: ") << "CR LF on the clipboard";
    EXPECT_EQ(Read(file), "one\n2: two\nx\ny");
    EXPECT_NE(program.IniText().find("UnixFiles=1"), std::string::npos) << program.IniText();
}

TEST_F(OptionCommandsTest, TabWidthIsTypedCheckedAndThenUsedByTheTabKeyAndByLoading) {
    // The three lines have their tab in the middle, at the start, and exactly on a tab stop when
    // the width is 4. The last line has no line break.
    fs::path file = Write("tabs.txt", "a\tb\r\n\tc\r\nabcd\te");
    struct Attempt {
        std::string typed, message, boxAfter;
        bool stillOpen = false;
    };
    std::vector<Attempt> attempts;
    // Just below and just above the range, a negative number, letters and a blank. The list must
    // be complete before the steps are made, because they hold references to its elements, and
    // growing the vector would move them.
    for (const char* refused : {"0", "ab", "-3", "65", " "})
        attempts.push_back({refused, "", "", false});
    std::string boxAtStart, limited, typedLine, loaded;
    bool focusOnBox = false;
    // End and then Shift+Home select all of the box, so the typing replaces what is there.
    auto replaceText = [this](const std::string& text) {
        driver.PressKey(VK_END);
        driver.PressKey(VK_HOME, TestDriver::Shift);
        driver.TypeText(text);
    };
    std::vector<Step> dialogSteps = {[&] {
        boxAtStart = driver.WindowText(Item(TabWidthDialog::WidthId));
        focusOnBox = driver.Focus() == Item(TabWidthDialog::WidthId);
    }};
    for (Attempt& attempt : attempts) {
        // Three steps for each attempt: type and accept, read the message and answer it, then look
        // at the dialog again. They are separate because the message box has to open after the
        // first and close after the second.
        dialogSteps.push_back([&, replaceText] {
            replaceText(attempt.typed);
            driver.PressKey(VK_RETURN);
        });
        dialogSteps.push_back([&] {
            attempt.message = MessageText();
            driver.PressKey(VK_RETURN);
        });
        dialogSteps.push_back([&] {
            attempt.stillOpen = Item(TabWidthDialog::WidthId) != nullptr;
            attempt.boxAfter = driver.WindowText(Item(TabWidthDialog::WidthId));
        });
    }
    // Typed in a step of its own and read in the next, when the box has handled the keys.
    dialogSteps.push_back([&, replaceText] { replaceText("123"); });
    dialogSteps.push_back([&, replaceText] {
        limited = driver.WindowText(Item(TabWidthDialog::WidthId));
        replaceText("4");
        driver.PressKey(VK_RETURN);
    });
    int16_t widthAfter = 0, widthAfter64 = 0;
    Run(Join({Menu('F', 'N'),
              Menu('O', 'T'),
              dialogSteps,
              {[&] {
                   widthAfter = Settings.TabWidth();
                   // At width 4 the first tab fills columns 1 to 3 after "x", and the second does
                   // the same after "y" in column 4, so the line is 8 characters long.
                   driver.TypeText("x");
                   driver.PressKey(VK_TAB);
                   driver.TypeText("y");
                   driver.PressKey(VK_TAB);
               },
               [&] { typedLine = Lines(main->CurrentDocument()); }},
              Open(file),
              {[&] { loaded = Lines(main->CurrentDocument()); }},
              Menu('O', 'T'),
              {[&, replaceText] {
                   // 64 is the highest width allowed and must be accepted, where 65 was refused
                   // above.
                   replaceText("64");
                   driver.PressKey(VK_RETURN);
               },
               [&] { widthAfter64 = Settings.TabWidth(); }}}),
        [] { Settings.SetTabWidth(8); });
    EXPECT_EQ(boxAtStart, "8");
    EXPECT_TRUE(focusOnBox);
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.typed);
        EXPECT_EQ(attempt.message, "The Tab Width must be between 1 and 64");
        EXPECT_TRUE(attempt.stillOpen);
        EXPECT_EQ(attempt.boxAfter, attempt.typed) << "the text stays as typed";
    }
    EXPECT_EQ(limited, "12") << "a third digit cannot be typed";
    EXPECT_EQ(widthAfter, 4);
    EXPECT_EQ(typedLine, "x   y   ");
    // Tabs become spaces up to the next stop: three after "a", four at the start of a line, and
    // four after "abcd", which already ends on a stop.
    EXPECT_EQ(loaded, "a   b|    c|abcd    e");
    EXPECT_EQ(widthAfter64, 64);
}

TEST_F(OptionCommandsTest, ToggleInfoBarTwiceReturnsToTheLayoutItHad) {
    std::vector<RECT> layouts[3];
    bool shown[3] = {};
    UINT checks[3] = {};
    // Returns a step that fills slot `i`. The number is captured by value, because the parameter
    // is gone when the step runs.
    auto look = [&](int i) {
        return [&, i] {
            for (TavEditWindow* tile : Tiles())
                layouts[i].push_back(driver.WindowRect(tile->GetHandle()));
            shown[i] = driver.IsVisible(main->InfoBarWindow->GetHandle());
            HMENU options = GetSubMenu(GetMenu(main->GetHandle()), 3);
            // The check mark is read from the menu, so the program is first told that the popup
            // opens and can bring it up to date.
            SendMessage(main->GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(options),
                        MAKELPARAM(3, 0));
            checks[i] = GetMenuState(options, 403, MF_BYCOMMAND) & MF_CHECKED;
        };
    };
    Run(Join({Menu('F', 'N'),
              Menu('W', 'H'),
              {look(0)},
              Menu('O', 'I'),
              {look(1)},
              Menu('O', 'I'),
              {look(2)}}),
        [] { Settings.SetShowInfoBar(); });
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[1]);
    EXPECT_TRUE(shown[2]);
    EXPECT_EQ(checks[0], static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(checks[1], 0u);
    ASSERT_EQ(layouts[0].size(), 2u);
    ASSERT_EQ(layouts[1].size(), 2u);
    // Finds the largest bottom edge, since screen coordinates grow downwards.
    auto lowest = [](const std::vector<RECT>& tiles) {
        LONG bottom = 0;
        for (const RECT& r : tiles)
            bottom = std::max(bottom, r.bottom);
        return bottom;
    };
    EXPECT_GT(lowest(layouts[1]), lowest(layouts[0])) << "the lower tile takes the bar's room";
    // Asserted because the loop indexes both lists by the length of the first.
    ASSERT_EQ(layouts[2].size(), layouts[0].size());
    for (size_t i = 0; i < layouts[0].size(); ++i)
        EXPECT_EQ(memcmp(&layouts[0][i], &layouts[2][i], sizeof(RECT)), 0) << i;
}

} // namespace

// Off by default: the usual keys exactly (Ctrl+A types byte 1, Ctrl+Right moves one character).
// Ticked, at once: the desktop's command keys, word moves and deletions, no control characters
// typed, and a double or triple click selects a word or a line.
TEST_F(OptionCommandsTest, DesktopKeysTickedGiveTheKeysAndClicksOfTodaysEditors) {
    // Turns a text cell into a point: one pixel inside its left edge and half way down its row.
    // With a margin of 2 and characters 8 wide, column 5 is clicked at x = 43. The clock moves on
    // by `waitMs` before the click; with 0 it stands still, so clicks in a row count as a double
    // or triple click.
    auto click = [this](int column, int row, DWORD waitMs = 0) {
        TavEditWindow* tile = main->CurrentWindow;
        driver.AdvanceClock(waitMs);
        driver.Click(tile->GetHandle(),
                     POINT{tile->LeftMargin() + column * tile->CharWidth() + 1,
                           tile->TopMargin() + row * tile->CharHeight() + tile->CharHeight() / 2});
    };
    using Keys = std::vector<Step>; // each step after the one before has been handled
    const auto ctrl = [this](UINT key, unsigned more = 0) {
        driver.PressKey(key, TestDriver::Ctrl | more);
    };
    // Each case begins with the caret at the start of "one two, three|four" and ends with the text
    // it should leave. An X typed last marks where the caret stopped, and a Z or q replaces what
    // was selected. A comma counts as a word stop: three Ctrl+Right stop at columns 4, 7 and 9,
    // just before "three". From the end of the first line, the first Ctrl+Backspace removes
    // "three" and the second the comma with its space.
    const struct {
        const char* name;
        bool on;
        Keys keys;
        std::string text;
    } cases[] = {
        {"Ctrl+A types byte 1 when off", false, {[&] { ctrl('A'); }}, "\x01one two, three|four"},
        {"Ctrl+Right moves one character when off",
         false,
         {[&] { ctrl(VK_RIGHT), driver.TypeText("X"); }},
         "oXne two, three|four"},
        {"Ctrl+A then a letter replaces all",
         true,
         {[&] { ctrl('A'), driver.TypeText("q"); }},
         "q"},
        {"Ctrl+Right to each word's start",
         true,
         {[&] { ctrl(VK_RIGHT), ctrl(VK_RIGHT), ctrl(VK_RIGHT), driver.TypeText("X"); }},
         "one two, Xthree|four"},
        {"Ctrl+Right across the line's end",
         true,
         {[&] { driver.PressKey(VK_END), ctrl(VK_RIGHT), ctrl(VK_RIGHT), driver.TypeText("X"); }},
         "one two, three|fourX"},
        {"Ctrl+Left from the next line's start",
         true,
         {[&] { driver.PressKey(VK_DOWN), ctrl(VK_LEFT), ctrl(VK_LEFT), driver.TypeText("X"); }},
         "one two, Xthree|four"},
        {"Ctrl+Shift+Right selects a word",
         true,
         {[&] { ctrl(VK_RIGHT, TestDriver::Shift), driver.TypeText("Z"); }},
         "Ztwo, three|four"},
        {"Ctrl+Backspace deletes a word, one step",
         true,
         {[&] { driver.PressKey(VK_END), ctrl(VK_BACK), ctrl(VK_BACK); }},
         "one two|four"},
        {"... and Ctrl+Z gives it back",
         true,
         {[&] { driver.PressKey(VK_END), ctrl(VK_BACK), ctrl('Z'); }},
         "one two, three|four"},
        {"Ctrl+Delete deletes to the next word",
         true,
         {[&] { ctrl(VK_DELETE); }},
         "two, three|four"},
        {"Ctrl+Delete at the end joins the lines",
         true,
         {[&] { driver.PressKey(VK_END), ctrl(VK_DELETE); }},
         "one two, threefour"},
        {"control characters are not typed",
         true,
         {[&] { ctrl('J'), ctrl('B'), ctrl('K'), driver.PressKey(VK_ESCAPE); }},
         "one two, three|four"},
        {"Ctrl+End then Up keeps the end's column",
         true,
         {[&] { ctrl(VK_END), driver.PressKey(VK_UP), driver.TypeText("X"); }},
         "one Xtwo, three|four"},
        {"a double click selects a word",
         true,
         {[&] { click(5, 0), click(5, 0), driver.TypeText("Z"); }},
         "one Z, three|four"},
        {"clicks apart in time are single clicks",
         true,
         {[&] { click(5, 0); }, [&] { click(5, 0, 600), driver.TypeText("Z"); }},
         "one tZwo, three|four"},
        {"a triple click selects the line",
         true,
         {[&] { click(2, 0), click(2, 0), click(2, 0), driver.TypeText("Z"); }},
         "Zfour"},
    };
    // One file serves all the cases: none of them saves, so each opens the same bytes.
    fs::path file = Write("words.txt", "one two, three\r\nfour");
    for (const auto& c : cases) {
        std::string text, label;
        std::vector<Step> tick = Menu('O', 'E');
        // The dialog is opened and accepted in both kinds of case, and only the click differs, so
        // "off" goes through the same path as "on".
        tick.push_back([&] {
            if (c.on)
                ClickItem(EnvironmentDialog::DesktopKeysId);
            driver.PressKey(VK_RETURN);
        });
        Run(Join({tick, Open(file), c.keys, {[&] {
                      text = Lines(main->CurrentDocument());
                      char found[64] = {};
                      // 103 is the Save item. Its label must name Ctrl+S only while that key
                      // works, so the menu has to change together with the setting.
                      GetMenuString(GetMenu(main->GetHandle()), 103, found, sizeof found,
                                    MF_BYCOMMAND);
                      label = found;
                  }}}));
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(label, c.on ? "&Save\tCtrl+S" : "&Save") << c.name;
    }
}

// With the desktop keys on, Ctrl+S saves and Ctrl+W closes; the setting is kept in the settings
// file and comes back at the next start.
TEST_F(OptionCommandsTest, DesktopKeysSaveByCtrlSAndComeBackAtTheNextStart) {
    fs::path file = Write("keys.txt", "text");
    bool stillOn = false;
    Run(Join({Menu('O', 'E'),
              {[&] {
                  ClickItem(EnvironmentDialog::DesktopKeysId);
                  driver.PressKey(VK_RETURN);
              }},
              Open(file),
              {[&] {
                  // Typed at the start of the file, which gives "more text" on the disk once
                  // Ctrl+S has saved it.
                  driver.TypeText("more ");
                  driver.PressKey('S', TestDriver::Ctrl);
              }},
              Menu('F', 'X')}),
        {}, 0);
    EXPECT_EQ(Read(file), "more text");
    EXPECT_NE(program.IniText().find("DesktopKeys=1"), std::string::npos) << program.IniText();
    // Nothing here ticks the box again, so the setting must have come over from the first run.
    // Ctrl+Q has to end the program with code 0, which shows the keys at work as well.
    Run({[&] {
            stillOn = Settings.DesktopKeys();
            driver.PressKey('Q', TestDriver::Ctrl);
        }},
        {}, 0);
    EXPECT_TRUE(stillOn);
}

// UTF-8 text ticked takes effect at once in the open document: the column counts cells and the
// keys move over characters; the choice is kept in the settings file and sets the program's code
// page at the next start, and unticked gives bytes back.
TEST_F(OptionCommandsTest, Utf8TextTakesEffectAtOnceAndComesBackAtTheNextStart) {
    fs::path file = Write("utf8.txt", "\xE6\x97\xA5\xE6\x9C\xAC\r\nab");
    std::string columnBefore, columnAfter;
    UINT codePage = 0, codePageAtStart = 0, codePageUnticked = 0;
    // Reads the column as the user sees it, from the information bar. It needs `main`, so it can
    // be called only inside a step.
    auto column = [&] {
        char text[32] = {};
        main->InfoBarWindow->ValueText(InfoBar::ColumnField, text, sizeof text);
        return std::string(text);
    };
    Run(Join({Open(file),
              {[&] { driver.PressKey(VK_END); }, [&] { columnBefore = column(); }},
              Menu('O', 'E'),
              {[&] {
                  ClickItem(EnvironmentDialog::Utf8TextId);
                  driver.PressKey(VK_RETURN);
              }},
              {[&] {
                   // Read in the step after the dialog was accepted, with the document still open:
                   // the change must need neither a restart nor a new load.
                   codePage = GetProgramCodePage();
                   columnAfter = column();
                   // Must pass over a whole character of three bytes, so that what is typed next
                   // lands between the two characters.
                   driver.PressKey(VK_LEFT);
               },
               [&] {
                   // One WM_CHAR for each byte, as the program must put the character together
                   // itself. The loop variable is unsigned because a plain char may be signed, and
                   // 0xC3 would then be posted as a negative number.
                   for (unsigned char c : std::string("\xC3\xA9"))
                       PostMessage(GetFocus(), WM_CHAR, c, 0);
               }},
              Menu('F', 'S'),
              Menu('F', 'X')}),
        {}, 0);
    // The column counts from 1: six bytes stand before the caret, which gives 7. Counted in cells,
    // the two characters take two each, which gives 5 below.
    EXPECT_EQ(columnBefore, " 7") << "bytes";
    EXPECT_EQ(codePage, UINT(CP_UTF8));
    EXPECT_EQ(columnAfter, " 5") << "cells";
    EXPECT_EQ(Read(file), "\xE6\x97\xA5\xC3\xA9\xE6\x9C\xAC\r\nab");
    EXPECT_NE(program.IniText().find("Utf8Text=1"), std::string::npos) << program.IniText();

    // The code page belongs to the process and would stay UTF-8 after the first run. Set back
    // here, it can be UTF-8 in the next run only if the start reads the setting and applies it.
    SetProgramCodePage(CP_WINDOWS_1252);
    Run(Join({{[&] { codePageAtStart = GetProgramCodePage(); }},
              Menu('O', 'E'),
              {[&] {
                  ClickItem(EnvironmentDialog::Utf8TextId);
                  driver.PressKey(VK_RETURN);
              }},
              {[&] { codePageUnticked = GetProgramCodePage(); }},
              Menu('F', 'X')}),
        {}, 0);
    EXPECT_EQ(codePageAtStart, UINT(CP_UTF8));
    EXPECT_EQ(codePageUnticked, UINT(CP_WINDOWS_1252));
    EXPECT_NE(program.IniText().find("Utf8Text=0"), std::string::npos) << "kept once it was on";
    // Puts the code page and the setting back for the tests that follow in the same process.
    SetProgramCodePage(CP_WINDOWS_1252);
    Settings.ClearUtf8Text();
}
