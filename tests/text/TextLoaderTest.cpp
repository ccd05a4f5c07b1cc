#include "TextLoader.h"
#include "BufferFixture.h"
#include "TabSource.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Loads text into a fresh buffer through the loader, handing it over in pieces of at most
// `piece` bytes.
int LoadInPieces(TextBuffer& buffer, const std::string& text, size_t piece) {
    TextLoader loader(buffer);
    if (!loader.IsUsable())
        return OutOfMemory;
    for (size_t at = 0; at < text.size();) {
        size_t n = std::min({piece, TextLoader::ReadSize, text.size() - at});
        std::memcpy(loader.ReadArea(loader.NextWindow()), text.data() + at, n);
        at += n;
        if (int code = loader.Take(n))
            return code;
    }
    return loader.Finish();
}

// The same text typed in as the editor takes text with tabs, block by block.
int Typed(TextBuffer& buffer, const std::string& text) {
    uint16_t state = 0;
    for (size_t at = 0; at < text.size(); at += 30000) {
        size_t n = std::min<size_t>(30000, text.size() - at);
        if (int code = buffer.InsertTextExpandingTabs(text.data() + at, static_cast<uint16_t>(n),
                                                      false, state))
            return code;
    }
    return 0;
}

std::string Lines80(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(i % 9, '\t') + std::string(70, char('a' + i % 26)) + "\r\n";
    return text;
}

} // namespace

// Whatever pieces the file arrives in, the lines are those the same bytes make when typed.
TEST(TextLoader, LinesAreThoseTheTypedBytesMake) {
    const std::string cases[] = {
        "",
        "one line",
        "a\r\nb\r\n",
        "lone\rcr\r\rend\r",
        "x\ny\n\r\n",
        "\tat\tcolumns\t\r\n12345678\tnine",
        "a\r\t\nb",       // a TAB between CR and LF ends the separator
        "a\r\t\t\r\t\nb", // also after a line of TABs
        "ab\r\t\tc\nd",
        "a\r\t\n\tb\tc\r\n\t\t\tx\r\n\t\r\n", // indentation, moved or not, and a TAB after it
        std::string(65000, 'x') + "\r\n" + std::string(64992, 'y') + "\t",
        Lines80(400),
    };
    for (const std::string& text : cases) {
        RecordingBuffer typed;
        ASSERT_EQ(Typed(typed, text), 0);
        // Small pieces only for small texts: each piece copies the unfinished line once.
        for (size_t piece : {size_t(1), size_t(2), size_t(7), size_t(4093), size_t(1000000)}) {
            if (piece < 100 && text.size() > 1000)
                continue;
            RecordingBuffer loaded;
            ASSERT_EQ(LoadInPieces(loaded, text, piece), 0) << text.substr(0, 20);
            EXPECT_TRUE(Lines(loaded) == Lines(typed)) << text.substr(0, 20) << " piece " << piece;
            EXPECT_EQ(loaded.IsModified(), !text.empty());
            EXPECT_EQ(loaded.LineNo, 0u);
            EXPECT_EQ(loaded.Column, 0);
            EXPECT_EQ(BrokenInvariant(loaded), "");
            EXPECT_TRUE(loaded.Codes.empty()) << "the document notifies once the file is in";
        }
    }
}

// A CR ends its line at once. An LF right after it completes the separator; after anything else,
// a TAB included, it is a byte of the text: no byte of the file is lost. Typed and loaded alike,
// whole or cut anywhere.
TEST(TextLoader, OnlyALineFeedRightAfterACarriageReturnIsASeparator) {
    const std::string tab(8, ' ');
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\t\nb", {"a", tab + "\nb"}},
        {"a\r\t\t\r\t\nb", {"a", tab + tab, tab + "\nb"}},
        {"a\r\n\tb", {"a", tab + "b"}},
        {"a\r\r\n\n", {"a", "", "\n"}},
        {"\r\t", {"", tab}},
        {"x\t\r\n", {"x       ", ""}},
    };
    for (const auto& c : cases) {
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            RecordingBuffer typed;
            uint16_t state = 0;
            ASSERT_EQ(typed.InsertTextExpandingTabs(c.bytes.data(), uint16_t(cut), false, state),
                      0);
            ASSERT_EQ(typed.InsertTextExpandingTabs(c.bytes.data() + cut,
                                                    uint16_t(c.bytes.size() - cut), false, state),
                      0);
            EXPECT_EQ(Lines(typed), c.lines) << "typed, cut at " << cut;
        }
        for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(100)}) {
            RecordingBuffer loaded;
            ASSERT_EQ(LoadInPieces(loaded, c.bytes, piece), 0);
            EXPECT_EQ(Lines(loaded), c.lines) << "loaded in pieces of " << piece;
        }
    }
}

TEST(TextLoader, TabsFollowTheInstalledWidth) {
    const char* spaces = TabSource::Current().SpaceFill();
    struct Fixed : TabSource {
        const char* spaces;
        const char* SpaceFill() const override { return spaces; }
        uint16_t TabWidth() const override { return 3; }
    } three;
    three.spaces = spaces;
    TabSource::Install(&three);
    RecordingBuffer loaded;
    int code = LoadInPieces(loaded, "\ta\tbc\td\r\n\t", 4);
    TabSource::Install(nullptr);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Lines(loaded), (std::vector<std::string>{"   a  bc d", "   "}));
}

// A line longer than the longest is refused wherever it stands and however it is cut; the
// buffer is then as it was.
TEST(TextLoader, ALineTooLongIsRefusedAndChangesNothing) {
    const std::string cases[] = {
        std::string(65001, 'x'),
        "ok\r\n" + std::string(65001, 'x') + "\r\nafter",
        "ok\r\n\t" + std::string(64993, 'x'),
        std::string(8200, '\t') + "\r\n",
        "a\r\t\n" + std::string(64992, 'z'), // the TAB and the LF after it count too
    };
    for (const std::string& text : cases) {
        for (size_t piece : {size_t(1000), size_t(1000000)}) {
            RecordingBuffer loaded;
            BufferState before = StateOf(loaded);
            EXPECT_EQ(LoadInPieces(loaded, text, piece), LineTooLong) << text.size();
            EXPECT_TRUE(StateOf(loaded) == before);
            EXPECT_TRUE(loaded.Codes.empty());
        }
    }
}

// Every allocation a load makes is failed in turn: the load reports running out of memory and
// leaves the buffer, its heap included, exactly as it was.
TEST(TextLoader, EachAllocationThatFailsLeavesTheBufferAsItWas) {
    std::string text = Lines80(300) + std::string(2000, 'w') + "\r\n" + Lines80(20);
    int k = 0;
    for (;; ++k) {
        RecordingBuffer loaded;
        BufferState before = StateOf(loaded);
        int result;
        bool hit;
        {
            FailingAllocation fail(k);
            result = LoadInPieces(loaded, text, 4096);
            hit = fail.Hit();
        }
        if (!hit) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(loaded.LineCount, 322u);
            EXPECT_EQ(BrokenInvariant(loaded), "");
            break;
        }
        EXPECT_EQ(result, OutOfMemory) << "allocation " << k;
        EXPECT_TRUE(StateOf(loaded) == before) << "allocation " << k;
        EXPECT_TRUE(loaded.Codes.empty());
    }
    EXPECT_GT(k, 2) << "the window, the lines and a big line each allocate";
}

// A file big enough for the heap to set chunks aside, readied on the second core, holds the same
// lines as one loaded without that help would.
TEST(TextLoader, ABigFileIsTheSameWithChunksReadiedAhead) {
    std::string text = Lines80(100000);
    RecordingBuffer loaded, typed;
    ASSERT_EQ(LoadInPieces(loaded, text, TextLoader::ReadSize), 0);
    ASSERT_EQ(Typed(typed, text), 0);
    EXPECT_TRUE(Lines(loaded) == Lines(typed));
    EXPECT_EQ(BrokenInvariant(loaded), "");
}

// Loaded lines are ordinary lines: they can be edited, joined and freed like any other.
TEST(TextLoader, LoadedLinesEditLikeTypedOnes) {
    std::string text = Lines80(50) + std::string(1500, 'L') + "\r\nlast";
    RecordingBuffer loaded, typed;
    ASSERT_EQ(LoadInPieces(loaded, text, 333), 0);
    ASSERT_EQ(Typed(typed, text), 0);
    for (RecordingBuffer* b : {&loaded, &typed}) {
        b->TopOfBuffer();
        b->EndOfLine();
        EXPECT_EQ(b->InsertBytes("++", 2), 0);
        EXPECT_EQ(b->DeleteForward(), 1);
        b->GotoLine(48); // joins the line of 1500 bytes
        b->EndOfLine();
        EXPECT_EQ(b->DeleteForward(), 1);
        EXPECT_EQ(b->SplitLine(true), 0);
        b->SetSelection(5, b->LineAt(3), 2, b->LineAt(40));
        b->DeleteSelection();
        EXPECT_EQ(BrokenInvariant(*b), "");
    }
    EXPECT_TRUE(Lines(loaded) == Lines(typed));
}
