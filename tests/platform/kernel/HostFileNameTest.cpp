#include "kernel/HostFileName.h"
#include "TempDir.h"
#include "winkernel.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

struct NameCase {
    const char* what;
    std::string host;
    std::string program;
};

// Every host name comes back exactly; the program sees the characters Windows-1252 has.
TEST(HostFileNameTest, HostNamesBecomeProgramNamesAndComeBackExactly) {
    const NameCase cases[] = {
        {"ASCII", "notes/plain-1.txt", "notes/plain-1.txt"},
        {"Latin-1 letters", "R\xC3\xA9sum\xC3\xA9 2026.txt", "R\xE9sum\xE9 2026.txt"},
        {"1252's own row", "\xE2\x82\xAC \xE2\x80\x94 \xC5\x93", "\x80 \x97 \x9C"},
        {"a character the set lacks", "\xE6\x97\xA5.txt", "\x81\xE6\x81\x97\x81\xA5.txt"},
        {"not UTF-8 (a Latin-1 byte)", "caf\xE9", "caf\x81\xE9"},
        {"a cut sequence before ASCII", "\xE6\x97x", "\x81\xE6\x81\x97x"},
        {"an overlong slash", "a\xC0\xAF", "a\x81\xC0\x81\xAF"},
        {"an unassigned byte's code point", "\xC2\x81", "\x81\xC2\x81\x81"},
    };
    for (const NameCase& c : cases) {
        std::string program = HostFileName::ToProgram(c.host.c_str());
        EXPECT_EQ(program, c.program) << c.what;
        EXPECT_EQ(HostFileName::ToHost(program.c_str()), c.host) << c.what;
    }
}

TEST(HostFileNameTest, TypedNamesBecomeUtf8) {
    EXPECT_EQ(HostFileName::ToHost("na\xEFve \x80.txt"), "na\xC3\xAFve \xE2\x82\xAC.txt");
    EXPECT_EQ(HostFileName::ToHost(nullptr), "");
}

// In the UTF-8 code page a name crosses as its bytes, whatever they are.
TEST(HostFileNameTest, Utf8NamesCrossUnchanged) {
    SetProgramCodePage(CP_UTF8);
    for (const char* name : {"R\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.txt", "caf\xE9",
                             "\x81\xE6\x81", "a\xC0\xAF", "\xF0\x9F\x99\x82/x"}) {
        EXPECT_EQ(HostFileName::ToProgram(name), name);
        EXPECT_EQ(HostFileName::ToHost(name), name);
    }
    SetProgramCodePage(CP_WINDOWS_1252);
}

class HostFileNameOnDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.Ok()); }

    std::set<std::string> Entries() const {
        std::set<std::string> names;
        DIR* stream = opendir(dir.Path().c_str());
        while (const dirent* entry = stream ? readdir(stream) : nullptr)
            if (entry->d_name[0] != '.')
                names.insert(entry->d_name);
        if (stream)
            closedir(stream);
        return names;
    }

    TempDir dir;
};

TEST_F(HostFileNameOnDisk, FileFunctionsWriteAndFindTheUtf8Name) {
    std::string program = dir.File("R\xE9sum\xE9.txt");
    HFILE file = _lcreat(program.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "x", 1), 1u);
    _lclose(file);
    EXPECT_EQ(Entries(), std::set<std::string>{"R\xC3\xA9sum\xC3\xA9.txt"});
    EXPECT_TRUE(FileExists(program.c_str()));

    std::string renamed = dir.File("na\xEFve.txt");
    EXPECT_TRUE(RenameFile(program.c_str(), renamed.c_str()));
    EXPECT_TRUE(LinkFile(renamed.c_str(), program.c_str()));
    EXPECT_EQ(Entries(), (std::set<std::string>{"R\xC3\xA9sum\xC3\xA9.txt", "na\xC3\xAFve.txt"}));
    struct stat info;
    ASSERT_EQ(FileStatus(renamed.c_str(), &info, TRUE), 0);
    EXPECT_EQ(info.st_nlink, 2u);
    EXPECT_TRUE(DeleteFile(renamed.c_str()));
    EXPECT_TRUE(DeleteFile(program.c_str()));
    EXPECT_TRUE(Entries().empty());
}

// A name the program cannot spell is still the same file, by the name the program was given.
TEST_F(HostFileNameOnDisk, AnUnspellableNameOpensTheSameFile) {
    const std::string host = "\xE6\x97\xA5 caf\xE9";
    std::ofstream(dir.File(host)) << "kept";
    std::string program = HostFileName::ToProgram(dir.File(host).c_str());
    HFILE file = _lopen(program.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char bytes[8] = {};
    EXPECT_EQ(_lread(file, bytes, sizeof bytes), 4u);
    EXPECT_STREQ(bytes, "kept");
    _lclose(file);

    file = _lcreat(program.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    EXPECT_EQ(Entries(), std::set<std::string>{host}) << "no second file";
}

TEST_F(HostFileNameOnDisk, ALinkTargetComesBackAsAProgramName) {
    std::string link = dir.File("l\xC3\xAAnk");
    ASSERT_EQ(symlink("cibl\xC3\xA9\xE6\x97\xA5", link.c_str()), 0);
    char target[64];
    std::string programLink = HostFileName::ToProgram(link.c_str());
    int length = ReadLinkTarget(programLink.c_str(), target, sizeof target);
    EXPECT_EQ(std::string(target, static_cast<size_t>(length > 0 ? length : 0)),
              "cibl\xE9\x81\xE6\x81\x97\x81\xA5");
    EXPECT_EQ(ReadLinkTarget(programLink.c_str(), target, 4), 4) << "too small a buffer";
    EXPECT_EQ(ReadLinkTarget(dir.File("none").c_str(), target, sizeof target), -1);
}

} // namespace
