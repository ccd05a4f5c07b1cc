#include "TempDir.h"
#include "kernel/KernelFaults.h"
#include "kernel/ProfileLocation.h"
#include "winkernel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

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

} // namespace
