#include "TextSearch.h"
#include "BufferFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t MatchCase = 0x80, WholeWords = 0x40, FromTop = 0x20;

struct Hit {
    LineNumber line;
    uint16_t start, end;
};

// Runs FindNext from the given cursor until it fails, collecting every hit.
std::vector<Hit> AllHits(const std::vector<std::string>& lines, const char* text, uint8_t options,
                         LineNumber line = 0, uint16_t column = 0) {
    RecordingBuffer buffer;
    Fill(buffer, lines);
    buffer.GotoLine(line);
    buffer.SetColumn(column);
    std::vector<Hit> hits;
    while (TextSearch::FindNext(buffer, text, options)) {
        const TextPosition& start = buffer.SelectionStart();
        hits.push_back({buffer.LineNo, start.Column, buffer.Column});
        EXPECT_EQ(start.LineNo, buffer.LineNo);
        EXPECT_EQ(buffer.SelectionState, 1) << "anchor at the start, extent at the cursor";
        EXPECT_EQ(BrokenInvariant(buffer), "");
        buffer.ClearSelection();
        options &= ~FromTop;
    }
    return hits;
}

bool operator==(const Hit& a, const Hit& b) {
    return a.line == b.line && a.start == b.start && a.end == b.end;
}

} // namespace

TEST(TextSearch, FindsEachMatchInTurnAfterTheCursor) {
    const struct {
        std::vector<std::string> lines;
        const char* text;
        uint8_t options;
        std::vector<Hit> hits;
    } cases[] = {
        {{"xaby"}, "ab", MatchCase, {{0, 1, 3}}},
        {{"aaaa"}, "aa", MatchCase, {{0, 0, 2}, {0, 2, 4}}},
        {{"cat9", "cat_x", "cats", "concat", "a cat."},
         "cat",
         WholeWords,
         {{0, 0, 3}, {1, 0, 3}, {4, 2, 5}}},
        {{"abc aBc ABC abC"}, "ABC", 0, {{0, 0, 3}, {0, 4, 7}, {0, 8, 11}, {0, 12, 15}}},
        {{"abc aBc ABC"}, "ABC", MatchCase, {{0, 8, 11}}},
        {{"\xE9t\xC9"}, "\xC9", 0, {{0, 2, 3}}},
        {{"no", "end at the end"}, "end", MatchCase, {{1, 0, 3}, {1, 11, 14}}},
        {{"ab", "cd"}, "bc", 0, {}},
        {{"abc"}, "", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllHits(c.lines, c.text, c.options | FromTop), c.hits) << c.text;
}

TEST(TextSearch, StartsAtTheCursorUnlessFromTop) {
    std::vector<std::string> lines = {"needle here", "nothing", "tail"};
    EXPECT_TRUE(AllHits(lines, "needle", 0, 1, 0).empty());
    EXPECT_EQ(AllHits(lines, "needle", FromTop, 1, 0), (std::vector<Hit>{{0, 0, 6}}));
    EXPECT_TRUE(AllHits(lines, "tail", 0, 2, 4).empty()) << "from the end of the last line";
    EXPECT_EQ(AllHits(lines, "here", 0, 0, 7), (std::vector<Hit>{{0, 7, 11}}));
}

TEST(TextSearch, AFailedSearchChangesNothing) {
    RecordingBuffer buffer;
    Fill(buffer, {"one", "two"});
    buffer.LineDown();
    buffer.Codes.clear();
    BufferState before = StateOf(buffer);
    EXPECT_EQ(TextSearch::FindNext(buffer, "three", FromTop), 0);
    EXPECT_TRUE(StateOf(buffer) == before);
    EXPECT_TRUE(buffer.Codes.empty());
}
