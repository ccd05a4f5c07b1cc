#include "winkernel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

TEST(PathApiTest, SplitPathTable) {
    const struct {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/home/ann/readme.txt", "/home/ann/", "readme", ".txt"},
        {"readme.txt", "", "readme", ".txt"},
        {"/home/ann/.bashrc", "/home/ann/", ".bashrc", ""},
        {"a.b/c", "a.b/", "c", ""},
        {"archive.tar.gz", "", "archive.tar", ".gz"},
        {"/x/.config.old", "/x/", ".config", ".old"},
        {"/x/..", "/x/", "..", ""},
        {"/x/file.", "/x/", "file", "."},
        {"/usr/bin/", "/usr/bin/", "", ""},
        {"/", "/", "", ""},
        {"", "", "", ""},
        {"Mixed.Case/Name.TXT", "Mixed.Case/", "Name", ".TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char dir[64], name[64], ext[64];
        ASSERT_TRUE(SplitPath(c.path, dir, name, ext, sizeof dir));
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(ext, c.ext);
        char joined[64];
        ASSERT_TRUE(MakePath(joined, sizeof joined, dir, name, ext));
        EXPECT_STREQ(joined, c.path) << "split and join give the path back";
    }
}

TEST(PathApiTest, MakePathAddsSeparatorsAndRefusesWhatDoesNotFit) {
    char out[16];
    ASSERT_TRUE(MakePath(out, sizeof out, "/tmp", "tav", "ini"));
    EXPECT_STREQ(out, "/tmp/tav.ini");
    ASSERT_TRUE(MakePath(out, sizeof out, nullptr, "tav", nullptr));
    EXPECT_STREQ(out, "tav");
    EXPECT_FALSE(MakePath(out, 12, "/tmp", "tav", ".ini")) << "needs 13 bytes";
    EXPECT_STREQ(out, "");

    // A long path (Linux allows far more than 80 bytes) splits whole or reports failure.
    std::string longDir = "/" + std::string(200, 'd') + "/";
    std::string path = longDir + "file.txt";
    char dir[300], small[8], name[300], ext[300];
    ASSERT_TRUE(SplitPath(path.c_str(), dir, name, ext, sizeof dir));
    EXPECT_EQ(std::string(dir), longDir);
    EXPECT_FALSE(SplitPath(path.c_str(), small, nullptr, nullptr, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST(PathApiTest, ModuleFileNameIsTheRealExecutable) {
    char expected[PATH_MAX + 1] = {};
    ASSERT_GT(readlink("/proc/self/exe", expected, PATH_MAX), 0);
    char path[PATH_MAX + 1];
    int n = GetModuleFileName(nullptr, path, sizeof path);
    EXPECT_EQ(n, static_cast<int>(strlen(expected)));
    EXPECT_STREQ(path, expected);

    char small[6];
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 6) << "a cut path is told apart";
    EXPECT_EQ(std::string(small), std::string(expected, 5));
}

TEST(PathApiTest, FreeSpaceIsPlausible) {
    DWORD free = GetFreeSpace(0);
    EXPECT_GT(free, 1024u * 1024u);
}

// What the host says is available, read apart from the platform.
unsigned long long MemAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    unsigned long long kilobytes = 0;
    for (std::string line; std::getline(meminfo, line);)
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kilobytes) == 1)
            return kilobytes * 1024;
    return 0;
}

TEST(PathApiTest, FreeMemoryIsWhatTheHostHasAvailableHoweverMuch) {
    unsigned long long host = MemAvailable();
    ASSERT_GT(host, 0u) << "no MemAvailable in /proc/meminfo";
    unsigned long long free = GetAvailableMemory();
    EXPECT_NEAR(double(free), double(host), double(host) / 20) << "beyond 4 GB too";
}

} // namespace
