/*
 * Checks what inserting, splitting, deleting and copying do to a buffer's lines, cursor, goal
 * column and recorded notification codes. A typical test fills a RecordingBuffer from a list of
 * lines, places the cursor, empties the codes, runs an operation and reads the lines back.
 * Insertion carries a state word from block to block, and copying out carries a position that the
 * caller must advance between blocks.
 */
#include "BufferFixture.h"
#include "TabSource.h"

#include <gtest/gtest.h>

using Codes = std::vector<uint16_t>;
using Text = std::vector<std::string>;

// Starting state at 0 begins a new stream; passing the same variable again continues it. The
// length is cut to 16 bits, so s must stay below 65536 bytes.
static int Insert(TextBuffer& b, const std::string& s, bool notify, uint16_t& state) {
    return b.InsertText(s.data(), static_cast<uint16_t>(s.size()), notify, state);
}

TEST(InsertText, SplitsAtTheSeparatorAndKeepsTheOldTailAfterTheText) {
    RecordingBuffer b;
    Fill(b, {"XY"});
    b.SetColumn(1);
    b.Codes.clear();
    uint16_t state = 0;
    EXPECT_EQ(Insert(b, "ab\r\ncd", true, state), 0);
    EXPECT_EQ(Lines(b), (Text{"Xab", "cdY"}));
    EXPECT_EQ(b.LineNo, 1u);
    // The cursor ends between the inserted "cd" and the old tail "Y". GoalColumn does not follow
    // it and keeps the 1 set before the insertion.
    EXPECT_EQ(b.Column, 2);
    EXPECT_EQ(b.GoalColumn, 1);
    EXPECT_EQ(b.LineCount, 2u);
    EXPECT_EQ(b.Codes, (Codes{10}));
    EXPECT_TRUE(b.IsModified());
    EXPECT_EQ(state, 0);
}

TEST(InsertText, ABlockEndingInASeparatorLeavesTheCursorOnTheTail) {
    RecordingBuffer b;
    Fill(b, {"head", "mid|tail", "end"});
    b.GotoLine(1);
    b.SetColumn(3);
    uint16_t state = 0;
    EXPECT_EQ(Insert(b, "one\r\ntwo\r\nthree\r\n", true, state), 0);
    EXPECT_EQ(Lines(b), (Text{"head", "midone", "two", "three", "|tail", "end"}));
    EXPECT_EQ(b.LineNo, 4u);
    EXPECT_EQ(b.Column, 0);
    EXPECT_EQ(BrokenInvariant(b), "");
}

TEST(InsertText, WithoutASeparatorItChangesOneLineAndAlwaysSaysSo) {
    RecordingBuffer b;
    Fill(b, {"ad"});
    b.SetColumn(1);
    b.Codes.clear();
    uint16_t state = 0;
    EXPECT_EQ(Insert(b, "bc", false, state), 0);
    EXPECT_EQ(Lines(b), (Text{"abcd"}));
    EXPECT_EQ(b.Column, 3);
    EXPECT_EQ(b.GoalColumn, 1);
    EXPECT_EQ(b.Codes, (Codes{2}));
    b.Codes.clear();
    // With separators in the block, notify false does silence the codes, even though lines are
    // added.
    EXPECT_EQ(Insert(b, "\r\nx\r\n", false, state), 0);
    EXPECT_TRUE(b.Codes.empty());
}

// The same stream cut into two blocks anywhere, between CR and LF too, gives the same lines.
TEST(InsertText, ASeparatorSplitBetweenBlocksIsStillOneSeparator) {
    const std::string stream = "first\r\n\r\nthird line\r\nlast";
    // Cuts 0 and 25 make one of the blocks empty. Cut 6 leaves the CR at the end of the first
    // block, and state lets the second call take its leading LF as the rest of that break.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        RecordingBuffer b;
        uint16_t state = 0;
        ASSERT_EQ(Insert(b, stream.substr(0, cut), false, state), 0);
        ASSERT_EQ(Insert(b, stream.substr(cut), false, state), 0);
        EXPECT_EQ(Lines(b), (Text{"first", "", "third line", "last"})) << "cut at " << cut;
        EXPECT_EQ(b.LineNo, 3u);
        EXPECT_EQ(b.Column, 4);
        EXPECT_EQ(BrokenInvariant(b), "") << "cut at " << cut;
    }
}

// A CR that does not begin CR LF ends its line and is the line break; every other byte stays.
TEST(InsertText, ALoneCarriageReturnBreaksTheLineAndLosesNoByte) {
    // In "a\r\r\nb" the first CR ends "a" and the CR LF ends an empty line. An LF with no CR
    // before it is text, so "a\n" keeps it. "x\r" shows that a CR ending a block breaks the line
    // at once, without waiting for the next block.
    const struct {
        std::vector<std::string> blocks;
        Text lines;
    } cases[] = {
        {{"a\rb"}, {"a", "b"}},
        {{"a\r\r\nb"}, {"a", "", "b"}},
        {{"a\r\rb"}, {"a", "", "b"}},
        {{"a\r", "b"}, {"a", "b"}},
        {{"a\r", "\r\nb"}, {"a", "", "b"}},
        {{"a\n\rb"}, {"a\n", "b"}},
        {{"x\r"}, {"x", ""}},
    };
    for (const auto& c : cases) {
        RecordingBuffer b;
        uint16_t state = 0;
        for (const std::string& block : c.blocks)
            ASSERT_EQ(Insert(b, block, false, state), 0);
        EXPECT_EQ(Lines(b), c.lines) << c.blocks[0];
        EXPECT_EQ(BrokenInvariant(b), "");
    }
}

TEST(InsertText, AnEmptySeparatorNeverSplits) {
    RecordingBuffer b;
    b.SetSeparator(nullptr, 0);
    EXPECT_EQ(b.SeparatorLength, 0);
    uint16_t state = 0;
    EXPECT_EQ(Insert(b, "a\r\nb", true, state), 0);
    EXPECT_EQ(Lines(b), (Text{"a\r\nb"}));
}

// Is the installed TabSource from construction to destruction, so it must outlive the calls that
// expand tabs. Destruction installs nullptr, not an earlier source, so two of these must not
// overlap.
class TabsOf : public TabSource {
public:
    explicit TabsOf(uint16_t width) : width_(width) { Install(this); }
    ~TabsOf() override { Install(nullptr); }
    const char* SpaceFill() const override {
        return "                                                                ";
    }
    uint16_t TabWidth() const override { return width_; }

private:
    uint16_t width_;
};

TEST(InsertTextExpandingTabs, TabsBecomeSpacesToTheNextStop) {
    // Stops are multiples of the width, counted from the start of each line. After "12345678" the
    // cursor is already on a stop, so the tab takes 8 more columns. In the width 4 case the second
    // line goes to 4 with the tab, 5 with c and 8 with the last tab.
    const struct {
        uint16_t width;
        std::string block;
        Text lines;
        uint16_t column;
    } cases[] = {
        {8, "a\tb", {"a       b"}, 9}, {8, "12345678\tx", {"12345678        x"}, 17},
        {8, "\t", {"        "}, 8},    {4, "ab\r\n\tc\t", {"ab", "    c   "}, 8},
        {1, "\t\t", {"  "}, 2},        {64, "x\t", {std::string("x") + std::string(63, ' ')}, 64},
    };
    for (const auto& c : cases) {
        TabsOf width(c.width);
        RecordingBuffer b;
        uint16_t state = 0;
        EXPECT_EQ(b.InsertTextExpandingTabs(c.block.data(), uint16_t(c.block.size()), false, state),
                  0);
        EXPECT_EQ(Lines(b), c.lines) << c.block;
        EXPECT_EQ(b.Column, c.column) << c.block;
    }
}

TEST(SplitLine, BreaksTheLineAtTheCursor) {
    const struct {
        uint16_t column;
        Text lines;
    } cases[] = {{0, {"", "abc", "z"}}, {1, {"a", "bc", "z"}}, {3, {"abc", "", "z"}}};
    for (const auto& c : cases) {
        RecordingBuffer b;
        Fill(b, {"abc", "z"});
        b.SetColumn(c.column);
        b.Codes.clear();
        EXPECT_EQ(b.SplitLine(true), 0);
        EXPECT_EQ(Lines(b), c.lines);
        EXPECT_EQ(b.LineNo, 1u);
        EXPECT_EQ(b.Column, 0);
        EXPECT_EQ(b.GoalColumn, 0);
        EXPECT_EQ(b.Codes, (Codes{4}));
        EXPECT_TRUE(b.IsModified());
    }
}

TEST(Delete, BackAndForwardWithinALineAndAcrossLineEnds) {
    RecordingBuffer b;
    Fill(b, {"abc", "defgh"});
    // The deletions return 1 when they removed something and 0 when there was nothing to remove,
    // whereas 0 from an insertion means success.
    EXPECT_EQ(b.DeleteBack(), 0); // start of the text
    b.BottomOfBuffer();
    EXPECT_EQ(b.DeleteForward(), 0); // end of the text
    EXPECT_TRUE(b.Codes.size() == 1 && !b.IsModified());

    b.SetColumn(0);
    b.Codes.clear();
    EXPECT_EQ(b.DeleteBack(), 1);
    EXPECT_EQ(Lines(b), (Text{"abcdefgh"}));
    // The cursor lands where the two lines met, and here the goal column follows it, unlike after
    // an insertion.
    EXPECT_EQ(b.Column, 3);
    EXPECT_EQ(b.GoalColumn, 3);
    EXPECT_EQ(b.LineNo, 0u);
    EXPECT_EQ(b.LineCount, 1u);
    EXPECT_EQ(b.Codes, (Codes{5}));

    // Restores the two lines and puts the cursor at the end of "abc", so DeleteForward removes the
    // same line end from the other side.
    b.SplitLine(false);
    b.LineUp();
    b.EndOfLine();
    b.Codes.clear();
    EXPECT_EQ(b.DeleteForward(), 1);
    EXPECT_EQ(Lines(b), (Text{"abcdefgh"}));
    EXPECT_EQ(b.Column, 3);

    EXPECT_EQ(b.DeleteForward(), 1);
    EXPECT_EQ(b.DeleteBack(), 1);
    EXPECT_EQ(Lines(b), (Text{"abefgh"}));
    EXPECT_EQ(b.Column, 2);
    EXPECT_EQ(b.GoalColumn, 2);
    EXPECT_EQ(b.Codes, (Codes{5, 3, 3}));
    EXPECT_EQ(BrokenInvariant(b), "");
}

TEST(DeleteSelection, RemovesTextWithinALineOrAcrossLines) {
    const struct {
        uint16_t c1;
        LineNumber l1;
        uint16_t c2;
        LineNumber l2;
        Text lines;
        uint16_t column;
        LineNumber lineNo;
        Codes codes;
    } cases[] = {
        {2, 0, 1, 3, {"01123", "E"}, 2, 0, {9, 10}},
        {1, 3, 2, 0, {"01123", "E"}, 2, 0, {9, 10}}, // backwards
        {1, 1, 3, 1, {"0123", "B3", "C", "D123", "E"}, 1, 1, {9, 3}},
        {4, 0, 0, 1, {"0123B123", "C", "D123", "E"}, 4, 0, {9, 10}},
        {0, 0, 1, 4, {""}, 0, 0, {9, 10}},
    };
    for (const auto& c : cases) {
        RecordingBuffer b;
        Fill(b, {"0123", "B123", "C", "D123", "E"});
        // Starts the cursor away from the selection's beginning, where it must end up even if its
        // own line is removed.
        b.GotoLine(2);
        b.SetSelection(c.c1, b.LineAt(c.l1), c.c2, b.LineAt(c.l2));
        b.Codes.clear();
        b.DeleteSelection();
        EXPECT_EQ(Lines(b), c.lines);
        EXPECT_EQ(b.Column, c.column);
        EXPECT_EQ(b.LineNo, c.lineNo);
        EXPECT_EQ(b.Codes, c.codes);
        EXPECT_FALSE(b.HasSelection());
        EXPECT_TRUE(b.IsModified());
        EXPECT_EQ(BrokenInvariant(b), "");
    }
}

TEST(DeleteSelection, NothingSelectedOrNothingInsideChangesNoText) {
    RecordingBuffer b;
    Fill(b, {"abc"});
    b.DeleteSelection();
    EXPECT_TRUE(b.Codes.empty());
    b.SetSelection(2, b.FirstLine, 2, b.FirstLine);
    b.DeleteSelection();
    EXPECT_EQ(Lines(b), (Text{"abc"}));
    EXPECT_FALSE(b.IsModified());
}

// Collects the text in blocks of at most room bytes until CopyOut returns 0. CopyOut leaves the
// position on the last unit written, so without AdvanceCopyPosition the next block would repeat
// that unit and the loop would not end.
static std::string CopyAll(const TextBuffer& b, uint16_t room) {
    std::string out;
    std::vector<char> block(room);
    CopyPosition pos{0, b.FirstLine};
    while (uint16_t n = b.CopyOut(pos, block.data(), room)) {
        out.append(block.data(), n);
        TextBuffer::AdvanceCopyPosition(pos);
    }
    return out;
}

TEST(CopyOut, WritesTheTextAsAFileHoldsIt) {
    RecordingBuffer empty;
    EXPECT_EQ(CopyAll(empty, 32000), "");

    RecordingBuffer b;
    Fill(b, {"a", "b", ""});
    EXPECT_EQ(CopyAll(b, 32000), "a\r\nb\r\n");

    RecordingBuffer c;
    Fill(c, {"", "longer line", "", "", "xy"});
    // Room starts at 2, enough for one CR LF; at 9 the 11 bytes of "longer line" still need more
    // than one block.
    for (uint16_t room = 2; room <= 9; ++room)
        EXPECT_EQ(CopyAll(c, room), "\r\nlonger line\r\n\r\n\r\nxy") << room;
}

TEST(CopyOut, LeavesThePositionOnTheLastUnitCopied) {
    RecordingBuffer b;
    Fill(b, {"abc", "de"});
    char out[8];
    CopyPosition pos{1, b.FirstLine};
    EXPECT_EQ(b.CopyOut(pos, out, 2), 2);
    EXPECT_EQ(pos.Column, 2);
    EXPECT_EQ(b.CopyOut(pos, out, 3), 3); // "c\r\n" again from the same unit on
    EXPECT_EQ(std::string(out, 3), "c\r\n");
    // Column 3, the length of "abc", stands for the separator, so the position is still on the
    // first line.
    EXPECT_EQ(pos.Column, 3);
    EXPECT_EQ(pos.Line, b.FirstLine);
}
