// Input that may never end: a device, a pipe or a socket is refused before a byte is read, and a
// file is read no further than its load needs, however large it is.
#include "BufferFixture.h"
#include "DocumentFile.h"
#include "NotRegularFiles.h"
#include "TextLoader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reading the count below counts too.
constexpr unsigned long long CountingItself = 4096;

// The bytes this process has read with read() so far, as the kernel counts them.
unsigned long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    unsigned long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

class EndlessInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/endless-XXXXXX";
        directory = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(directory); }
    fs::path directory;
};

TEST_F(EndlessInputTest, WhatIsNotAFileIsRefusedUnread) {
    NotRegularFiles special(directory);
    ASSERT_TRUE(special.Made());

    const struct {
        fs::path path;
        DocumentFile::Result result;
    } cases[] = {
        {"/dev/zero", DocumentFile::NotAFile},     {"/dev/null", DocumentFile::NotAFile},
        {special.Quiet, DocumentFile::NotAFile},   // no writer at all
        {special.Idle, DocumentFile::NotAFile},    // a writer that writes nothing
        {special.Endless, DocumentFile::NotAFile}, // a writer that never stops
        {special.Socket, DocumentFile::NotAFile},  {directory, DocumentFile::IsFolder},
        {directory / "", DocumentFile::IsFolder},
    };
    for (bool lineFeedLines : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.string() + (lineFeedLines ? " as LF lines" : ""));
            RecordingBuffer buffer;
            unsigned long long before = BytesReadSoFar();
            EXPECT_EQ(DocumentFile::Load(buffer, c.path.c_str(), lineFeedLines), c.result);
            EXPECT_LT(BytesReadSoFar() - before, CountingItself) << "nothing of it is read";
            EXPECT_EQ(Lines(buffer), (std::vector<std::string>{""}));
        }
    }
}

// A file of 2 GB whose first line never ends: its load stops at the over-long line, and whether
// its lines end in LF alone is told from the bytes read up to there.
TEST_F(EndlessInputTest, AHugeFileIsReadOnlyUpToItsOverLongLine) {
    constexpr off_t Huge = off_t(2) << 30;
    const struct {
        const char* name;
        std::string start; // then zero bytes up to 2 GB
        bool lineFeedLines;
        bool toldLineFeedLines;
    } cases[] = {
        {"zeros", "", false, false},
        {"LF lines, then zeros", "alpha\nbeta\n", false, true},
        {"CR LF lines, then zeros", "alpha\r\nbeta\r\n", false, false},
        {"zeros as LF lines", "", true, false},
        {"LF lines, then zeros, as LF lines", "alpha\nbeta\n", true, false},
        {"CR LF lines, then zeros, as LF lines", "alpha\r\nbeta\r\n", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = directory / "huge.txt";
        { std::ofstream(file, std::ios::binary) << c.start; }
        ASSERT_EQ(truncate(file.c_str(), Huge), 0);
        RecordingBuffer buffer;
        bool told = !c.toldLineFeedLines;
        unsigned long long before = BytesReadSoFar();
        EXPECT_EQ(DocumentFile::Load(buffer, file.c_str(), c.lineFeedLines, &told),
                  DocumentFile::LineTooLong);
        EXPECT_LE(BytesReadSoFar() - before, 3 * TextLoader::ReadSize + CountingItself)
            << "a piece for each way the file is tried, and at most one more for the look for "
               "an LF alone or for the hint";
        if (!c.lineFeedLines) {
            EXPECT_EQ(told, c.toldLineFeedLines);
        }
        EXPECT_EQ(Lines(buffer), (std::vector<std::string>{""}));
        fs::remove(file);
    }
}

} // namespace
