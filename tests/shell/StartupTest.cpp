// What the program is started with: the command line's files, and where its settings and help
// file are found for a program run from its build folder and for an installed one.
#include "CommandLine.h"
#include "ProgramFiles.h"
#include "PtrListIter.h"
#include "ScriptedProgram.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The process id and the running test's name keep folders apart between test processes and between
// tests. A folder left by an earlier process with the same id is removed first. It must be called
// while a test runs, since current_test_info() is null outside one.
fs::path FreshFolder(const std::string& what) {
    fs::path folder = fs::temp_directory_path() /
                      ("tavrin-" + what + "-" + std::to_string(getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Makes the missing folders above the file first. Binary mode keeps "\r\n" as given, and the
// temporary stream closes at the end of its statement, so the bytes are in the file when this
// returns.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a comparison
// with some text fails for both.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The files are compared only where the action is RunEditor, and the bad argument only where it is
// not null.
struct ParseCase {
    std::vector<std::string> arguments; // after the program's name
    CommandLine::Action action;
    std::vector<std::string> files;
    const char* bad;
};

TEST(CommandLineTest, OptionsAndFiles) {
    // An option counts wherever it stands, so "-h" after a file name still asks for help. After
    // "--" everything is a name: "--", "-name", "--help" gives two files, and the "--" itself is
    // not among them.
    const ParseCase cases[] = {
        {{}, CommandLine::RunEditor, {}, nullptr},
        {{"a.txt", "b.txt"}, CommandLine::RunEditor, {"a.txt", "b.txt"}, nullptr},
        {{"--help", "a.txt"}, CommandLine::ShowHelp, {}, nullptr},
        {{"a.txt", "-h"}, CommandLine::ShowHelp, {}, nullptr},
        {{"--version"}, CommandLine::ShowVersion, {}, nullptr},
        {{"-x", "a.txt"}, CommandLine::BadOption, {}, "-x"},
        {{"a.txt", "--frobnicate"}, CommandLine::BadOption, {}, "--frobnicate"},
        {{"--", "-name", "--help"}, CommandLine::RunEditor, {"-name", "--help"}, nullptr},
        {{"-", "a b;c"}, CommandLine::RunEditor, {"-", "a b;c"}, nullptr}, // "-" is a name
    };
    for (const ParseCase& c : cases) {
        // The count includes the program's name, so two files give 3. The pointers lead into the
        // strings of the case, which outlive the parsed line.
        std::vector<char*> argv{const_cast<char*>("tavedit")};
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        CommandLine line(static_cast<int>(argv.size()), argv.data());
        std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(line.GetAction(), c.action) << shown;
        if (c.action == CommandLine::RunEditor) {
            std::vector<std::string> files(line.Files(), line.Files() + line.FileCount());
            EXPECT_EQ(files, c.files) << shown;
        }
        if (c.bad) {
            EXPECT_STREQ(line.BadArgument(), c.bad) << shown;
        }
    }
}

// Gives each test a folder of its own and points XDG_CONFIG_HOME into it, so that the user's real
// settings are not touched. Locate fills ini and help, which the tests then compare.
class ProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = FreshFolder("files");
        // The value is copied before setenv, which may change or free what getenv returned. The
        // flag tells a variable that was not set from one set to nothing, so that TearDown can
        // bring back either state.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig = old ? old : "";
        hadConfig = old != nullptr;
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override {
        if (hadConfig)
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // Removing an entry needs write access to the folder that holds it, so root gets its
        // owner's rights back before it is emptied.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    // One size serves for both buffers because they are arrays of the same length; a change to one
    // must be made to the other.
    void Locate(const fs::path& program) {
        ProgramFiles::Locate(program.c_str(), ini, help, sizeof ini);
    }

    fs::path root;
    std::string savedConfig;
    bool hadConfig = false;
    char ini[PATH_MAX] = {}, help[PATH_MAX] = {};
};

TEST_F(ProgramFilesTest, ABuildFolderKeepsBothBesideTheProgram) {
    // Only the help file is made. The program itself never exists on disk, so the result rests on
    // its path and on what lies around it.
    Write(root / "build" / "tavedit.hlp", "help");
    Locate(root / "build" / "tavedit");
    EXPECT_EQ(fs::path(ini), root / "build" / "tavedit.ini");
    EXPECT_EQ(fs::path(help), root / "build" / "tavedit.hlp");
}

TEST_F(ProgramFilesTest, AnInstalledProgramKeepsItsSettingsInTheUsersFolder) {
    Write(root / "prefix" / "share" / "tavedit" / "tavedit.hlp", "help");
    fs::create_directories(root / "prefix" / "bin");
    Locate(root / "prefix" / "bin" / "tavedit");
    EXPECT_EQ(fs::path(ini), root / "config" / "tavrin" / "tavedit.ini");
    // The help file may be reached by another spelling of the same path, for instance through
    // "..", so both sides are resolved before they are compared.
    EXPECT_EQ(fs::weakly_canonical(help),
              fs::weakly_canonical(root / "prefix" / "share" / "tavedit" / "tavedit.hlp"));

    // Without XDG_CONFIG_HOME the settings go to .config below HOME. TearDown restores the first
    // variable; HOME is put back here straight after Locate, before an expectation can end the
    // test.
    unsetenv("XDG_CONFIG_HOME");
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (root / "home").c_str(), 1);
    Locate(root / "prefix" / "bin" / "tavedit");
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(fs::path(ini), root / "home" / ".config" / "tavrin" / "tavedit.ini");

    // Takes the path of the settings file and makes the folders above it. None of home, .config
    // and tavrin exists yet, so all three levels must be made. The last must be open to its owner
    // alone, mode 0700.
    ASSERT_TRUE(ProgramFiles::MakeSettingsFolder(ini));
    EXPECT_TRUE(fs::is_directory(root / "home" / ".config" / "tavrin"));
    EXPECT_EQ(fs::status(root / "home" / ".config" / "tavrin").permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST_F(ProgramFilesTest, AFolderTheUserMayNotWriteSendsTheSettingsToTheUsersFolder) {
    fs::path folder = root / "readonly";
    fs::create_directories(folder);
    // The superuser writes into any folder, so it gets a file system mounted read-only.
    bool root_user = getuid() == 0;
    if (root_user) {
        // Mounting needs a privilege that even the superuser may lack, as in a container; the test
        // is then skipped, since the write could not be refused.
        if (mount("tavrin", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            GTEST_SKIP() << "no file system can be mounted here";
    } else {
        // Replaces all permissions with read and search, which leaves the folder usable but lets
        // nothing be created in it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    Locate(folder / "tavedit");
    // Unmounted before the expectations, because TearDown cannot remove a folder that is still a
    // mount point.
    if (root_user)
        umount(folder.c_str());
    EXPECT_EQ(fs::path(ini), root / "config" / "tavrin" / "tavedit.ini");
    EXPECT_EQ(fs::path(help), folder / "tavedit.hlp") << "no installed help: the usual place";
}

// Folders named with characters beyond ASCII, in the environment or around the program: the
// settings file is made and read back where the host's names put it, and nowhere else.
TEST_F(ProgramFilesTest, FoldersBeyondAsciiHoldTheSettingsAndTheHelp) {
    // Kept as separate strings because a hex escape takes in every hex digit after it: written in
    // one literal, the "f" of "fung" would become part of "\xBC". In "jos\xC3\xA9/config" the
    // slash ends the escape.
    const std::string e = "\xC3\xA9", u = "\xC3\xBC"; // é and ü as the host spells them
    const struct {
        const char* name;
        const char* config; // XDG_CONFIG_HOME below root, or null for none
        const char* home;   // HOME below root
        std::string program;
        std::string helpFile;  // made below root, beside the program or installed
        std::string ini, help; // where they are found, below root
    } cases[] = {
        {"the configuration folder", "jos\xC3\xA9/config", "home", "prefix/bin/tavedit",
         "prefix/share/tavedit/tavedit.hlp", "jos" + e + "/config/tavrin/tavedit.ini",
         "prefix/share/tavedit/tavedit.hlp"},
        {"the home folder", nullptr, "jos\xC3\xA9", "prefix/bin/tavedit",
         "prefix/share/tavedit/tavedit.hlp", "jos" + e + "/.config/tavrin/tavedit.ini",
         "prefix/share/tavedit/tavedit.hlp"},
        {"a program folder", nullptr, "home", "pr" + u + "fung/tavedit",
         "pr" + u + "fung/tavedit.hlp", "pr" + u + "fung/tavedit.ini",
         "pr" + u + "fung/tavedit.hlp"},
        {"an installed program's folder", nullptr, "home", "pr" + u + "fix/bin/tavedit",
         "pr" + u + "fix/share/tavedit/tavedit.hlp", "home/.config/tavrin/tavedit.ini",
         "pr" + u + "fix/share/tavedit/tavedit.hlp"},
    };
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty root, so that a settings or help file of the case before
        // cannot be found by mistake. The home and configuration folders are left for
        // MakeSettingsFolder to make.
        fs::remove_all(root);
        fs::create_directories(root / fs::path(c.program).parent_path());
        Write(root / c.helpFile, "help");
        if (c.config)
            setenv("XDG_CONFIG_HOME", (root / c.config).c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", (root / c.home).c_str(), 1);
        // The program knows its own path in its own characters, as GetModuleFileName gives it.
        char program[PATH_MAX];
        ASSERT_TRUE(HostNameToProgram((root / c.program).c_str(), program, sizeof program));
        ProgramFiles::Locate(program, ini, help, sizeof ini);
        EXPECT_TRUE(ProgramFiles::MakeSettingsFolder(ini));
        EXPECT_TRUE(WritePrivateProfileString("TavrinEdit", "TabWidth", "5", ini));
        // The default of 8 differs from the 5 just written, so a 5 can only have come from the
        // file. The next line reads the same file by its host name, which shows that it was made
        // under the right one.
        EXPECT_EQ(GetPrivateProfileInt("TavrinEdit", "TabWidth", 8, ini), 5u);
        EXPECT_EQ(Read(root / c.ini), "[TavrinEdit]\nTabWidth=5\n");
        EXPECT_TRUE(FileExists(help)) << "the help file is found";
        char expected[PATH_MAX];
        ASSERT_TRUE(HostNameToProgram((root / c.help).c_str(), expected, sizeof expected));
        // Both paths are spelled in the program's characters, not as the host names its files, so
        // they are compared as text, with any ".." folded but without asking the file system.
        EXPECT_EQ(fs::path(help).lexically_normal(), fs::path(expected).lexically_normal());
    }
    setenv("HOME", savedHome.c_str(), 1);
}

// Keeps the current folder as well as a new one, because the test moves into the new folder to
// open files by relative names.
class StartupFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        folder = FreshFolder("startup");
    }
    void TearDown() override {
        // Must come before the removal, or the process would be left in a folder that no longer
        // exists and later relative paths would fail.
        fs::current_path(home);
        fs::remove_all(folder);
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A6)};
    fs::path home, folder;
};

// A copy of what a document looked like while the program ran. The expectations come after
// RunToEnd, when the documents can no longer be relied on.
struct OpenedDocument {
    std::string name;
    std::string firstLine;
    bool modified;
    bool untitled;
};

TEST_F(StartupFilesTest, EachFileOpensInTurnTheLastIsShownAMissingOneIsMadeOnSave) {
    Write(folder / "first.txt", "alpha\r\nbeta");
    Write(folder / "-name", "dash");
    // The names passed below are relative to this folder, while the documents must report full
    // paths.
    fs::current_path(folder);
    const char* names[] = {"first.txt", "-name", "sub/later.txt"};
    std::vector<OpenedDocument> opened;
    std::string shown, title;
    bool existedBeforeSave = true;
    program.RunToEnd(driver, [&](TavrinEdit& main) {
        // Only the folder is made here. The file in it stays missing, so that opening it gives an
        // empty document and Save has a place to create it.
        fs::create_directories(folder / "sub");
        main.OpenStartupFiles(names, 3);
        PtrListIter documents(main.Buffers);
        for (void* item = documents.FirstItem(); item; item = documents.NextItem()) {
            auto* document = static_cast<TavEditBuffer*>(item);
            // Moves the cursor to the first line, so that CurLine is that line wherever opening
            // left the cursor.
            document->TopOfBuffer();
            opened.push_back({document->GetName(),
                              std::string(document->CurLine->Text, document->CurLine->Length),
                              document->IsModified(), document->IsUntitled()});
        }
        shown = main.CurrentDocument() ? main.CurrentDocument()->GetName() : "";
        title = driver.WindowText(main.GetHandle());
        existedBeforeSave = fs::exists(folder / "sub" / "later.txt");
        // Runs once the program's queue is empty, after the callback has returned, so
        // existedBeforeSave is taken before anything is saved.
        driver.SetIdleScript({[&] {
            main.CurrentDocument()->InsertBytes("new", 3);
            main.FileSave(main.CurrentDocument());
        }});
    });
    // Ends the test if the count is wrong, since the lines below index three elements.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].name, (folder / "first.txt").string());
    EXPECT_EQ(opened[0].firstLine, "alpha");
    EXPECT_EQ(opened[1].name, (folder / "-name").string());
    EXPECT_EQ(opened[1].firstLine, "dash");
    EXPECT_EQ(opened[2].name, (folder / "sub" / "later.txt").string());
    EXPECT_EQ(opened[2].firstLine, "");
    for (const OpenedDocument& document : opened) {
        EXPECT_FALSE(document.modified) << document.name;
        EXPECT_FALSE(document.untitled) << document.name << ": Save must not ask for a name";
    }
    EXPECT_EQ(shown, (folder / "sub" / "later.txt").string());
    EXPECT_NE(title.find("later.txt"), std::string::npos) << title;
    EXPECT_FALSE(existedBeforeSave) << "a missing file is made on Save, not at start";
    EXPECT_EQ(Read(folder / "sub" / "later.txt"), "new");
}

} // namespace
