/*
 * Checks how the kernel layer cuts a byte string into characters and counts their screen cells, in
 * UTF-8 and in Windows-1252. The tests share one setting, the program code page, which the fixture
 * switches to UTF-8 for its tests and puts back afterwards. For each sample the text is walked
 * forward with CharacterLength, then the recorded steps are retraced from the end with
 * CharacterStart, so both directions must agree on every boundary. TextCells must give the sum of
 * the steps' cells.
 */
#include "winkernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProgramCodePageTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running under the wrong code page.
    void SetUp() override { ASSERT_TRUE(SetProgramCodePage(CP_UTF8)); }
    // The last test expects Windows-1252 without setting it, so a page left at UTF-8 would fail it
    // when both run in one process.
    void TearDown() override { SetProgramCodePage(CP_WINDOWS_1252); }
};

struct Step {
    int length;
    int cells;
};

// Every character of `text` from the start, and the same boundaries walking back from the end.
std::vector<Step> StepsOf(const std::string& text) {
    std::vector<Step> steps;
    int count = static_cast<int>(text.size());
    for (int at = 0; at < count;) {
        // No cell count is negative, so a call that leaves this unset shows up in the comparison.
        int cells = -1;
        int length = CharacterLength(text.c_str() + at, count - at, &cells);
        steps.push_back({length, cells});
        // The walk ends only because each length is at least 1.
        at += length;
    }
    return steps;
}

// For "caf\xC3\xA9" the position goes 5, 3, 2, 1, 0: each start found is where the next search
// begins.
void ExpectBackwardMatches(const std::string& text, const std::vector<Step>& steps) {
    int at = static_cast<int>(text.size());
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        int start = CharacterStart(text.c_str(), at);
        EXPECT_EQ(at - step->length, start)
            << "walking back over " << ::testing::PrintToString(text);
        at = start;
    }
    EXPECT_EQ(0, at);
}

struct StepCase {
    const char* name;
    std::string text;
    std::vector<Step> steps;
};

TEST_F(ProgramCodePageTest, SplitsTextIntoCharactersStrayBytesAndCells) {
    const StepCase cases[] = {
        {"ascii", "ab", {{1, 1}, {1, 1}}},
        {"latin", "caf\xC3\xA9", {{1, 1}, {1, 1}, {1, 1}, {2, 1}}},
        {"greek", "\xCE\x91\xCE\xB8", {{2, 1}, {2, 1}}},
        {"cjk wide", "\xE6\x97\xA5x", {{3, 2}, {1, 1}}},
        {"emoji", "\xF0\x9F\x99\x82", {{4, 2}}},
        {"combining joins its base", "e\xCC\x81x", {{3, 1}, {1, 1}}},
        {"mark with no base",
         "\xCC\x81"
         "a",
         {{2, 1}, {1, 1}}},
        {"stray byte",
         "a\xE9"
         "b",
         {{1, 1}, {1, STRAY_BYTE_CELLS}, {1, 1}}},
        {"overlong", "\xC0\xAF", {{1, STRAY_BYTE_CELLS}, {1, STRAY_BYTE_CELLS}}},
        {"surrogate", "\xED\xA0\x80", {{1, 2}, {1, 2}, {1, 2}}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {{1, 2}, {1, 2}, {1, 2}, {1, 2}}},
        {"cut at the end", "a\xE6\x97", {{1, 1}, {1, 2}, {1, 2}}},
        {"stray continuation after a character", "\xC3\xA9\xA9", {{2, 1}, {1, 2}}},
        {"lead before a character", "\xC3\xC3\xA9", {{1, 2}, {2, 1}}},
    };
    for (const auto& c : cases) {
        auto steps = StepsOf(c.text);
        // Fatal, because the loop below indexes both vectors with one counter.
        ASSERT_EQ(c.steps.size(), steps.size()) << c.name;
        int cells = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(c.steps[i].length, steps[i].length) << c.name << " step " << i;
            EXPECT_EQ(c.steps[i].cells, steps[i].cells) << c.name << " step " << i;
            cells += c.steps[i].cells;
        }
        EXPECT_EQ(cells, TextCells(c.text.c_str(), static_cast<int>(c.text.size()))) << c.name;
        ExpectBackwardMatches(c.text, steps);
    }
}

TEST_F(ProgramCodePageTest, CountsCellsAcrossLongAsciiRunsWithMarks) {
    // 35 bytes make 32 cells: the mark adds none to its e, and the last character takes three
    // bytes but two cells.
    std::string text = std::string(20, 'a') + "e\xCC\x81" + std::string(9, 'b') + "\xE6\x97\xA5";
    EXPECT_EQ(20 + 1 + 9 + 2, TextCells(text.c_str(), static_cast<int>(text.size())));
}

// What fits in a buffer ends between characters: never inside a sequence, never between a
// letter and its mark, a stray byte alone; the room is never exceeded.
TEST_F(ProgramCodePageTest, WholeCharacterBytesStopsBetweenCharacters) {
    // Characters end at bytes 1 to 10, then 13, 16, 17 and 21. Room for 12 therefore gives 10, as
    // the e may not lose its mark, and room for 20 gives 17.
    const std::string text = std::string(10, 'a') + "e\xCC\x81\xE6\x97\xA5\xFF\xF0\x9F\x99\x82";
    const int count = static_cast<int>(text.size());
    const struct {
        int room;
        int fits;
    } cases[] = {{0, 0},   {9, 9},   {10, 10}, {11, 10}, {12, 10}, {13, 13},
                 {15, 13}, {16, 16}, {17, 17}, {20, 17}, {21, 21}, {99, 21}};
    for (const auto& c : cases)
        EXPECT_EQ(c.fits, WholeCharacterBytes(text.c_str(), count, c.room)) << "room " << c.room;
}

TEST(ProgramCodePage, Windows1252IsOneByteOneCellAndTheDefault) {
    EXPECT_EQ(CP_WINDOWS_1252, GetProgramCodePage());
    // UTF-8 would join the first two bytes into one character; here each byte stands alone, so the
    // last of three starts at 2.
    const char text[] = "\xC3\xA9\xE9";
    int cells = 0;
    EXPECT_EQ(1, CharacterLength(text, 3, &cells));
    EXPECT_EQ(1, cells);
    EXPECT_EQ(2, CharacterStart(text, 3));
    EXPECT_EQ(3, TextCells(text, 3));
    EXPECT_EQ(1, WholeCharacterBytes(text, 3, 1));
    // A refused page must leave the current one in force.
    EXPECT_FALSE(SetProgramCodePage(437));
    EXPECT_EQ(CP_WINDOWS_1252, GetProgramCodePage());
}

} // namespace
