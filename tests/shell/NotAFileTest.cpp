// Names that are no file of text, opened with File Open or given on the command line: a device,
// a pipe (idle or endless), a socket, a folder, a file with a line that never ends. Each is told
// at once, opens nothing, and the document being edited stays as it was.
#include "PtrListIter.h"
#include "ScriptedProgram.h"
#include "SettingsRecord.h"
#include "NotRegularFiles.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Step = std::function<void()>;

class NotAFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        char pattern[] = "/tmp/tavrin-notafile-XXXXXX";
        directory = mkdtemp(pattern);
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(directory);
    }

    // Runs the program: File New, a line typed, then the steps; ends when they run out.
    void Run(std::vector<Step> steps) {
        std::vector<Step> all = {[this] { driver.PressKey('F', TestDriver::Alt); },
                                 [this] { driver.PressKey('N'); },
                                 [this] { driver.TypeText("keep me"); }};
        all.insert(all.end(), steps.begin(), steps.end());
        program.Run([this, all](TavrinEdit& window) {
            main = &window;
            Settings.ClearBAKFiles();
            driver.SetIdleScript(all);
        });
        main = nullptr;
    }
    // The message box on screen, read and answered with Enter.
    Step Answer(std::string& seen) {
        return [this, &seen] {
            seen = driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF));
            driver.PressKey(VK_RETURN);
        };
    }
    // The documents open, each as its name and its first line, modified or not.
    std::vector<std::string> Documents() {
        std::vector<std::string> shown;
        PtrListIter documents(main->Buffers);
        for (void* item = documents.FirstItem(); item; item = documents.NextItem()) {
            auto* document = static_cast<TavEditBuffer*>(item);
            const TextLine* first = document->FirstLine;
            shown.push_back(std::string(document->GetName()) + ": " +
                            std::string(first->Text, first->Length) +
                            (document->IsModified() ? " (modified)" : ""));
        }
        return shown;
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A9)};
    TavrinEdit* main = nullptr;
    fs::path home, directory;
};

struct Case {
    fs::path path;
    std::string message;
};

TEST_F(NotAFileTest, FileOpenTellsAtOnceAndKeepsTheDocument) {
    fs::path huge = directory / "huge.txt", lineFeedHuge = directory / "lf-huge.txt";
    NotRegularFiles special(directory);
    ASSERT_TRUE(special.Made());
    // 2 GB whose first line never ends: zeros, or LF lines and then zeros.
    std::ofstream(lineFeedHuge, std::ios::binary) << "alpha\nbeta\n";
    ASSERT_EQ(truncate(lineFeedHuge.c_str(), off_t(2) << 30), 0);
    std::ofstream(huge, std::ios::binary).close();
    ASSERT_EQ(truncate(huge.c_str(), off_t(2) << 30), 0);

    auto notAFile = [](const fs::path& path) {
        return "'" + path.string() + "' is a device, pipe or socket, not a file.";
    };
    auto tooLong = [](const fs::path& path) {
        return "The file '" + path.string() +
               "' has a line longer than 65000 characters and cannot be opened.";
    };
    const Case cases[] = {
        {"/dev/zero", notAFile("/dev/zero")},
        {special.Quiet, notAFile(special.Quiet)},
        {special.Idle, notAFile(special.Idle)},
        {special.Endless, notAFile(special.Endless)},
        {special.Socket, notAFile(special.Socket)},
        {huge, tooLong(huge)},
        {lineFeedHuge, tooLong(lineFeedHuge) +
                           "\nIts lines end in LF alone: to open it as lines, check \"Unix (LF) "
                           "files\" under Options, Environment."},
    };
    const std::vector<std::string> untouched{"newfile01.txt: keep me (modified)"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string seen;
        std::vector<std::string> documents;
        Run({[this] { driver.PressKey('F', TestDriver::Alt); }, [this] { driver.PressKey('O'); },
             [this, &c] {
                 driver.TypeText(c.path.string());
                 driver.PressKey(VK_RETURN);
             },
             Answer(seen), [&] { documents = Documents(); }});
        EXPECT_EQ(seen, c.message);
        EXPECT_EQ(documents, untouched);
    }
}

TEST_F(NotAFileTest, AFolderOnTheCommandLineIsToldAndOpensNothing) {
    fs::create_directories(directory / "somedir");
    fs::current_path(directory);
    const Case cases[] = {
        {"somedir/", "'" + (directory / "somedir/").string() + "' is a folder, not a file."},
        {"somedir", "'" + (directory / "somedir").string() + "' is a folder, not a file."},
        {"", "'" + directory.string() + "/' is a folder, not a file."},
        {"/dev/zero", "'/dev/zero' is a device, pipe or socket, not a file."},
        {"missing/", "'" + (directory / "missing/").string() + "' is a folder, not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.path.string() + "'");
        std::string seen;
        std::vector<std::string> documents;
        Run({[this, &c] {
                 const char* names[] = {c.path.c_str()};
                 main->OpenStartupFiles(names, 1);
             },
             Answer(seen), [&] { documents = Documents(); }});
        EXPECT_EQ(seen, c.message);
        EXPECT_EQ(documents, std::vector<std::string>{"newfile01.txt: keep me (modified)"});
    }
}

} // namespace
