#include "TempDir.h"
#include "kernel/IniFile.h"
#include "kernel/KernelFaults.h"
#include "kernel/ProfileLocation.h"
#include "winkernel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `check` in a child process and gives its exit code; a child that takes more than a few
// seconds (a read that never returns) is ended and counts as -1. With `asNobody` the child first
// becomes the unprivileged user nobody.
int InChild(bool asNobody, int (*check)(const std::string&), const std::string& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(5);
        const passwd* nobody = getpwnam("nobody");
        if (asNobody && (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                         setuid(nobody->pw_uid) != 0))
            _exit(100);
        _exit(check(folder));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        ini = dir.File("tavedit.ini");
    }
    void TearDown() override {
        KernelFaults::SetWriteFault(nullptr);
        ProfileLocation::OverrideDirectory("");
    }
    std::string Get(const char* section, const char* key, const char* fallback = "none") {
        char buffer[128];
        GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, ini.c_str());
        return buffer;
    }
    TempDir dir;
    std::string ini;
};

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(GetPrivateProfileInt("TavrinEdit 1.0", "TabWidth", 8, ini.c_str()), 8u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("S", "FontHeight", -12, ini.c_str())), -12);
    EXPECT_EQ(Get("S", "FontFace", "Fixedsys"), "Fixedsys");
    WriteWhole(ini, "[Other]\nTabWidth=3\n");
    EXPECT_EQ(GetPrivateProfileInt("TavrinEdit 1.0", "TabWidth", 8, ini.c_str()), 8u);
    EXPECT_EQ(Get("Other", "Missing"), "none");
    EXPECT_FALSE(FileExists(dir.File("created-by-reading.ini").c_str()));
}

TEST_F(ProfileTest, SectionsAndKeysMatchWithoutCase) {
    WriteWhole(ini, "[TavrinEdit 1.0]\nFontHeight = -16\nFONTFACE=Courier New\n");
    EXPECT_EQ(
        static_cast<int16_t>(GetPrivateProfileInt("tavrinedit 1.0", "fontheight", 0, ini.c_str())),
        -16);
    EXPECT_EQ(Get("TAVRINEDIT 1.0", "FontFace"), "Courier New");
    ASSERT_TRUE(WritePrivateProfileString("tavrinEDIT 1.0", "fontface", "Terminal", ini.c_str()));
    EXPECT_EQ(ReadWhole(ini), "[TavrinEdit 1.0]\nFontHeight = -16\nfontface=Terminal\n");
}

TEST_F(ProfileTest, WritesKeepEverythingElseInOrder) {
    const std::string before = "; settings\r\n"
                               "[First]\r\n"
                               "Unknown=keep me\r\n"
                               "\r\n"
                               "[TavrinEdit 1.0]\r\n"
                               "# a comment\r\n"
                               "TabWidth=4\r\n"
                               "Mystery=42\r\n"
                               "\r\n"
                               "[Last]\r\n"
                               "x=1\r\n";
    WriteWhole(ini, before);
    ASSERT_TRUE(WritePrivateProfileString("TavrinEdit 1.0", "TabWidth", "8", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("TavrinEdit 1.0", "VersionMaj", "1", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("New Section", "Key", "v", ini.c_str()));
    EXPECT_EQ(ReadWhole(ini), "; settings\r\n"
                              "[First]\r\n"
                              "Unknown=keep me\r\n"
                              "\r\n"
                              "[TavrinEdit 1.0]\r\n"
                              "# a comment\r\n"
                              "TabWidth=8\r\n"
                              "Mystery=42\r\n"
                              "VersionMaj=1\r\n"
                              "\r\n"
                              "[Last]\r\n"
                              "x=1\r\n"
                              "\r\n"
                              "[New Section]\r\n"
                              "Key=v\r\n");
}

TEST_F(ProfileTest, ByteOrderMarkNeitherHidesTheFirstSectionNorIsLost) {
    WriteWhole(ini, "\xEF\xBB\xBF[S]\nk=1\n");
    EXPECT_EQ(Get("S", "k"), "1");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", ini.c_str()));
    EXPECT_EQ(ReadWhole(ini), "\xEF\xBB\xBF[S]\nk=2\n");
}

TEST_F(ProfileTest, NullValueDeletesKeyNullKeyDeletesSection) {
    WriteWhole(ini, "[A]\nk1=1\nk2=2\n[B]\nk=3\n");
    ASSERT_TRUE(WritePrivateProfileString("a", "K1", nullptr, ini.c_str()));
    EXPECT_EQ(ReadWhole(ini), "[A]\nk2=2\n[B]\nk=3\n");
    ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, ini.c_str()));
    EXPECT_EQ(ReadWhole(ini), "[B]\nk=3\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "gone", nullptr, ini.c_str())) << "nothing to do";
}

TEST_F(ProfileTest, LineBreaksCannotCreateKeysOrSections) {
    WriteWhole(ini, "[S]\nk=1\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "x\nInjected=1", ini.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "x\r[Evil]", ini.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "1", ini.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("S\n[T", "k", "1", ini.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("S]x", "k", "1", ini.c_str()));
    EXPECT_EQ(ReadWhole(ini), "[S]\nk=1\n");
    EXPECT_EQ(Get("S", "Injected"), "none");
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string before = "[S]\nk=old\nother=1\n";
    WriteWhole(ini, before);
    chmod(ini.c_str(), 0640);
    KernelFaults::SetWriteFault([](unsigned long, size_t requested) -> long {
        return static_cast<long>(requested / 2); // a disk that fills up half-way
    });
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", ini.c_str()));
    KernelFaults::SetWriteFault(nullptr);
    EXPECT_EQ(ReadWhole(ini), before);
    // No temporary file is left behind.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);

    // A successful write keeps the file's permissions.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", ini.c_str()));
    struct stat info;
    ASSERT_EQ(stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Get("S", "k"), "new");
}

TEST_F(ProfileTest, LongestFileNameCanStillBeReplaced) {
    std::string longest = dir.File(std::string(251, 'n') + ".ini"); // 255 bytes, the usual limit
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "1", longest.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", longest.c_str()));
    EXPECT_EQ(ReadWhole(longest), "[S]\nk=2\n");
}

TEST_F(ProfileTest, StringsAreCutToTheBuffer) {
    WriteWhole(ini, "[S]\nFontFace=Courier New\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileString("S", "FontFace", "", buffer, sizeof buffer, ini.c_str()), 7);
    EXPECT_STREQ(buffer, "Courier");
    EXPECT_EQ(
        GetPrivateProfileString("S", "Missing", "Fixedsys  ", buffer, sizeof buffer, ini.c_str()),
        7);
    EXPECT_STREQ(buffer, "Fixedsy");
}

TEST_F(ProfileTest, NullKeyListsKeysAndNullSectionListsSections) {
    WriteWhole(ini, "[One]\na=1\n; c=3\nbb=2\n[Two]\n");
    char buffer[64];
    int n = GetPrivateProfileString("one", nullptr, "", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("a\0bb\0\0", 6));
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("One\0Two\0\0", 9));
    char small[5];
    n = GetPrivateProfileString("one", nullptr, "", small, sizeof small, ini.c_str());
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::string(small, 5), std::string("a\0b\0\0", 5)) << "cut, still two zeros";
}

TEST_F(ProfileTest, PlatformProfileLivesInTheConfigurationDirectory) {
    std::string config = dir.File("config/tavrin");
    ProfileLocation::OverrideDirectory(config);
    char buffer[81];
    GetProfileString("windows", "device", ",,,", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, ",,,");
    ASSERT_TRUE(WriteProfileString("windows", "device", "PDF,pdf,FILE:"));
    GetProfileString("windows", "device", ",,,", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "PDF,pdf,FILE:");
    EXPECT_TRUE(FileExists((config + "/win.ini").c_str()));
    // A bare file name is looked up there too.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "plain.ini"));
    EXPECT_TRUE(FileExists((config + "/plain.ini").c_str()));
}

// Several keys go to the file in one replace, with what a write of each would leave; a refused
// value writes none of them.
TEST_F(ProfileTest, SeveralKeysAreWrittenInOneReplace) {
    WriteWhole(ini, "[S]\nkeep=1\nb=old\n");
    static unsigned long writes;
    writes = 0;
    KernelFaults::SetWriteFault([](unsigned long, size_t requested) -> long {
        ++writes;
        return static_cast<long>(requested);
    });
    const LPCSTR keys[] = {"a", "B", "c"};
    const LPCSTR values[] = {"1", "2", "3"};
    EXPECT_TRUE(WritePrivateProfileKeys("S", keys, values, 3, ini.c_str()));
    EXPECT_EQ(writes, 1u);
    EXPECT_EQ(ReadWhole(ini), "[S]\nkeep=1\nB=2\na=1\nc=3\n");
    const LPCSTR refused[] = {"1", "x\n[Evil]", "3"};
    EXPECT_FALSE(WritePrivateProfileKeys("S", keys, refused, 3, ini.c_str()));
    KernelFaults::SetWriteFault(nullptr);
    EXPECT_EQ(writes, 1u);
    EXPECT_EQ(ReadWhole(ini), "[S]\nkeep=1\nB=2\na=1\nc=3\n");
}

// What is not a regular file of a reasonable size at the profile's path is neither read (a FIFO
// or a device would stall the program) nor replaced: reads give the defaults, writes are refused
// and the thing is left as it was.
TEST_F(ProfileTest, OnlyARegularFileOfBoundedSizeIsReadOrReplaced) {
    std::string fifo = dir.File("fifo.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string huge = dir.File("huge.ini");
    WriteWhole(huge, "[S]\nk=1\n" + std::string(IniFile::MaxSize, ';'));
    ASSERT_EQ(symlink("/dev/zero", dir.File("device.ini").c_str()), 0);
    int code = InChild(
        false,
        [](const std::string& folder) {
            for (const char* name : {"fifo.ini", "huge.ini", "device.ini"}) {
                std::string path = folder + "/" + name;
                if (GetPrivateProfileInt("S", "k", 7, path.c_str()) != 7 ||
                    WritePrivateProfileString("S", "k", "2", path.c_str()))
                    return 1;
            }
            return 0;
        },
        dir.Path());
    EXPECT_EQ(code, 0) << "-1: the child was stalled";
    struct stat info;
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(ReadWhole(huge).size(), 8 + IniFile::MaxSize);
}

// A profile the user may not write is not replaced, whoever may write its folder.
TEST_F(ProfileTest, AFileTheUserMayNotWriteIsNotReplaced) {
    if (getuid() != 0)
        GTEST_SKIP() << "becoming another user needs the superuser";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    std::string folder = dir.File("nobodys");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    WriteWhole(folder + "/mine.ini", "[S]\nk=1\n");
    ASSERT_EQ(chown((folder + "/mine.ini").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod((folder + "/mine.ini").c_str(), 0444), 0);
    WriteWhole(folder + "/theirs.ini", "[S]\nk=1\n");
    int code = InChild(
        true,
        [](const std::string& f) {
            int refused = 0;
            for (const char* name : {"/mine.ini", "/theirs.ini"})
                refused += !WritePrivateProfileString("S", "k", "2", (f + name).c_str());
            return refused;
        },
        folder);
    EXPECT_EQ(code, 2);
    for (const char* name : {"/mine.ini", "/theirs.ini"}) {
        EXPECT_EQ(ReadWhole(folder + name), "[S]\nk=1\n") << name;
        struct stat info;
        ASSERT_EQ(stat((folder + name).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, std::string(name) == "/mine.ini" ? nobody->pw_uid : 0u) << name;
    }
}

// A symbolic link is replaced through when it leads to a file in its own folder; one that leads
// out of it is refused, and the file it leads to is left alone.
TEST_F(ProfileTest, ALinkIsWrittenThroughOnlyWithinItsFolder) {
    ASSERT_EQ(mkdir(dir.File("elsewhere").c_str(), 0700), 0);
    WriteWhole(dir.File("elsewhere/real.ini"), "[S]\nk=1\n");
    WriteWhole(dir.File("beside.ini"), "[S]\nk=1\n");
    ASSERT_EQ(symlink("elsewhere/real.ini", dir.File("out.ini").c_str()), 0);
    ASSERT_EQ(symlink("beside.ini", dir.File("in.ini").c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, dir.File("out.ini").c_str()), 1u) << "read";
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "2", dir.File("out.ini").c_str()));
    EXPECT_EQ(ReadWhole(dir.File("elsewhere/real.ini")), "[S]\nk=1\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", dir.File("in.ini").c_str()));
    EXPECT_EQ(ReadWhole(dir.File("beside.ini")), "[S]\nk=2\n");
    struct stat info;
    ASSERT_EQ(lstat(dir.File("in.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

} // namespace
