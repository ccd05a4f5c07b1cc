// Recovery as a person meets it: the program ends without saving (killed, or its session gone),
// and the next start asks about each document's unsaved changes and brings them back.
#include "BufferFixture.h"
#include "JournalReplay.h"
#include "PtrListIter.h"
#include "ScriptedProgram.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Step = std::function<void()>;

// A copy of one document's state, taken inside a step, because the documents and the main window
// do not outlast the run and the checks are made after it.
struct Seen {
    std::string name, text;
    bool modified, untitled;
};

// A test makes several runs on one fixture. What passes from one session to the next is the disk
// under root: the file and the journals. The questions also pile up across runs, so a test that
// checks a single run clears them first.
class RecoveryTest : public ::testing::Test {
protected:
    // The members are built before this runs, and the constructor of program sets XDG_STATE_HOME
    // when it is absent. The value saved here can therefore be that one, and the setenv below has
    // to overwrite it.
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so the pattern must be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/tavrin-recovery-XXXXXX";
        root = mkdtemp(pattern);
        const char* old = std::getenv("XDG_STATE_HOME");
        // The value is copied because setenv may invalidate the pointer from getenv. hadState
        // tells an unset variable from an empty one, which savedState alone could not.
        savedState = old ? old : "";
        hadState = old != nullptr;
        setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        recovery = root / "state" / "tavrin" / "recovery";
        file = root / "notes.txt";
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a program starts. Binary mode keeps the CR LF as written; the text is 8 bytes long,
        // which the last test counts on.
        std::ofstream(file, std::ios::binary) << "one\r\ntwo";
    }
    void TearDown() override {
        if (hadState)
            setenv("XDG_STATE_HOME", savedState.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        fs::remove_all(root);
    }

    // Runs the program through the steps; every step must have run.
    int Run(std::vector<Step> steps) {
        int code = program.Run([&](TavrinEdit& window) {
            main = &window;
            Settings.ClearBAKFiles();
            driver.SetIdleScript(steps);
        });
        // Checks made inside steps would be skipped silently if the program ended early. EXPECT is
        // used since ASSERT cannot return from a function that gives a value.
        EXPECT_TRUE(driver.ScriptFinished());
        // The window belongs to the run that just ended, so CurrentDocument or Documents() may be
        // used only from within a step.
        main = nullptr;
        return code;
    }
    // The start of the program with the file on its command line, as AppMain makes it.
    Step Start() {
        // RecoverJournals asks its questions while this step is still running, so the Answer steps
        // that follow it are taken before OpenStartupFiles is reached. A recovered notes.txt is
        // thus already open when its name from the command line is handled.
        return [this] {
            main->RecoverJournals();
            const char* names[] = {file.c_str()};
            main->OpenStartupFiles(names, 1);
        };
    }
    Step Answer(UINT key) {
        return [this, key] {
            // When the active window has no message text, a placeholder is recorded and the key is
            // pressed all the same. A question that failed to appear then shows as a mismatch in
            // questions, and the script still moves on.
            HWND box = GetActiveWindow();
            questions.push_back(box && GetDlgItem(box, 0xFFFF)
                                    ? driver.WindowText(GetDlgItem(box, 0xFFFF))
                                    : std::string("(no message box)"));
            driver.PressKey(key);
        };
    }
    Step Do(std::function<void()> action) { return action; }
    // The program dies: its documents go without a word, their journals closed as they stand.
    Step Killed() {
        // Used as the last step of a run: the script then runs out, and the run ends with
        // ScriptEndedExitCode instead of the 0 that Exit gives.
        return [this] { main->ReleaseDocuments(); };
    }
    // A session that types into the file and into a new document, waits for the journals to be
    // written, types more, and ends without asking: what a kill does.
    int SessionKilledAfterTyping() {
        // One clock move of 1500 ms writes the journals of both documents. They hold "typed " for
        // the file and "draft" for the new document; " unflushed" comes after the move, with no
        // further time for it to be written.
        return Run({
            Start(),
            [this] { driver.TypeText("typed "); },
            [this] {
                driver.PressKey('F', TestDriver::Alt);
                driver.PressKey('N');
            },
            [this] { driver.TypeText("draft"); },
            [this] { driver.AdvanceClock(1500); },
            [this] { driver.TypeText(" unflushed"); },
            Killed(),
        });
    }
    // A folder that does not exist yet counts as no journals, where directory_iterator would
    // throw. The order of the names is unspecified, so callers use the count, or the first name
    // when there is just one.
    std::vector<std::string> Journals() const {
        std::vector<std::string> names;
        if (fs::is_directory(recovery))
            for (const auto& entry : fs::directory_iterator(recovery))
                names.push_back(entry.path().filename());
        return names;
    }
    // The documents come in the order of main->Buffers, and some tests rely on it by looking at
    // the first or the last.
    std::vector<Seen> Documents() const {
        std::vector<Seen> seen;
        PtrListIter documents(main->Buffers);
        for (void* item = documents.FirstItem(); item; item = documents.NextItem()) {
            auto* d = static_cast<TavEditBuffer*>(item);
            seen.push_back({d->GetName(), TextOf(*d), d->IsModified(), d->IsUntitled()});
        }
        return seen;
    }
    std::string Question(const std::string& name) const {
        return "'" + name +
               "' has changes that were not saved when TavrinEdit last ended. Recover them?";
    }

    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A9)};
    TavrinEdit* main = nullptr;
    fs::path root, recovery, file;
    std::string savedState;
    bool hadState = false;
    std::vector<std::string> questions;
};

TEST_F(RecoveryTest, YesBringsBackWhatWasWrittenUndoableAndSaveKeepsIt) {
    EXPECT_EQ(SessionKilledAfterTyping(), TestDriver::ScriptEndedExitCode);
    ASSERT_EQ(Journals().size(), 2u);
    EXPECT_EQ(ReadFile(file), "one\r\ntwo");

    std::vector<Seen> recovered;
    std::string afterUndo;
    // Return takes the default button, Yes, in both recovery questions. The last answer belongs to
    // Exit, which asks about the recovered new document because it was never saved.
    int code = Run({
        Start(), Answer(VK_RETURN), Answer(VK_RETURN), Do([&] { recovered = Documents(); }),
        Do([&] {
            // One Undo must take back the whole recovered typing, from "typed one" to "one". Redo
            // puts it back before the save, or the file would be written without it.
            TavEditBuffer* notes = main->CurrentDocument();
            notes->Undo();
            afterUndo = TextOf(*notes);
            notes->Redo();
            main->FileSave(notes);
        }),
        [this] {
            driver.PressKey('F', TestDriver::Alt);
            driver.PressKey('X');
        },
        Answer('N'), // the recovered new document is not saved
    });
    EXPECT_EQ(code, 0);
    // The test does not fix which journal is asked about first, so both lists are sorted before
    // they are compared. There are three entries: two recovery questions and the one from Exit.
    std::sort(questions.begin(), questions.end());
    std::vector<std::string> asked = {Question("newfile01.txt"), Question(file.string())};
    std::sort(asked.begin(), asked.end());
    asked.push_back("newfile01.txt has been modified.  Save before closing?");
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(questions, asked);
    ASSERT_EQ(recovered.size(), 2u) << "the file on the command line is not opened twice";
    for (const Seen& d : recovered) {
        if (d.untitled) {
            EXPECT_EQ(d.text, "draft");
        } else {
            EXPECT_EQ(d.name, file.string());
            EXPECT_EQ(d.text, "typed one\r\ntwo") << "what was typed after the flush is lost";
        }
        EXPECT_TRUE(d.modified);
    }
    EXPECT_EQ(afterUndo, "one\r\ntwo") << "the recovered typing is a step to undo";
    EXPECT_EQ(ReadFile(file), "typed one\r\ntwo");
    EXPECT_TRUE(Journals().empty()) << "saved, and the other given up at Exit";
}

// A program killed between making a journal and writing to it leaves an empty file: the next
// start removes it without a question.
TEST_F(RecoveryTest, AnEmptyJournalIsRemovedWithoutAQuestion) {
    fs::create_directories(recovery);
    // create_directories leaves the permissions to the umask; replacing them gives the folder to
    // its owner alone, whatever the umask is.
    fs::permissions(recovery, fs::perms::owner_all, fs::perm_options::replace);
    // Opening the stream and dropping it at once creates a file of zero bytes.
    std::ofstream(recovery / "99999-1.journal");
    std::vector<Seen> opened;
    bool mainWindowActive = false;
    Run({Start(), Do([&] {
             opened = Documents();
             // A question on screen would be the active window in place of the main one, so this
             // comparison shows that none came up.
             mainWindowActive = GetActiveWindow() == main->GetHandle();
         }),
         Killed()});
    EXPECT_TRUE(mainWindowActive) << "no question is up";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].modified);
    EXPECT_TRUE(Journals().empty());
}

// The counts are taken after the second session, in which nothing is typed. A journal still there
// is thus the one from the first session.
struct AnswerCase {
    const char* what;
    UINT key;
    size_t journalsAfter;
    size_t documentsAfter;
};

TEST_F(RecoveryTest, NoThrowsTheChangesAwayCancelKeepsThemForLater) {
    const AnswerCase cases[] = {
        {"Cancel", VK_ESCAPE, 1, 1},
        {"No", 'N', 0, 1},
    };
    for (const AnswerCase& c : cases) {
        EXPECT_EQ(Run({Start(), [this] { driver.TypeText("x"); },
                       [this] { driver.AdvanceClock(1500); }, Killed()}),
                  TestDriver::ScriptEndedExitCode);
        // Without a journal from the first session there would be nothing to ask about, and the
        // counts below would prove nothing.
        ASSERT_EQ(Journals().size(), 1u) << c.what;
        questions.clear();
        std::vector<Seen> opened;
        EXPECT_EQ(Run({Start(), Answer(c.key), Do([&] { opened = Documents(); }), Killed()}),
                  TestDriver::ScriptEndedExitCode);
        EXPECT_EQ(questions, std::vector<std::string>{Question(file.string())}) << c.what;
        EXPECT_EQ(Journals().size(), c.journalsAfter) << c.what;
        ASSERT_EQ(opened.size(), c.documentsAfter) << c.what;
        EXPECT_EQ(opened[0].text, "one\r\ntwo") << c.what << ": the file as it is on disk";
        EXPECT_FALSE(opened[0].modified) << c.what;
        // A leftover journal would bring up its question in the next case's first session, where
        // no step answers it. Journals() returns a finished list, so removing files does not
        // disturb the walk through the folder.
        for (const std::string& name : Journals())
            fs::remove(recovery / name);
    }
}

struct ChangedCase {
    const char* what;
    std::string text;
    bool recovered; // the journal kept the text, so the changes come back as a new document
};

TEST_F(RecoveryTest, AFileChangedSinceIsNeverWrittenOver) {
    std::string large;
    // Each line is 98 letters and CR LF, 100 bytes in all. The loop stops at the first size above
    // BaseCopyLimit, so the text is past the limit by at most 100 bytes.
    while (large.size() <= size_t(EditJournal::BaseCopyLimit))
        large += std::string(98, 'z') + "\r\n";
    const ChangedCase cases[] = {
        {"a small file", "one\r\ntwo", true},
        {"a file too large to keep a copy of", large, false},
    };
    for (const ChangedCase& c : cases) {
        std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(Run({Start(), [this] { driver.TypeText("mine "); },
                       [this] { driver.AdvanceClock(1500); }, Killed()}),
                  TestDriver::ScriptEndedExitCode);
        std::ofstream(file, std::ios::binary) << "someone else's";
        questions.clear();
        std::vector<Seen> opened;
        // The first Return agrees to recover; the second closes the message that the file has
        // changed since.
        EXPECT_EQ(Run({Start(), Answer(VK_RETURN), Answer(VK_RETURN),
                       Do([&] { opened = Documents(); }), Killed()}),
                  TestDriver::ScriptEndedExitCode);
        ASSERT_EQ(questions.size(), 2u) << c.what;
        // rfind with position 0 can match only at the start, so this checks how the message begins
        // and leaves its ending open.
        EXPECT_EQ(questions[1].rfind("'" + file.string() + "' has changed since", 0), 0u)
            << questions[1];
        EXPECT_EQ(ReadFile(file), "someone else's") << c.what;
        EXPECT_EQ(Journals().size(), 1u) << c.what << ": the recovered document's, or the old one";
        // The file from the command line is opened after recovery and so comes last. A recovered
        // new document, when there is one, stands before it at index 0.
        ASSERT_EQ(opened.size(), c.recovered ? 2u : 1u) << c.what;
        EXPECT_EQ(opened.back().text, "someone else's") << c.what;
        if (c.recovered) {
            EXPECT_EQ(opened[0].text, "mine " + c.text) << c.what;
            EXPECT_TRUE(opened[0].untitled && opened[0].modified) << c.what;
            // The recovered document dies too: it comes back the same at the next start.
            questions.clear();
            opened.clear();
            // This third session names no file, so the recovered document is the only one. One
            // answer is enough, as a new document has no file on disk that could have changed.
            EXPECT_EQ(Run({[this] { main->RecoverJournals(); }, Answer(VK_RETURN),
                           Do([&] { opened = Documents(); }), Killed()}),
                      TestDriver::ScriptEndedExitCode);
            EXPECT_EQ(questions, std::vector<std::string>{Question("newfile01.txt")});
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].text, "mine " + c.text) << c.what << ", recovered twice";
        }
        for (const std::string& name : Journals())
            fs::remove(recovery / name);
    }
}

TEST_F(RecoveryTest, CloseWithoutSavingAndExitLeaveNoJournal) {
    // Each part first checks that one journal exists, so that finding none after Close or Exit
    // shows it was removed and not that it was never written.
    int code =
        Run({Start(), [this] { driver.TypeText("x"); }, [this] { driver.AdvanceClock(1500); },
             Do([&] { EXPECT_EQ(Journals().size(), 1u); }),
             [this] {
                 driver.PressKey('F', TestDriver::Alt);
                 driver.PressKey('C');
             },
             Answer('N'), Do([&] { EXPECT_TRUE(Journals().empty()) << "closed"; }),
             [this] {
                 driver.PressKey('F', TestDriver::Alt);
                 driver.PressKey('N');
             },
             [this] { driver.TypeText("y"); }, [this] { driver.AdvanceClock(1500); },
             Do([&] { EXPECT_EQ(Journals().size(), 1u); }),
             [this] {
                 driver.PressKey('F', TestDriver::Alt);
                 driver.PressKey('X');
             },
             Answer('N')});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Journals().empty()) << "Exit";
    EXPECT_EQ(ReadFile(file), "one\r\ntwo");
}

// A recovery folder that cannot be used (a link planted in its place is never followed): the
// document goes on working, and the user is told once that its changes are not protected.
TEST_F(RecoveryTest, ADocumentThatCannotBeJournaledGoesOnAndTheUserIsToldOnce) {
    fs::create_directories(root / "elsewhere");
    // Only the parent is created, because the link itself has to take the name of the recovery
    // folder.
    fs::create_directories(recovery.parent_path());
    fs::create_directory_symlink(root / "elsewhere", recovery);
    std::string text;
    // The first clock move brings up the message, and the second gives it a chance to come again.
    // A second box would not be listed in questions, since no Answer step reads it, but it would
    // take the "c" and leave "ab" in the document.
    int code =
        Run({Start(), [this] { driver.TypeText("a"); }, [this] { driver.AdvanceClock(1500); },
             Answer(VK_RETURN), [this] { driver.TypeText("b"); },
             [this] { driver.AdvanceClock(1500); }, [this] { driver.TypeText("c"); },
             Do([&] { text = TextOf(*main->CurrentDocument()); }), Killed()});
    EXPECT_EQ(code, TestDriver::ScriptEndedExitCode);
    EXPECT_EQ(questions, std::vector<std::string>{
                             "The changes to '" + file.string() +
                             "' can no longer be kept for recovery: there is not enough memory "
                             "or disk space, or the folder '" +
                             recovery.string() +
                             "' cannot be used.\nIf TavrinEdit ends before it is saved, they "
                             "are lost."});
    EXPECT_EQ(text, "abcone\r\ntwo") << "typing goes on, and no second message took a key";
    // Nothing was written through the link into the folder it points to.
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

// One session's setting when the text is typed, the setting at the next start, and the exact bytes
// the recovered document must save.
struct LineEndCase {
    const char* what;
    const char* file; // the file typed into, or null for File New
    bool unixFilesWhenTyped, unixFilesAtRecovery, fileChangedSince;
    std::string saved;
};

// A recovered document ends its lines as it did when its changes were made, whatever the setting
// says at the next start, also when it comes back as a new document.
TEST_F(RecoveryTest, ARecoveredDocumentKeepsItsLineEnds) {
    // Each case types "one", Enter, "two" at the start. In the last one the new line end is CR LF
    // and the old ones stay as they were, so "1\r\n2\n3" becomes "one\r\ntwo1\r\n2\n3".
    const LineEndCase cases[] = {
        {"File New, Unix (LF) files on", nullptr, true, true, false, "one\ntwo"},
        {"File New, Unix (LF) files turned off since", nullptr, true, false, false, "one\ntwo"},
        {"File New, Unix (LF) files turned on since", nullptr, false, true, false, "one\r\ntwo"},
        {"a file of LF lines, Unix (LF) files turned off since", "1\n2", true, false, false,
         "one\ntwo1\n2"},
        {"a file of LF lines changed since", "1\n2", true, true, true, "one\ntwo1\n2"},
        {"a file of CR LF and LF lines, Unix (LF) files turned on since", "1\r\n2\n3", false, true,
         false, "one\r\ntwo1\r\n2\n3"},
    };
    fs::path saved = root / "saved.txt";
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file)
            std::ofstream(file, std::ios::binary) << c.file;
        EXPECT_EQ(Run({Do([&] {
                           c.unixFilesWhenTyped ? Settings.SetUnixFiles()
                                                : Settings.ClearUnixFiles();
                           if (c.file) {
                               const char* names[] = {file.c_str()};
                               main->OpenStartupFiles(names, 1);
                           } else {
                               main->FileNew();
                           }
                       }),
                       [this] {
                           driver.TypeText("one");
                           driver.PressKey(VK_RETURN);
                           driver.TypeText("two");
                       },
                       [this] { driver.AdvanceClock(1500); }, Killed()}),
                  TestDriver::ScriptEndedExitCode);
        if (c.fileChangedSince)
            std::ofstream(file, std::ios::binary) << "someone else's";
        questions.clear();
        bool written = false;
        std::vector<Step> steps = {Do([&] {
                                       // The setting is changed before the journals are read, so a
                                       // document that took its line ends from the setting in
                                       // force now would save the wrong bytes.
                                       c.unixFilesAtRecovery ? Settings.SetUnixFiles()
                                                             : Settings.ClearUnixFiles();
                                       main->RecoverJournals();
                                   }),
                                   Answer(VK_RETURN)};
        if (c.fileChangedSince)
            steps.push_back(Answer(VK_RETURN)); // told it comes back as a new document
        // No file is named at this start, so the modified document is the recovered one. It is
        // saved under a separate name, which works alike for a titled and an untitled document.
        steps.push_back(Do([&] {
            PtrListIter documents(main->Buffers);
            for (void* item = documents.FirstItem(); item; item = documents.NextItem()) {
                auto* d = static_cast<TavEditBuffer*>(item);
                if (d->IsModified())
                    written = d->Save(saved.c_str(), nullptr) > 0;
            }
        }));
        steps.push_back(Killed());
        EXPECT_EQ(Run(steps), TestDriver::ScriptEndedExitCode);
        EXPECT_EQ(questions.size(), c.fileChangedSince ? 2u : 1u);
        // saved.txt stays on disk from case to case, and several cases expect the same bytes.
        // Without this check a save that failed could pass on the file of the case before.
        EXPECT_TRUE(written);
        EXPECT_EQ(ReadFile(saved), c.saved);
        for (const std::string& name : Journals())
            fs::remove(recovery / name);
    }
}

// Typing at ten characters a second for three seconds: the journal on disk never lags what was
// typed by more than a second, and once typing stops it soon holds everything.
TEST_F(RecoveryTest, TheJournalIsOnDiskWithinASecondWhileTypingAndAtAPause) {
    std::vector<size_t> onDisk, typed;
    // Counts the keys that a kill at this moment would keep: the journal is replayed over a fresh
    // load of the file, which this test never saves. Before there is a journal, the count is 0.
    auto look = [&] {
        std::string text = "one\r\ntwo";
        if (!Journals().empty()) {
            std::string bytes = ReadFile(recovery / Journals()[0]);
            JournalReplay replay;
            EXPECT_TRUE(replay.Parse({bytes.begin(), bytes.end()}));
            TavEditBuffer document;
            EXPECT_EQ(document.Load(file.c_str()), 1);
            replay.Replay(document, nullptr);
            text = TextOf(document);
        }
        // Every key adds one byte to the 8 of "one\r\ntwo", so a text of 11 bytes means 3 keys on
        // disk.
        onDisk.push_back(text.size() - 8);
    };
    std::vector<Step> steps = {Start()};
    // Thirty keys, 100 ms apart. The look is a step of its own, so the program's loop runs between
    // the clock move and the reading of the journal.
    for (int i = 0; i < 30; ++i) {
        steps.push_back([this, &typed, i] {
            driver.TypeText("k");
            typed.push_back(size_t(i + 1));
            driver.AdvanceClock(100);
        });
        steps.push_back(look);
    }
    // 350 ms without a key make the pause, after which the last look expects all 30.
    steps.push_back([this] { driver.AdvanceClock(350); });
    steps.push_back(look);
    steps.push_back(Killed());
    EXPECT_EQ(Run(steps), TestDriver::ScriptEndedExitCode);
    ASSERT_EQ(onDisk.size(), 31u);
    for (size_t i = 0; i < 30; ++i) {
        // Look i is made at (i + 1) * 100 ms. At i = 10 that is 1100 ms: the first key, typed at 0
        // ms, is over a second old, so between 1 and 11 keys must be on disk. Up to i = 9 none is
        // required yet.
        size_t typedASecondAgo = i >= 10 ? typed[i - 10] : 0;
        EXPECT_GE(onDisk[i], typedASecondAgo) << "at " << (i + 1) * 100 << " ms";
        EXPECT_LE(onDisk[i], typed[i]);
    }
    EXPECT_EQ(onDisk[30], 30u) << "a pause writes everything";
}

} // namespace
