#include "BufferFixture.h"
#include "EditHistory.h"
#include "TextLoader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A buffer with marks every few lines, so that short texts hold many of them.
class IndexedBuffer : public TextBuffer {
public:
    explicit IndexedBuffer(LineNumber spacing) { SpaceIndexMarks(spacing); }
    void Notify(uint16_t) override {}
};

class KeptBuffer : public IndexedBuffer {
public:
    explicit KeptBuffer(LineNumber spacing) : IndexedBuffer(spacing) { SetRecorder(&History); }
    ~KeptBuffer() override { SetRecorder(nullptr); }
    EditHistory History{*this};
};

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + (i + 1 < count ? "\r\n" : "");
    return text;
}

void Type(TextBuffer& b, const std::string& text) {
    uint16_t state = 0;
    for (size_t at = 0; at < text.size(); at += 30000) {
        uint16_t n = uint16_t(std::min<size_t>(30000, text.size() - at));
        ASSERT_EQ(b.InsertText(text.data() + at, n, false, state), 0);
    }
}

// Every line found by number is the one a walk from the first line reaches, and every mark is
// on its line.
std::string FindsEveryLine(const TextBuffer& b) {
    std::string broken = BrokenInvariant(b);
    LineNumber n = 0;
    for (const TextLine* line = b.FirstLine; line; line = line->Next, ++n)
        if (b.LineAt(n) != line)
            return broken + "line " + std::to_string(n) + " found elsewhere";
    if (b.LineAt(n) != nullptr)
        return broken + "a line past the last";
    return broken + (b.Index().Agrees(b.FirstLine, b.LineCount) ? "" : "marks off after lookups");
}

int LoadWhole(TextBuffer& b, const std::string& text) {
    TextLoader loader(b);
    if (!loader.IsUsable())
        return OutOfMemory;
    std::memcpy(loader.ReadArea(loader.NextWindow()), text.data(), text.size());
    if (int code = loader.Take(text.size()))
        return code;
    return loader.Finish();
}

struct LineEdit {
    const char* name;
    std::function<void(TextBuffer&)> edit;
};

const LineEdit LineEdits[] = {
    {"Enter mid-document",
     [](TextBuffer& b) {
         b.GotoLine(10);
         b.SetColumn(2);
         b.SplitLine(false);
     }},
    {"Enter on the last line",
     [](TextBuffer& b) {
         b.BottomOfBuffer();
         b.SplitLine(false);
     }},
    {"Backspace at a line start",
     [](TextBuffer& b) {
         b.GotoLine(12);
         b.DeleteBack();
     }},
    {"Delete at the end of a marked line",
     [](TextBuffer& b) {
         b.GotoLine(8);
         b.EndOfLine();
         b.DeleteForward();
     }},
    {"a selection over many marks deleted",
     [](TextBuffer& b) {
         b.SetSelection(2, b.LineAt(3), 1, b.LineAt(41));
         b.DeleteSelection();
     }},
    {"everything deleted",
     [](TextBuffer& b) {
         TextLine* last = b.LineAt(b.LineCount - 1);
         b.SetSelection(0, b.FirstLine, last->Length, last);
         b.DeleteSelection();
     }},
    {"many lines pasted",
     [](TextBuffer& b) {
         b.GotoLine(20);
         b.SetColumn(3);
         Type(b, "\r\n" + NumberedLines(30) + "\r\n");
     }},
    {"lines with tabs pasted at the top",
     [](TextBuffer& b) {
         uint16_t state = 0;
         b.TopOfBuffer();
         b.InsertTextExpandingTabs("\ta\r\n\tb\r\nc\td\r\n", 13, false, state);
     }},
};

// Marks laid by far lookups, then one edit: every line is still found, with and without a
// history (which keeps the lines it takes), and through every undo and redo.
TEST(LineIndex, EveryEditThatAddsOrRemovesLinesKeepsTheMarksOnTheirLines) {
    for (const LineEdit& c : LineEdits) {
        for (bool kept : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (kept ? ", with a history" : ""));
            std::unique_ptr<KeptBuffer> owner = std::make_unique<KeptBuffer>(4);
            TextBuffer& b = *owner;
            if (!kept)
                b.SetRecorder(nullptr);
            Type(b, NumberedLines(60));
            b.TopOfBuffer();
            owner->History.Clear();
            ASSERT_EQ(owner->History.CanUndo(), false);
            const std::vector<std::string> original = Lines(b);
            ASSERT_EQ(FindsEveryLine(b), "");
            ASSERT_GE(b.Index().Count(), 14u);
            c.edit(b);
            EXPECT_EQ(FindsEveryLine(b), "");
            if (!kept)
                continue;
            ASSERT_TRUE(owner->History.CanUndo());
            while (owner->History.CanUndo()) {
                ASSERT_EQ(owner->History.Undo(), 0);
                EXPECT_EQ(FindsEveryLine(b), "") << "undone";
            }
            EXPECT_EQ(Lines(b), original);
            while (owner->History.CanRedo()) {
                ASSERT_EQ(owner->History.Redo(), 0);
                EXPECT_EQ(FindsEveryLine(b), "") << "redone";
            }
        }
    }
}

TEST(LineIndex, DeletingEveryLineLeavesNoMark) {
    IndexedBuffer b(4);
    Type(b, NumberedLines(60));
    ASSERT_GT(b.Index().Count(), 0u);
    LineEdits[5].edit(b);
    EXPECT_EQ(b.LineCount, 1u);
    EXPECT_EQ(b.Index().Count(), 0u);
}

// Lines added one by one, at the end or in the middle, keep every gap between marks (and the
// first line and the end) within twice the spacing.
TEST(LineIndex, LinesAddedOneByOneKeepTheGapsShort) {
    IndexedBuffer b(16);
    for (int i = 0; i < 5000; ++i)
        b.SplitLine(false);
    b.GotoLine(2500);
    for (int i = 0; i < 5000; ++i)
        b.SplitLine(false);
    LineNumber previous = 0;
    for (uint32_t i = 0; i <= b.Index().Count(); ++i) {
        LineNumber no = i < b.Index().Count() ? b.Index().At(i).No : b.LineCount;
        EXPECT_LE(no - previous, 2u * 16 + 1) << "gap before mark " << i;
        previous = no;
    }
    EXPECT_EQ(FindsEveryLine(b), "");
}

// Undo puts a whole deleted text back in one link, unmarked; the first walk across it leaves
// marks behind.
TEST(LineIndex, AFarWalkMarksItsWay) {
    KeptBuffer b(16);
    Type(b, NumberedLines(10000));
    TextLine* last = b.LineAt(b.LineCount - 1);
    b.SetSelection(0, b.FirstLine, last->Length, last);
    b.DeleteSelection();
    ASSERT_EQ(b.History.Undo(), 0);
    ASSERT_EQ(b.LineCount, 10000u);
    ASSERT_LE(b.Index().Count(), 1u);
    b.TopOfBuffer();
    EXPECT_EQ(LineText(b.LineAt(9000)), "line 9000");
    EXPECT_GE(b.Index().Count(), 9000u / 16 - 1);
    EXPECT_TRUE(b.Index().Agrees(b.FirstLine, b.LineCount));
    b.BottomOfBuffer();
    EXPECT_EQ(b.LineNo, 9999u);
    EXPECT_EQ(b.CurLine->Next, nullptr);
    EXPECT_EQ(FindsEveryLine(b), "");
}

// A walk down from a mark below an unmarked stretch marks its way too.
TEST(LineIndex, AWalkBackFromAMarkMarksItsWay) {
    KeptBuffer b(16);
    Type(b, NumberedLines(10000));
    TextLine* last = b.LineAt(9000);
    b.SetSelection(0, b.LineAt(1), last->Length, last);
    b.DeleteSelection();
    ASSERT_EQ(b.History.Undo(), 0);
    b.TopOfBuffer(); // the nearest known line to line 8000 is the first mark below the stretch
    uint32_t before = b.Index().Count();
    EXPECT_EQ(LineText(b.LineAt(8000)), "line 8000");
    EXPECT_GE(b.Index().Count(), before + 1000u / 16 - 1);
    EXPECT_EQ(FindsEveryLine(b), "");
}

// The loader marks the lines as it builds them; a load that fails leaves no mark on lines that
// were released.
TEST(LineIndex, LoadingMarksTheLinesAndAFailedLoadLeavesNone) {
    std::string text = NumberedLines(1000);
    IndexedBuffer loaded(8);
    ASSERT_EQ(LoadWhole(loaded, text), 0);
    EXPECT_EQ(loaded.Index().Count(), 999u / 8);
    EXPECT_EQ(FindsEveryLine(loaded), "");

    std::string tooLong = text + "\r\n" + std::string(MaxLineLength + 1, 'x');
    IndexedBuffer refused(8);
    EXPECT_EQ(LoadWhole(refused, tooLong), LineTooLong);
    EXPECT_EQ(refused.Index().Count(), 0u);
    EXPECT_EQ(FindsEveryLine(refused), "");
}

} // namespace
