/*
 * Checks how help text is parsed into blocks and how those blocks are laid out as rows of cells
 * for a window of a given width. The parsing test goes through BlocksOf and stops at the blocks;
 * the layout tests pass a parsed document to HelpLayout::Build with TenPerByte as the measuring
 * function, so expected positions can be worked out by hand without a font. The tests share no
 * state but the program's code page, which one of them switches and puts back.
 */
#include "help/HelpDocument.h"
#include "help/HelpLayout.h"
#include "winkernel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = HelpDocument::Kind;

struct ExpectedBlock {
    Kind kind;
    std::string text;
    bool blankBefore;
};

// Copies the compared fields out of the parsed blocks, since the document that holds them ends
// with this call.
std::vector<ExpectedBlock> BlocksOf(const std::string& text) {
    HelpDocument document;
    document.Parse(text);
    std::vector<ExpectedBlock> blocks;
    for (const HelpDocument::Block& block : document.Blocks())
        blocks.push_back({block.kind, block.text, block.blankBefore});
    return blocks;
}

// EXPECT_EQ on whole vectors needs this operator, and the one below prints the blocks when a
// comparison fails. Both are found through the namespace of ExpectedBlock, so they must stay in
// it.
bool operator==(const ExpectedBlock& a, const ExpectedBlock& b) {
    return a.kind == b.kind && a.text == b.text && a.blankBefore == b.blankBefore;
}

std::ostream& operator<<(std::ostream& out, const ExpectedBlock& b) {
    return out << static_cast<int>(b.kind) << " '" << b.text << "' " << b.blankBefore;
}

// Ten units a byte, so widths read as lengths.
int TenPerByte(const std::string& text, bool) {
    return static_cast<int>(text.size()) * 10;
}

} // namespace

TEST(HelpDocumentTest, LinesBecomeHeadingsParagraphsAndKeptLines) {
    // The cases pin down the line rules: a heading needs a space after '#', a line that starts
    // with a space or tab is kept as it is, and other neighbouring lines join with one space.
    // Several empty lines count as one blank, and so does a line of only spaces and tabs.
    const struct {
        const char* text;
        std::vector<ExpectedBlock> blocks;
    } cases[] = {
        {"# Title\r\nFirst line\r\nsecond line\r\n",
         {{Kind::Heading, "Title", false}, {Kind::Paragraph, "First line second line", false}}},
        {"one\n\n\ntwo\n", {{Kind::Paragraph, "one", false}, {Kind::Paragraph, "two", true}}},
        {"Keys:\n  F1\tHelp\n\tF3 Again\nafter",
         {{Kind::Paragraph, "Keys:", false},
          {Kind::Line, "  F1\tHelp", false},
          {Kind::Line, "\tF3 Again", false},
          {Kind::Paragraph, "after", false}}},
        {"#NoSpace is text\n \t \n# ",
         {{Kind::Paragraph, "#NoSpace is text", false}, {Kind::Heading, "", true}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlocksOf(c.text), c.blocks) << c.text;
}

TEST(HelpDocumentTest, LayoutWrapsAtSpacesAndBreaksWordsWiderThanTheWindow) {
    HelpDocument document;
    document.Parse("# Heading\nalpha beta gamma\n\nabcdefghijklmnop\n  kept line");
    // A width of 110 holds 11 bytes. "alpha beta" takes 100 and " gamma" would bring it to 160, so
    // the row ends at the space; the 16-letter word has no space and splits into 11 and 5.
    std::vector<HelpLayout::Row> rows = HelpLayout::Build(document, 110, TenPerByte);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Heading", true},      {"alpha beta", false}, {"gamma", false},       {"", false},
        {"abcdefghijk", false}, {"lmnop", false},      {"  kept line", false},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Text(), expected[i].first) << i;
        EXPECT_EQ(rows[i].bold, expected[i].second) << i;
    }
}

// In the UTF-8 code page a word wider than the window breaks between characters.
TEST(HelpDocumentTest, Utf8WordsBreakBetweenCharacters) {
    // The code page is global to the program, so it is put back right after Build, before an
    // assertion can leave the test. Each character is three bytes, or 30 units: three fit in 110,
    // and the 20 units left over must not take part of a fourth.
    SetProgramCodePage(CP_UTF8);
    HelpDocument document;
    document.Parse("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC");
    std::vector<HelpLayout::Row> rows = HelpLayout::Build(document, 110, TenPerByte);
    SetProgramCodePage(CP_WINDOWS_1252);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(rows[1].Text(), "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST(HelpDocumentTest, TabsInKeptLinesThatFollowEachOtherLineUpInColumns) {
    HelpDocument document;
    document.Parse(" F1\tHelp\tcontents\n Ctrl+Ins\tCopy\n F3\tAgain\n\n F10\tapart");
    std::vector<HelpLayout::Row> rows = HelpLayout::Build(document, 1000, TenPerByte);
    ASSERT_EQ(rows.size(), 5u);
    const int gap = 30, widest = 90; // " Ctrl+Ins"
    EXPECT_EQ(rows[0].cells[1].x, widest + gap);
    EXPECT_EQ(rows[1].cells[1].x, widest + gap);
    EXPECT_EQ(rows[2].cells[1].x, widest + gap);
    // This comes to 90 + 30 + 40 + 30 = 190. The 40 is "Help"; "Again" is 50 wide but ends its
    // row, so it does not push the third column out.
    EXPECT_EQ(rows[0].cells[2].x, widest + gap + 40 + gap) << "after the widest second cell";
    EXPECT_EQ(rows[4].cells[1].x, 40 + gap) << "a blank line starts a new table";
}

TEST(HelpDocumentTest, AHeadingAfterTextGetsABlankRowAndNothingIsLostAtAnyWidth) {
    HelpDocument document;
    document.Parse("intro\n# Next\nbody text here");
    // A width of 1 is less than a single byte's ten units, so Build must still put something on
    // each row to get through the text. Spaces are left out of the comparison because wrapping may
    // drop them.
    for (int width : {1, 30, 55, 1000}) {
        std::vector<HelpLayout::Row> rows = HelpLayout::Build(document, width, TenPerByte);
        std::string joined;
        for (const HelpLayout::Row& row : rows)
            for (char c : row.Text())
                if (c != ' ')
                    joined += c;
        EXPECT_EQ(joined, "introNextbodytexthere") << width;
        auto heading = std::find_if(rows.begin(), rows.end(),
                                    [](const HelpLayout::Row& row) { return row.bold; });
        ASSERT_NE(heading, rows.end());
        // The row before the heading is read below, so the heading must not be the first row.
        ASSERT_NE(heading, rows.begin());
        EXPECT_TRUE((heading - 1)->cells.empty()) << "a blank row before the heading";
    }
}

TEST(HelpDocumentTest, ATableRowWiderThanTheWindowWrapsInsteadOfBeingCut) {
    HelpDocument document;
    document.Parse(" F1\tHelp on every key there is\n F3\tAgain\n");
    // The second column starts at 30 + 30 = 60. The long cell is 260 wide and fits in 400; at 200
    // there is room for 14 bytes, so it breaks after "Help on every". At 80 only 20 units would
    // remain, and the row falls back to plain text of at most 8 bytes, its tab shown as a space.
    const struct {
        int width;
        std::vector<std::pair<std::string, int>> rows; // the last cell of each row and its x
    } cases[] = {
        {400, {{"Help on every key there is", 60}, {"Again", 60}}},
        {200, {{"Help on every", 60}, {"key there is", 60}, {"Again", 60}}},
        // Too narrow for the column: the row wraps as text from the left edge.
        {80,
         {{" F1 Help", 0}, {"on every", 0}, {"key", 0}, {"there is", 0}, {" F3", 0}, {"Again", 0}}},
    };
    for (const auto& c : cases) {
        std::vector<HelpLayout::Row> rows = HelpLayout::Build(document, c.width, TenPerByte);
        std::vector<std::pair<std::string, int>> lastCells;
        for (const HelpLayout::Row& row : rows) {
            lastCells.push_back({row.cells.back().text, row.cells.back().x});
            EXPECT_LE(row.cells.back().x + TenPerByte(row.cells.back().text, false), c.width)
                << "within the window at " << c.width;
        }
        EXPECT_EQ(lastCells, c.rows) << c.width;
    }
}
