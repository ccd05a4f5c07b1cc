/*
 * Checks a buffer's starting state and flags, its cursor moves, its line lookups and its
 * selection. Tests with text start from Fill, which leaves the cursor at the top and Codes empty,
 * so the expected codes come from the test's own calls. Moves return 1 when done and 0 when
 * refused, and lines and columns count from 0. Several tests run as a sequence in which a step
 * depends on the position or selection left by the one before.
 */
#include "BufferFixture.h"

#include <gtest/gtest.h>

using Codes = std::vector<uint16_t>;

TEST(TextBufferState, NewBufferHasOneEmptyLineAndNowhereToGo) {
    RecordingBuffer b;
    ASSERT_TRUE(b.IsUsable());
    EXPECT_EQ(b.LineCount, 1u);
    EXPECT_TRUE(b.AtEndOfLine());
    EXPECT_EQ(b.CharRight(), 0);
    EXPECT_EQ(b.CharLeft(), 0);
    EXPECT_EQ(b.LineUp(), 0);
    EXPECT_EQ(b.LineDown(), 0);
    EXPECT_EQ(b.GotoLine(1), 0);
    EXPECT_TRUE(b.Codes.empty());
    EXPECT_FALSE(b.IsModified());
    EXPECT_EQ(b.SeparatorLength, 2);
    EXPECT_EQ(std::string(b.Separator, 2), "\r\n");
    EXPECT_EQ(b.Flags, 0x40); // KeepColumn set, Modified clear
}

TEST(TextBufferState, FlagsAreNumberedFromTheTopBit) {
    RecordingBuffer b;
    b.SetModified();
    // Modified is 0x80 and joins the 0x40 already set; clearing it must leave 0x40 in place.
    EXPECT_EQ(b.Flags, 0xC0);
    EXPECT_TRUE(b.IsModified());
    b.ClearModified();
    EXPECT_EQ(b.Flags, 0x40);
}

TEST(TextBufferCursor, GotoLineReachesTheLastLineButNotBeyond) {
    RecordingBuffer b;
    Fill(b, {"one", "two", "three"});
    b.SetColumn(2);
    EXPECT_EQ(b.GotoLine(3), 0);
    EXPECT_EQ(b.LineNo, 0u);
    EXPECT_EQ(b.GotoLine(2), 1);
    EXPECT_EQ(LineText(b.CurLine), "three");
    EXPECT_EQ(b.LineNo, 2u);
    EXPECT_EQ(b.Column, 2);
    // One code for SetColumn and one for the GotoLine that succeeded; the refused GotoLine(3) adds
    // none.
    EXPECT_EQ(b.Codes, (Codes{1, 1}));
}

// Whichever line the walk starts from (the first, the cursor's, or a line the caller knows), it
// finds the same line.
TEST(TextBufferCursor, LineAtFindsTheSameLineFromEveryKnownLine) {
    RecordingBuffer b;
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i)
        lines.push_back("line " + std::to_string(i));
    Fill(b, lines);
    b.GotoLine(20);
    const LineNumber knowns[] = {0, 5, 19, 20, 21, 35, 49, 50 /* no such line */};
    for (LineNumber known : knowns) {
        // For 50 the first line is passed with a number that is not its own, and the lookup must
        // still find the right lines.
        TextLine* knownLine = known < 50 ? b.LineAt(known) : b.FirstLine;
        for (LineNumber n = 0; n <= 50; ++n) {
            TextLine* found = b.LineAt(n, knownLine, known);
            if (n == 50)
                EXPECT_EQ(found, nullptr);
            else
                EXPECT_EQ(LineText(found), lines[n]) << "known " << known << ", line " << n;
        }
    }
}

TEST(TextBufferCursor, VerticalMovesReturnToTheGoalColumn) {
    RecordingBuffer b;
    Fill(b, {std::string(20, 'a'), "bbb", std::string(30, 'c')});
    b.SetColumn(10);
    b.LineDown();
    // The line has only 3 bytes, so the column stops at 3 while the goal stays 10; the 30-byte
    // line below lets the cursor return to 10.
    EXPECT_EQ(b.Column, 3);
    b.LineDown();
    EXPECT_EQ(b.Column, 10);
    b.TopOfBuffer();
    b.BottomOfBuffer();
    EXPECT_EQ(b.LineNo, 2u);
    EXPECT_EQ(b.Column, 30);
    // Going to the bottom puts the cursor at the line's end, column 30, without making that the
    // new goal.
    EXPECT_EQ(b.GoalColumn, 10);
    b.LineUp();
    EXPECT_EQ(b.Column, 3);
}

TEST(TextBufferCursor, HorizontalMovesStayOnTheirLine) {
    RecordingBuffer b;
    Fill(b, {"ab", "cd"});
    b.EndOfLine();
    // Drops the code of EndOfLine, so the two expected at the end belong to LineDown and
    // SetColumn(0); the three refused moves report nothing.
    b.Codes.clear();
    EXPECT_EQ(b.CharRight(), 0);
    EXPECT_EQ(b.LineNo, 0u);
    b.LineDown();
    b.SetColumn(0);
    EXPECT_EQ(b.CharLeft(), 0);
    // Column 2, just after "cd", is the last one allowed. SetColumn refuses a larger one, where
    // SetPosition clamps it.
    EXPECT_EQ(b.SetColumn(3), 0);
    EXPECT_EQ(b.LineNo, 1u);
    EXPECT_EQ(b.Codes, (Codes{1, 1}));
}

TEST(TextBufferCursor, SetPositionFindsTheLineNumberAndClampsTheColumn) {
    RecordingBuffer b;
    Fill(b, {"zero", "one", "two", "three", "four"});
    b.GotoLine(3);
    TextLine* one = b.LineAt(1);
    // SetPosition is given only the line's address and must work out its number, here above the
    // cursor and later below it.
    b.SetPosition(99, one);
    EXPECT_EQ(b.LineNo, 1u);
    EXPECT_EQ(b.Column, 3);
    EXPECT_EQ(b.GoalColumn, 3);
    b.SetPosition(2, b.LineAt(4));
    EXPECT_EQ(b.LineNo, 4u);
    EXPECT_EQ(b.Column, 2);
}

TEST(TextBufferCursor, LineNumbersAgreeWithAWalkFromTheFirstLineWherevertheCursorIs) {
    RecordingBuffer b;
    std::vector<std::string> text;
    for (int i = 0; i < 9; ++i)
        text.push_back(std::to_string(i));
    Fill(b, text);
    for (LineNumber cursor = 0; cursor < 9; ++cursor) {
        b.GotoLine(cursor);
        LineNumber n = 0;
        for (TextLine* line = b.FirstLine; line; line = line->Next, ++n) {
            EXPECT_EQ(b.IndexOfLine(line), n) << "cursor " << cursor;
            EXPECT_EQ(b.LineAt(n), line) << "cursor " << cursor;
        }
        EXPECT_EQ(b.LineAt(9), nullptr);
    }
    // A null line gives 0, the same answer as the first line, so the result alone cannot tell them
    // apart.
    EXPECT_EQ(b.IndexOfLine(nullptr), 0u);
    EXPECT_EQ(b.RecountLines(), 9u);
}

TEST(TextBufferSelection, ExtendSelectionReportsEachKindOfChange) {
    RecordingBuffer b;
    Fill(b, {"0123456789", "0123456789"});
    b.SetColumn(5);
    TextLine* first = b.FirstLine;
    b.Codes.clear();

    // A point to extend to, the codes that must result and the SelectionState afterwards: 0 for no
    // selection, 1 for anchor first, 2 for extent first.
    struct Step {
        uint16_t column;
        LineNumber line;
        Codes codes;
        uint16_t state;
    };
    const Step steps[] = {
        {5, 0, {}, 0},                     // onto the cursor with no selection: nothing
        {7, 0, {6}, 1},                    // a new selection
        {9, 0, {7}, 1},                    // anchor first, extent moves right: grew
        {9, 0, {}, 1},                     // same extent: nothing
        {6, 0, {8}, 1},                    // back towards the anchor: shrank
        {2, 0, {9, 6}, 2},                 // crosses the anchor
        {1, 0, {7}, 2},                    // extent first, moves left: grew
        {4, 0, {8}, 2},    {5, 0, {9}, 0}, // back onto the anchor: cleared
        {3, 1, {6}, 1},                    // a selection over two lines
        {1, 1, {8}, 1},
    };
    for (const Step& s : steps) {
        b.Codes.clear();
        b.ExtendSelection(s.column, b.LineAt(s.line));
        EXPECT_EQ(b.Codes, s.codes) << "to " << s.column << "," << s.line;
        EXPECT_EQ(b.SelectionState, s.state) << "to " << s.column << "," << s.line;
        EXPECT_EQ(BrokenInvariant(b), "");
    }
    EXPECT_EQ(b.Column, 5); // extending never moves the cursor
    EXPECT_EQ(b.CurLine, first);
    // PreviousSelection holds the selection before the latest change: the last step moved the
    // extent from column 3 to column 1.
    EXPECT_EQ(b.PreviousSelection.Extent.Column, 3);
}

// SetSelection keeps an empty selection as a real one in state 2, whereas ExtendSelection back
// onto the anchor clears it to state 0.
TEST(TextBufferSelection, EqualPointsGiveStateTwoAndSizeZero) {
    RecordingBuffer b;
    Fill(b, {"abc"});
    b.SetSelection(1, b.FirstLine, 1, b.FirstLine);
    EXPECT_EQ(b.SelectionState, 2);
    EXPECT_EQ(b.Codes, (Codes{6}));
    EXPECT_EQ(b.SelectionSize(2), 0u);
    b.ClearSelection();
    b.ClearSelection(); // nothing left to clear
    EXPECT_EQ(b.Codes, (Codes{6, 9}));
    // The second ClearSelection neither reports nor overwrites the remembered state with 0.
    EXPECT_EQ(b.PreviousSelection.SelectionState, 2);
}

TEST(TextBufferSelection, SizeCountsEachLineBreakAsTheSeparator) {
    RecordingBuffer b;
    Fill(b, {"abcde", "fgh", "", "ijklmn"});
    // size2 and size1 are the sizes with a break counted as 2 bytes and as 1, so they differ by
    // the number of breaks covered. For the whole text, 5 + 3 + 0 + 6 = 14 bytes and three breaks
    // give 20 and 17.
    const struct {
        uint16_t c1;
        LineNumber l1;
        uint16_t c2;
        LineNumber l2;
        uint32_t size2, size1;
    } cases[] = {
        {2, 0, 1, 1, 6, 5},   // 3 + 2 + 1
        {1, 1, 2, 0, 6, 5},   // backwards
        {0, 0, 6, 3, 20, 17}, // everything
        {1, 3, 5, 3, 4, 4},   // within a line
        {5, 0, 0, 2, 7, 5},   // from a line end over an empty line
    };
    for (const auto& c : cases) {
        b.SetSelection(c.c1, b.LineAt(c.l1), c.c2, b.LineAt(c.l2));
        // The break length is the argument, so both sizes come from one selection without changing
        // the buffer's separator.
        EXPECT_EQ(b.SelectionSize(2), c.size2);
        EXPECT_EQ(b.SelectionSize(1), c.size1);
    }
}
