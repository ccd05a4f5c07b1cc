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
        {"one CR LF: CR LF lines", "a\nb\r\nc\n", false, {"a\nb", "c\n"}},
        {"CR LF at the end", "a\nb\nc\r\n", false, {"a\nb\nc", ""}},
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

// A CR LF found far into the file, across the loader's read pieces, still sends it back.
TEST_F(LineFeedFileTest, ACrLfAcrossTheReadPiecesIsFound) {
    // Lines with a CR inside: taken as CR LF lines, every CR breaks them, so they stay short.
    std::string bytes;
    while (bytes.size() + 100 < TextLoader::ReadSize)
        bytes += "abc\rdef\n";
    bytes.resize(TextLoader::ReadSize - 1,
                 'y'); // the CR ends the first piece, the LF begins the next
    bytes += "\r\nlast\n";
    RecordingBuffer buffer;
    fs::path file = Write("in.txt", bytes);
    ASSERT_EQ(DocumentFile::Load(buffer, file.c_str(), true), DocumentFile::Done);
    EXPECT_EQ(buffer.SeparatorLength, 2);
    EXPECT_EQ(Lines(buffer).back(), "last\n");
    EXPECT_EQ(BrokenInvariant(buffer), "");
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
