/*
 * Drives editing operations into two refusals, running out of memory (result 11) and a line
 * growing too long (result 12), and checks what they leave behind. Two tables pair a set-up with
 * an operation; the loops take a snapshot between the two and afterwards compare state, codes and
 * invariants. Tab expansion, which inserts piece by piece, has a looser memory test of its own.
 */
#include "BufferFixture.h"

#include <functional>
#include <gtest/gtest.h>

using Codes = std::vector<uint16_t>;

namespace {

std::string Bytes(size_t n, char c = 'x') {
    return std::string(n, c);
}

// Each call is a new stream. The longest text passed here is 65005 bytes, a line of 65001 between
// two separators, which still fits the 16-bit length.
int InsertText(TextBuffer& b, const std::string& s, bool notify) {
    uint16_t state = 0;
    return b.InsertText(s.data(), static_cast<uint16_t>(s.size()), notify, state);
}

// Only run is exposed to the failing allocation, not setUp. An entry whose run allocates nothing
// makes the test fail.
struct Scenario {
    const char* name;
    std::function<void(RecordingBuffer&)> setUp;
    std::function<int(RecordingBuffer&)> run; // the result, or -1 for an operation without one
    Codes failureCodes;                       // what a failed allocation notifies
    // Set when the operation drops the selection before the allocation that can fail; the expected
    // state is then the snapshot without a selection.
    bool clearsSelectionFirst = false;
};

void Lines3(RecordingBuffer& b) {
    Fill(b, {Bytes(20, 'a'), Bytes(40, 'b'), Bytes(25, 'c')});
}

// Lets an operation without a return value fit the tables; on -1 the loops judge by codes and
// state instead of the result.
int Done(void (TextBuffer::*op)(), RecordingBuffer& b) {
    (b.*op)();
    return -1;
}

const Scenario AllocationScenarios[] = {
    {"InsertBytes",
     [](RecordingBuffer& b) {
         Lines3(b);
         b.SetColumn(10);
     },
     [](RecordingBuffer& b) { return b.InsertBytes("0123456789012345", 16); },
     {11}},
    {"InsertText one line",
     [](RecordingBuffer& b) {
         // Code 11 is sent here despite notify being false; that flag silences the failure only
         // when the text contains separators, as in the quiet entry below.
         Lines3(b);
         b.SetColumn(10);
     },
     [](RecordingBuffer& b) { return InsertText(b, Bytes(30), false); },
     {11}},
    {"InsertText lines, notify",
     [](RecordingBuffer& b) {
         Lines3(b);
         b.SetColumn(10);
     },
     [](RecordingBuffer& b) {
         return InsertText(b, Bytes(30, '1') + "\r\n" + Bytes(3, '2') + "\r\n\r\n" + Bytes(9),
                           true);
     },
     {11}},
    {"InsertText lines, quiet",
     [](RecordingBuffer& b) {
         Lines3(b);
         b.LineDown();
         b.SetColumn(17);
     },
     [](RecordingBuffer& b) { return InsertText(b, "p\r\nq\r\n" + Bytes(50), false); },
     {}},
    {"SplitLine, notify",
     [](RecordingBuffer& b) {
         Lines3(b);
         b.SetColumn(7);
     },
     [](RecordingBuffer& b) { return b.SplitLine(true); },
     {11}},
    {"SplitLine, quiet",
     [](RecordingBuffer& b) {
         Lines3(b);
         b.SetColumn(7);
     },
     [](RecordingBuffer& b) { return b.SplitLine(false); },
     {}},
    {"DeleteBack join",
     [](RecordingBuffer& b) {
         Lines3(b);
         b.LineDown();
         b.SetColumn(0);
     },
     [](RecordingBuffer& b) { return b.DeleteBack(); },
     {11}},
    {"DeleteForward join",
     [](RecordingBuffer& b) {
         Lines3(b);
         b.EndOfLine();
     },
     [](RecordingBuffer& b) { return b.DeleteForward(); },
     {11}},
    {"DeleteSelection over lines",
     [](RecordingBuffer& b) {
         // The join would put 18 bytes of the first line before 22 of the third. Code 9 precedes
         // 11 because the selection is already gone when memory runs out, and it is not restored.
         Lines3(b);
         b.LineDown();
         b.SetSelection(18, b.FirstLine, 3, b.LineAt(2));
     },
     [](RecordingBuffer& b) { return Done(&TextBuffer::DeleteSelection, b); },
     {9, 11},
     true},
};

} // namespace

// Every allocation an operation makes is failed in turn: the operation must report running out of
// memory and leave text, cursor, selection, flags and the heap exactly as they were.
TEST(Failure, EachAllocationThatFailsLeavesTheBufferAsItWas) {
    for (const Scenario& s : AllocationScenarios) {
        int k = 0;
        // k selects the allocation that fails and rises until a run finishes without reaching it.
        // An operation with two allocations fails at k 0 and 1 and succeeds at 2, so k ends as
        // their number.
        for (;; ++k) {
            RecordingBuffer b;
            s.setUp(b);
            BufferState before = StateOf(b);
            if (s.clearsSelectionFirst)
                before.SelectionState = 0;
            b.Codes.clear();
            int result;
            bool hit;
            {
                // The inner block ends the failure before the checks, which allocate memory
                // themselves. Hit must be read while the object still exists.
                FailingAllocation fail(k);
                result = s.run(b);
                hit = fail.Hit();
            }
            if (!hit) {
                EXPECT_NE(result, 11) << s.name;
                EXPECT_EQ(BrokenInvariant(b), "") << s.name;
                break;
            }
            if (result != -1) {
                EXPECT_EQ(result, 11) << s.name << " allocation " << k;
            }
            EXPECT_EQ(b.Codes, s.failureCodes) << s.name << " allocation " << k;
            EXPECT_TRUE(StateOf(b) == before) << s.name << " allocation " << k;
            EXPECT_EQ(BrokenInvariant(b), "") << s.name;
        }
        EXPECT_GT(k, 0) << s.name << " allocated nothing, so nothing was tested";
    }
}

TEST(Failure, AnAllocationFailingInTheMiddleOfTabExpansionStopsThere) {
    RecordingBuffer b;
    uint16_t state = 0;
    std::string text = "a\tb\r\n" + Bytes(40) + "\tc";
    bool sawFailure = false;
    // A failure midway can come after earlier pieces went in, so the old state is not compared.
    // Values of k beyond the last allocation just run through.
    for (int k = 0; k < 12; ++k) {
        RecordingBuffer fresh;
        FailingAllocation fail(k);
        int result = fresh.InsertTextExpandingTabs(text.data(), uint16_t(text.size()), true, state);
        // The next pass is a new stream, so nothing carried over from this one may reach it.
        state = 0;
        if (fail.Hit()) {
            sawFailure = true;
            EXPECT_EQ(result, 11);
            EXPECT_EQ(fresh.Codes.back(), 11);
        }
        EXPECT_EQ(BrokenInvariant(fresh), "");
    }
    EXPECT_TRUE(sawFailure);
}

namespace {

struct LengthScenario {
    const char* name;
    // Builds a buffer in which the operation makes a line of exactly 65000 + extra bytes.
    std::function<void(RecordingBuffer&, size_t extra)> setUp;
    std::function<int(RecordingBuffer&, size_t extra)> run;
    Codes refused = {LineTooLong};
};

const LengthScenario LengthScenarios[] = {
    {"InsertBytes",
     [](RecordingBuffer& b, size_t) {
         Fill(b, {Bytes(64998)});
         b.EndOfLine();
     },
     [](RecordingBuffer& b, size_t extra) {
         return b.InsertBytes("xyz", static_cast<uint16_t>(2 + extra));
     }},
    {"InsertText into the line", [](RecordingBuffer& b, size_t) { Fill(b, {Bytes(64998)}); },
     [](RecordingBuffer& b, size_t extra) { return InsertText(b, Bytes(2 + extra), false); }},
    {"InsertText first line joins",
     [](RecordingBuffer& b, size_t) {
         // The first piece is appended to "ab": 2 + 64998 makes 65000.
         Fill(b, {"ab", "z"});
         b.EndOfLine();
     },
     [](RecordingBuffer& b, size_t extra) {
         return InsertText(b, Bytes(64998 + extra) + "\r\nq", true);
     }},
    {"InsertText last line takes the tail",
     [](RecordingBuffer& b, size_t) { Fill(b, {Bytes(10, 't')}); },
     [](RecordingBuffer& b, size_t extra) {
         // The cursor is at the start, so the 10 old bytes follow the last piece: 64990 + 10 makes
         // 65000.
         return InsertText(b, "\r\n" + Bytes(64990 + extra), true);
     }},
    {"InsertText line in between", [](RecordingBuffer& b, size_t) { Fill(b, {"ab"}); },
     [](RecordingBuffer& b, size_t extra) {
         return InsertText(b, "\r\n" + Bytes(65000 + extra) + "\r\n", true);
     }},
    {"InsertText quiet",
     [](RecordingBuffer& b, size_t) { Fill(b, {"ab"}); },
     [](RecordingBuffer& b, size_t extra) {
         return InsertText(b, "\r\n" + Bytes(65000 + extra) + "\r\n", false);
     },
     {}},
    {"DeleteBack join",
     [](RecordingBuffer& b, size_t extra) {
         Fill(b, {Bytes(64000), Bytes(1000 + extra)});
         b.LineDown();
     },
     [](RecordingBuffer& b, size_t) { return b.DeleteBack(); }},
    {"DeleteForward join",
     [](RecordingBuffer& b, size_t extra) {
         Fill(b, {Bytes(64000), Bytes(1000 + extra)});
         b.EndOfLine();
     },
     [](RecordingBuffer& b, size_t) { return b.DeleteForward(); }},
    {"DeleteSelection over lines",
     [](RecordingBuffer& b, size_t extra) {
         // The first line stays whole and the third loses 500 bytes: 64500 + 500 makes 65000. A
         // refusal sends no code 9 and keeps the selection, so the length is checked before the
         // selection is dropped, unlike when memory runs out.
         Fill(b, {Bytes(64500), "gone", Bytes(1000 + extra)});
         b.SetSelection(64500, b.FirstLine, 500, b.LineAt(2));
     },
     [](RecordingBuffer& b, size_t) { return Done(&TextBuffer::DeleteSelection, b); }},
    {"Tab expansion",
     [](RecordingBuffer& b, size_t extra) {
         // 64992 is a multiple of 8 and so a tab stop; the tab adds 8 spaces and makes 65000. The
         // extra byte, if there is one, stands after the cursor.
         Fill(b, {Bytes(64992 + extra)});
         b.SetColumn(64992);
     },
     [](RecordingBuffer& b, size_t) {
         uint16_t state = 0;
         return b.InsertTextExpandingTabs("\t", 1, true, state);
     },
     {LineChanged, LineTooLong}}, // the empty piece before the tab went in
};

} // namespace

// 65000 bytes is the longest line: reaching it exactly is allowed, one byte more is refused with
// nothing changed.
TEST(Failure, LinesStopAtExactly65000Bytes) {
    for (const LengthScenario& s : LengthScenarios) {
        for (size_t extra : {0, 1}) {
            RecordingBuffer b;
            s.setUp(b, extra);
            BufferState before = StateOf(b);
            b.Codes.clear();
            int result = s.run(b, extra);
            EXPECT_EQ(BrokenInvariant(b), "") << s.name;
            if (extra == 0) {
                EXPECT_TRUE(result == 0 || result == 1 || result == -1) << s.name;
                // Confirms that the operation really produced a line at the limit; a wrong size in
                // the table would otherwise pass unnoticed.
                size_t longest = 0;
                for (const std::string& line : Lines(b))
                    longest = std::max(longest, line.size());
                EXPECT_EQ(longest, 65000u) << s.name;
                continue;
            }
            if (result != -1) {
                EXPECT_EQ(result, 12) << s.name;
            }
            EXPECT_EQ(b.Codes, s.refused) << s.name;
            EXPECT_TRUE(StateOf(b) == before) << s.name;
        }
    }
}
