// Files whose lines end in LF alone, opened as lines when the user asks for it: the separator the
// document keeps, the lines it holds, and the bytes it saves.
#include "BufferFixture.h"
#include "DocumentFile.h"
#include "TextLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class LineFeedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/linefeed-XXXXXX";
        directory = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(directory); }
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path path = directory / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    fs::path directory;
};

struct Case {
    const char* name;
    std::string bytes;
    bool lineFeedLines; // taken as LF lines, and saved byte for byte
    std::vector<std::string> lines;
};

TEST_F(LineFeedFileTest, OnlyAFileOfLineFeedLinesIsTakenAsOne) {
    const Case cases[] = {
        {"LF lines", "alpha\nbeta\n", true, {"alpha", "beta", ""}},
        {"a CR inside LF lines is text", "a\rb\nc", true, {"a\rb", "c"}},
        {"TABs still become spaces", "\tx\ny", true, {"        x", "y"}},
        {"a stray CR LF stays a CR in its line", "a\nb\r\nc\n", true, {"a", "b\r", "c", ""}},
        {"a stray CR LF at the end", "a\nb\nc\r\n", true, {"a", "b", "c\r", ""}},
        {"a stray CR LF first", "a\r\nb\nc", true, {"a\r", "b", "c"}},
        {"CR LF lines", "a\r\nb\r\n", false, {"a", "b", ""}},
        {"CR LF lines with a lone CR", "a\rb\r\nc", false, {"a", "b", "c"}},
        {"no LF: a lone CR breaks the line", "a\rb", false, {"a", "b"}},
        {"no line end at all", "abc", false, {"abc"}},
        {"empty", "", false, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBuffer buffer;
        fs::path file = Write("in.txt", c.bytes);
        ASSERT_EQ(DocumentFile::Load(buffer, file.c_str(), true), DocumentFile::Done);
        EXPECT_EQ(Lines(buffer), c.lines);
        EXPECT_EQ(buffer.SeparatorLength, c.lineFeedLines ? 1 : 2);
        EXPECT_EQ(BrokenInvariant(buffer), "");
        EXPECT_EQ(DocumentFile::HoldsLineFeedLines(file.c_str(), c.bytes.size()), c.lineFeedLines);
        if (c.lineFeedLines && c.bytes.find('\t') == std::string::npos) {
            fs::path saved = directory / "out.txt";
            ASSERT_EQ(DocumentFile::Save(buffer, saved.c_str()), DocumentFile::Done);
            EXPECT_EQ(Read(saved), c.bytes) << "saved byte for byte";
        }
    }
}

TEST_F(LineFeedFileTest, WithoutTheSettingAFileOfLineFeedLinesOpensAsCrLfText) {
    RecordingBuffer buffer;
    fs::path file = Write("in.txt", "alpha\nbeta");
    ASSERT_EQ(DocumentFile::Load(buffer, file.c_str()), DocumentFile::Done);
    EXPECT_EQ(Lines(buffer), (std::vector<std::string>{"alpha\nbeta"}));
    EXPECT_EQ(buffer.SeparatorLength, 2);
}

// Where the read pieces meet, a CR at the end of one and an LF at the start of the next are one
// CR LF: a file of CR LF lines stays one, and an LF alone far into such a file still makes it a
// file of LF lines.
TEST_F(LineFeedFileTest, LineEndsAcrossTheReadPiecesAreTold) {
    std::string crLfLines;
    while (crLfLines.size() + 100 < TextLoader::ReadSize)
        crLfLines += "abc\r\n";
    crLfLines.resize(TextLoader::ReadSize - 1, 'y'); // the CR ends the first piece
    crLfLines += "\r\nlast";
    const struct {
        const char* name;
        std::string bytes;
        bool lineFeedLines;
        std::string lastLine;
    } cases[] = {
        {"CR LF lines", crLfLines, false, "last"},
        {"CR LF lines, then an LF alone", crLfLines + "\nend", true, "end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBuffer buffer;
        fs::path file = Write("in.txt", c.bytes);
        ASSERT_EQ(DocumentFile::Load(buffer, file.c_str(), true), DocumentFile::Done);
        EXPECT_EQ(buffer.SeparatorLength, c.lineFeedLines ? 1 : 2);
        std::vector<std::string> lines = Lines(buffer);
        EXPECT_EQ(lines.front(), c.lineFeedLines ? "abc\r" : "abc");
        EXPECT_EQ(lines.back(), c.lastLine);
        EXPECT_EQ(BrokenInvariant(buffer), "");
        EXPECT_EQ(DocumentFile::HoldsLineFeedLines(file.c_str(), c.bytes.size()), c.lineFeedLines);
        fs::path saved = directory / "out.txt";
        ASSERT_EQ(DocumentFile::Save(buffer, saved.c_str()), DocumentFile::Done);
        EXPECT_EQ(Read(saved), c.bytes) << "saved byte for byte";
    }
}

// The look for an LF alone goes many bytes a step: an LF at any place, and the CR before it at
// either side of a step's edge, is told right.
TEST_F(LineFeedFileTest, AnLfAloneIsToldWhereverItStands) {
    for (size_t gap = 0; gap < 70; ++gap) {
        SCOPED_TRACE("after " + std::to_string(gap) + " bytes");
        std::string before = "a\r\n" + std::string(gap, 'x');
        fs::path alone = Write("alone.txt", before + "\nz");
        fs::path crLf = Write("crlf.txt", before + "\r\nz");
        EXPECT_TRUE(DocumentFile::HoldsLineFeedLines(alone.c_str(), UINT64_MAX));
        EXPECT_FALSE(DocumentFile::HoldsLineFeedLines(crLf.c_str(), UINT64_MAX));
    }
}

TEST_F(LineFeedFileTest, ALineTooLongIsRefusedInEitherWay) {
    std::string bytes = "short\n" + std::string(MaxLineLength + 1, 'z') + "\nend\n";
    fs::path file = Write("long.txt", bytes);
    RecordingBuffer asLines, asText;
    EXPECT_EQ(DocumentFile::Load(asLines, file.c_str(), true), DocumentFile::LineTooLong);
    EXPECT_EQ(DocumentFile::Load(asText, file.c_str(), false), DocumentFile::LineTooLong);
    EXPECT_EQ(Lines(asLines), (std::vector<std::string>{""})) << "the buffer as it was";
    EXPECT_TRUE(DocumentFile::HoldsLineFeedLines(file.c_str(), bytes.size()));
}

} // namespace
