#include "TempDir.h"
#include "kernel/KernelFaults.h"
#include "winkernel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const UINT Error = static_cast<UINT>(HFILE_ERROR);

class FileApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.Ok()); }
    void TearDown() override { KernelFaults::SetWriteFault(nullptr); }
    TempDir dir;
};

TEST_F(FileApiTest, WriteSeekReadRoundTripAndEndOfFile) {
    std::string path = dir.File("data.txt");
    HFILE file = _lcreat(path.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "hello\r\nworld", 12), 12u);
    EXPECT_EQ(_llseek(file, 7, FILE_BEGIN), 7);
    char buffer[32] = {};
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 0u) << "at the end a read gives 0, not an error";
    EXPECT_EQ(_llseek(file, 0, FILE_END), 12);
    EXPECT_EQ(_lclose(file), 0);

    file = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lread(file, buffer, 5), 5u);
    EXPECT_EQ(_lwrite(file, "x", 1), Error) << "opened for reading only";
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileApiTest, MissingFilesDirectoriesAndForeignHandlesFail) {
    EXPECT_EQ(_lopen(dir.File("missing.txt").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(dir.Path().c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat(dir.File("no/such/dir.txt").c_str(), 0), HFILE_ERROR);
    char byte;
    EXPECT_EQ(_lread(HFILE_ERROR, &byte, 1), Error);

    // A descriptor this layer did not open is not a file handle.
    int foreign = open(dir.Path().c_str(), O_RDONLY);
    ASSERT_GE(foreign, 0);
    EXPECT_EQ(_lclose(foreign), HFILE_ERROR);
    close(foreign);

    HFILE file = _lcreat(dir.File("closed.txt").c_str(), 0);
    ASSERT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lwrite(file, "x", 1), Error);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
}

// A named pipe nobody writes to is opened at once and reads as empty, and one nobody reads from
// is refused for writing: neither waits for a peer that may never come.
TEST_F(FileApiTest, ANamedPipeWithNoPeerNeverBlocks) {
    std::string path = dir.File("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    for (int mode : {OF_READ, OF_WRITE}) {
        auto opened = std::async(std::launch::async, [&] { return _lopen(path.c_str(), mode); });
        if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            close(open(path.c_str(), O_RDWR)); // a peer, so that the open returns
            FAIL() << "opening the pipe waited for a peer, mode " << mode;
        }
        HFILE file = opened.get();
        if (mode == OF_WRITE) {
            EXPECT_EQ(file, HFILE_ERROR);
            continue;
        }
        ASSERT_NE(file, HFILE_ERROR);
        char byte;
        EXPECT_EQ(_lread(file, &byte, 1), 0u);
        EXPECT_EQ(_lclose(file), 0);
    }
}

TEST_F(FileApiTest, ShortAndFailedWritesAreErrors) {
    struct Case {
        const char* name;
        KernelFaults::WriteFault fault;
        std::string onDisk;
    };
    const Case cases[] = {
        {"second write short",
         [](unsigned long call, size_t requested) -> long {
             return call == 2 ? 3 : static_cast<long>(requested);
         },
         "first"
         "sec"},
        {"second write fails",
         [](unsigned long call, size_t requested) -> long {
             return call == 2 ? -1 : static_cast<long>(requested);
         },
         "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File("out.txt");
        HFILE file = _lcreat(path.c_str(), 0);
        ASSERT_NE(file, HFILE_ERROR);
        KernelFaults::SetWriteFault(c.fault);
        EXPECT_EQ(_lwrite(file, "first", 5), 5u);
        EXPECT_EQ(_lwrite(file, "second", 6), Error);
        EXPECT_EQ(_lwrite(file, "third", 5), 5u);
        KernelFaults::SetWriteFault(nullptr);
        _lclose(file);
        EXPECT_EQ(ReadWhole(path), c.onDisk + "third");
    }
}

TEST_F(FileApiTest, ZeroByteWriteCutsTheFileAtThePosition) {
    std::string path = dir.File("cut.txt");
    HFILE file = _lcreat(path.c_str(), 0);
    _lwrite(file, "0123456789", 10);
    _llseek(file, 4, FILE_BEGIN);
    EXPECT_EQ(_lwrite(file, "", 0), 0u);
    _lclose(file);
    EXPECT_EQ(ReadWhole(path), "0123");
}

TEST_F(FileApiTest, FilesByName) {
    std::string from = dir.File("readme.txt"), to = dir.File("readme.bak");
    WriteWhole(from, "old");
    WriteWhole(to, "older");
    EXPECT_TRUE(FileExists(from.c_str()));
    EXPECT_FALSE(FileExists(dir.Path().c_str())) << "a directory is not a file";
    EXPECT_TRUE(RenameFile(from.c_str(), to.c_str()));
    EXPECT_FALSE(FileExists(from.c_str()));
    EXPECT_EQ(ReadWhole(to), "old");
    EXPECT_TRUE(DeleteFile(to.c_str()));
    EXPECT_FALSE(DeleteFile(to.c_str()));
    EXPECT_FALSE(RenameFile(from.c_str(), to.c_str()));
}

} // namespace
