// The File popup driven as a person would: the file dialog, the questions, the list of documents,
// backups, and saves that fail without losing a byte.
#include "InfoBar.h"
#include "PtrListIter.h"
#include "ScriptedProgram.h"
#include "ScriptSteps.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "YApp.h"
#include "kernel/KernelFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {


// A write fault gets the number of the call, from 1, and the size asked for. It returns -1 to
// refuse the write, or the size to let it through. Here one write alone fails, so later ones, such
// as those that put old bytes back, work again.
long FailSecondWrite(unsigned long call, size_t requested) {
    return call == 2 ? -1 : static_cast<long>(requested);
}
// Nothing can be written at all, so a save fails at its first byte.
long FailEveryWrite(unsigned long, size_t) {
    return -1;
}
// Unlike FailSecondWrite this goes on refusing, so an attempt to put the old bytes back fails as
// well.
long FailAfterFirstWrite(unsigned long call, size_t requested) {
    return call > 1 ? -1 : static_cast<long>(requested);
}

// Every test gets an empty folder of its own and works in it through the program's keys, posted
// commands or direct calls. Run turns backups off at the start, so a test that wants them has to
// turn them on.
class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can return to it, wherever the test has moved the process.
        home = fs::current_path();
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folders.
        directory = fs::temp_directory_path() /
                    ("tavrin-files-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process number can come round again, so a folder left by an earlier run may be in the
        // way.
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override {
        // First of all, so that a fault left on by a failed test touches neither the cleaning up
        // nor the next test.
        KernelFaults::SetWriteFault(nullptr);
        fs::current_path(home);
        // A test may have taken rights away from the folder; without them its contents could not
        // be removed.
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(directory);
    }

    // Runs the program with the steps, one each time its loop is idle; `before` runs once the
    // main window exists. Ends the program unasked when the steps run out.
    // Checks that every step ran and the program ended with `expectedCode`.
    int Run(std::vector<Step> steps, std::function<void(TavrinEdit&)> before = {},
            int expectedCode = TestDriver::ScriptEndedExitCode) {
        // The code tells how the program ended: by the end of the script, which is the default, or
        // with 0 by File Exit. A test that leaves through Exit has to pass 0.
        int code = program.RunToEnd(
            driver,
            [this, steps = std::move(steps), before](TavrinEdit& window) {
                main = &window;
                // Before `before`, so that a test can turn backups on there; a step of the script
                // can do so too.
                Settings.ClearBAKFiles();
                if (before)
                    before(window);
                driver.SetIdleScript(steps);
            },
            expectedCode);
        // The window belonged to the run that has just ended.
        main = nullptr;
        return code;
    }

    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path path = directory / name;
        // Binary, so that CR LF goes to disk as written. The stream is a temporary and closes at
        // the end of the statement, so the bytes are on disk before the path is returned. An
        // existing file is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A file that is missing or cannot be opened gives an empty string, the same as an empty file;
    // where the difference matters, the test asks fs::exists.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The steps of a person choosing a File command with the keyboard: Alt+F, then its letter.
    std::vector<Step> FileCommand(UINT letter) {
        // Two steps, so that the letter is pressed once the popup opened by Alt+F is up.
        return {[this] { driver.PressKey('F', TestDriver::Alt); },
                [this, letter] { driver.PressKey(letter); }};
    }
    // Open or Save As: the command, then the name typed into the dialog and Enter.
    std::vector<Step> ThroughDialog(UINT letter, const fs::path& path) {
        std::vector<Step> steps = FileCommand(letter);
        // The name and Enter go in a single step, at the first idle moment after the command, when
        // the dialog is up. The path is copied because the step runs later.
        steps.push_back([this, path] {
            driver.TypeText(path.string());
            driver.PressKey(VK_RETURN);
        });
        return steps;
    }
    // Reads the message box on screen and answers it with a key.
    Step Answer(std::vector<std::string>& seen, UINT key) {
        return [this, &seen, key] {
            // Adds an entry for each call without checking that a message box is up, so it belongs
            // where the box is certain to come. AnswerAll of FailingSaveTest is for places where
            // it may not.
            seen.push_back(driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF)));
            driver.PressKey(key);
        };
    }
    Step Do(std::function<void(TavrinEdit&)> action) {
        // Reads `main` when the step runs; at the time the list is built it is still null.
        return [this, action] { action(*main); };
    }
    static void Type(TavEditBuffer* document, const std::string& bytes) {
        // Inserts at the cursor directly, without keys. The length is cut to 16 bits, so at most
        // 65535 bytes may be given.
        document->InsertBytes(bytes.data(), static_cast<uint16_t>(bytes.size()));
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A4)};
    // A reference into `program`, which therefore has to be declared before it.
    const fs::path& ini = program.IniPath();
    TavrinEdit* main = nullptr;
    fs::path home, directory;
};

TEST_F(FileCommandsTest, OpenEditAndSaveKeepTheOldFileAsBackup) {
    fs::path file = Write("notes.txt", "first\r\nsecond\r\n");
    // Must give way to the text that notes.txt has now; the check on the backup below would find
    // this one if it were kept.
    Write("notes.bak", "an older backup");
    std::string title, name;
    bool modifiedAfterSave = true;
    Run(Join(
        {ThroughDialog('O', file),
         {Do([&](TavrinEdit& m) {
             // Turned on here because Run has turned backups off at the start.
             Settings.SetBAKFiles();
             title = driver.WindowText(m.GetHandle());
             name = m.CurrentDocument()->GetName();
             // The cursor goes from the first line to the start of "second", so the typed bytes
             // land in front of it.
             m.CurrentDocument()->LineDown();
             Type(m.CurrentDocument(), "2nd: ");
         })},
         FileCommand('S'),
         {Do([&](TavrinEdit& m) { modifiedAfterSave = m.CurrentDocument()->IsModified(); })}}));
    EXPECT_EQ(name, file.string()) << "kept exactly as typed";
    EXPECT_NE(title.find(file.string()), std::string::npos) << title;
    EXPECT_EQ(Read(file), "first\r\n2nd: second\r\n");
    // The backup holds the file as it was before the save, neither the new text nor the older
    // backup.
    EXPECT_EQ(Read(directory / "notes.bak"), "first\r\nsecond\r\n");
    EXPECT_FALSE(modifiedAfterSave);
}

TEST_F(FileCommandsTest, APersonOpensEditsWithKeysAndMouseSavesAndExitAsks) {
    fs::path file = Write("letters.txt", "alpha\r\nbeta\r\n");
    std::vector<std::string> seen;
    bool stillRunning = false;
    std::string onDiskAfterSave;
    // The centre of a character cell of the current tile.
    auto cell = [this](int column, int row) {
        // Looked up at each call: the tile does not exist when the lambda is made, only once the
        // file is open.
        TavEditWindow* tile = main->CurrentWindow;
        // Columns and rows count from 0 within the text area, behind the margins. The added 1 puts
        // the point inside the cell instead of on its edge.
        return POINT{tile->LeftMargin() + column * TavEditWindow::CharWidth() + 1,
                     tile->TopMargin() + row * TavEditWindow::CharHeight() + 1};
    };
    auto tile = [this] { return main->CurrentWindow->GetHandle(); };
    Run(Join({ThroughDialog('O', file),
              {[&] {
                   // By the end of this step the lines are "Hilpha", "y", "beta" and an empty one;
                   // the mouse step below relies on "beta" being row 2.
                   driver.TypeText("Hi");      // Hialpha
                   driver.PressKey(VK_DELETE); // Hilpha
                   driver.PressKey(VK_END);
                   driver.PressKey(VK_RETURN); // a new empty line below
                   driver.PressKey(VK_TAB);    // eight spaces
                   driver.TypeText("x");
                   driver.PressKey(VK_HOME, TestDriver::Shift); // the line selected backwards
                   driver.TypeText("y");                        // ... and replaced
               },
               [&] {
                   // Dragging from column 0 to column 3 selects three characters, so typing B
                   // leaves "Ba".
                   driver.MouseDown(tile(), cell(0, 2));
                   driver.MouseMove(tile(), cell(3, 2));
                   driver.MouseUp(tile(), cell(3, 2));
                   driver.TypeText("B"); // "bet" replaced
               }},
              FileCommand('S'),
              {[&] {
                  // Read before the next key, which changes the document again so that Exit has
                  // something to ask about.
                  onDiskAfterSave = Read(file);
                  driver.TypeText("!");
              }},
              FileCommand('X'),
              {Answer(seen, VK_ESCAPE),
               Do([&](TavrinEdit& m) { stillRunning = IsWindowVisible(m.GetHandle()); })}}),
        [](TavrinEdit&) { Settings.SetBAKFiles(); });
    EXPECT_EQ(onDiskAfterSave, "Hilpha\r\ny\r\nBa\r\n");
    EXPECT_EQ(Read(directory / "letters.bak"), "alpha\r\nbeta\r\n");
    EXPECT_EQ(seen, std::vector<std::string>{file.string() +
                                             " has been modified.  Save before closing?"});
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(fs::exists(ini)) << "Cancel keeps the program and writes no settings";
}

TEST_F(FileCommandsTest, BackupsFollowTheSettingAndTheName) {
    struct Case {
        const char* name;
        // The setting, the file on disk before the save, and whether that file's old text should
        // end up in the backup.
        bool backups;
        bool fileExists;
        bool backupExpected;
    } cases[] = {
        {"plain.txt", true, true, true},
        {"plain.txt", false, true, false},     // an existing backup is left alone
        {"itself.bak", true, true, false},     // a backup is never its own backup
        {"brand-new.txt", true, false, false}, // nothing old to keep
        {"noextension", true, true, true},
        {"notes.BAK", true, true, true}, // notes.bak is another file
    };
    for (const Case& c : cases) {
        // Every case begins with an empty folder, so no backup from the case before can pass for
        // this one's.
        fs::remove_all(directory);
        fs::create_directories(directory);
        fs::path file = directory / c.name;
        if (c.fileExists)
            Write(c.name, "old");
        // Gives noextension.bak for a name without an extension and leaves itself.bak as it is.
        // notes.BAK becomes notes.bak, which differs in case.
        fs::path backup = fs::path(file).replace_extension("bak");
        // Where no backup is expected a file is planted under its name, to show that it is not
        // written over. For itself.bak that would be the document's own file, so none is planted.
        if (!c.backupExpected && backup != file)
            Write(backup.filename().string(), "untouched");
        Run(Join({{Do([&](TavrinEdit& m) {
                      c.backups ? Settings.SetBAKFiles() : Settings.ClearBAKFiles();
                      m.FileNew();
                      Type(m.CurrentDocument(), "new");
                  })},
                  ThroughDialog('A', file),
                  {[&] {
                      // The question comes up just when the target exists. Without one there is no
                      // box, and a Y pressed then would go into the document.
                      if (c.fileExists) // Yes, replace it
                          driver.PressKey('Y');
                  }}}));
        EXPECT_EQ(Read(file), "new") << c.name;
        // The file is its own backup name, and its contents have been checked already.
        if (backup == file)
            continue;
        EXPECT_EQ(Read(backup), c.backupExpected ? "old" : "untouched") << c.name;
    }
}

TEST_F(FileCommandsTest, UntitledDocumentsAreNumberedAndSavedThroughSaveAs) {
    std::vector<std::string> names;
    bool untitledAfterCancel = false, modifiedAfterCancel = false, untitledAfterSave = true;
    std::string nameBox = "not looked at", title;
    fs::path file = directory / "Saved Name.TXT";
    Run(Join({{Do([&](TavrinEdit& m) {
                  // Ten documents use the numbers 1 to 10. Closing the last and making another
                  // then shows whether 10 is given again.
                  for (int i = 0; i < 10; ++i) {
                      m.FileNew();
                      names.push_back(m.CurrentDocument()->GetName());
                  }
                  // The document is unmodified, so no question comes up to be answered.
                  m.FileClose();
                  m.FileNew();
                  names.push_back(m.CurrentDocument()->GetName());
                  Type(m.CurrentDocument(), "x");
              })},
              FileCommand('S'),
              {[&] {
                  // The name box has the focus when the dialog opens, so this is what it offers
                  // before anything is typed.
                  nameBox = driver.WindowText(GetFocus());
                  driver.PressKey(VK_ESCAPE);
              }},
              {Do([&](TavrinEdit& m) {
                  untitledAfterCancel = m.CurrentDocument()->IsUntitled();
                  modifiedAfterCancel = m.CurrentDocument()->IsModified();
              })},
              ThroughDialog('S', file),
              {Do([&](TavrinEdit& m) {
                  untitledAfterSave = m.CurrentDocument()->IsUntitled();
                  title = driver.WindowText(m.GetHandle());
              })}}));
    // Asserted, as the checks below index up to names[10].
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], "newfile01.txt");
    EXPECT_EQ(names[9], "newfile10.txt");
    EXPECT_EQ(names[10], "newfile11.txt") << "closing does not lower the count";
    EXPECT_EQ(nameBox, "*.*") << "no name is proposed, only the filter's pattern";
    EXPECT_TRUE(untitledAfterCancel);
    EXPECT_TRUE(modifiedAfterCancel);
    EXPECT_FALSE(untitledAfterSave);
    EXPECT_EQ(Read(file), "x");
    EXPECT_NE(title.find("Saved Name.TXT"), std::string::npos) << title;
}

// Save As over an existing file that is not the document's own asks first; No goes back to the
// dialog with the other file untouched. The document's own file and a new name are not asked
// about.
TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingAnotherFile) {
    const struct {
        const char* name;
        const char* target;
        UINT answer; // 0: no question expected
    } cases[] = {
        {"another file, No", "other.txt", 'N'},
        {"another file, Yes", "other.txt", 'Y'},
        {"the document's own file", "doc.txt", 0},
        {"a new name", "new.txt", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written afresh for each case, since a case before may have saved over
        // them.
        fs::path own = Write("doc.txt", "old\r\n");
        fs::path other = Write("other.txt", "precious\r\n");
        fs::remove(directory / "new.txt");
        fs::path target = directory / c.target;
        std::vector<std::string> seen;
        std::string backInDialog, name;
        bool modified = false;
        std::vector<Step> steps = Join({{Do([&](TavrinEdit& m) {
                                            TavEditBuffer* document = m.CreateBuffer();
                                            document->Load(own.c_str());
                                            // The name is set apart from loading. It is what makes
                                            // doc.txt the document's own file in the third case.
                                            document->SetName(own.c_str());
                                            m.CreateBufferWin(document);
                                            // Typed at the start, so a save gives "new old\r\n"
                                            // and tells the new text from the old.
                                            Type(document, "new ");
                                        })},
                                        ThroughDialog('A', target)});
        // The answer belongs in the script just where a question is expected; elsewhere the final
        // step below would catch one that comes up.
        if (c.answer) {
            steps.push_back(Answer(seen, c.answer));
            if (c.answer == 'N')
                steps.push_back([&] {
                    // After No the active window should be the dialog once more. Its title is read
                    // before Escape leaves it.
                    backInDialog = driver.WindowText(GetActiveWindow());
                    driver.PressKey(VK_ESCAPE);
                });
        }
        steps.push_back([&] { // any further box would be an unasked-for question
            if (HWND box = GetActiveWindow(); box && GetDlgItem(box, 0xFFFF)) {
                seen.push_back(driver.WindowText(GetDlgItem(box, 0xFFFF)));
                driver.PressKey(VK_RETURN);
            }
        });
        steps.push_back(Do([&](TavrinEdit& m) {
            name = m.CurrentDocument()->GetName();
            modified = m.CurrentDocument()->IsModified();
        }));
        int code = Run(steps);
        EXPECT_TRUE(driver.ScriptFinished());
        EXPECT_EQ(code, TestDriver::ScriptEndedExitCode) << "still running at the end";
        std::vector<std::string> asked;
        if (c.answer)
            asked.push_back("'" + target.string() + "' already exists. Replace it?");
        EXPECT_EQ(seen, asked);
        // The two cases that ask nothing save as well; No is the single answer that does not.
        bool saved = c.answer != 'N';
        // Checked apart from the target, so that a save under another name is shown to leave
        // other.txt alone.
        EXPECT_EQ(Read(other), c.answer == 'Y' ? "new old\r\n" : "precious\r\n");
        EXPECT_EQ(Read(target), saved ? "new old\r\n" : "precious\r\n");
        // After No the document keeps the name it had, and the changes still count as unsaved.
        EXPECT_EQ(name, saved ? target.string() : own.string());
        EXPECT_EQ(modified, !saved);
        if (c.answer == 'N') {
            EXPECT_EQ(backInDialog, "Save As") << "No goes back to the dialog";
        }
    }
}

TEST_F(FileCommandsTest, UntitledNumbersGoOnPastNinetyNine) {
    std::vector<std::string> names;
    Run({Do([&](TavrinEdit& m) {
        // The count is the next number to give: the first document made after this is number 99.
        // The two after it show that a third digit is written in full and not cut off.
        m.NewFileCount = 99;
        for (int i = 0; i < 3; ++i) {
            m.FileNew();
            names.push_back(m.CurrentDocument()->GetName());
        }
    })});
    EXPECT_EQ(names,
              (std::vector<std::string>{"newfile99.txt", "newfile100.txt", "newfile101.txt"}));
}

TEST_F(FileCommandsTest, OpeningAMissingFileSaysSoAndKeepsNoDocument) {
    std::vector<std::string> seen;
    fs::path missing = directory / "missing.txt";
    // A value no count can have, so a script that stops early does not look like a program without
    // documents.
    int documents = -1;
    Run(Join({ThroughDialog('O', missing), {Answer(seen, VK_RETURN), Do([&](TavrinEdit& m) {
                                                documents = m.Buffers.Count();
                                            })}}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Unable to open file '" + missing.string() + "'.");
    // The document made for the file must be gone again once the open has failed.
    EXPECT_EQ(documents, 0);
}

// The host's close button pressed while "Unable to open file" is up reaches no window: the main
// window is disabled under the box. The program runs on, and File Exit ends it as usual.
TEST_F(FileCommandsTest, TheHostsCloseWhileAMessageBoxIsUpIsRefused) {
    std::vector<std::string> seen;
    fs::path missing = directory / "missing.txt";
    HWND window = nullptr;
    bool aliveUnderTheBox = false, aliveAfter = false;
    int code = Run(Join({{Do([&](TavrinEdit& m) { window = m.GetHandle(); })},
                         ThroughDialog('O', missing),
                         {[&] { driver.RequestClose(window); },
                          [&] { aliveUnderTheBox = IsWindow(window); }, Answer(seen, VK_RETURN),
                          [&] { aliveAfter = IsWindow(window) && IsWindowEnabled(window); }},
                         FileCommand('X')}),
                   {}, 0);
    // Run was told to expect 0, the code of an ordinary exit; a script that ran out would give
    // ScriptEndedExitCode.
    EXPECT_EQ(code, 0) << "ended by File Exit, not by the end of the script";
    EXPECT_TRUE(aliveUnderTheBox);
    EXPECT_TRUE(aliveAfter);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Unable to open file '" + missing.string() + "'.");
}

TEST_F(FileCommandsTest, ExitAsksAboutEachModifiedDocumentAndCancelKeepsRunning) {
    fs::path a = Write("a.txt", "a"), b = Write("b.txt", "b");
    std::vector<std::string> seen;
    bool stillRunning = false;
    std::string aAfterYes;
    // Both documents are loaded, named and changed in the order a, b, and Exit asks about them in
    // that order.
    auto modify = [&](TavrinEdit& m) {
        for (const fs::path& path : {a, b}) {
            TavEditBuffer* document = m.CreateBuffer();
            document->Load(path.c_str());
            document->SetName(path.c_str());
            Type(document, "+");
            m.CreateBufferWin(document);
        }
    };
    // The first Exit saves a on Yes and stops at b on Escape. By the second Exit a is no longer
    // modified, so b alone is asked about, which makes three questions in all.
    int code = Run(Join({{Do(modify)},
                         FileCommand('X'),
                         {Answer(seen, 'Y'), Answer(seen, VK_ESCAPE), Do([&](TavrinEdit& m) {
                              stillRunning = IsWindowVisible(m.GetHandle());
                              // Read at once, to show that a was saved although the exit as a
                              // whole was then cancelled.
                              aAfterYes = Read(a);
                          })},
                         FileCommand('X'),
                         {Answer(seen, 'N')}}),
                   {}, 0);
    EXPECT_EQ(code, 0);
    // Asserted because the entries are indexed below.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], a.string() + " has been modified.  Save before closing?");
    EXPECT_EQ(seen[1], b.string() + " has been modified.  Save before closing?");
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(aAfterYes, "+a");
    EXPECT_EQ(Read(b), "b") << "No keeps the file as it was";
    EXPECT_TRUE(fs::exists(ini)) << "the settings are written when the program really ends";
}

TEST_F(FileCommandsTest, ExitStopsWhenTheSaveAsOfAnUntitledDocumentIsCancelled) {
    std::vector<std::string> seen;
    bool stillRunning = false;
    Run({Do([&](TavrinEdit& m) {
             m.FileNew();
             Type(m.CurrentDocument(), "unsaved work");
             // Posted, not sent, so that this step returns before the question comes up and the
             // next steps can answer it.
             PostMessage(m.GetHandle(), WM_CLOSE, 0, 0);
         }),
         Answer(seen, 'Y'), [&] { driver.PressKey(VK_ESCAPE); }, // the Save As dialog
         Do([&](TavrinEdit& m) { stillRunning = IsWindowVisible(m.GetHandle()); })});
    // One question and then the Save As dialog. Escape there must count as a cancel of the whole
    // exit, not as leave to drop the text.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(stillRunning) << "the changes would have been lost";
    EXPECT_FALSE(fs::exists(ini));
}

TEST_F(FileCommandsTest, CloseHandsTheLastTileToAnotherDocument) {
    std::vector<std::string> shown;
    std::string title;
    bool infoBarShown = true;
    Run({Do([&](TavrinEdit& m) {
        Settings.SetShowInfoBar();
        TavEditBuffer* docs[3];
        for (const char* name : {"A", "B", "C"}) {
            // The letter gives the index: 'A' is 0, 'B' is 1 and 'C' is 2. The documents have
            // names but no text, so closing them brings no question.
            docs[name[0] - 'A'] = m.CreateBuffer();
            docs[name[0] - 'A']->SetName(name);
        }
        m.CreateBufferWin(docs[0]);
        // Gives A a second tile; it is the case where closing a document has both a tile to remove
        // and one to hand on.
        m.SplitWindow(m.CurrentWindow, 1);
        m.FileClose(); // A had two tiles: one goes, the last shows B
        shown.push_back(m.CurrentDocument()->GetName());
        shown.push_back(std::to_string(m.WindowCount));
        m.FileClose(); // B: the first document, A, is gone, so C
        shown.push_back(m.CurrentDocument()->GetName());
        // C was the last document, so the title and the info bar are read in a window that has
        // nothing open.
        m.FileClose();
        title = driver.WindowText(m.GetHandle());
        infoBarShown = IsWindowVisible(m.InfoBarWindow->GetHandle());
        shown.push_back(std::to_string(m.Buffers.Count()));
    })});
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "1", "C", "0"}));
    EXPECT_EQ(title, "TavrinEdit 1.0");
    EXPECT_FALSE(infoBarShown);
}

TEST_F(FileCommandsTest, CloseAsksAndCancelOrACancelledSaveAsKeepsTheDocument) {
    std::vector<std::string> seen;
    int afterCancel = 0, afterSaveAsCancel = 0, afterNo = -1;
    Run({Do([&](TavrinEdit& m) {
             m.FileNew();
             Type(m.CurrentDocument(), "x");
             // Command 102 is File Close. It is posted so that the step ends before the box
             // appears, and it is given three times: cancelled at the question, cancelled in the
             // Save As dialog, and answered with No.
             PostMessage(m.GetHandle(), WM_COMMAND, 102, 0);
         }),
         Answer(seen, VK_ESCAPE), Do([&](TavrinEdit& m) {
             // Each count is taken after the box or dialog is gone; a document wrongly dropped
             // would show here as 0.
             afterCancel = m.Buffers.Count();
             PostMessage(m.GetHandle(), WM_COMMAND, 102, 0);
         }),
         Answer(seen, 'Y'), [&] { driver.PressKey(VK_ESCAPE); }, Do([&](TavrinEdit& m) {
             afterSaveAsCancel = m.Buffers.Count();
             PostMessage(m.GetHandle(), WM_COMMAND, 102, 0);
         }),
         Answer(seen, 'N'), Do([&](TavrinEdit& m) { afterNo = m.Buffers.Count(); })});
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(afterCancel, 1);
    EXPECT_EQ(afterSaveAsCancel, 1);
    EXPECT_EQ(afterNo, 0);
}

TEST_F(FileCommandsTest, TheFilePopupListsNineDocumentsThenMore) {
    struct Look {
        int items = 0;
        std::vector<std::string> labels;
        UINT checked = 0;
    };
    auto look = [](TavrinEdit& m) {
        HMENU file = GetSubMenu(GetMenu(m.GetHandle()), 0);
        // Makes the program bring the list of documents up to date as it does when the popup
        // opens, without opening it.
        SendMessage(m.GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        Look result;
        result.items = GetMenuItemCount(file);
        // The first eleven items, positions 0 to 10, are the fixed part of the popup; the
        // documents follow from position 11.
        for (int i = 11; i < result.items; ++i) {
            char label[128] = {};
            GetMenuString(file, i, label, sizeof label, MF_BYPOSITION);
            result.labels.push_back(label);
            // At most one mark is expected. `checked` stays 0 when none of the listed items has
            // one.
            if (GetMenuState(file, i, MF_BYPOSITION) & MF_CHECKED)
                result.checked = GetMenuItemID(file, i);
        }
        return result;
    };
    Look nine, ten;
    std::string chosen, fromList;
    Run({Do([&](TavrinEdit& m) {
             for (int i = 0; i < 9; ++i)
                 m.FileNew();
             // The listed documents have the commands 110, 111 and so on, so 111 is the second.
             m.SelectFileItem(111); // the second document into the tile
             nine = look(m);
             m.FileNew();
             ten = look(m);
             // Command 199 is the "More..." item. It is posted because it opens a dialog that the
             // next step has to work in.
             PostMessage(m.GetHandle(), WM_COMMAND, 199, 0);
         }),
         [&] {
             HWND list = GetDlgItem(GetActiveWindow(), 100);
             // Rows count from 0, so 9 is the tenth document, the one the popup does not list.
             SendMessage(list, LB_SETCURSEL, 9, 0);
             // Setting the selection does not notify the dialog, so the double click that accepts
             // it is sent by hand, its code in the high word of the last parameter.
             SendMessage(GetActiveWindow(), WM_COMMAND, 100, MAKELPARAM(0, LBN_DBLCLK));
         },
         Do([&](TavrinEdit& m) {
             chosen = m.CurrentDocument()->GetName();
             // The fourth document, chosen straight from the popup's list.
             SendMessage(m.GetHandle(), WM_COMMAND, 113, 0);
             fromList = m.CurrentDocument()->GetName();
         })});
    // Eleven fixed items and nine documents; with the tenth document "More..." is added, and the
    // count goes to 21.
    EXPECT_EQ(nine.items, 20);
    ASSERT_EQ(nine.labels.size(), 9u);
    EXPECT_EQ(nine.labels[0], "&1 newfile01.txt");
    EXPECT_EQ(nine.labels[8], "&9 newfile09.txt");
    EXPECT_EQ(nine.checked, 111u);
    EXPECT_EQ(ten.items, 21);
    EXPECT_EQ(ten.labels.back(), "&More...");
    EXPECT_EQ(ten.checked, 0u) << "the tenth document is not listed";
    EXPECT_EQ(chosen, "newfile10.txt");
    EXPECT_EQ(fromList, "newfile04.txt");
}

TEST_F(FileCommandsTest, SaveAllSavesEveryModifiedDocumentAndSkipsACancelledSaveAs) {
    fs::path a = Write("a.txt", "a"), b = Write("b.txt", "b");
    bool untitledStillModified = false;
    Run({Do([&](TavrinEdit& m) {
             // These documents get no tile, so saving them shows that Save All goes by the list of
             // documents and not by what is on screen.
             for (const fs::path& path : {a, b}) {
                 TavEditBuffer* document = m.CreateBuffer();
                 document->Load(path.c_str());
                 document->SetName(path.c_str());
             }
             // The list keeps the order of creation, so the first item is a.txt, and it is the one
             // modified; b.txt stays as loaded.
             TavEditBuffer* first = static_cast<TavEditBuffer*>(PtrListIter(m.Buffers).FirstItem());
             Type(first, "1");
             m.FileNew();
             Type(m.CurrentDocument(), "untitled");
             // Command 105 is Save All. It is posted because the untitled document makes it open
             // the Save As dialog, which the next step cancels.
             PostMessage(m.GetHandle(), WM_COMMAND, 105, 0);
         }),
         [&] { driver.PressKey(VK_ESCAPE); },
         Do([&](TavrinEdit& m) { untitledStillModified = m.CurrentDocument()->IsModified(); })});
    EXPECT_EQ(Read(a), "1a");
    EXPECT_EQ(Read(b), "b");
    EXPECT_TRUE(untitledStillModified);
}

// A save that cannot finish: the file keeps its old bytes and the user is told.
class FailingSaveTest : public FileCommandsTest {
protected:
    // Opens the file, adds text, saves with Alt+F S and reads the messages shown.
    std::vector<std::string> SaveChanged(const fs::path& file, std::function<void()> arrange,
                                         std::function<void()> restore = {}, bool backups = false) {
        std::vector<std::string> seen;
        bool modified = false;
        int code = Run(
            Join({{Do([&](TavrinEdit& m) {
                      // Given to the helper by each test, as Run has just turned backups off.
                      backups ? Settings.SetBAKFiles() : Settings.ClearBAKFiles();
                      TavEditBuffer* document = m.CreateBuffer();
                      // Load returns 1 when the file has been read; without that the rest of the
                      // test would save some other text.
                      EXPECT_EQ(document->Load(file.c_str()), 1);
                      document->SetName(file.c_str());
                      // Text for several writes, so that a write can fail part-way.
                      std::string lines;
                      // 600 lines of 49 bytes make 29400, which fits the 16-bit length of one
                      // InsertText call. Forty such calls give 1,176,000 bytes, more than either
                      // the small file system or the lowered size limit of the tests below can
                      // take.
                      for (int i = 0; i < 600; ++i)
                          lines += "more text than one write takes, line after line\r\n";
                      uint16_t separator = 0;
                      for (int i = 0; i < 40; ++i)
                          document->InsertText(lines.data(), uint16_t(lines.size()), false,
                                               separator);
                      m.CreateBufferWin(document);
                      // Last in the step, after loading and filling the document, so that the
                      // fault or the limit meets the save alone.
                      arrange();
                  })},
                  FileCommand('S'),
                  AnswerAll(seen),
                  {Do([&](TavrinEdit& m) { modified = m.CurrentDocument()->IsModified(); })}}));
        // Comes before the checks, so that the process is back to normal even when one of them
        // fails.
        if (restore)
            restore();
        EXPECT_TRUE(driver.ScriptFinished());
        EXPECT_EQ(code, TestDriver::ScriptEndedExitCode) << "still running at the end";
        // The helper is for saves that must fail; a save that works would fail the test here.
        EXPECT_TRUE(modified) << "a failed save leaves the document modified";
        return seen;
    }
    // Steps that read and close, with Enter, each message box that comes up, one after the other.
    std::vector<Step> AnswerAll(std::vector<std::string>& seen) {
        Step answer = [this, &seen] {
            // Does nothing when no message box is up, so the three steps below cover any number of
            // messages from none to three.
            HWND box = GetActiveWindow();
            if (!box || !GetDlgItem(box, 0xFFFF))
                return;
            seen.push_back(driver.WindowText(GetDlgItem(box, 0xFFFF)));
            driver.PressKey(VK_RETURN);
        };
        return {answer, answer, answer};
    }
};

// A file with no write bit for anyone is read-only for every user, the superuser included: the
// save is refused as for any file that cannot be written, and the file keeps its bytes.
TEST_F(FailingSaveTest, AFileWithNoWriteBitIsRefusedForEveryUser) {
    // Three modes without a write bit: readable by all, by the owner alone, and with execute bits
    // set.
    for (mode_t mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(mode);
        fs::path file = Write("doc.txt", "old bytes\r\n");
        // Set before the document is loaded, which these modes still allow.
        chmod(file.c_str(), mode);
        auto seen = SaveChanged(file, [] {});
        EXPECT_EQ(Read(file), "old bytes\r\n");
        // Two messages: the first names the file that could not be created, the second is the save
        // command's own.
        EXPECT_EQ(seen, (std::vector<std::string>{"Unable to create file '" + file.string() + "'.",
                                                  "ERROR:  Could not save the file '" +
                                                      file.string() + "'"}));
        // The next round writes the same name again, and an ordinary user could not open a
        // read-only file for that.
        fs::remove(file);
    }
}

TEST_F(FailingSaveTest, AWriteRefusedPartWayLeavesTheOldFile) {
    fs::path file = Write("doc.txt", "old bytes\r\n");
    // The first write goes through, so the save has begun when it fails. A save that wrote
    // straight over the old file would have lost its bytes by then.
    auto seen = SaveChanged(file, [] { KernelFaults::SetWriteFault(FailSecondWrite); });
    EXPECT_EQ(Read(file), "old bytes\r\n");
    EXPECT_EQ(seen,
              std::vector<std::string>{"ERROR:  Could not save the file '" + file.string() + "'"});
}

TEST_F(FailingSaveTest, AFullDiskLeavesTheOldFile) {
    // A small file system of its own when the test may mount one, else a limit on file size.
    fs::path small = directory / "small";
    fs::create_directories(small);
    // Mounting is tried for the superuser alone, and when it fails the size limit takes over, so
    // the test runs for every user.
    bool mounted = getuid() == 0 && mount("tavrin", small.c_str(), "tmpfs", 0, "size=64k") == 0;
    rlimit old{};
    // Read whether or not the disk is mounted, because the restoring step below sets it back in
    // both cases.
    getrlimit(RLIMIT_FSIZE, &old);
    fs::path file = small / "doc.txt";
    // Written after the mount, so that the file lies on the small file system and not underneath
    // it.
    std::ofstream(file, std::ios::binary) << "old bytes\r\n";
    auto seen = SaveChanged(
        file,
        [&] {
            if (mounted)
                return;
            // Going past the limit raises this signal, which would end the process; ignored, the
            // write returns an error, as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit = old;
            // The soft limit alone is lowered, so an ordinary user may raise it again afterwards.
            limit.rlim_cur = 32 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        [&] { setrlimit(RLIMIT_FSIZE, &old); });
    EXPECT_EQ(Read(file), "old bytes\r\n");
    // Just doc.txt is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(small), fs::directory_iterator()), 1)
        << "no temporary file left";
    EXPECT_EQ(seen,
              std::vector<std::string>{"ERROR:  Could not save the file '" + file.string() + "'"});
    // Has to go before TearDown removes the folder it is mounted on.
    if (mounted)
        umount(small.c_str());
}

TEST_F(FailingSaveTest, AReadOnlyFileSystemLeavesTheOldFile) {
    // A read-only folder holding a writable file is saved in place after a question (see
    // ABackupThatCannotBeMadeAsksWhetherToSaveWithoutIt); a read-only file system is not.
    fs::path place = directory / "read-only";
    fs::create_directories(place);
    if (getuid() != 0 || mount("tavrin", place.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting a file system needs the superuser";
    fs::path file = place / "doc.txt";
    // Must be written before `lock` makes the file system read-only.
    std::ofstream(file, std::ios::binary) << "old bytes\r\n";
    // Run as the `arrange` step, so the document has been loaded and changed by the time the file
    // system is remounted.
    auto lock = [&] { mount(nullptr, place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr); };
    auto seen = SaveChanged(file, lock, {}, true);
    // Read before the unmount, which takes the whole file system and the file with it.
    std::string after = Read(file);
    umount(place.c_str());
    EXPECT_EQ(after, "old bytes\r\n");
    ASSERT_FALSE(seen.empty());
    // Backups are on here, so other messages may come first; the last one is what the test looks
    // at.
    EXPECT_EQ(seen.back(), "ERROR:  Could not save the file '" + file.string() + "'");
}

// What a person saw and what the program was like after a save with backups on, answered with
// a key; passed back whole from a child process that ran as another user.
struct BackupQuestionOutcome {
    // The defaults describe a run that told nothing, so an outcome that was never filled in fails
    // the checks on `finished` and `code`.
    std::vector<std::string> seen;
    bool modified = false;
    bool finished = false;
    int code = -1;

    std::string Encode() const {
        // One digit each for modified and finished, then the exit code, then each message behind a
        // 0x1F byte. Modified, finished, code 7 and the message "m" give "117", 0x1F, "m". The
        // separator is not a line break because the backup question contains one.
        std::string text =
            std::to_string(modified) + std::to_string(finished) + std::to_string(code);
        for (const std::string& message : seen)
            text += '\x1F' + message;
        return text;
    }
    static BackupQuestionOutcome Decode(const std::string& text) {
        BackupQuestionOutcome outcome;
        // Two digits and at least one for the code are the least a whole outcome has. Anything
        // shorter keeps the defaults.
        if (text.size() < 3)
            return outcome;
        outcome.modified = text[0] == '1';
        outcome.finished = text[1] == '1';
        // The code runs from the third character to the first separator, or to the end when there
        // are no messages.
        outcome.code = std::atoi(text.substr(2, text.find('\x1F') - 2).c_str());
        for (size_t at = text.find('\x1F'); at != std::string::npos;) {
            // Each message runs to the next separator. For the last one there is none: npos as the
            // length takes the rest, and as the new `at` it ends the loop.
            size_t next = text.find('\x1F', at + 1);
            outcome.seen.push_back(
                text.substr(at + 1, next == std::string::npos ? next : next - at - 1));
            at = next;
        }
        return outcome;
    }
};

// When the backup cannot be made (a read-only folder holding a writable file, a name with no
// room left for the backup's extension) the user is asked whether to save without it: Yes saves
// the file and makes no backup, No leaves file and document as they were. A document never
// becomes one that cannot be saved.
TEST_F(FailingSaveTest, ABackupThatCannotBeMadeAsksWhetherToSaveWithoutIt) {
    // Null when the system has no such user; the cases that need it are then skipped.
    const passwd* nobody = getpwnam("nobody");
    const struct {
        const char* name;
        // Linux file systems commonly allow 255 bytes in a name. In both long cases the backup's
        // would have 252 + 4 = 256, while the file's own name still fits.
        std::string file, backup;
        bool readOnlyFolder; // saved by the user nobody, in a folder nobody may not write
        UINT answer;
    } cases[] = {
        {"a name of 252 bytes without extension", std::string(252, 'n'),
         std::string(252, 'n') + ".bak", false, 'Y'},
        {"a name of 254 bytes ending .c", std::string(252, 'c') + ".c",
         std::string(252, 'c') + ".bak", false, 'N'},
        {"a read-only folder, Yes", "doc.txt", "doc.bak", true, 'Y'},
        {"a read-only folder, No", "doc.txt", "doc.bak", true, 'N'},
    };
    // This `home` hides the fixture's member of that name. It is the place where the child process
    // keeps its state, not the folder to return to.
    fs::path home = directory / "home", folder = directory / "folder";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips the one case and not the test, so the cases with long names run for every user.
        if (c.readOnlyFolder && (getuid() != 0 || !nobody)) {
            std::cout << "[ SKIPPED ] " << c.name << ": becoming nobody needs the superuser\n";
            continue;
        }
        // Works because each round gives the folder its rights back at its end.
        fs::remove_all(folder);
        fs::remove_all(home);
        fs::create_directories(folder);
        fs::create_directories(home);
        fs::path file = folder / c.file;
        std::ofstream(file, std::ios::binary) << "old\r\n";
        if (c.readOnlyFolder) {
            // Lets other users pass through the folder to the two below it, but not list it.
            fs::permissions(directory, fs::perms::owner_all | fs::perms::others_exec);
            // The file goes to the user too, so it can be written even though its folder cannot.
            for (const fs::path& path : {home, folder, file})
                ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            // Last, once the file is in place: reading and entering stay allowed, while a backup
            // or a temporary file can no longer be created beside it.
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        // The same run for both kinds of case: called directly for the long names, and in the
        // child process for the read-only folder.
        auto save = [&] {
            BackupQuestionOutcome outcome;
            outcome.code = Run(
                {Do([&](TavrinEdit& m) {
                     Settings.SetBAKFiles();
                     TavEditBuffer* document = m.CreateBuffer();
                     document->Load(file.c_str());
                     document->SetName(file.c_str());
                     m.CreateBufferWin(document);
                     Type(document, "new ");
                     // Command 103 is File Save, posted so that the next step finds the question
                     // on screen.
                     PostMessage(m.GetHandle(), WM_COMMAND, 103, 0);
                 }),
                 Answer(outcome.seen, c.answer), AnswerAll(outcome.seen)[0],
                 Do([&](TavrinEdit& m) { outcome.modified = m.CurrentDocument()->IsModified(); })});
            // Asked right after the run, as it goes back to the parent with the rest.
            outcome.finished = driver.ScriptFinished();
            return outcome;
        };
        BackupQuestionOutcome outcome;
        if (!c.readOnlyFolder) {
            outcome = save();
        } else {
            int channel[2];
            ASSERT_EQ(pipe(channel), 0);
            // Giving up the superuser's rights cannot be undone, so it is done in a child and the
            // test process keeps its own.
            pid_t child = fork();
            if (child == 0) {
                close(channel[0]);
                // State kept under this variable's directory then lands in a folder that the
                // child's new user owns.
                setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
                // The groups go first and the user last, because after setuid the process may no
                // longer change its groups. If any of them fails the child stops, so the case is
                // not run with the superuser's rights.
                if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                    setuid(nobody->pw_uid) != 0)
                    _exit(1);
                std::string text = save().Encode();
                // Ends the child at once, without the destructors and TearDown it copied from the
                // parent, which would clear the folder the parent is still using. An outcome not
                // written whole gives exit code 1.
                _exit(write(channel[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 1);
            }
            // The parent's copy of the writing end has to be closed, or the loop below would wait
            // for more after the child has ended.
            close(channel[1]);
            std::string text;
            char piece[4096];
            // Reads until the child's end is closed. It comes before waitpid, because a child
            // blocked on a full pipe would not exit.
            for (ssize_t n; (n = read(channel[0], piece, sizeof piece)) > 0;)
                text.append(piece, n);
            close(channel[0]);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            outcome = BackupQuestionOutcome::Decode(text);
        }
        // Run checks these as well, but a check that fails in the child does not reach the
        // parent's test, so they are compared again here.
        EXPECT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.code, TestDriver::ScriptEndedExitCode) << "still running at the end";
        // Exactly one message: after the question neither a failed save nor a second question may
        // follow.
        EXPECT_EQ(outcome.seen,
                  std::vector<std::string>{"ERROR:  Could not create the backup file '" +
                                           (folder / c.backup).string() +
                                           "'.\nSave the file without a backup?"});
        bool yes = c.answer == 'Y';
        EXPECT_EQ(Read(file), yes ? "new old\r\n" : "old\r\n");
        EXPECT_EQ(outcome.modified, !yes);
        // Needed before the next round or TearDown can remove the file from the folder.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "no backup and nothing else left beside the file";
    }
}

TEST_F(FailingSaveTest, LinkedTargetsStayLinkedAndKeepTheirBytes) {
    fs::path real = Write("real.txt", "old bytes\r\n");
    fs::path symbolic = directory / "symbolic.txt";
    // The target is a relative name, taken from the folder of the link itself.
    fs::create_symlink("real.txt", symbolic);
    fs::path shared = Write("shared.txt", "shared bytes\r\n");
    fs::path second = directory / "second-name.txt";
    // Two names for one file. Replacing the file under one name would split them, so the check on
    // the link count below would see it.
    fs::create_hard_link(shared, second);
    for (const fs::path& opened : {symbolic, second}) {
        // One write fails and those after it work, so a file rewritten in place can get its old
        // bytes back.
        auto seen = SaveChanged(opened, [] { KernelFaults::SetWriteFault(FailSecondWrite); });
        // Off again before the next round begins and before the files are looked at.
        KernelFaults::SetWriteFault(nullptr);
        EXPECT_EQ(seen.size(), 1u) << opened;
    }
    EXPECT_EQ(Read(real), "old bytes\r\n");
    // A save that replaced the link by an ordinary file would fail here, even with the old bytes
    // intact.
    EXPECT_TRUE(fs::is_symlink(symbolic));
    EXPECT_EQ(Read(shared), "shared bytes\r\n");
    EXPECT_EQ(fs::hard_link_count(shared), 2u);
    // The four names made above: real.txt, symbolic.txt, shared.txt and second-name.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 4)
        << "no temporary or rescue file left";
}

TEST_F(FailingSaveTest, SaveAsIntoAMissingDirectoryLeavesTheDocumentUnsaved) {
    std::vector<std::string> seen;
    // The parent folder does not exist, so the file cannot be created whatever the dialog makes of
    // the name.
    fs::path target = directory / "no-such-directory" / "doc.txt";
    bool modified = false;
    Run(Join({{Do([&](TavrinEdit& m) {
                  m.FileNew();
                  Type(m.CurrentDocument(), "text");
              })},
              ThroughDialog('A', target),
              AnswerAll(seen),
              {Do([&](TavrinEdit& m) { modified = m.CurrentDocument()->IsModified(); })}}));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(modified);
    EXPECT_FALSE(seen.empty()) << "the dialog refuses the path, or the save says it failed";
}

// Close and Exit drop a modified document only after No, or after Yes and a save that worked.
// A save that fails (a refused write, a full disk) stops them once its message is seen, and so
// does a question that could not be shown: the document stays open and modified, its file as it
// was, and nothing is left beside it.
TEST_F(FailingSaveTest, CloseAndExitKeepADocumentThatWasNotSaved) {
    // The File commands as posted below.
    const UINT Close = 102, Exit = 108;
    struct Case {
        const char* name;
        UINT command;
        bool answerYes; // else the question box ends with 0, as one that could not be shown
        bool fullDisk;  // else the write seam refuses every write
    } cases[] = {
        {"Close, Yes, write refused", Close, true, false},
        {"Exit, Yes, write refused", Exit, true, false},
        {"Close, Yes, full disk", Close, true, true},
        {"Exit, Yes, full disk", Exit, true, true},
        {"Close, no question", Close, false, false},
        {"Exit, no question", Exit, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path place = directory / "place";
        fs::create_directories(place);
        // As in AFullDiskLeavesTheOldFile: a small disk if it can be mounted, else the limit on
        // file size set further down.
        bool mounted = c.fullDisk && getuid() == 0 &&
                       mount("tavrin", place.c_str(), "tmpfs", 0, "size=64k") == 0;
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        fs::path file = place / "doc.txt";
        std::ofstream(file, std::ios::binary) << "old bytes\r\n";
        // Cleared for each case, so that a settings file found at the end was written by this one.
        fs::remove(ini);
        std::vector<std::string> seen;
        bool running = false, modified = false;
        int documents = 0;
        Run({Do([&](TavrinEdit& m) {
                 TavEditBuffer* document = m.CreateBuffer();
                 document->Load(file.c_str());
                 document->SetName(file.c_str());
                 std::string lines; // more than the small disk holds
                 // 1000 lines of 54 bytes make 54000, still within the 16-bit length of one call.
                 // Four calls give 216000 bytes, more than the 64k disk and the 32 KB limit.
                 for (int i = 0; i < 1000; ++i)
                     lines += "more text than the small disk takes, line after line\r\n";
                 uint16_t separator = 0;
                 for (int i = 0; i < 4; ++i)
                     document->InsertText(lines.data(), uint16_t(lines.size()), false, separator);
                 m.CreateBufferWin(document);
                 // Three ways to fail: the mounted disk needs nothing more, the limit stands in
                 // for a disk that could not be mounted, and the write fault serves the other
                 // cases. In the cases without a question it shows that nothing was saved unasked.
                 if (c.fullDisk && !mounted) {
                     signal(SIGXFSZ, SIG_IGN);
                     rlimit limit = old;
                     limit.rlim_cur = 32 * 1024;
                     setrlimit(RLIMIT_FSIZE, &limit);
                 } else if (!c.fullDisk) {
                     KernelFaults::SetWriteFault(FailEveryWrite);
                 }
                 PostMessage(m.GetHandle(), WM_COMMAND, c.command, 0);
             }),
             [&] {
                 HWND box = GetActiveWindow();
                 seen.push_back(driver.WindowText(GetDlgItem(box, 0xFFFF)));
                 if (c.answerYes)
                     driver.PressKey('Y');
                 else {
                     // Ends the box with a result that is none of its buttons, which the program
                     // must not take for No.
                     EndDialog(box, 0);
                     PostMessage(box, WM_NULL, 0, 0); // wakes the box's loop to see it ended
                 }
             },
             AnswerAll(seen)[0], AnswerAll(seen)[0], Do([&](TavrinEdit& m) {
                 running = IsWindowVisible(m.GetHandle());
                 documents = m.Buffers.Count();
                 // Without a document there is none to ask; `modified` then stays false and the
                 // check below fails instead of the step.
                 modified = documents && m.CurrentDocument()->IsModified();
                 // Faults and limit are lifted while the program still runs, so that they do not
                 // reach what it does on ending.
                 KernelFaults::SetWriteFault(nullptr);
                 setrlimit(RLIMIT_FSIZE, &old);
             })});
        // Done once more for a script that stopped before its last step.
        KernelFaults::SetWriteFault(nullptr);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(running);
        EXPECT_EQ(documents, 1);
        EXPECT_TRUE(modified);
        EXPECT_EQ(Read(file), "old bytes\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(place), fs::directory_iterator()), 1)
            << "no temporary file left";
        // Unmounted before the folder is removed, since the next case makes it again.
        if (mounted)
            umount(place.c_str());
        fs::remove_all(place);
        std::vector<std::string> expected = {file.string() +
                                             " has been modified.  Save before closing?"};
        // After Yes the failed save reports itself. Where the question ended with 0 no save is
        // tried, so the question stays the only message.
        if (c.answerYes)
            expected.push_back("ERROR:  Could not save the file '" + file.string() + "'");
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(fs::exists(ini)) << "Exit did not go on to write the settings";
    }
}

// A file with a second hard link is rewritten in place; when that fails and the old bytes cannot
// be put back either, the copy that holds them stays and the user is told where it is.
TEST_F(FailingSaveTest, TheUserIsToldWhereTheOldTextIsKept) {
    fs::path file = Write("doc.txt", "old bytes\r\n");
    // The second name is what makes the save rewrite the file in place.
    fs::create_hard_link(file, directory / "second-name.txt");
    // All writes after the first are refused, so neither the new text nor the return to the old
    // one can be finished. FailSecondWrite would let the return work, and no copy would have to be
    // kept.
    auto seen = SaveChanged(file, [] { KernelFaults::SetWriteFault(FailAfterFirstWrite); });
    KernelFaults::SetWriteFault(nullptr);
    // Asserted because both entries are indexed below: first where the text is kept, then the save
    // command's own message.
    ASSERT_EQ(seen.size(), 2u);
    const std::string told = "Its previous text is kept in '";
    size_t at = seen[0].find(told);
    ASSERT_NE(at, std::string::npos) << seen[0];
    // Everything behind the fixed words is the path and two closing characters, which are taken
    // off before it is used to open the file.
    std::string kept = seen[0].substr(at + told.size());
    kept.pop_back(); // the closing quote
    kept.pop_back();
    EXPECT_EQ(Read(kept), "old bytes\r\n");
    EXPECT_EQ(seen[1], "ERROR:  Could not save the file '" + file.string() + "'");
}

} // namespace

namespace {

// Returns all the names in the folder, without paths, so that comparing the set finds an extra
// file as well as a missing one.
std::set<std::string> Names(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// File names on disk are UTF-8; the program names them in its own character set, and what it
// opens it saves back under the very same name, also where it cannot spell the name.
TEST_F(FileCommandsTest, Utf8FileNamesOpenEditAndSaveTheSameFile) {
    struct Case {
        const char* what;
        std::string host;    // the name on disk
        // The first name has one byte, E9, where the disk has C3 A9. In the second, each of the
        // three bytes on disk appears with 81 in front of it, so the name can be turned back
        // without loss.
        std::string program; // the name typed and shown
        std::string backupHost;
    } cases[] = {
        {"Windows-1252 letters", "R\xC3\xA9sum\xC3\xA9 2026.txt", "R\xE9sum\xE9 2026.txt",
         "R\xC3\xA9sum\xC3\xA9 2026.bak"},
        {"a character the set lacks", "\xE6\x97\xA5.txt", "\x81\xE6\x81\x97\x81\xA5.txt",
         "\xE6\x97\xA5.bak"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because the names in it are compared as a whole at the end.
        fs::remove_all(directory);
        fs::create_directories(directory);
        fs::path file = Write(c.host, "old\r\n");
        std::string title;
        // Opened by the program's spelling, while the file was written under the host's.
        Run(Join({ThroughDialog('O', directory / c.program),
                  {Do([&](TavrinEdit& m) {
                      Settings.SetBAKFiles();
                      title = driver.WindowText(m.GetHandle());
                      Type(m.CurrentDocument(), "new ");
                  })},
                  FileCommand('S')}));
        EXPECT_NE(title.find((directory / c.program).string()), std::string::npos)
            << c.what << ": " << title;
        EXPECT_EQ(Read(file), "new old\r\n") << c.what;
        // The file and its backup, both spelled as on disk. A save under the program's spelling
        // would add a third name.
        EXPECT_EQ(Names(directory), (std::set<std::string>{c.host, c.backupHost}))
            << c.what << ": the same file, no second one";
    }
}

// A document that starts without a file ends its lines as the setting asks: with "Unix (LF)
// files" on, File New and a name on the command line that names no file yet save with LF alone.
TEST_F(FileCommandsTest, ADocumentWithoutAFileSavesTheLineEndsOfTheSetting) {
    const struct {
        bool unixFiles;
        const char* saved;
    } cases[] = {{false, "one\r\ntwo"}, {true, "one\ntwo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unixFiles ? "Unix (LF) files" : "CR LF files");
        fs::path fromNew = directory / "new.txt", fromCommandLine = directory / "named.txt";
        // Both must be gone: the case before saved them, and named.txt would then no longer be a
        // name without a file.
        fs::remove(fromNew);
        fs::remove(fromCommandLine);
        std::string name = fromCommandLine.string();
        // One step that types into whichever document is current, so it serves both documents.
        auto TypeLines = [this]() -> std::vector<Step> {
            return {[this] {
                driver.TypeText("one");
                driver.PressKey(VK_RETURN);
                driver.TypeText("two");
            }};
        };
        const char* names[] = {name.c_str()};
        Run(Join({{Do([&](TavrinEdit& m) {
                      // Set before either document is made, since this is the setting they take
                      // their line ends from.
                      c.unixFiles ? Settings.SetUnixFiles() : Settings.ClearUnixFiles();
                      m.FileNew();
                  })},
                  TypeLines(),
                  ThroughDialog('A', fromNew),
                  {Do([&](TavrinEdit& m) { m.OpenStartupFiles(names, 1); })},
                  TypeLines(),
                  FileCommand('S')}));
        EXPECT_EQ(Read(fromNew), c.saved) << "File New";
        EXPECT_EQ(Read(fromCommandLine), c.saved) << "a name that names no file yet";
    }
}

namespace {

// A file command that runs long, with time passing as the program works: when it began and
// ended, and whether the busy cursor still showed back at the loop.
struct TimedCommand {
    uint64_t began = 0, ended = 0;
    // Starts as true, so a command whose last step never ran fails the check.
    bool busyAtTheEnd = true;
};

// After 0.3 s of the command the busy cursor shows, once; the main window, invalid as the command
// began, is drawn and shown 0.1 s into the work, not only at its end, and no two showings come
// within 0.1 s; back at the loop the cursor is the usual one.
void ExpectShownWorking(const TimedCommand& command, const TestDriver& driver, const char* what) {
    SCOPED_TRACE(what);
    // Asserted, because a command that ended sooner would leave too little time to show both the
    // cursor and the drawing.
    ASSERT_GT(command.ended - command.began, 600u) << "the work took long enough to be seen";
    std::vector<uint64_t> busy;
    // The driver lists the times of the whole run, so those of the other command and of the time
    // between are left out here.
    for (uint64_t at : driver.BusyCursorTimes())
        if (at > command.began && at < command.ended)
            busy.push_back(at);
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_GE(busy[0] - command.began, 300u);
    // The clock moves in steps while the program works, so the cursor may come somewhat after 300
    // ms; 100 ms are allowed for that.
    EXPECT_LE(busy[0] - command.began, 400u);
    EXPECT_FALSE(command.busyAtTheEnd) << "the usual cursor back at the loop";

    std::vector<uint64_t> shown;
    // Showings at the same clock reading count as one, otherwise their distance of 0 would fail
    // the last check.
    for (uint64_t at : driver.PresentTimes())
        if (at > command.began && at < command.ended && (shown.empty() || at != shown.back()))
            shown.push_back(at);
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(shown.front() - command.began, 100u);
    EXPECT_LE(shown.front() - command.began, 200u) << "drawn while it works";
    // Begins with the second showing, as each is measured against the one before it.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i] - shown[i - 1], 100u) << "presentation " << i;
}

} // namespace

// Opening and saving a file of 6 MB, with time passing as the program works.
TEST_F(FileCommandsTest, ALongOpenAndALongSaveShowTheyAreWorking) {
    // Each time the program reads the clock it moves on by this much, so the times depend on how
    // often it looks and not on the speed of the machine.
    constexpr uint32_t MsPerClockReading = 25;
    std::string text;
    // 60000 lines of 102 bytes each, line break included, make 6,120,000 bytes.
    for (int i = 0; i < 60000; ++i)
        text += std::string(100, static_cast<char>('a' + i % 26)) + "\r\n";
    fs::path file = Write("long.txt", text);
    TimedCommand open, save;
    // The last step of `steps` starts the command, the main window invalid as a host would make
    // it by uncovering it.
    auto timed = [&](TimedCommand& command, std::vector<Step> steps) {
        // Taken out and put into a step that starts the clock around it; the steps before it run
        // with the clock standing still.
        Step last = steps.back();
        steps.back() = [&, last] {
            InvalidateRect(main->GetHandle(), nullptr, TRUE);
            // Read before the clock is made to move, so the reading does not add to the time
            // measured.
            command.began = driver.Now();
            driver.SetClockStepPerReading(MsPerClockReading);
            last();
        };
        // Runs when the loop is idle again, that is, once the command has finished. The clock is
        // stopped first, so that reading the end time does not move it.
        steps.push_back([&] {
            driver.SetClockStepPerReading(0);
            command.ended = driver.Now();
            command.busyAtTheEnd = driver.BusyCursorShown();
        });
        return steps;
    };
    size_t linesOpened = 0;
    Run(Join({FileCommand('O'),
              {[&] { driver.TypeText(file.string()); }},
              timed(open, {[&] { driver.PressKey(VK_RETURN); }}),
              {Do([&](TavrinEdit& m) {
                  linesOpened = m.CurrentDocument()->LineCount;
                  Type(m.CurrentDocument(), "new ");
              })},
              timed(save, FileCommand('S'))}));
    // The text ends with a line break, so an empty line follows the 60000.
    EXPECT_EQ(linesOpened, 60001u);
    EXPECT_EQ(Read(file), "new " + text);
    // Checked after the run from the times the driver recorded, each command by its own beginning
    // and end.
    ExpectShownWorking(open, driver, "open");
    ExpectShownWorking(save, driver, "save");
}
