/*
 * Checks word-wise cursor movement and the run picked by a double click, on plain lines of bytes
 * without a buffer or window. Small wrappers pass a string's data and length to WordMotion, and
 * the walks feed each result back in as the next column until an end of the line is reached.
 * Columns are byte offsets, and the line's length is itself a valid stop.
 */
#include "WordMotion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint16_t Next(const std::string& line, uint16_t column) {
    return WordMotion::NextWordStart(line.data(), uint16_t(line.size()), column);
}
uint16_t Previous(const std::string& line, uint16_t column) {
    return WordMotion::PreviousWordStart(line.data(), uint16_t(line.size()), column);
}

// Every stop a walk makes from one end of the line to the other.
std::vector<uint16_t> WalkRight(const std::string& line) {
    // An empty line gives no stops. Otherwise the last stop is the line's length, and the loop
    // ends because each call has to move right.
    std::vector<uint16_t> stops;
    for (uint16_t at = 0; at < line.size();)
        stops.push_back(at = Next(line, at));
    return stops;
}
std::vector<uint16_t> WalkLeft(const std::string& line) {
    // The walk starts at the length, one past the last byte, and ends when it reaches column 0.
    std::vector<uint16_t> stops;
    for (uint16_t at = uint16_t(line.size()); at > 0;)
        stops.push_back(at = Previous(line, at));
    return stops;
}

} // namespace

TEST(WordMotion, MovesStopAtTheStartOfEachWordAndPunctuationRun) {
    // In "call(x);  end" the walk right stops at 4 for "(", 5 for "x", 6 for ");" taken as one
    // run, 10 for "end" behind both spaces, and 13 for the end of the line.
    const struct {
        std::string line;
        std::vector<uint16_t> right, left;
    } cases[] = {
        {"one two", {4, 7}, {4, 0}},
        {"a.b", {1, 2, 3}, {2, 1, 0}},
        {"call(x);  end", {4, 5, 6, 10, 13}, {10, 6, 5, 4, 0}},
        {"    indented", {4, 12}, {4, 0}},             // spaces at the start (and TABs, as spaces)
        {"trailing   ", {11}, {0}},                    // spaces at the end
        {"snake_case9 x", {12, 13}, {12, 0}},          // '_' and digits are word bytes
        {"caf\xC3\xA9 na\xC3\xAFve", {6, 12}, {6, 0}}, // so is every byte of a UTF-8 character
        {"--> <--", {4, 7}, {4, 0}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WalkRight(c.line), c.right) << "'" << c.line << "'";
        EXPECT_EQ(WalkLeft(c.line), c.left) << "'" << c.line << "'";
    }
    EXPECT_EQ(Next("one two", 7), 7) << "at the end it stays";
    EXPECT_EQ(Previous("one two", 0), 0) << "at the start it stays";
    EXPECT_EQ(Previous("one two", 99), 4) << "a column past the end counts from the end";
    EXPECT_EQ(Next("one two", 1), 4) << "from inside a word, the next one";
    EXPECT_EQ(Previous("one two", 6), 4) << "from inside a word, its own start";
}

TEST(WordMotion, TheRunAtAColumnIsWhatADoubleClickSelects) {
    // A run of spaces counts as a run too: column 2 of "a  b" gives 1-3. A column at the end of
    // the line takes the last run, so 7 in "one two" gives 4-7.
    const struct {
        std::string line;
        uint16_t column, start, end;
    } cases[] = {
        {"one two", 5, 4, 7},  {"one two", 4, 4, 7},  {"one two", 3, 3, 4}, // the space
        {"one two", 7, 4, 7},                                               // past the end
        {"x = a.b;", 5, 5, 6}, {"x = a.b;", 0, 0, 1}, {"a  b", 2, 1, 3},    {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from 99 shows whether RunAt writes both results, even for the empty line, where
        // 0 and 0 are expected.
        uint16_t start = 99, end = 99;
        WordMotion::RunAt(c.line.data(), uint16_t(c.line.size()), c.column, &start, &end);
        EXPECT_EQ(start, c.start) << "'" << c.line << "' at " << c.column;
        EXPECT_EQ(end, c.end) << "'" << c.line << "' at " << c.column;
    }
}
