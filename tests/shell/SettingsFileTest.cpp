/*
 * Exercises saving and loading of the editor's settings against real ini files in a temporary
 * folder. Most tests follow one path: put text in the file or leave it absent, Read it into a
 * SettingsRecord and a LOGFONT, change a value, Write, then check the raw text or a second Read.
 * Write also takes the window handle, because the saved position comes from the live window and
 * not from the record. Fault hooks on the kernel's write call, a missing folder and a read-only
 * folder cover the failure paths. The last tests check the flag bit layout and the optional UTF-8
 * key.
 */
#include "SettingsFile.h"
#include "TestDriver.h"
#include "kernel/KernelFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Gives each test its own folder, an ini path that does not exist yet and a visible window with a
// known rectangle. A test that needs existing settings must call WriteFile first.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/settings-XXXXXX";
        directory = mkdtemp(pattern);
        ini = directory / "tavedit.ini";
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "SettingsTestWindow";
        RegisterClass(&windowClass);
        // The arguments are position and size, while the file stores edges: left 120, top 80,
        // right 120 + 600 = 720, bottom 80 + 400 = 480. Tests below rely on these sums.
        window = CreateWindowEx(0, "SettingsTestWindow", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                120, 80, 600, 400, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { fs::remove_all(directory); }

    std::string FileText() const {
        std::ifstream in(ini);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& text) { std::ofstream(ini) << text; }
    // Collects the text before the first equals sign of each line, in file order and across
    // sections. Headers and comments without an equals sign drop out, but keys of foreign sections
    // are counted too.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        std::istringstream in(FileText());
        for (std::string line; std::getline(in, line);)
            if (auto equals = line.find('='); equals != std::string::npos)
                keys.push_back(line.substr(0, equals));
        return keys;
    }

    // As a member it is constructed before SetUp creates the window and destroyed after TearDown.
    TestDriver driver;
    fs::path directory, ini;
    HWND window = nullptr;
};

TEST_F(SettingsFileTest, WithoutAFileEverythingTakesItsDefault) {
    SettingsRecord settings;
    // The structure starts zeroed, so the face name and height expected below can only come from
    // Read.
    LOGFONT font{};
    SettingsFile::Read(ini.c_str(), settings, font);
    EXPECT_EQ(settings.WinLeftPos(), 50);
    EXPECT_EQ(settings.WinTopPos(), 50);
    EXPECT_EQ(settings.WinRightPos(), 550);
    EXPECT_EQ(settings.WinBottomPos(), 400);
    EXPECT_EQ(settings.TabWidth(), 8);
    EXPECT_STREQ(font.lfFaceName, "Fixedsys");
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWidth, 0);
    // Twelve on/off settings fill the first byte and the top four bits of the second, hence 0xFF
    // and 0xF0.
    EXPECT_EQ(settings.Flags[0], 0xFF) << "every on/off setting is on";
    EXPECT_EQ(settings.Flags[1], 0xF0);
}

TEST_F(SettingsFileTest, ExitFromANormalWindowWritesAllKeysInOrder) {
    ASSERT_NE(window, nullptr);
    SettingsRecord settings;
    LOGFONT font{};
    SettingsFile::Read(ini.c_str(), settings, font);
    // One flag is moved off its default, so the file must show the record's value and not a fixed
    // one.
    settings.ClearAutoIndent();
    ASSERT_TRUE(SettingsFile::Write(ini.c_str(), settings, font, window));

    const std::vector<std::string> order = {
        "WinLeftPos",     "WinTopPos",      "WinRightPos",      "WinBottomPos",
        "FontFace",       "FontWidth",      "FontHeight",       "TabWidth",
        "VersionMaj",     "VersionMin",     "VertScrollBar",    "HorizScrollBar",
        "AutoIndent",     "ShowInfoBar",    "BAKFiles",         "FindCaseSensitive",
        "FindWholeWords", "FindStartAtTop", "RepCaseSensitive", "RepWholeWords",
        "RepStartAtTop",  "RepPrompt"};
    EXPECT_EQ(Keys(), order);
    EXPECT_NE(FileText().find("[TavrinEdit 1.0]"), std::string::npos);
    EXPECT_NE(FileText().find("WinLeftPos=120"), std::string::npos);
    EXPECT_NE(FileText().find("WinBottomPos=480"), std::string::npos);
    EXPECT_NE(FileText().find("AutoIndent=0"), std::string::npos);

    SettingsRecord again;
    LOGFONT fontAgain{};
    SettingsFile::Read(ini.c_str(), again, fontAgain);
    // Read had put the default right edge of 550 in the first record; getting 720 back shows that
    // Write used the window's rectangle.
    EXPECT_EQ(again.WinRightPos(), 720);
    EXPECT_FALSE(again.AutoIndent());
    EXPECT_TRUE(again.RepPrompt());
}

TEST_F(SettingsFileTest, AMaximisedWindowLeavesThePositionKeysAsTheyWere) {
    WriteFile("[TavrinEdit 1.0]\nWinLeftPos=7\nWinTopPos=8\nWinRightPos=9\nWinBottomPos=10\n");
    ShowWindow(window, SW_MAXIMIZE);
    // The test means nothing unless the window really is maximised, so it stops here otherwise.
    ASSERT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_MAXIMIZE);
    SettingsRecord settings;
    LOGFONT font{};
    SettingsFile::Read(ini.c_str(), settings, font);
    ASSERT_TRUE(SettingsFile::Write(ini.c_str(), settings, font, window));
    // The four position keys were already there and the other eighteen are added, giving 22
    // without duplicates.
    EXPECT_EQ(Keys().size(), 22u);
    // The newline is part of the search so that a longer number such as 70 cannot match.
    EXPECT_NE(FileText().find("WinLeftPos=7\n"), std::string::npos);
    EXPECT_NE(FileText().find("WinBottomPos=10\n"), std::string::npos);
}

TEST_F(SettingsFileTest, ValuesRoundTripAndUnknownKeysSurvive) {
    WriteFile("; kept comment\n[TavrinEdit 1.0]\nFontHeight=-16\nFontFace=Courier New\n"
              "ShowInfoBar=0\nBAKFiles=2\nVersionMaj=9\nMystery=42\n[Other]\nKeep=me\n");
    SettingsRecord settings;
    LOGFONT font{};
    SettingsFile::Read(ini.c_str(), settings, font);
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    EXPECT_FALSE(settings.ShowInfoBar());
    EXPECT_TRUE(settings.BAKFiles()) << "any number but 0 means on";

    ASSERT_TRUE(SettingsFile::Write(ini.c_str(), settings, font, window));
    std::string text = FileText();
    // Foreign lines stay as they were, while known keys are normalised: BAKFiles=2 is read as on
    // and written as 1, and VersionMaj=9 is overwritten with the program's own 1.
    for (const char* kept : {"; kept comment", "Mystery=42", "[Other]", "Keep=me", "FontHeight=-16",
                             "ShowInfoBar=0", "BAKFiles=1", "VersionMaj=1", "VersionMin=00"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST_F(SettingsFileTest, AFontStyleComesBackAndRegularAddsNoKeys) {
    const struct {
        LONG weight;
        BYTE italic;
        std::vector<std::string> styleKeys; // as written, after the other font keys
    } steps[] = {
        {FW_NORMAL, 0, {}},
        {FW_BOLD, 0, {"FontWeight"}},
        {FW_BOLD, 1, {"FontWeight", "FontItalic"}},
        {FW_NORMAL, 0, {"FontWeight", "FontItalic"}}, // once written, kept as regular again
    };
    // The steps share one file and depend on their order: the last one expects both keys only
    // because earlier steps wrote them.
    for (const auto& step : steps) {
        SettingsRecord settings;
        LOGFONT font{};
        SettingsFile::Read(ini.c_str(), settings, font);
        // The style is set after Read, which fills the font from the file and would otherwise
        // overwrite it.
        font.lfWeight = step.weight;
        font.lfItalic = step.italic;
        ASSERT_TRUE(SettingsFile::Write(ini.c_str(), settings, font, window));
        std::vector<std::string> styleKeys;
        for (const std::string& key : Keys())
            if (key == "FontWeight" || key == "FontItalic")
                styleKeys.push_back(key);
        EXPECT_EQ(styleKeys, step.styleKeys) << step.weight << " " << int(step.italic);

        LOGFONT again{};
        SettingsFile::Read(ini.c_str(), settings, again);
        // With no key in the file the weight reads back as 0, not FW_NORMAL. In the last step the
        // key exists, so FW_NORMAL itself comes back.
        EXPECT_EQ(again.lfWeight, step.styleKeys.empty() ? 0 : step.weight);
        EXPECT_EQ(again.lfItalic, step.italic);
    }
    WriteFile("[TavrinEdit 1.0]\nFontWeight=5000\nFontItalic=7\n");
    SettingsRecord settings;
    LOGFONT font{};
    SettingsFile::Read(ini.c_str(), settings, font);
    EXPECT_EQ(font.lfWeight, 0) << "no face is that heavy";
    EXPECT_EQ(font.lfItalic, 1) << "any number but 0 means on";
}

TEST_F(SettingsFileTest, ATabWidthOutOfRangeFallsBackToEight) {
    // Accepted widths run from 1 to 64. The list holds both ends, the nearest values outside them
    // and a negative number.
    for (const char* width : {"0", "65", "-3", "64", "1"}) {
        WriteFile(std::string("[TavrinEdit 1.0]\nTabWidth=") + width + "\n");
        SettingsRecord settings;
        LOGFONT font{};
        SettingsFile::Read(ini.c_str(), settings, font);
        int expected = std::string(width) == "64" ? 64 : std::string(width) == "1" ? 1 : 8;
        EXPECT_EQ(settings.TabWidth(), expected) << width;
    }
}

TEST_F(SettingsFileTest, AFontSizeNoEditorFontCouldHaveFallsBackToTheDefault) {
    // Heights are accepted from -256 to 256 and widths from 0 to 256; anything else becomes -12 or
    // 0. The height of ten thousand nines fits no integer type, so it checks that overflow falls
    // back too instead of wrapping into range.
    const struct {
        std::string height, width;
        int expectedHeight, expectedWidth;
    } cases[] = {
        {"-16", "8", -16, 8},
        {"-256", "256", -256, 256},
        {"256", "0", 256, 0},
        {"-32768", "0", -12, 0},
        {"257", "-1", -12, 0},
        {"10000", "300", -12, 0},
        {std::string(10000, '9'), "0", -12, 0},
    };
    for (const auto& c : cases) {
        WriteFile("[TavrinEdit 1.0]\nFontHeight=" + c.height + "\nFontWidth=" + c.width + "\n");
        SettingsRecord settings;
        LOGFONT font{};
        SettingsFile::Read(ini.c_str(), settings, font);
        // Only the first twelve characters are shown, to keep the huge number out of a failure
        // message.
        EXPECT_EQ(font.lfHeight, c.expectedHeight) << c.height.substr(0, 12);
        EXPECT_EQ(font.lfWidth, c.expectedWidth) << c.width;
    }
}

TEST_F(SettingsFileTest, AMissingDirectoryMeansNothingIsWritten) {
    // Write is expected to fail here rather than create the missing parent folder.
    fs::path nowhere = directory / "missing" / "tavedit.ini";
    SettingsRecord settings;
    LOGFONT font{};
    EXPECT_FALSE(SettingsFile::Write(nowhere.c_str(), settings, font, window));
    EXPECT_FALSE(fs::exists(nowhere));
}

// Exit writes every key in one replace of the file, not one replace per key.
TEST_F(SettingsFileTest, AllKeysGoToTheFileInOneWrite) {
    WriteFile("[Other]\nKeep=me\n");
    // Being static, the counter can be used by a lambda that captures nothing. It is reset
    // separately because a static initialiser runs only once, even if the test is repeated in one
    // process.
    static unsigned long writes;
    writes = 0;
    KernelFaults::SetWriteFault([](unsigned long, size_t requested) -> long {
        ++writes;
        // Reporting the full requested size lets the write succeed; the key count below confirms
        // that the data arrived.
        return static_cast<long>(requested);
    });
    SettingsRecord settings;
    LOGFONT font{};
    SettingsFile::Read(ini.c_str(), settings, font);
    bool written = SettingsFile::Write(ini.c_str(), settings, font, window);
    // The hook is not tied to this test's lifetime, so it is removed before anything else runs.
    KernelFaults::SetWriteFault(nullptr);
    EXPECT_TRUE(written);
    EXPECT_EQ(writes, 1u);
    // The 22 settings keys plus Keep from the other section.
    EXPECT_EQ(Keys().size(), 23u);
}

// A settings file that cannot be written (in a read-only folder, or refused part-way by a full
// disk) is reported, and left exactly as it was.
TEST_F(SettingsFileTest, ASettingsFileThatCannotBeWrittenIsReportedAndKept) {
    const std::string before = "[TavrinEdit 1.0]\nTabWidth=4\n";
    SettingsRecord settings;
    LOGFONT font{};
    // Read runs before the file exists, so the record holds the default tab width of 8. A write
    // that got through would therefore change the 4 in the file.
    SettingsFile::Read(ini.c_str(), settings, font);

    WriteFile(before);
    KernelFaults::SetWriteFault([](unsigned long, size_t) -> long { return -1; });
    bool written = SettingsFile::Write(ini.c_str(), settings, font, window);
    KernelFaults::SetWriteFault(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(FileText(), before);

    // The superuser writes into any folder, so it gets a file system mounted read-only.
    fs::path place = directory / "read-only";
    fs::create_directories(place);
    bool root = getuid() == 0;
    // Mounting can be refused even to root, for example in a container, and then the rest of the
    // test is skipped.
    if (root && mount("tavrin", place.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no file system can be mounted here";
    fs::path locked = place / "tavedit.ini";
    std::ofstream(locked) << before;
    // The file has to be in place before the folder is locked. For an ordinary user only the
    // folder loses write permission, not the file, so the expected failure depends on Write
    // needing to change the folder itself, as replacing a file does.
    if (root)
        mount(nullptr, place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    else
        fs::permissions(place, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SettingsFile::Write(locked.c_str(), settings, font, window));
    {
        // FileText reads the other ini, so this one is read by hand. The inner scope closes the
        // stream before the unmount, which would fail while a file there is open.
        std::ifstream in(locked);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), before);
    }
    // The lock must be undone before TearDown, since remove_all cannot delete a mount point or
    // empty a folder without write permission.
    if (root)
        umount(place.c_str());
    else
        fs::permissions(place, fs::perms::owner_all);
}

TEST(SettingsRecord, BitsAreNumberedFromTheTopOfEachByte) {
    SettingsRecord settings;
    settings.SetHorizScrollBar();
    settings.SetRepPrompt();
    // HorizScrollBar is bit 0, the top bit 0x80, although the file lists VertScrollBar first.
    // RepPrompt is bit 11: second byte, 0x80 shifted right by 3, which is 0x10.
    EXPECT_EQ(settings.Flags[0], 0x80);
    EXPECT_EQ(settings.Flags[1], 0x10);
    settings.ClearHorizScrollBar();
    EXPECT_FALSE(settings.Test(SettingBit::HorizScrollBar));
    EXPECT_TRUE(settings.RepPrompt());
    settings.SetTabWidth(12);
    EXPECT_EQ(settings.Get(SettingValue::TabWidth), 12);
}

// UTF-8 text is off by default and its key is written only once it has been on.
TEST_F(SettingsFileTest, Utf8TextIsWrittenOnlyOnceItHasBeenOn) {
    SettingsRecord settings;
    LOGFONT font{};
    SettingsFile::Read(ini.c_str(), settings, font);
    EXPECT_FALSE(settings.Utf8Text());
    ASSERT_TRUE(SettingsFile::Write(ini.c_str(), settings, font, window));
    EXPECT_EQ(FileText().find("Utf8Text"), std::string::npos);

    settings.SetUtf8Text();
    ASSERT_TRUE(SettingsFile::Write(ini.c_str(), settings, font, window));
    SettingsRecord again;
    SettingsFile::Read(ini.c_str(), again, font);
    EXPECT_TRUE(again.Utf8Text());

    again.ClearUtf8Text();
    ASSERT_TRUE(SettingsFile::Write(ini.c_str(), again, font, window));
    // Once the key exists it has to be rewritten as 0; leaving it alone would keep the old value,
    // and the next Read would turn the setting on again.
    EXPECT_NE(FileText().find("Utf8Text=0"), std::string::npos);
}
