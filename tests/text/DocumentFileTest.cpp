#include "DocumentFile.h"
#include "BufferFixture.h"
#include "TabSource.h"
#include "TextLoader.h"
#include "kernel/KernelFaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/document-XXXXXX";
        directory = mkdtemp(pattern);
    }
    void TearDown() override {
        KernelFaults::SetWriteFault(nullptr);
        fs::remove_all(directory);
    }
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
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A buffer holding text of more than one block, so a save makes several writes.
    static void FillLarge(RecordingBuffer& buffer, char letter) {
        std::vector<std::string> lines(10000, std::string(70, letter));
        Fill(buffer, lines);
    }

    fs::path directory;
};

long FailSecondWrite(unsigned long call, size_t requested) {
    return call == 2 ? -1 : static_cast<long>(requested);
}

// What a file is once loaded and saved again, from the rules alone: CR LF and a lone CR end a
// line, a TAB becomes spaces to the next stop counted from the start of its line, and every other
// byte stays as it is.
std::string LoadedAndSaved(const std::string& file, size_t tabWidth) {
    std::string saved;
    size_t column = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r') {
            saved += "\r\n";
            column = 0;
            if (i + 1 < file.size() && file[i + 1] == '\n')
                ++i;
        } else if (file[i] == '\t') {
            size_t spaces = tabWidth - column % tabWidth;
            saved.append(spaces, ' ');
            column += spaces;
        } else {
            saved += file[i];
            ++column;
        }
    }
    return saved;
}

// Random bytes, most of them the ones the rules treat apart.
std::string RandomFile(std::mt19937& random, size_t size) {
    static const char Special[] = {'\r', '\n', '\t', '\0', '\x1A', '\x80', '\xA0', '\xFF'};
    std::string bytes(size, 0);
    for (char& byte : bytes) {
        unsigned pick = random() % 16;
        byte = pick < 8 ? Special[pick] : char(pick < 12 ? 'a' + random() % 26 : random() % 256);
    }
    return bytes;
}

} // namespace

TEST_F(DocumentFileTest, FilesComeBackByteForByte) {
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
        std::string saved;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b", ""}, "a\r\nb\r\n"},
        {"", {""}, ""},
        {"x\ny", {"x\ny"}, "x\ny"},
        {std::string("n\0l\x1A", 4), {std::string("n\0l\x1A", 4)}, std::string("n\0l\x1A", 4)},
        {"a\tb", {"a       b"}, "a       b"},
        {std::string(31999, 'x') + "\r\ny",
         {std::string(31999, 'x'), "y"},
         std::string(31999, 'x') + "\r\ny"},
        {"lone\rcr", {"lone", "cr"}, "lone\r\ncr"},
    };
    for (const auto& c : cases) {
        fs::path file = Write("in.txt", c.bytes);
        RecordingBuffer buffer;
        ASSERT_EQ(DocumentFile::Load(buffer, file.c_str()), DocumentFile::Done);
        EXPECT_EQ(Lines(buffer), c.lines);
        EXPECT_EQ(buffer.LineNo, 0u);
        EXPECT_EQ(buffer.Column, 0);
        EXPECT_EQ(buffer.Codes.back(), TextReplaced);
        ASSERT_EQ(DocumentFile::Save(buffer, (directory / "out.txt").c_str()), DocumentFile::Done);
        EXPECT_EQ(Read(directory / "out.txt"), c.saved);
    }
}

// Files rich in the bytes the rules treat apart, loaded in pieces of random sizes (as read, and as
// typed or pasted in blocks) and saved again, differ from the original only where the rules say.
TEST_F(DocumentFileTest, RandomFilesComeBackAsTheRulesSay) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::string bytes = RandomFile(random, random() % 3000);
        std::string expected = LoadedAndSaved(bytes, TabSource::DefaultTabWidth);

        RecordingBuffer read;
        TextLoader loader(read);
        ASSERT_TRUE(loader.IsUsable());
        for (size_t at = 0; at < bytes.size();) {
            size_t n = std::min<size_t>(1 + random() % 700, bytes.size() - at);
            std::memcpy(loader.ReadArea(loader.NextWindow()), bytes.data() + at, n);
            ASSERT_EQ(loader.Take(n), 0);
            at += n;
        }
        ASSERT_EQ(loader.Finish(), 0);

        RecordingBuffer typed;
        uint16_t state = 0;
        for (size_t at = 0; at < bytes.size();) {
            size_t n = std::min<size_t>(1 + random() % 700, bytes.size() - at);
            ASSERT_EQ(typed.InsertTextExpandingTabs(bytes.data() + at, uint16_t(n), false, state),
                      0);
            at += n;
        }

        ASSERT_TRUE(Lines(read) == Lines(typed));
        ASSERT_EQ(DocumentFile::Save(read, (directory / "out.txt").c_str()), DocumentFile::Done);
        ASSERT_EQ(Read(directory / "out.txt"), expected);
        fs::path file = Write("in.txt", bytes);
        RecordingBuffer loaded;
        ASSERT_EQ(DocumentFile::Load(loaded, file.c_str()), DocumentFile::Done);
        ASSERT_TRUE(Lines(loaded) == Lines(read));
    }
}

// A file of many read pieces, with separators and tabs on the edges between pieces, holds the
// lines its bytes make when typed.
TEST_F(DocumentFileTest, ABigFileHoldsTheLinesItsBytesMakeWhenTyped) {
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * TextLoader::ReadSize; ++i)
        bytes += std::string(i % 5, '\t') + std::string(i % 97, char('a' + i % 26)) +
                 (i % 7 ? "\r\n" : "\r");
    for (size_t edge = TextLoader::ReadSize; edge < bytes.size(); edge += TextLoader::ReadSize)
        bytes.replace(edge - 2, 4, "x\r\t\n"); // a separator held open over the edge
    fs::path file = Write("big.txt", bytes);
    RecordingBuffer loaded;
    ASSERT_EQ(DocumentFile::Load(loaded, file.c_str()), DocumentFile::Done);
    RecordingBuffer typed;
    uint16_t state = 0;
    for (size_t at = 0; at < bytes.size(); at += DocumentFile::BlockSize) {
        size_t n = std::min<size_t>(DocumentFile::BlockSize, bytes.size() - at);
        ASSERT_EQ(typed.InsertTextExpandingTabs(bytes.data() + at, uint16_t(n), false, state), 0);
    }
    EXPECT_TRUE(Lines(loaded) == Lines(typed));
    EXPECT_EQ(loaded.LineCount, typed.LineCount);
    EXPECT_EQ(BrokenInvariant(loaded), "");
    EXPECT_TRUE(loaded.IsModified());
}

TEST_F(DocumentFileTest, ABufferWithItsOwnSeparatorTakesTheFileAsTyped) {
    fs::path file = Write("unix.txt", "a\r\nb\n\tc");
    RecordingBuffer buffer;
    buffer.SetSeparator("\n", 1);
    ASSERT_EQ(DocumentFile::Load(buffer, file.c_str()), DocumentFile::Done);
    EXPECT_EQ(Lines(buffer), (std::vector<std::string>{"a\r", "b", "        c"}));
    EXPECT_EQ(buffer.Codes.back(), TextReplaced);
}

TEST_F(DocumentFileTest, FilesThatCannotBeReadAsTextAreRefused) {
    RecordingBuffer missing;
    EXPECT_EQ(DocumentFile::Load(missing, (directory / "none.txt").c_str()),
              DocumentFile::CannotOpen);
    RecordingBuffer tooLong;
    fs::path file = Write("long.txt", "ok\r\n" + std::string(65001, 'L'));
    EXPECT_EQ(DocumentFile::Load(tooLong, file.c_str()), DocumentFile::LineTooLong);
    RecordingBuffer justRight;
    file = Write("limit.txt", std::string(65000, 'L'));
    EXPECT_EQ(DocumentFile::Load(justRight, file.c_str()), DocumentFile::Done);
}

TEST_F(DocumentFileTest, AFailedWriteLeavesTheOldFileAndNoLitter) {
    fs::path file = Write("doc.txt", "old content\r\n");
    RecordingBuffer buffer;
    FillLarge(buffer, 'n');
    KernelFaults::SetWriteFault(FailSecondWrite);
    EXPECT_EQ(DocumentFile::Save(buffer, file.c_str(), (directory / "doc.bak").c_str()),
              DocumentFile::WriteFailed);
    KernelFaults::SetWriteFault(nullptr);
    EXPECT_EQ(Read(file), "old content\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"doc.txt"}) << "no backup, no temporary file";
}

TEST_F(DocumentFileTest, ABackupKeepsTheOldFileOnceTheNewOneIsWritten) {
    fs::path file = Write("doc.txt", "old\r\n");
    Write("doc.bak", "older still");
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    ASSERT_EQ(DocumentFile::Save(buffer, file.c_str(), (directory / "doc.bak").c_str()),
              DocumentFile::Done);
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Read(directory / "doc.bak"), "old\r\n");
}

TEST_F(DocumentFileTest, SavingWhereNoFileCanBeMadeChangesNothing) {
    RecordingBuffer buffer;
    Fill(buffer, {"text"});
    EXPECT_EQ(DocumentFile::Save(buffer, (directory / "missing" / "doc.txt").c_str()),
              DocumentFile::CannotCreate);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(DocumentFileTest, ALinkIsFollowedAndPermissionsAreKept) {
    fs::path real = Write("real.txt", "old");
    chmod(real.c_str(), 0640);
    fs::path link = directory / "link.txt";
    fs::create_symlink("real.txt", link);
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    ASSERT_EQ(DocumentFile::Save(buffer, link.c_str()), DocumentFile::Done);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
    struct stat info;
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(DocumentFileTest, AFileWithOtherHardLinksStaysOneFile) {
    fs::path file = Write("doc.txt", "old\r\n");
    fs::path other = directory / "other-name.txt";
    fs::create_hard_link(file, other);
    RecordingBuffer larger;
    FillLarge(larger, 'n');

    KernelFaults::SetWriteFault(FailSecondWrite);
    EXPECT_EQ(DocumentFile::Save(larger, file.c_str()), DocumentFile::WriteFailed);
    KernelFaults::SetWriteFault(nullptr);
    EXPECT_EQ(Read(file), "old\r\n");
    EXPECT_EQ(Read(other), "old\r\n");
    EXPECT_EQ(Entries().size(), 2u);

    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    ASSERT_EQ(DocumentFile::Save(buffer, file.c_str(), (directory / "doc.bak").c_str()),
              DocumentFile::Done);
    EXPECT_EQ(Read(other), "new") << "the other name sees the new text";
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(Read(directory / "doc.bak"), "old\r\n");
}

TEST_F(DocumentFileTest, ABackupThatCannotBeMadeStopsTheSaveBeforeAnyByteIsWritten) {
    fs::path file = Write("doc.txt", "old\r\n");
    fs::create_directory(directory / "doc.bak"); // a directory cannot become the backup
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    EXPECT_EQ(DocumentFile::Save(buffer, file.c_str(), (directory / "doc.bak").c_str()),
              DocumentFile::BackupFailed);
    EXPECT_EQ(Read(file), "old\r\n");
    EXPECT_EQ(Entries().size(), 2u) << "no temporary file left";

    fs::path other = directory / "other-name.txt";
    fs::create_hard_link(file, other);
    EXPECT_EQ(DocumentFile::Save(buffer, file.c_str(), (directory / "doc.bak").c_str()),
              DocumentFile::BackupFailed);
    EXPECT_EQ(Read(other), "old\r\n");
    EXPECT_EQ(Entries().size(), 3u) << "no rescue copy left";
}
