#include "DocumentFile.h"
#include "BufferFixture.h"
#include "TabSource.h"
#include "TextLoader.h"
#include "kernel/KernelFaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glob.h>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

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

long FailAfterFirstWrite(unsigned long call, size_t requested) {
    return call > 1 ? -1 : static_cast<long>(requested);
}

// Runs the save in a child process that has become the unprivileged user nobody, with its state
// folder where given; the save's result, or -1 when the child could not become nobody. Only the
// superuser can do this.
int SaveAsNobody(const TextBuffer& buffer, const fs::path& path, pid_t* child = nullptr,
                 const fs::path& stateHome = fs::path()) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        if (!stateHome.empty())
            setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
            setuid(nobody->pw_uid) != 0)
            _exit(255);
        _exit(DocumentFile::Save(buffer, path.c_str()));
    }
    if (child)
        *child = pid;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t inode;
    bool operator==(const Owner&) const = default;
};
Owner OwnerOf(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_ino};
}

// The group and other permission bits of any file in the folder, seen at every write.
fs::path Watched;
mode_t WidestSeen = 0;
long WatchPermissions(unsigned long, size_t requested) {
    for (const auto& entry : fs::directory_iterator(Watched)) {
        struct stat info;
        if (lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            WidestSeen |= info.st_mode & 077;
    }
    return static_cast<long>(requested);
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

// An access list, as the file system stores it, that keeps a 0644 file from the user nobody.
std::string AccessListDenyingNobody() {
    struct Entry {
        uint16_t tag, permissions;
        uint32_t id;
    };
    const uint32_t version = 2, anyone = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, anyone}, // the owner: read and write
        {0x02, 0, 65534},  // nobody: nothing
        {0x04, 4, anyone}, // the group: read
        {0x10, 4, anyone}, // the mask
        {0x20, 4, anyone}, // everyone else: read
    };
    std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
    bytes.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return bytes;
}

std::string Attribute(const fs::path& path, const char* name) {
    char value[256];
    ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, size);
}

// Whether the user nobody, run as a process of its own, can read the file.
bool NobodyCanRead(const fs::path& path) {
    std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups cat '" +
                          path.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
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

// Saving asks the system whether the user may write the file, as creating it would: a file the
// user may not write is refused and left exactly as it was, owner and all; a file the user may
// write is saved even in a folder they may not write, or when its owner cannot be given to a new
// file, by rewriting it in place.
TEST_F(DocumentFileTest, ASaveHasTheRightsOfItsUserAndNoMore) {
    if (getuid() != 0)
        GTEST_SKIP() << "becoming another user needs the superuser";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    uid_t user = nobody->pw_uid;
    gid_t group = nobody->pw_gid;
    fs::permissions(directory, fs::perms::owner_all | fs::perms::group_exec |
                                   fs::perms::others_exec); // nobody reaches the folders below
    const struct {
        const char* name;
        uid_t folderOwner, fileOwner;
        gid_t fileGroup;
        mode_t mode;
        DocumentFile::Result expected;
    } cases[] = {
        {"another user's file", user, 0, 0, 0644, DocumentFile::CannotCreate},
        {"a file of mode 0444", user, user, group, 0444, DocumentFile::CannotCreate},
        {"a folder the user may not write", 0, user, group, 0644, DocumentFile::Done},
        {"an owner the user may not give", user, 0, group, 0664, DocumentFile::Done},
    };
    fs::path home = directory / "home-of-nobody";
    fs::create_directory(home);
    ASSERT_EQ(chown(home.c_str(), user, group), 0);
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = directory / "case";
        fs::remove_all(folder);
        fs::create_directory(folder);
        fs::path file = folder / "doc.txt";
        std::ofstream(file, std::ios::binary) << "old\r\n";
        ASSERT_EQ(chown(file.c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        ASSERT_EQ(chown(folder.c_str(), c.folderOwner, group), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        Owner before = OwnerOf(file);

        pid_t child = 0;
        EXPECT_EQ(SaveAsNobody(buffer, file, &child, home / "state"), c.expected);
        EXPECT_EQ(Read(file), c.expected == DocumentFile::Done ? "new" : "old\r\n");
        EXPECT_TRUE(OwnerOf(file) == before) << "owner, group, permissions and the file itself";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "nothing else left in the folder";
        glob_t rescued{};
        std::string pattern = P_tmpdir "/tavrin-rescue-" + std::to_string(child) + "-*";
        EXPECT_EQ(glob(pattern.c_str(), 0, nullptr, &rescued), GLOB_NOMATCH) << "nor elsewhere";
        globfree(&rescued);
        if (fs::exists(home / "state" / "tavrin")) {
            EXPECT_TRUE(fs::is_empty(home / "state" / "tavrin")) << "no rescue copy left";
        }
    }
}

// The files a save makes never let more people read the text than the document does, from their
// first byte, and take the document's owner and group where the user may give them.
TEST_F(DocumentFileTest, FilesMadeForASaveTakeTheDocumentsOwnerAndPermissions) {
    mode_t oldMask = umask(022);
    fs::path file = Write("private.txt", "old\r\n");
    chmod(file.c_str(), 0600);
    fs::path other = directory / "second-name.txt";
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    Watched = directory;
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "rewritten in place" : "replaced");
        if (linked)
            fs::create_hard_link(file, other);
        WidestSeen = 0;
        KernelFaults::SetWriteFault(WatchPermissions);
        EXPECT_EQ(DocumentFile::Save(buffer, file.c_str(), (directory / "private.bak").c_str()),
                  DocumentFile::Done);
        KernelFaults::SetWriteFault(nullptr);
        EXPECT_EQ(WidestSeen, 0u) << "the temporary, rescue or backup file was readable by others";
        EXPECT_EQ(OwnerOf(file).mode, 0600u);
        EXPECT_EQ(OwnerOf(directory / "private.bak").mode, 0600u);
    }
    umask(oldMask);

    if (getuid() == 0) { // only the superuser may give a file to someone else
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        fs::path theirs = Write("theirs.txt", "old");
        ASSERT_EQ(chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chmod(theirs.c_str(), 0640), 0);
        ASSERT_EQ(DocumentFile::Save(buffer, theirs.c_str()), DocumentFile::Done);
        Owner after = OwnerOf(theirs);
        EXPECT_EQ(after.uid, nobody->pw_uid);
        EXPECT_EQ(after.gid, nobody->pw_gid);
        EXPECT_EQ(after.mode, 0640u);
        EXPECT_EQ(Read(theirs), "new");
    }
}

// A name near the longest the file system allows still saves: the files made beside it have
// short names of their own.
TEST_F(DocumentFileTest, ALongNameStillSaves) {
    std::string name = std::string(246, 'n') + ".txt"; // 250 bytes
    fs::path file = Write(name, "old");
    fs::path backup = directory / (std::string(246, 'n') + ".bak");
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    ASSERT_EQ(DocumentFile::Save(buffer, file.c_str(), backup.c_str()), DocumentFile::Done);
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Read(backup), "old");
    fs::create_hard_link(file, directory / "short");
    RecordingBuffer newer;
    Fill(newer, {"newer"});
    ASSERT_EQ(DocumentFile::Save(newer, file.c_str()), DocumentFile::Done);
    EXPECT_EQ(Read(directory / "short"), "newer");
    EXPECT_EQ(Entries().size(), 3u);
}

// A backup name that leads to the document's own file (through a link, a second hard link or
// the same name) is not a place to keep the old text: the save goes on without a backup and the
// document's file is never removed.
TEST_F(DocumentFileTest, ABackupThatIsTheDocumentItselfIsNotMade) {
    const struct {
        const char* real;     // the one file that holds the text
        const char* document; // the name saved under
        void (*arrange)(const fs::path& directory);
    } cases[] = {
        {"doc.bak", "doc.txt",
         [](const fs::path& d) { fs::create_symlink("doc.bak", d / "doc.txt"); }},
        {"doc.txt", "doc.txt",
         [](const fs::path& d) { fs::create_symlink("doc.txt", d / "doc.bak"); }},
        {"doc.txt", "doc.txt",
         [](const fs::path& d) { fs::create_hard_link(d / "doc.txt", d / "doc.bak"); }},
        {"doc.bak", "doc.bak", [](const fs::path&) {}},
    };
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    for (const auto& c : cases) {
        fs::remove_all(directory);
        fs::create_directory(directory);
        Write(c.real, "old");
        c.arrange(directory);
        SCOPED_TRACE(std::string(c.document) + " in " + ::testing::PrintToString(Entries()));
        std::vector<std::string> before = Entries();
        bool linked =
            fs::is_symlink(directory / "doc.txt") || fs::is_symlink(directory / "doc.bak");
        EXPECT_EQ(DocumentFile::Save(buffer, (directory / c.document).c_str(),
                                     (directory / "doc.bak").c_str()),
                  DocumentFile::Done);
        EXPECT_EQ(Read(directory / c.real), "new");
        EXPECT_EQ(Read(directory / "doc.bak"), "new") << "the same file under both names";
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(fs::is_symlink(directory / "doc.txt") || fs::is_symlink(directory / "doc.bak"),
                  linked);
    }
}

// When a rewrite in place fails and putting the old bytes back fails too, the copy of the old
// bytes is kept and its name given back; with a backup, the backup is that copy.
TEST_F(DocumentFileTest, ACopyThatCouldNotBePutBackIsKept) {
    RecordingBuffer buffer;
    FillLarge(buffer, 'n');
    for (bool backups : {false, true}) {
        SCOPED_TRACE(backups ? "with a backup" : "without a backup");
        fs::remove_all(directory);
        fs::create_directory(directory);
        fs::path file = Write("doc.txt", "old bytes\r\n");
        fs::create_hard_link(file, directory / "second-name.txt");
        fs::path backup = directory / "doc.bak";
        std::string kept;
        KernelFaults::SetWriteFault(FailAfterFirstWrite); // the copy is written, then nothing
        EXPECT_EQ(
            DocumentFile::Save(buffer, file.c_str(), backups ? backup.c_str() : nullptr, &kept),
            DocumentFile::CopyKept);
        KernelFaults::SetWriteFault(nullptr);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(Read(kept), "old bytes\r\n");
        if (backups) {
            EXPECT_EQ(kept, backup.string());
        }
        EXPECT_EQ(Entries().size(), 3u) << "the two names and the copy";
    }
}

// A full disk while the backup is made leaves the older backup as it was: the new backup is
// written under a name of its own and takes the backup's name only once it is whole.
TEST_F(DocumentFileTest, AFullDiskKeepsTheOlderBackup) {
    const struct {
        const char* name;
        bool linked; // a second hard link makes the save rewrite the file in place
        DocumentFile::Result expected;
    } cases[] = {
        {"replaced", false, DocumentFile::WriteFailed},
        {"rewritten in place", true, DocumentFile::BackupFailed},
    };
    RecordingBuffer buffer;
    FillLarge(buffer, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(directory);
        fs::create_directory(directory);
        fs::path file = Write("doc.txt", "old\r\n");
        Write("doc.bak", "older still");
        if (c.linked)
            fs::create_hard_link(file, directory / "second-name.txt");
        std::vector<std::string> before = Entries();
        KernelFaults::SetWriteFault([](unsigned long, size_t) { return -1L; }); // the disk is full
        EXPECT_EQ(DocumentFile::Save(buffer, file.c_str(), (directory / "doc.bak").c_str()),
                  c.expected);
        KernelFaults::SetWriteFault(nullptr);
        EXPECT_EQ(Read(file), "old\r\n");
        EXPECT_EQ(Read(directory / "doc.bak"), "older still");
        EXPECT_EQ(Entries(), before) << "nothing left behind";
    }
}

// A save keeps every extended attribute of the file, its access list included, whether it
// replaces the file or rewrites it in place; the backup keeps them too, so a user the list
// denies reads neither.
TEST_F(DocumentFileTest, ASaveKeepsExtendedAttributesAndTheAccessList) {
    fs::path probe = Write("probe", "");
    if (setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "the file system of " << directory << " keeps no user attributes";
    const std::string denyNobody = AccessListDenyingNobody();
    if (setxattr(probe.c_str(), "system.posix_acl_access", denyNobody.data(), denyNobody.size(),
                 0) != 0)
        GTEST_SKIP() << "the file system of " << directory << " keeps no access lists";
    const bool asNobody = getuid() == 0; // only the superuser can become nobody
    fs::permissions(directory, fs::perms::owner_all | fs::perms::group_exec |
                                   fs::perms::others_exec); // nobody reaches the files
    RecordingBuffer buffer;
    Fill(buffer, {"new"});
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "rewritten in place" : "replaced");
        fs::path file = Write(linked ? "linked.txt" : "doc.txt", "secret\r\n");
        fs::path backup = directory / (linked ? "linked.bak" : "doc.bak");
        chmod(file.c_str(), 0644);
        ASSERT_EQ(setxattr(file.c_str(), "user.note", "kept", 4, 0), 0);
        ASSERT_EQ(setxattr(file.c_str(), "system.posix_acl_access", denyNobody.data(),
                           denyNobody.size(), 0),
                  0);
        if (linked)
            fs::create_hard_link(file, directory / "second-name.txt");
        if (asNobody) {
            ASSERT_FALSE(NobodyCanRead(file)) << "the list must deny nobody to begin with";
        }
        ino_t before = OwnerOf(file).inode;

        ASSERT_EQ(DocumentFile::Save(buffer, file.c_str(), backup.c_str()), DocumentFile::Done);
        EXPECT_EQ(Read(file), "new");
        EXPECT_EQ(OwnerOf(file).inode == before, linked) << "the way the file was saved";
        for (const fs::path& saved : {file, backup}) {
            SCOPED_TRACE(saved.filename());
            EXPECT_EQ(Attribute(saved, "user.note"), "kept");
            EXPECT_EQ(Attribute(saved, "system.posix_acl_access"), denyNobody);
            if (asNobody) {
                EXPECT_FALSE(NobodyCanRead(saved));
            }
        }
        fs::remove(directory / "second-name.txt");
    }
    if (!asNobody)
        std::cout << "[ NOTE ] not the superuser: nobody's reading is not tried\n";
}

// An attribute the user may not give to a new file (one of the security names, which only the
// superuser sets) keeps the file where it is: it is rewritten in place, attributes and all.
TEST_F(DocumentFileTest, AnAttributeThatCannotBeGivenMakesTheSaveRewriteInPlace) {
    if (getuid() != 0)
        GTEST_SKIP() << "setting a security attribute and becoming nobody need the superuser";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    fs::path folder = directory / "theirs";
    fs::create_directory(folder);
    fs::path file = folder / "doc.txt";
    std::ofstream(file, std::ios::binary) << "old\r\n";
    if (setxattr(file.c_str(), "security.tavrin", "label", 5, 0) != 0)
        GTEST_SKIP() << "the file system of " << directory << " keeps no security attributes";
    ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    fs::permissions(directory, fs::perms::owner_all | fs::perms::others_exec);
    ino_t before = OwnerOf(file).inode;
    RecordingBuffer buffer;
    Fill(buffer, {"new"});

    EXPECT_EQ(SaveAsNobody(buffer, file), DocumentFile::Done);
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(OwnerOf(file).inode, before) << "rewritten in place";
    EXPECT_EQ(Attribute(file, "security.tavrin"), "label");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "nothing else left in the folder";
}

// A save that rewrites the file in place first copies its old bytes aside; when the rewrite and
// the putting back both fail, that rescue copy is kept. It is readable by its owner alone, and
// lies beside the document or, when the document's folder is read-only, in a folder of the
// user's own under $XDG_STATE_HOME, never where other users look.
TEST_F(DocumentFileTest, ARescueCopyIsReadableByItsOwnerAlone) {
    if (getuid() != 0)
        GTEST_SKIP() << "a folder read-only for its owner needs another user than the superuser";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    fs::permissions(directory, fs::perms::owner_all | fs::perms::others_exec);
    const struct {
        const char* name;
        mode_t folderMode;
        bool besideTheDocument;
    } cases[] = {
        {"a folder the user may write", 0755, true},
        {"a read-only folder", 0555, false},
    };
    RecordingBuffer buffer;
    FillLarge(buffer, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path home = directory / "home", folder = home / "documents";
        fs::remove_all(home);
        fs::create_directories(folder);
        fs::path file = folder / "doc.txt";
        std::ofstream(file, std::ios::binary) << "private words\r\n";
        fs::create_hard_link(file, folder / "second-name.txt"); // rewritten in place
        for (const fs::path& path : {home, folder, file})
            ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        chmod(home.c_str(), 0700);
        chmod(file.c_str(), 0644);
        chmod(folder.c_str(), c.folderMode);

        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
            unsetenv("XDG_CACHE_HOME");
            if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0)
                _exit(255);
            std::string kept;
            KernelFaults::SetWriteFault(FailAfterFirstWrite); // the copy is written, then nothing
            int result = DocumentFile::Save(buffer, file.c_str(), nullptr, &kept);
            ssize_t written = write(channel[1], kept.c_str(), kept.size());
            _exit(written == ssize_t(kept.size()) ? result : 255);
        }
        close(channel[1]);
        char kept[PATH_MAX] = {};
        ssize_t length = read(channel[0], kept, sizeof kept - 1);
        close(channel[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), DocumentFile::CopyKept);
        ASSERT_GT(length, 0);
        fs::path copy(std::string(kept, length));

        EXPECT_EQ(Read(copy), "private words\r\n");
        EXPECT_EQ(OwnerOf(copy).mode, 0600u);
        if (c.besideTheDocument) {
            EXPECT_EQ(copy.parent_path(), folder);
        } else {
            ASSERT_EQ(copy.string().rfind((home / "state").string() + "/", 0), 0u) << copy;
            for (fs::path up = copy.parent_path(); up != home; up = up.parent_path()) {
                EXPECT_EQ(OwnerOf(up).mode, 0700u) << up;
                EXPECT_EQ(OwnerOf(up).uid, nobody->pw_uid) << up;
            }
        }
        glob_t rescued{};
        std::string pattern = P_tmpdir "/tavrin-rescue-" + std::to_string(child) + "-*";
        EXPECT_EQ(glob(pattern.c_str(), 0, nullptr, &rescued), GLOB_NOMATCH);
        for (size_t i = 0; i < rescued.gl_pathc; ++i)
            fs::remove(rescued.gl_pathv[i]);
        globfree(&rescued);
    }
}
