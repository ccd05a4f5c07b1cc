// The buffer's moves and deletions by UTF-8 characters, and the cells it counts from the places
// it remembers: after any run of edits and moves the cursor is at the start of a character and
// its cell is what counting the line from its start gives.
#include "BufferFixture.h"
#include "winkernel.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const CharacterRules Utf8Rules = {CharacterLength, CharacterStart, TextCells};

class CellCounterTest : public ::testing::Test {
protected:
    void SetUp() override { SetProgramCodePage(CP_UTF8); }
    void TearDown() override { SetProgramCodePage(CP_WINDOWS_1252); }
};

// Where characters start in a line, counted from its start one character at a time.
std::vector<std::pair<uint16_t, uint32_t>> Starts(const TextLine* line) {
    std::vector<std::pair<uint16_t, uint32_t>> starts;
    uint16_t at = 0;
    uint32_t cell = 0;
    for (;;) {
        starts.emplace_back(at, cell);
        if (at >= line->Length)
            return starts;
        int cells = 0;
        at =
            static_cast<uint16_t>(at + CharacterLength(line->Text + at, line->Length - at, &cells));
        cell += static_cast<uint32_t>(cells);
    }
}

std::string CursorAt(const TextBuffer& buffer) {
    for (auto [column, cell] : Starts(buffer.CurLine))
        if (column == buffer.Column)
            return buffer.CursorCell() == cell ? ""
                                               : "cell " + std::to_string(buffer.CursorCell()) +
                                                     " for " + std::to_string(cell);
    return "column " + std::to_string(buffer.Column) + " inside a character";
}

} // namespace

// Marks after a base, bytes that complete a character, wide characters and stray bytes are typed
// and deleted in every order; the remembered places never give a wrong cell.
TEST_F(CellCounterTest, CellsStayTrueThroughRandomEditsAndMoves) {
    const std::string pieces[] = {"a",    "\xCC\x81", "\xE6\x97\xA5",     "\xE6", "\x97",
                                  "\xA5", "\xC3\xA9", "\xF0\x9F\x99\x82", "\xFF", "e\xCC\x88",
                                  " ",    "\xCE\xB8"};
    std::mt19937 random(23);
    for (int round = 0; round < 20; ++round) {
        RecordingBuffer buffer;
        Fill(buffer, {"ab\xE6\x97\xA5\xCC\x81x", "\xC3\xA9\xC3\xA9\xC3\xA9", ""});
        buffer.SetCharacterRules(&Utf8Rules);
        for (int step = 0; step < 400; ++step) {
            int what = static_cast<int>(random() % 10);
            switch (what) {
            case 0:
            case 1: {
                const std::string& piece = pieces[random() % std::size(pieces)];
                buffer.InsertBytes(piece.data(), static_cast<uint16_t>(piece.size()));
                break;
            }
            case 2:
                buffer.DeleteBack();
                break;
            case 3:
                buffer.DeleteForward();
                break;
            case 4:
                buffer.CharLeft();
                break;
            case 5:
                buffer.CharRight();
                break;
            case 6:
                random() % 2 ? buffer.LineUp() : buffer.LineDown();
                break;
            case 7:
                random() % 4 ? buffer.EndOfLine() : (void)buffer.SplitLine(true);
                break;
            case 8:
                buffer.SetColumn(0);
                break;
            default:
                // A place counted on another line, as the other end of a selection is.
                buffer.CellOf(buffer.FirstLine, buffer.FirstLine->Length);
                break;
            }
            std::string broken = CursorAt(buffer);
            ASSERT_EQ(broken, "") << "round " << round << " step " << step << " op " << what;
        }
        ASSERT_EQ(BrokenInvariant(buffer), "");
    }
}

// Right and Left step over whole characters, Backspace and Delete remove one with all its bytes,
// and Up and Down aim for the cell the cursor was at, landing at the start of a wide character.
TEST_F(CellCounterTest, MovesAndDeletionsTakeWholeCharacters) {
    RecordingBuffer buffer;
    Fill(buffer, {"\xE6\x97\xA5\xE6\x9C\xAC"
                  "a",
                  "abcdef", "e\xCC\x81\xCC\x88z"});
    buffer.SetCharacterRules(&Utf8Rules);
    ASSERT_EQ(buffer.CharRight(), 1);
    EXPECT_EQ(buffer.Column, 3);
    ASSERT_EQ(buffer.CharRight(), 1);
    EXPECT_EQ(buffer.GoalColumn, 4) << "in cells";
    ASSERT_EQ(buffer.LineDown(), 1);
    EXPECT_EQ(buffer.Column, 4);
    ASSERT_EQ(buffer.CharLeft(), 1); // cell 3: the second half of the second wide character
    ASSERT_EQ(buffer.LineUp(), 1);
    EXPECT_EQ(buffer.Column, 3);
    EXPECT_EQ(buffer.CursorCell(), 2u);

    ASSERT_EQ(buffer.DeleteForward(), 1);
    EXPECT_EQ(LineText(buffer.CurLine), "\xE6\x97\xA5"
                                        "a");
    ASSERT_EQ(buffer.DeleteBack(), 1);
    EXPECT_EQ(LineText(buffer.CurLine), "a");

    buffer.GotoLine(2);
    buffer.EndOfLine();
    ASSERT_EQ(buffer.CharLeft(), 1);
    ASSERT_EQ(buffer.DeleteBack(), 1) << "a base with both its marks";
    EXPECT_EQ(LineText(buffer.CurLine), "z");
    EXPECT_EQ(buffer.Column, 0);
}

// Without rules every byte is a character one cell wide, as before.
TEST_F(CellCounterTest, WithoutRulesEveryByteIsACharacter) {
    RecordingBuffer buffer;
    Fill(buffer, {"\xE6\x97\xA5z", "ab"});
    ASSERT_EQ(buffer.CharRight(), 1);
    EXPECT_EQ(buffer.Column, 1);
    EXPECT_EQ(buffer.CursorCell(), 1u);
    ASSERT_EQ(buffer.DeleteForward(), 1);
    EXPECT_EQ(LineText(buffer.CurLine), "\xE6\xA5z");
    ASSERT_EQ(buffer.LineDown(), 1);
    EXPECT_EQ(buffer.Column, 1);
}

// Tabs in pasted text go to the next stop in cells: a wide character takes two.
TEST_F(CellCounterTest, PastedTabsStopAtCellColumns) {
    RecordingBuffer buffer;
    Fill(buffer, {""});
    buffer.SetCharacterRules(&Utf8Rules);
    const std::string pasted = "\xE6\x97\xA5\tx\r\n\xC3\xA9\xC3\xA9\tz";
    uint16_t separator = 0;
    ASSERT_EQ(
        buffer.InsertTextExpandingTabs(pasted.data(), uint16_t(pasted.size()), true, separator), 0);
    EXPECT_EQ(Lines(buffer),
              (std::vector<std::string>{"\xE6\x97\xA5      x", "\xC3\xA9\xC3\xA9      z"}));
}

// When the rules come in, a selection made byte by byte keeps only whole characters: both of its
// ends go to the start of the character they fall in, and one inside a single character goes.
TEST_F(CellCounterTest, RulesComingInPutTheSelectionsEndsAtCharacterStarts) {
    RecordingBuffer buffer;
    Fill(buffer, {"a\xC3\xA9"
                  "b\xE6\x97\xA5",
                  "z"});
    TextLine* line = buffer.FirstLine;
    buffer.SetSelection(2, line, 5, line);
    ASSERT_EQ(buffer.SetColumn(6), 1);
    buffer.SetCharacterRules(&Utf8Rules);
    EXPECT_EQ(buffer.Column, 4) << "the cursor too";
    ASSERT_TRUE(buffer.HasSelection());
    EXPECT_EQ(buffer.SelectionStart().Column, 1);
    EXPECT_EQ(buffer.SelectionEnd().Column, 4);

    buffer.SetCharacterRules(nullptr);
    buffer.SetSelection(5, line, 6, line);
    buffer.SetCharacterRules(&Utf8Rules);
    EXPECT_FALSE(buffer.HasSelection());
}
