/*
 * Runs TextSearch::FindNext over small buffers and compares the hits with fixed tables and with a
 * slow comparison at every column. AllHits fills a fresh buffer, places the cursor and searches
 * until nothing is found; each search goes on from the cursor that the last hit left at its end.
 * The random test feeds the same lines, text and options to AllHits and HitsByEveryColumn, so both
 * must agree on case, word limits and where to go on after a hit.
 */
#include "TextSearch.h"
#include "BufferFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t MatchCase = 0x80, WholeWords = 0x40, FromTop = 0x20;

// Columns count from 0 and `end` is one past the match: "ab" in "xaby" is {0, 1, 3}.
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
        // Only the first search may start from the top; with the bit kept, each search would find
        // the first hit again and the loop would not end.
        options &= ~FromTop;
    }
    return hits;
}

bool operator==(const Hit& a, const Hit& b) {
    return a.line == b.line && a.start == b.start && a.end == b.end;
}

} // namespace

TEST(TextSearch, FindsEachMatchInTurnAfterTheCursor) {
    // Hits do not overlap: "aa" in "aaaa" is found at 0 and 2, not at 1. For whole words only
    // letters join a word, so "cat9" and "cat_x" match while "cats" and "concat" do not. Case is
    // ignored for ASCII letters alone, so \xC9 does not match \xE9. A match does not run across a
    // line end, and an empty text finds nothing.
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
        {{"AaAaAb aB"}, "ab", 0, {{0, 4, 6}, {0, 7, 9}}},
        {{"BBBBBb xbx Xbx"}, "XB", WholeWords, {}},
        {{"BBBBBb xb Xb x"}, "XB", WholeWords, {{0, 7, 9}, {0, 10, 12}}},
        {{"no", "end at the end"}, "end", MatchCase, {{1, 0, 3}, {1, 11, 14}}},
        {{"ab", "cd"}, "bc", 0, {}},
        {{"abc"}, "", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllHits(c.lines, c.text, c.options | FromTop), c.hits) << c.text;
}

TEST(TextSearch, StartsAtTheCursorUnlessFromTop) {
    std::vector<std::string> lines = {"needle here", "nothing", "tail"};
    // The only match lies above the cursor, and the search does not wrap round to it.
    EXPECT_TRUE(AllHits(lines, "needle", 0, 1, 0).empty());
    EXPECT_EQ(AllHits(lines, "needle", FromTop, 1, 0), (std::vector<Hit>{{0, 0, 6}}));
    EXPECT_TRUE(AllHits(lines, "tail", 0, 2, 4).empty()) << "from the end of the last line";
    // Column 7 is the first letter of "here": a match that begins right at the cursor counts.
    EXPECT_EQ(AllHits(lines, "here", 0, 0, 7), (std::vector<Hit>{{0, 7, 11}}));
}

TEST(TextSearch, AFailedSearchChangesNothing) {
    RecordingBuffer buffer;
    Fill(buffer, {"one", "two"});
    buffer.LineDown();
    // Drops what the setup recorded, so that the last check sees only codes from the search.
    buffer.Codes.clear();
    BufferState before = StateOf(buffer);
    EXPECT_EQ(TextSearch::FindNext(buffer, "three", FromTop), 0);
    EXPECT_TRUE(StateOf(buffer) == before);
    EXPECT_TRUE(buffer.Codes.empty());
}

// Every hit, by a plain comparison at every column: what the search must find on any line.
std::vector<Hit> HitsByEveryColumn(const std::vector<std::string>& lines, const std::string& text,
                                   uint8_t options) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    auto isLetter = [&](char c) { return fold(c) >= 'a' && fold(c) <= 'z'; };
    std::vector<Hit> hits;
    for (LineNumber n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // The text must not be empty, or `at` would stay in place after a hit and the loop would
        // not end. Adding on the left, rather than subtracting from the line's size, keeps a line
        // shorter than the text from wrapping round.
        for (size_t at = 0; at + text.size() <= line.size();) {
            bool same = true;
            for (size_t i = 0; i < text.size() && same; ++i)
                same = options & MatchCase ? line[at + i] == text[i]
                                           : fold(line[at + i]) == fold(text[i]);
            size_t after = at + text.size();
            if (same && options & WholeWords)
                same = (at == 0 || !isLetter(line[at - 1])) &&
                       (after == line.size() || !isLetter(line[after]));
            if (!same) {
                ++at;
                continue;
            }
            hits.push_back({n, uint16_t(at), uint16_t(after)});
            // Goes on behind the hit, as FindNext does from the cursor; a failed comparison moves
            // on by one column only.
            at = after;
        }
    }
    return hits;
}

// Lines of a few letters in both cases, long enough that matches fall on every side of each
// 16 bytes the candidates are looked for in.
TEST(TextSearch, FindsWhatAComparisonAtEveryColumnFinds) {
    // The fixed seed gives the same lines on each run, so a failing round can be repeated.
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7fff; };
    const char alphabet[] = "aAbB x";
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines(3);
        for (std::string& line : lines)
            for (unsigned i = 0, n = next() % 70; i < n; ++i)
                line += alphabet[next() % 6];
        std::string text;
        // One to four characters, so the text is never empty, as HitsByEveryColumn requires.
        for (unsigned i = 0, n = 1 + next() % 4; i < n; ++i)
            text += alphabet[next() % 6];
        uint8_t options = uint8_t((next() % 2 ? MatchCase : 0) | (next() % 2 ? WholeWords : 0));
        ASSERT_EQ(AllHits(lines, text.c_str(), options | FromTop),
                  HitsByEveryColumn(lines, text, options))
            << "round " << round << ", text '" << text << "', options " << int(options);
    }
}
