// The history of changes: every editing operation undone and redone exactly, steps as a person
// counts them, the save point, refused changes when the history cannot grow, and removed lines
// moved rather than copied.
#include "EditHistory.h"
#include "BufferFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs editing operations on a buffer wired to an undo history and checks text, cursor, selection,
// modified flag and memory after undo and redo. Most tests follow one path: fill the buffer, clear
// the history, place the cursor, edit, then compare snapshots taken before and after the undo and
// redo loops. Tables of lambdas hold the edits, so one loop body serves every row. The clock is
// this shared counter, which only the pause rows advance and nothing resets, so time stands still
// unless a test moves it.
uint32_t FakeNow = 0;
uint32_t FakeClock() {
    return FakeNow;
}

// A buffer that carries its own history. The history is a member, so it is built after the base it
// refers to and destroyed before it.
class HistoryBuffer : public RecordingBuffer {
public:
    EditHistory History{*this};
    HistoryBuffer() {
        History.SetClock(FakeClock);
        SetRecorder(&History);
    }
    // Members are destroyed before the base, so the recorder is detached here; otherwise the base
    // would be left pointing at a dead history while its own destructor runs.
    ~HistoryBuffer() override { SetRecorder(nullptr); }
};

// The lines as the text a file held: nothing to undo.
void Start(HistoryBuffer& b, const std::vector<std::string>& lines) {
    Fill(b, lines);
    // Clearing after the fill makes the filled lines the oldest state, which is where the undo
    // loops in the tests stop.
    b.History.Clear();
}

using Edit = std::function<void(HistoryBuffer&)>;

// Sends one byte per call, as a keyboard would, so the history gets separate changes and has to
// merge them into a run by itself.
void Type(TextBuffer& b, const std::string& bytes) {
    for (char c : bytes)
        b.InsertBytes(&c, 1);
}
void Paste(TextBuffer& b, const std::string& bytes) {
    uint16_t state = 0;
    // The length is narrowed to 16 bits, so pasted text must stay below 65536 bytes.
    b.InsertText(bytes.data(), static_cast<uint16_t>(bytes.size()), true, state);
}
// The first pair is the anchor, the second the extent and the cursor. Passing the later position
// first therefore makes a selection upwards.
void Select(TextBuffer& b, LineNumber l1, uint16_t c1, LineNumber l2, uint16_t c2) {
    b.SetSelection(c1, b.LineAt(l1), c2, b.LineAt(l2));
    b.SetPosition(c2, b.LineAt(l2), l2);
}

struct Where {
    LineNumber LineNo;
    uint16_t Column;
    bool operator==(const Where&) const = default;
};
Where CursorOf(const TextBuffer& b) {
    return {b.LineNo, b.Column};
}

// For rows with a prepare step, start must equal the cursor that step leaves, since the undone
// cursor is compared with start. Select(b, 3, 1, 0, 2) goes with {0, 2}.
struct EditCase {
    const char* name;
    std::vector<std::string> lines;
    Where start;
    Edit edit;
    Edit prepare = nullptr; // a selection made before the edit
};

// Each edit is undone to the exact text and cursor it started from, and redone to the exact text
// it made, with every invariant holding throughout.
TEST(EditHistoryTest, EveryOperationIsUndoneAndRedoneExactly) {
    const EditCase cases[] = {
        {"typing", {"abc"}, {0, 1}, [](auto& b) { Type(b, "XY"); }},
        {"Enter in a line", {"abcdef"}, {0, 3}, [](auto& b) { b.SplitLine(true); }},
        {"Enter twice at the end",
         {"ab"},
         {0, 2},
         [](auto& b) {
             b.SplitLine(true);
             b.SplitLine(true);
         }},
        {"Backspace run",
         {"abcdef"},
         {0, 4},
         [](auto& b) {
             b.DeleteBack();
             b.DeleteBack();
         }},
        {"Backspace joins", {"ab", "cd"}, {1, 0}, [](auto& b) { b.DeleteBack(); }},
        {"Backspace run across a join",
         {"ab", "cd"},
         {1, 1},
         [](auto& b) {
             // From column 1 of "cd" this removes 'c', then joins "d" to "ab" giving "abd", then
             // removes 'b', leaving "ad".
             b.DeleteBack();
             b.DeleteBack();
             b.DeleteBack();
         }},
        {"Delete run",
         {"abcdef"},
         {0, 1},
         [](auto& b) {
             b.DeleteForward();
             b.DeleteForward();
         }},
        {"Delete joins",
         {"ab", "cd", "ef"},
         {0, 2},
         [](auto& b) {
             // The first Delete joins the lines into "abcd" with the cursor still at column 2; the
             // second removes 'c', leaving "abd" above "ef".
             b.DeleteForward();
             b.DeleteForward();
         }},
        {"selection in a line",
         {"abcdef"},
         {0, 4},
         [](auto& b) { b.DeleteSelection(); },
         [](auto& b) { Select(b, 0, 1, 0, 4); }},
        {"selection over lines, made upwards",
         {"abc", "def", "ghi", "jkl"},
         {0, 2},
         [](auto& b) { b.DeleteSelection(); },
         [](auto& b) { Select(b, 3, 1, 0, 2); }},
        {"typed over a selection",
         {"abc", "def"},
         {1, 2},
         [](auto& b) {
             // Deleting from column 1 of "abc" to column 2 of "def" leaves "af", and the typed
             // byte makes it "aZf".
             b.DeleteSelection();
             Type(b, "Z");
         },
         [](auto& b) { Select(b, 0, 1, 1, 2); }},
        {"paste of lines", {"abc", "def"}, {0, 1}, [](auto& b) { Paste(b, "1\r\n22\r\n333"); }},
        {"paste at the end", {"abc"}, {0, 3}, [](auto& b) { Paste(b, "\r\n"); }},
        {"everything deleted",
         {"abc", "", "def", "ghi"},
         {3, 3},
         [](auto& b) { b.DeleteSelection(); },
         [](auto& b) { Select(b, 0, 0, 3, 3); }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBuffer b;
        Start(b, c.lines);
        b.SetPosition(c.start.Column, b.LineAt(c.start.LineNo), c.start.LineNo);
        if (c.prepare)
            c.prepare(b);
        b.History.EndRun();
        c.edit(b);
        std::vector<std::string> after = Lines(b);
        Where cursorAfter = CursorOf(b);
        // An edit that did nothing would pass all the undo checks below, so the text must differ
        // first.
        ASSERT_NE(after, c.lines);
        // An edit may make several steps, so undo is repeated until none is left. The assertion
        // leaves the test on a failed undo, which keeps the loop from spinning.
        while (b.History.CanUndo())
            ASSERT_EQ(b.History.Undo(), 0);
        EXPECT_EQ(Lines(b), c.lines);
        EXPECT_EQ(CursorOf(b), c.start);
        EXPECT_EQ(BrokenInvariant(b), "");
        EXPECT_FALSE(b.IsModified()) << "back at the text the buffer was filled with";
        while (b.History.CanRedo())
            ASSERT_EQ(b.History.Redo(), 0);
        EXPECT_EQ(Lines(b), after);
        EXPECT_EQ(CursorOf(b), cursorAfter);
        EXPECT_EQ(BrokenInvariant(b), "");
        EXPECT_TRUE(b.IsModified());
    }
}

// Counts the undos needed to reach the oldest state, then redoes them all so that the buffer ends
// as it was found. The caller checks that the text did come back.
int StepsOf(HistoryBuffer& b) {
    int steps = 0;
    while (b.History.CanUndo()) {
        b.History.Undo();
        ++steps;
    }
    while (b.History.CanRedo())
        b.History.Redo();
    return steps;
}

struct StepCase {
    const char* name;
    Edit edit;
    int steps;
};

TEST(EditHistoryTest, StepsAsAPersonCountsThem) {
    const StepCase cases[] = {
        {"a run of typing", [](auto& b) { Type(b, "hello"); }, 1},
        {"typing, a pause, typing",
         [](auto& b) {
             Type(b, "ab");
             // One tick beyond the pause limit starts a new step, while a gap of exactly RunPause
             // in the next row still continues the run.
             FakeNow += EditHistory::RunPause + 1;
             Type(b, "cd");
         },
         2},
        {"a short pause goes on",
         [](auto& b) {
             Type(b, "ab");
             FakeNow += EditHistory::RunPause;
             Type(b, "cd");
         },
         1},
        {"a cursor move ends the run",
         [](auto& b) {
             Type(b, "ab");
             // The text goes from "abcabdef" to "abcacdbdef": the second run lands inside the
             // first, not at its end, so it counts separately.
             b.CharLeft();
             Type(b, "cd");
         },
         2},
        {"typing, Enter, typing",
         [](auto& b) {
             Type(b, "ab");
             b.SplitLine(true);
             Type(b, "cd");
         },
         3},
        {"Enter, Enter",
         [](auto& b) {
             b.SplitLine(true);
             b.SplitLine(true);
         },
         1},
        {"Backspace run then Delete run",
         [](auto& b) {
             b.DeleteBack();
             b.DeleteBack();
             // The Backspaces leave "adef" with the cursor at column 1, and this removes the 'd'
             // right there. Deleting in the other direction is a new step even though the cursor
             // has not moved.
             b.DeleteForward();
         },
         2},
        {"a character typed over a selection",
         [](auto& b) {
             Select(b, 0, 1, 0, 3);
             b.DeleteSelection();
             Type(b, "Z");
         },
         1},
        {"a command's changes",
         [](auto& b) {
             b.History.BeginStep();
             Select(b, 0, 0, 0, 2);
             b.DeleteSelection();
             Paste(b, "x\r\ny");
             b.DeleteBack();
             // Everything since BeginStep, deletion, paste and Backspace alike, is one step.
             // Closing it keeps the 'q' typed next out of it, hence 2.
             b.History.EndStep();
             Type(b, "q");
         },
         2},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBuffer b;
        Start(b, {"abcdef", "ghi"});
        b.SetPosition(3, b.FirstLine, 0);
        b.History.EndRun();
        c.edit(b);
        std::vector<std::string> after = Lines(b);
        EXPECT_EQ(StepsOf(b), c.steps);
        EXPECT_EQ(Lines(b), after);
    }
}

TEST(EditHistoryTest, ModifiedFollowsTheSavePoint) {
    HistoryBuffer b;
    Start(b, {"abc"});
    b.SetPosition(3, b.FirstLine, 0);
    Type(b, "d");
    b.ClearModified();
    // The buffer's flag and the history's save point are set together; later undo and redo are
    // expected to bring the flag back at this point.
    b.History.MarkSaved();
    Type(b, "e"); // a step of its own after the save
    EXPECT_TRUE(b.IsModified());
    b.History.Undo();
    EXPECT_FALSE(b.IsModified()) << "back at the save";
    b.History.Undo();
    EXPECT_TRUE(b.IsModified()) << "before the save";
    b.History.Redo();
    EXPECT_FALSE(b.IsModified());
    b.History.Undo();
    // The text is back at "abc" here, so typing gives "abcx" and drops the redo that led to the
    // saved "abcd".
    Type(b, "x"); // the saved text can no longer be reached
    EXPECT_TRUE(b.IsModified());
    b.History.Undo();
    EXPECT_TRUE(b.IsModified());
    // Passes if there is nothing to redo or if the redone text still counts as modified; only a
    // return to the unmodified state fails.
    EXPECT_FALSE(b.History.CanRedo() && (b.History.Redo(), !b.IsModified()));
}

// A group of changes that came to nothing (a match taken out and put back) leaves no step and
// the save point where it was; one that changed the text is a step, even when it changed a
// byte for the same byte elsewhere.
TEST(EditHistoryTest, AGroupThatChangedNothingLeavesNoStep) {
    const struct {
        const char* name;
        Edit group;
        bool stepExpected;
    } cases[] = {
        {"taken out and put back",
         [](HistoryBuffer& b) {
             Select(b, 0, 3, 0, 6); // "cat"
             b.DeleteSelection();
             Type(b, "cat");
         },
         false},
        {"taken out and something else put in",
         [](HistoryBuffer& b) {
             Select(b, 0, 3, 0, 6); // "cat"
             b.DeleteSelection();
             Type(b, "dog");
         },
         true},
        {"put back one place further on",
         [](HistoryBuffer& b) {
             Select(b, 0, 3, 0, 6); // "cat"
             b.DeleteSelection();
             // The deletion leaves two spaces between "Xa" and "sat". Moving past the second one
             // gives "Xa  catsat": the same bytes taken and put back, yet a different text.
             b.SetPosition(4, b.FirstLine, 0);
             Type(b, "cat");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBuffer b;
        Start(b, {"a cat sat"});
        b.SetPosition(0, b.FirstLine, 0);
        Type(b, "X"); // a step before the group, then saved
        b.ClearModified();
        b.History.MarkSaved();
        b.History.BeginStep();
        c.group(b);
        b.History.EndStep();
        EXPECT_EQ(b.IsModified(), c.stepExpected);
        // One undo shows whether the group left a step. If it did, the undo takes back the group
        // and returns to the saved "Xa cat sat"; if not, it takes back the 'X' and moves away from
        // the save.
        b.History.Undo();
        EXPECT_EQ(Lines(b), c.stepExpected ? std::vector<std::string>{"Xa cat sat"}
                                           : std::vector<std::string>{"a cat sat"});
        EXPECT_EQ(b.IsModified(), !c.stepExpected) << "the save point follows the history";
    }
}

TEST(EditHistoryTest, UndoPutsTheSelectionBack) {
    HistoryBuffer b;
    Start(b, {"abc", "def"});
    Select(b, 1, 2, 0, 1); // made upwards: the anchor below
    b.DeleteSelection();
    b.History.Undo();
    ASSERT_TRUE(b.HasSelection());
    EXPECT_EQ(b.Anchor.LineNo, 1u);
    EXPECT_EQ(b.Anchor.Column, 2);
    EXPECT_EQ(b.Extent.LineNo, 0u);
    EXPECT_EQ(b.Extent.Column, 1);
    EXPECT_EQ(CursorOf(b), (Where{0, 1}));
    EXPECT_EQ(BrokenInvariant(b), "");
}

// A change whose record cannot be kept is refused as if the text had no room: nothing changes,
// not even the history.
TEST(EditHistoryTest, AChangeThatCannotBeRecordedIsRefused) {
    const Edit edits[] = {
        [](auto& b) { Type(b, "Q"); },        [](auto& b) { b.SplitLine(true); },
        [](auto& b) { b.DeleteBack(); },      [](auto& b) { b.DeleteForward(); },
        [](auto& b) { b.DeleteSelection(); }, [](auto& b) { Paste(b, "1\r\n2"); },
    };
    // The index of the DeleteSelection entry in the list above; it has to follow if the list is
    // reordered.
    const size_t selectionEdit = 4;
    for (size_t e = 0; e < std::size(edits); ++e) {
        // Each round uses a fresh buffer and fails a later allocation, until the edit finishes
        // without reaching the failing one. That way each allocation the edit makes gets its turn
        // to fail.
        for (int failAt = 0;; ++failAt) {
            SCOPED_TRACE("edit " + std::to_string(e) + ", allocation " + std::to_string(failAt));
            HistoryBuffer b;
            Start(b, {"abcdef", "ghi"});
            b.SetPosition(3, b.FirstLine, 0);
            Type(b, "xy"); // an open run the edit may merge into
            b.SetPosition(5, b.FirstLine, 0);
            if (e == selectionEdit)
                Select(b, 0, 1, 1, 1);
            b.History.EndRun();
            BufferState before = StateOf(b);
            size_t held = b.History.BytesHeld();
            bool hit;
            {
                // The block confines the failure to the edit, so the checks below can allocate.
                // The result is read out before the object goes.
                FailingAllocation failing(failAt);
                edits[e](b);
                hit = failing.Hit();
            }
            if (!hit)
                break;
            if (e == selectionEdit) // the selection goes before the deletion finds no memory
                before.SelectionState = b.SelectionState;
            EXPECT_EQ(StateOf(b), before);
            EXPECT_EQ(b.History.BytesHeld(), held);
            // A single undo must still take back the "xy" typed earlier, which shows that the
            // refused edit left no step of its own on top.
            ASSERT_EQ(b.History.Undo(), 0);
            EXPECT_EQ(Lines(b), (std::vector<std::string>{"abcdef", "ghi"}));
        }
    }
}

// Deleting everything moves the lines into the history and undoing moves them back: the heap
// holds no second copy of the text.
TEST(EditHistoryTest, RemovedLinesMoveRatherThanCopy) {
    HistoryBuffer b;
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back("line number " + std::to_string(i) + " with some text on it");
    Start(b, lines);
    size_t live = b.Memory().LiveBlocks();
    b.SetSelection(0, b.FirstLine, b.LineAt(1999)->Length, b.LineAt(1999));
    b.DeleteSelection();
    EXPECT_EQ(b.LineCount, 1u);
    // The margin of 4 leaves room for a few blocks of the history's own; a copy made line by line
    // would add about 2000.
    EXPECT_LE(b.Memory().LiveBlocks(), live + 4) << "lines moved, not copied";
    // The text is over 70,000 bytes, so this bound holds only if the moved lines are not counted
    // as bytes held.
    EXPECT_LT(b.History.BytesHeld(), 512u);
    b.History.Undo();
    EXPECT_EQ(Lines(b), lines);
    EXPECT_LE(b.Memory().LiveBlocks(), live + 4);
    EXPECT_EQ(BrokenInvariant(b), "");
}

} // namespace
