// Undo and Redo as a person uses them: typing, Backspace and Enter undone and redone through the
// Edit menu and the keys, in a main window with two tiles of the document; the menu's grey items;
// and Modified following the save point.
#include "PtrListIter.h"
#include "ScriptedProgram.h"
#include "ScriptSteps.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {


// Follows the Next pointers from the first line to the null after the last. Length bounds each
// copy, and the line breaks are left out, so an empty line comes back as "" and still counts as an
// element.
std::vector<std::string> Lines(const TextBuffer& buffer) {
    std::vector<std::string> lines;
    for (const TextLine* line = buffer.FirstLine; line; line = line->Next)
        lines.emplace_back(line->Text, line->Length);
    return lines;
}

// Steps are built before the program runs and carried out later from the driver's idle script.
// They therefore capture `this` and read `main` when they run; reading it while building the list
// would give null.
class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Whatever an earlier process with the same id left behind is removed first.
        folder = fs::temp_directory_path() / ("tavrin-undo-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "undo.txt";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the program opens the file. Binary mode keeps CR LF as written, and the missing
        // break after "two" makes the document exactly two lines.
        std::ofstream(file, std::ios::binary) << "one\r\ntwo";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Opens the file as a person would, splits the main window into two tiles of it, then runs
    // the steps.
    int Run(std::vector<Step> steps) {
        return program.RunToEnd(driver, [&](TavrinEdit& window) {
            main = &window;
            // The Replace All test relies on these settings: whole words would skip the "o" inside
            // "one" and "two", and a prompt would wait for an answer that the script does not
            // give.
            Settings.ClearBAKFiles();
            Settings.ClearRepPrompt();
            Settings.SetRepStartAtTop();
            Settings.ClearRepWholeWords();
            std::vector<Step> all = {
                [this] { driver.PressKey('F', TestDriver::Alt); },
                [this] { driver.PressKey('O'); },
                [this] {
                    driver.TypeText(file.string());
                    driver.PressKey(VK_RETURN);
                },
                [this] { driver.PressKey('W', TestDriver::Alt); },
                [this] {
                    driver.PressKey('H');
                    main->CurrentDocument()->SetPosition(3, main->CurrentDocument()->FirstLine, 0);
                },
            };
            all.insert(all.end(), steps.begin(), steps.end());
            driver.SetIdleScript(all);
        });
    }
    // Returns its argument as it is. It turns a lambda into a Step and sets the steps that send
    // input apart from the Expect steps in a list.
    Step Keys(std::function<void()> keys) { return keys; }
    // The lines are copied into the step, but `what` is kept as a pointer, so it has to outlive
    // the run; string literals do.
    Step Expect(std::vector<std::string> lines, bool modified, const char* what) {
        return [this, lines, modified, what] {
            TavEditBuffer* document = main->CurrentDocument();
            EXPECT_EQ(Lines(*document), lines) << what;
            EXPECT_EQ(document->IsModified(), modified) << what;
            EXPECT_EQ(document->WindowCount(), 2) << what;
            // An undo that adds or removes lines can leave a tile with a pointer and a number that
            // no longer name the same line. Both are compared here in each tile, whether or not
            // the step touched the lines that it shows.
            for (TavEditWindow* tile = document->FirstWindow(); tile; tile = document->NextWindow())
                EXPECT_EQ(tile->TopLine, document->LineAt(tile->TopLineNo)) << what;
        };
    }
    // Opens the Edit menu and reads whether Undo and Redo are grey, then closes it.
    std::vector<Step> MenuGrey(bool undoGrey, bool redoGrey, const char* what) {
        // Two steps: the first opens the menu and the second reads the items while it is still
        // open, so a program that greys its items on opening has done so by then.
        return {[this] { driver.PressKey('E', TestDriver::Alt); },
                [this, undoGrey, redoGrey, what] {
                    // Positions count from 0, so 1 is the second menu on the bar. Undo is command
                    // 200 and Redo is command 201.
                    HMENU edit = GetSubMenu(GetMenu(main->GetHandle()), 1);
                    EXPECT_EQ((GetMenuState(edit, 200, MF_BYCOMMAND) & MF_GRAYED) != 0, undoGrey)
                        << what;
                    EXPECT_EQ((GetMenuState(edit, 201, MF_BYCOMMAND) & MF_GRAYED) != 0, redoGrey)
                        << what;
                    // The first Escape closes the drop-down and the second leaves the menu bar.
                    // With only one, the keys of the next step would go to the menu and not to the
                    // text.
                    driver.PressKey(VK_ESCAPE);
                    driver.PressKey(VK_ESCAPE);
                }};
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A7)};
    // Null until Run's callback sets it, so a step must not be called outside a run.
    TavrinEdit* main = nullptr;
    fs::path folder, file;
};

TEST_F(UndoTest, TypingBackspaceAndEnterAreUndoneAndRedoneByMenuAndKeys) {
    // MenuGrey returns a list of steps while Keys and Expect return single ones, so the pieces are
    // grouped in lists and joined into the one flat list that Run takes.
    Run(Join({
        MenuGrey(true, true, "nothing done yet"),
        {Keys([this] { driver.TypeText("AB"); }),
         Keys([this] { driver.AdvanceClock(1500); }), // a pause: the next typing is a new step
         Keys([this] {
             // The two Backspaces delete "C" and then "B", which came from two different typing
             // steps. They still form one step of their own: undoing it goes from "oneA" straight
             // to "oneABC".
             driver.TypeText("C");
             driver.PressKey(VK_BACK);
             driver.PressKey(VK_BACK);
         }),
         Keys([this] {
             // Both Enters are pressed at the end of "oneA" and leave two empty lines before
             // "two". One Ctrl+Z has to take both away.
             driver.PressKey(VK_RETURN);
             driver.PressKey(VK_RETURN);
         }),
         Expect({"oneA", "", "", "two"}, true, "after the edits")},
        MenuGrey(false, true, "something to undo"),
        {Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
         Expect({"oneA", "two"}, true, "the Enter run undone"), Keys([this] {
             driver.PressKey('E', TestDriver::Alt);
             driver.PressKey('U');
         }),
         Expect({"oneABC", "two"}, true, "the Backspace run undone through the menu"),
         Keys([this] { driver.PressKey(VK_BACK, TestDriver::Alt); }),
         Expect({"oneAB", "two"}, true, "the typing after the pause undone"),
         Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
         Expect({"one", "two"}, false, "back to the file as opened")},
        MenuGrey(true, false, "everything undone"),
        {Keys([this] { driver.PressKey('Y', TestDriver::Ctrl); }),
         Expect({"oneAB", "two"}, true, "redone"),
         Keys([this] { driver.PressKey('Z', TestDriver::Ctrl | TestDriver::Shift); }),
         Expect({"oneABC", "two"}, true, "redone"), Keys([this] {
             driver.PressKey('E', TestDriver::Alt);
             driver.PressKey('R');
         }),
         Expect({"oneA", "two"}, true, "redone through the menu"),
         Keys([this] { driver.TypeText("x"); })}, // a new change: nothing left to redo
        MenuGrey(false, true, "a change drops what could be redone"),
        {Expect({"oneAx", "two"}, true, "typed after the redo")},
    }));
}

// Modified depends on the distance from the save point and not on the text alone: after the save,
// "one" counts as changed although the file was opened with that very text.
TEST_F(UndoTest, ModifiedAndTheSavedFileFollowTheSavePoint) {
    auto save = [this] {
        driver.PressKey('F', TestDriver::Alt);
        driver.PressKey('S');
    };
    // Reads the file when the step runs, not when the list is built. Binary mode lets the
    // comparison see CR LF, and a file that cannot be opened gives an empty string.
    auto onDisk = [this] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // "12" and "3" are typed with no pause between them, only the save. The first Ctrl+Z must
    // remove just the "3", so saving has to end the typing step; otherwise undo would jump past
    // the save point.
    Run({
        Keys([this] { driver.TypeText("12"); }),
        Keys(save),
        Expect({"one12", "two"}, false, "saved"),
        Keys([this] { driver.TypeText("3"); }),
        Expect({"one123", "two"}, true, "typed after the save"),
        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
        Expect({"one12", "two"}, false, "back at the save point"),
        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
        Expect({"one", "two"}, true, "before the save point"),
        Keys([onDisk] { EXPECT_EQ(onDisk(), "one12\r\ntwo"); }),
        Keys([this] { driver.PressKey('Y', TestDriver::Ctrl); }),
        Expect({"one12", "two"}, false, "redone to the save point"),
    });
}

TEST_F(UndoTest, CutPasteAndClearAreOneStepEach) {
    // Shift+End stops before the line break, so a cut leaves an empty first line and does not join
    // it with "two".
    auto selectFirstLine = [this] {
        driver.PressKey(VK_HOME);
        driver.PressKey(VK_END, TestDriver::Shift);
    };
    // The pasted tab becomes spaces up to column 8: "y" fills column 0 and seven spaces follow
    // before "z". Near the end the text is "one", "two" again but still modified, because cut and
    // paste are two steps away from the opened state.
    Run(Join({{
        Keys([this] { driver.SetHostClipboardText("x\r\ny\tz"); }),
        Keys([this] { driver.PressKey('V', TestDriver::Ctrl); }),
        Expect({"onex", "y       z", "two"}, true, "pasted"),
        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
        Expect({"one", "two"}, false, "the paste undone in one step"),
        Keys(selectFirstLine),
        Keys([this] { driver.PressKey('X', TestDriver::Ctrl); }),
        Expect({"", "two"}, true, "cut"),
        Keys([this] { driver.TypeText("Q"); }),
        Expect({"Q", "two"}, true, "typed after the cut"),
        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
        Expect({"", "two"}, true, "the typing is a step of its own"),
        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
        Expect({"one", "two"}, false, "the cut undone"),
        Keys(selectFirstLine),
        Keys([this] { driver.PressKey(VK_DELETE, TestDriver::Shift); }), // Cut as well
        Keys([this] { driver.PressKey('V', TestDriver::Ctrl); }),
        Expect({"one", "two"}, true, "the cut text pasted back"),
        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
        Expect({"", "two"}, true, "the paste undone"),
        Keys([this] { driver.PressKey('Y', TestDriver::Ctrl); }),
        Expect({"one", "two"}, true, "the paste redone"),
    }}));
}

TEST_F(UndoTest, ReplaceAllIsOneStep) {
    Run(Join({{
        Keys([this] { driver.PressKey('T', TestDriver::Alt); }),
        Keys([this] { driver.PressKey('R'); }),
        Keys([this] {
            // Tab moves from the text to find to its replacement, and Alt+L starts Replace All.
            // The cursor stands at column 3, behind the "o" of "one", so that match is reached
            // only because Run sets the search to start at the top.
            driver.TypeText("o");
            driver.PressKey(VK_TAB);
            driver.TypeText("0");
            driver.PressKey('L', TestDriver::Alt);
        }),
        Expect({"0ne", "tw0"}, true, "every match replaced"),
        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }),
        Expect({"one", "two"}, false, "Replace All undone in one step"),
        Keys([this] { driver.PressKey('Y', TestDriver::Ctrl); }),
        Expect({"0ne", "tw0"}, true, "and redone"),
    }}));
}

// After Undo and Redo the cursor is in view in every tile of the document, as after any
// command, however far the step took it from what the tiles showed.
TEST_F(UndoTest, TheCursorIsInViewInEveryTileAfterUndoAndRedo) {
    {
        // Replaces the short file from SetUp. The inner block closes the stream before Run opens
        // the file, and 5000 lines put the two ends far out of each other's view.
        std::ofstream out(file, std::ios::binary);
        for (int i = 1; i <= 5000; ++i)
            out << "line " << i << (i < 5000 ? "\r\n" : "");
    }
    const struct {
        const char* name;
        std::function<void(TestDriver&)> edit; // then Ctrl+Z, then Ctrl+Y
    } cases[] = {
        {"everything selected from the end and deleted",
         [](TestDriver& d) {
             d.PressKey(VK_END, TestDriver::Ctrl);
             d.PressKey('E', TestDriver::Alt);
             d.PressKey('S'); // Select All
             d.PressKey(VK_DELETE);
         }},
        {"typed at the end, then back to the top",
         [](TestDriver& d) {
             d.PressKey(VK_END, TestDriver::Ctrl);
             d.TypeText("!");
             d.PressKey(VK_HOME, TestDriver::Ctrl);
         }},
        {"typed at the top, then to the end",
         [](TestDriver& d) {
             d.PressKey(VK_HOME, TestDriver::Ctrl);
             d.TypeText("!");
             d.PressKey(VK_END, TestDriver::Ctrl);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> outOfView;
        // The returned step holds a reference to `outOfView`, which is sound because Run finishes
        // within the same pass of the loop. Misses are gathered as text, so one comparison at the
        // end shows them all.
        auto look = [&](const char* when) {
            return [this, &outOfView, when] {
                TavEditBuffer* document = main->CurrentDocument();
                int tiles = 0;
                for (TavEditWindow* tile = document->FirstWindow(); tile;
                     tile = document->NextWindow(), ++tiles) {
                    int64_t row = int64_t(document->LineNo) - tile->TopLineNo;
                    int64_t column = int64_t(document->Column) - tile->LeftColumn;
                    // A tile too small for a whole row or column is treated as having one, so the
                    // cursor then has to be exactly at its top line or left column.
                    if (row < 0 || row >= std::max<int>(tile->Rows(), 1) || column < 0 ||
                        column >= std::max<int>(tile->Columns(), 1))
                        outOfView.push_back(
                            std::string(when) + ": line " + std::to_string(document->LineNo + 1) +
                            ", a tile shows from line " + std::to_string(tile->TopLineNo + 1));
                }
                // Without this count, a document with no tiles would pass, as the loop would find
                // nothing out of view.
                if (tiles != 2)
                    outOfView.push_back(std::string(when) + ": not two tiles");
            };
        };
        int code = Run({Keys([&] { c.edit(driver); }),
                        Keys([this] { driver.PressKey('Z', TestDriver::Ctrl); }), look("undone"),
                        Keys([this] { driver.PressKey('Y', TestDriver::Ctrl); }), look("redone")});
        // An empty `outOfView` proves something only if every step ran, so the end of the script
        // and the exit code are checked as well.
        EXPECT_TRUE(driver.ScriptFinished());
        EXPECT_EQ(code, TestDriver::ScriptEndedExitCode) << "still running at the end";
        EXPECT_EQ(outOfView, std::vector<std::string>{});
    }
}

} // namespace
