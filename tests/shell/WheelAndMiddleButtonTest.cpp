// The mouse wheel and the middle button as a desktop user's hand uses them: the wheel scrolls the
// tile under the pointer (not the current one), the Open dialog's lists and the help window; a
// selection is offered to other programs as the primary selection, and the middle button pastes
// theirs at the click as one step to undo.
#include "ScriptedProgram.h"
#include "ScriptSteps.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "help/HelpWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {


// Each Run takes the program from start to end, and a test may do so several times with the same
// driver. Pointers to documents and tiles are used only inside the steps; what a test checks
// afterwards is copied into locals first.
class WheelAndMiddleButtonTest : public ::testing::Test {
protected:
    void Run(std::vector<Step> steps, std::function<void(TavrinEdit&)> before = {}) {
        program.RunToEnd(driver, [this, steps = std::move(steps), before](TavrinEdit& window) {
            main = &window;
            Settings.ClearDesktopKeys();
            // Calling an empty std::function throws, so the default is skipped. A given `before`
            // runs ahead of the script, in time to prepare what the first step needs.
            if (before)
                before(window);
            driver.SetIdleScript(steps);
        });
        main = nullptr;
    }
    // `main` is dereferenced when the step runs, not when Do is called, since it is still null
    // while the list is being built.
    Step Do(std::function<void(TavrinEdit&)> action) {
        return [this, action] { action(*main); };
    }
    // Reads the message box on screen, if one is, and closes it with Enter.
    Step Answer(std::vector<std::string>& seen) {
        // A message box keeps its text in the control with id 0xFFFF. If the active window has no
        // such control, the step returns without pressing Enter, which would otherwise go into the
        // document. `seen` is held by reference and must outlive the run.
        return [this, &seen] {
            HWND box = GetActiveWindow();
            if (!box || !GetDlgItem(box, 0xFFFF))
                return;
            seen.push_back(driver.WindowText(GetDlgItem(box, 0xFFFF)));
            driver.PressKey(VK_RETURN);
        };
    }

    // A new document holding `text` (CR LF between lines), shown in two tiles side by side; the
    // left one is current, the cursor at the start.
    TavEditBuffer* ShowInTwoTiles(TavrinEdit& m, const std::string& text) {
        m.FileNew();
        TavEditBuffer* document = m.CurrentDocument();
        uint16_t separator = 0;
        // InsertText takes its length as 16 bits, at most 65535, so longer text goes in by pieces:
        // 65500 bytes as 60000 and then 5500.
        for (size_t at = 0; at < text.size(); at += 60000) {
            size_t n = std::min<size_t>(60000, text.size() - at);
            document->InsertText(text.data() + at, static_cast<uint16_t>(n), false, separator);
        }
        // Inserting moves the cursor and marks the document changed. Both are put back, so that
        // IsModified later reports only what the test itself did.
        document->TopOfBuffer();
        document->ClearModified();
        // The current window has to be read before the split, because afterwards the new left tile
        // is the current one.
        right = m.CurrentWindow;
        left = m.SplitWindow(right, 3);
        return document;
    }
    // The client point of a character cell's middle in a tile.
    static POINT Cell(TavEditWindow* tile, int column, int row) {
        // Half a cell is added each way so that the point is well inside the cell and not on its
        // border. Cells count from the tile's visible corner, so after scrolling the same cell
        // covers other text.
        return POINT{tile->LeftMargin() + column * TavEditWindow::CharWidth() +
                         TavEditWindow::CharWidth() / 2,
                     tile->TopMargin() + row * TavEditWindow::CharHeight() +
                         TavEditWindow::CharHeight() / 2};
    }
    // CR LF goes between lines but not after the last, so the result can be compared directly with
    // the literals that the tests put in.
    static std::string Text(const TavEditBuffer* document) {
        std::string text;
        for (const TextLine* line = document->FirstLine; line; line = line->Next) {
            text.append(line->Text, line->Length);
            if (line->Next)
                text += "\r\n";
        }
        return text;
    }
    static std::string Lines(int count, int width) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            std::string line = "line " + std::to_string(i) + " ";
            text += (i ? "\r\n" : "") + line + std::string(width - line.size(), '-');
        }
        return text;
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A9)};
    TavrinEdit* main = nullptr;
    // Both tiles are set by ShowInTwoTiles and not cleared after a run, so they may be used only
    // in steps that follow it within the same run.
    TavEditWindow* left = nullptr;
    TavEditWindow* right = nullptr;
};

} // namespace

TEST_F(WheelAndMiddleButtonTest, TheWheelScrollsTheTileUnderThePointerThreeLinesANotch) {
    // `turns` are sent one after another; negative ones scroll down, or to the right with Shift.
    // At three lines to 120 units a line takes 40: five turns of -30 make 150 and scroll 3 lines,
    // while -39 scrolls none. Forty notches would be 120 lines, but the last line, number 99,
    // stays at the top.
    struct Case {
        const char* name;
        std::vector<int> turns;
        bool shift;
        bool sideways;
        LineNumber top;
        uint16_t leftColumn;
    } cases[] = {
        {"one notch towards the user", {-WHEEL_DELTA}, false, false, 3, 0},
        {"two notches", {-WHEEL_DELTA, -WHEEL_DELTA}, false, false, 6, 0},
        {"two half notches make one", {-60, -60}, false, false, 3, 0},
        {"a smooth stroke in small parts", {-30, -30, -30, -30, -30}, false, false, 3, 0},
        {"a part of a notch less than a line", {-39}, false, false, 0, 0},
        {"down and back up", {-2 * WHEEL_DELTA, WHEEL_DELTA}, false, false, 3, 0},
        {"up at the top stays", {WHEEL_DELTA}, false, false, 0, 0},
        {"to the end and no further", {-40 * WHEEL_DELTA}, false, false, 99, 0},
        {"Shift turns it sideways", {-WHEEL_DELTA}, true, false, 0, 3},
        {"Shift and back", {-2 * WHEEL_DELTA, WHEEL_DELTA}, true, false, 0, 3},
        {"a tilt to the right", {WHEEL_DELTA}, false, true, 0, 3},
        {"a tilt to the left at the left edge", {-WHEEL_DELTA}, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        TavEditBuffer* document = nullptr;
        TavEditWindow* currentBefore = nullptr;
        // The steps refer to `document` and `currentBefore` by reference. The first step fills
        // them and the last one reads them, all before Run returns and this pass of the loop ends.
        std::vector<Step> steps{Do([&](TavrinEdit& m) {
            document = ShowInTwoTiles(m, Lines(100, 120));
            document->SetPosition(2, document->LineAt(1), 1);
            currentBefore = m.CurrentWindow;
        })};
        steps.push_back([&] {
            if (c.shift)
                driver.KeyDown(VK_SHIFT);
            for (int turn : c.turns)
                driver.Wheel(right->GetHandle(), Cell(right, 4, 4), turn, c.sideways);
            // Shift has to come up again, because the driver is shared by all the cases and a key
            // left down could turn the next one sideways.
            if (c.shift)
                driver.KeyUp(VK_SHIFT);
        });
        steps.push_back(Do([&](TavrinEdit& m) {
            EXPECT_EQ(right->TopLineNo, c.top) << c.name;
            EXPECT_EQ(right->TopLine, document->LineAt(c.top)) << c.name;
            EXPECT_EQ(right->LeftColumn, c.leftColumn) << c.name;
            EXPECT_EQ(left->TopLineNo, 0u) << c.name << ": the tile not under the pointer stays";
            EXPECT_EQ(left->LeftColumn, 0) << c.name;
            EXPECT_EQ(m.CurrentWindow, currentBefore) << c.name << ": the current tile stays";
            EXPECT_EQ(driver.Focus(), left->GetHandle()) << c.name;
            EXPECT_EQ(document->LineNo, 1u) << c.name << ": the cursor stays";
            EXPECT_EQ(document->Column, 2) << c.name;
            EXPECT_FALSE(document->IsModified()) << c.name;
        }));
        Run(steps);
    }
}

TEST_F(WheelAndMiddleButtonTest, TheWheelScrollsTheOpenDialogsFileList) {
    fs::path home = fs::current_path();
    fs::path folder = fs::temp_directory_path() / ("tavrin-wheel-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (int i = 0; i < 40; ++i)
        std::ofstream(folder / ("file" + std::to_string(100 + i) + ".txt")) << "x";
    // Makes the new folder the one that the Open dialog lists. The current folder belongs to the
    // whole process, so it is set back below, before the folder is removed and before other tests
    // run.
    fs::current_path(folder);
    // -1 is neither a valid index nor a count, so a step that did not get to its reading makes the
    // checks at the end fail.
    int topAfterTurn = -1, topAfterBack = -1, countShown = 0;
    Run({[this] { driver.PressKey('F', TestDriver::Alt); }, [this] { driver.PressKey('O'); },
         [&] {
             HWND list = GetDlgItem(GetActiveWindow(), 102); // the file list
             // An ASSERT inside a lambda leaves only that lambda. The steps after it still run, so
             // the dialog is still sent its Escape.
             ASSERT_NE(list, nullptr);
             countShown = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
             driver.Wheel(list, POINT{5, 5}, -WHEEL_DELTA);
         },
         [&] {
             HWND list = GetDlgItem(GetActiveWindow(), 102);
             topAfterTurn = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
             // Two halves of a notch upwards have to add up to a whole one, taking the list from
             // index 3 back to 0. The index after the first turn is read before they are sent.
             driver.Wheel(list, POINT{5, 5}, 60);
             driver.Wheel(list, POINT{5, 5}, 60);
         },
         [&] {
             HWND list = GetDlgItem(GetActiveWindow(), 102);
             topAfterBack = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
             driver.PressKey(VK_ESCAPE);
         }});
    fs::current_path(home);
    fs::remove_all(folder);
    EXPECT_EQ(countShown, 40);
    EXPECT_EQ(topAfterTurn, 3);
    EXPECT_EQ(topAfterBack, 0);
}

TEST_F(WheelAndMiddleButtonTest, TheWheelScrollsTheHelpWindow) {
    // This text becomes the help file through the `before` callback, so it is in place when F1
    // opens the window.
    std::string rows;
    for (int i = 1; i <= 120; ++i)
        rows += "  Row " + std::to_string(i) + "\n"; // indented: a row of its own each
    int topAfterTurns = -1;
    Run({[this] { driver.PressKey(VK_F1); },
         [&] {
             std::vector<HWND> shown = HelpWindow::All();
             ASSERT_EQ(shown.size(), 1u);
             driver.Wheel(shown[0], POINT{30, 30}, -WHEEL_DELTA);
             driver.Wheel(shown[0], POINT{30, 30}, -WHEEL_DELTA);
             driver.Wheel(shown[0], POINT{30, 30}, 60);
             driver.Wheel(shown[0], POINT{30, 30}, 60);
             // -40 is a third of a notch and so one row. It comes after the two halves have made a
             // whole notch, so nothing is left over to add to it: 6 - 3 + 1 = 4.
             driver.Wheel(shown[0], POINT{30, 30}, -40);
         },
         [&] { topAfterTurns = HelpWindow::TopRowOf(HelpWindow::All()[0]); }},
        [&](TavrinEdit& m) { std::ofstream(m.HelpPath, std::ios::binary) << rows; });
    EXPECT_EQ(topAfterTurns, 4) << "six rows down, three back, one down";
}

TEST_F(WheelAndMiddleButtonTest, ASelectionIsOfferedAsThePrimarySelectionOnceItIsMade) {
    const std::string text = "hello world\r\nsecond line";
    std::string whileShiftHeld, afterShift, whileDragging, afterDrag, afterSelectAll;
    // A known text from another program is put there first, so "not offered yet" can be told from
    // "offered as empty".
    driver.SetHostPrimarySelectionText("from elsewhere");
    Run({Do([&](TavrinEdit& m) { ShowInTwoTiles(m, text); }),
         [&] {
             // Five presses with Shift held select "hello". The selection is read once before
             // Shift comes up and once after, as only the release should offer it.
             driver.KeyDown(VK_SHIFT);
             for (int i = 0; i < 5; ++i)
                 driver.PressKey(VK_RIGHT);
         },
         [&] {
             whileShiftHeld = driver.PrimarySelectionText();
             driver.KeyUp(VK_SHIFT);
         },
         [&] {
             afterShift = driver.PrimarySelectionText();
             // The drag goes from cell 0 to cell 6 of the second line and covers the six letters
             // of "second". Until the button is released, the earlier "hello" must remain on
             // offer.
             driver.MouseDown(left->GetHandle(), Cell(left, 0, 1));
             driver.MouseMove(left->GetHandle(), Cell(left, 6, 1));
         },
         [&] {
             whileDragging = driver.PrimarySelectionText();
             driver.MouseUp(left->GetHandle(), Cell(left, 6, 1));
         },
         [&] {
             afterDrag = driver.PrimarySelectionText();
             driver.PressKey('E', TestDriver::Alt);
             driver.PressKey('S');
         },
         [&] { afterSelectAll = driver.PrimarySelectionText(); }});
    EXPECT_EQ(whileShiftHeld, "from elsewhere") << "not while the selection is being made";
    EXPECT_EQ(afterShift, "hello");
    EXPECT_EQ(whileDragging, "hello");
    EXPECT_EQ(afterDrag, "second");
    EXPECT_EQ(afterSelectAll, text) << "lines go with CR LF, as to the clipboard";
}

TEST_F(WheelAndMiddleButtonTest, ASelectionLargerThanTheClipboardTakesIsNotOffered) {
    // 65500 bytes with the line breaks is the most; one more is not offered.
    struct Case {
        // 30000 + 2 + 35498 is 65500, and one more "b" makes 65501. The text is in two lines
        // because a single line of about this size is refused as too long, as the test of failing
        // pastes shows.
        std::string text;
        bool offered;
    } cases[] = {
        {std::string(30000, 'a') + "\r\n" + std::string(35498, 'b'), true},
        {std::string(30000, 'a') + "\r\n" + std::string(35499, 'b'), false},
    };
    for (const Case& c : cases) {
        std::string primary;
        // Set anew for each case; if the larger selection is rightly held back, this text is what
        // remains.
        driver.SetHostPrimarySelectionText("before");
        Run({Do([&](TavrinEdit& m) { ShowInTwoTiles(m, c.text); }),
             [&] {
                 driver.PressKey('E', TestDriver::Alt);
                 driver.PressKey('S');
             },
             [&] { primary = driver.PrimarySelectionText(); }});
        EXPECT_EQ(primary, c.offered ? c.text : "before") << c.text.size();
    }
}

TEST_F(WheelAndMiddleButtonTest, TheMiddleButtonPastesThePrimarySelectionAtTheClickAsOneStep) {
    const std::string text = "one\r\ntwo\r\nthree";
    struct Case {
        const char* name;
        std::string primary;
        std::string after;
        LineNumber cursorLine;
        uint16_t cursorColumn;
    } cases[] = {
        {"a word", "abc", "one\r\ntabcwo\r\nthree", 1, 4},
        {"lines", "x\r\ny", "one\r\ntx\r\nywo\r\nthree", 2, 1},
    };
    for (const Case& c : cases) {
        std::string pasted, undone;
        TavEditBuffer* document = nullptr;
        LineNumber line = 0;
        uint16_t column = 0;
        bool current = false, focused = false;
        Run({Do([&](TavrinEdit& m) {
                 document = ShowInTwoTiles(m, text);
                 // A selection elsewhere goes: the text goes in at the click, not over it.
                 document->SetSelection(0, document->FirstLine, 2, document->FirstLine);
             }),
             [&] {
                 // Another program's selection, made after the document's was offered.
                 driver.SetHostPrimarySelectionText(c.primary);
                 // The click goes to the right tile while the left one is current, so the paste
                 // also has to move the current tile and the focus.
                 driver.Click(right->GetHandle(), Cell(right, 1, 1), TestDriver::Button::Middle);
             },
             [&] {
                 // Everything is read before Ctrl+Z is sent, since the undo changes the text and
                 // may move the cursor.
                 pasted = Text(document);
                 line = document->LineNo;
                 column = document->Column;
                 current = main->CurrentWindow == right;
                 focused = driver.Focus() == right->GetHandle();
                 driver.PressKey('Z', TestDriver::Ctrl);
             },
             [&] { undone = Text(document); }});
        EXPECT_EQ(pasted, c.after) << c.name;
        EXPECT_EQ(line, c.cursorLine) << c.name;
        EXPECT_EQ(column, c.cursorColumn) << c.name;
        EXPECT_TRUE(current) << c.name << ": typing goes on where the text went";
        EXPECT_TRUE(focused) << c.name;
        EXPECT_EQ(undone, text) << c.name << ": one step to undo";
    }
}

TEST_F(WheelAndMiddleButtonTest, AMiddleClickThatCannotPasteLeavesTheTextAndSaysWhy) {
    struct Case {
        const char* name;
        // When this is false nothing is set on the driver. The cases share that driver and nothing
        // here clears it, so the case without a selection has to come before the ones that set a
        // text.
        bool hasPrimary;
        std::string primary;
        const char* message; // a part of the message shown, or null for none
    } cases[] = {
        {"nothing selected anywhere", false, "", nullptr},
        {"more than the clipboard takes", true, std::string(65500, 'x'), "64K"},
        {"a line too long", true, std::string(65000, 'x'), "long"},
    };
    for (const Case& c : cases) {
        const std::string text = "one\r\ntwo";
        // Starts as a text that no case expects, so a script that stops before its last step fails
        // the comparison.
        std::string after = "not run";
        std::vector<std::string> seen;
        TavEditBuffer* document = nullptr;
        if (c.hasPrimary)
            driver.SetHostPrimarySelectionText(c.primary);
        // Answer is queued twice so that a second message box would be recorded too; the size
        // check below then means exactly one box. With no box on screen both steps do nothing.
        Run({Do([&](TavrinEdit& m) { document = ShowInTwoTiles(m, text); }),
             [&] {
                 driver.Click(right->GetHandle(), Cell(right, 1, 1), TestDriver::Button::Middle);
             },
             Answer(seen), Answer(seen), [&] { after = Text(document); }});
        EXPECT_EQ(after, text) << c.name;
        // A null message means that no box may appear. The rest is skipped, as find must not be
        // given a null pointer.
        if (!c.message) {
            EXPECT_TRUE(seen.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_NE(seen[0].find(c.message), std::string::npos) << c.name << ": " << seen[0];
    }
}

TEST_F(WheelAndMiddleButtonTest, TypingAndAMiddleClickRightAfterItAreTwoStepsToUndo) {
    std::vector<std::string> seen;
    TavEditBuffer* document = nullptr;
    driver.SetHostPrimarySelectionText("abc");
    Run({Do([&](TavrinEdit& m) { document = ShowInTwoTiles(m, "one\r\ntwo"); }),
         [&] {
             // Typing and click are sent in one step without moving the clock, so no pause can
             // separate them. The paste itself has to start a new undo step, or the first Ctrl+Z
             // would take the "Q" away as well.
             driver.TypeText("Q");
             driver.Click(right->GetHandle(), Cell(right, 1, 1), TestDriver::Button::Middle);
         },
         [&] {
             seen.push_back(Text(document));
             driver.PressKey('Z', TestDriver::Ctrl);
         },
         [&] {
             seen.push_back(Text(document));
             driver.PressKey('Z', TestDriver::Ctrl);
         },
         [&] { seen.push_back(Text(document)); }});
    // The latest change goes first: the paste in the second line, then the "Q" typed at the start
    // of the document.
    EXPECT_EQ(seen, (std::vector<std::string>{"Qone\r\ntabcwo", "Qone\r\ntwo", "one\r\ntwo"}));
}
