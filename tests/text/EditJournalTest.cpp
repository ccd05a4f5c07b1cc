// The recovery journal: what a document's changes leave on disk, and what a later start makes of
// it. Kill tests run the editing code in a child killed at random points; the journals it leaves
// must give back the text as it stood at the last flush, byte for byte.
#include "EditJournal.h"
#include "BufferFixture.h"
#include "EditStep.h"
#include "JournalRecords.h"
#include "JournalReplay.h"
#include "RecoveryFolder.h"
#include "TavEditBuffer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

class YApp;
// These tests make documents without a main window; the program's start routine never runs.
void AppMain(YApp&) {}

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void Type(DocumentBuffer& document, const std::string& bytes) {
    document.InsertBytes(bytes.data(), uint16_t(bytes.size()));
}

void Paste(DocumentBuffer& document, const std::string& bytes) {
    EditStep step(document.History);
    uint16_t state = 0;
    document.DeleteSelection();
    document.InsertText(bytes.data(), uint16_t(bytes.size()), true, state);
}

// Every match of `find` in the text replaced by `with`, as one step, the way Replace All does it.
void ReplaceAll(DocumentBuffer& document, const std::string& find, const std::string& with) {
    EditStep step(document.History);
    LineNumber n = 0;
    for (TextLine* line = document.FirstLine; line; line = line->Next, ++n) {
        for (uint16_t column = 0; column + find.size() <= line->Length;) {
            if (std::memcmp(line->Text + column, find.data(), find.size()) != 0) {
                ++column;
                continue;
            }
            document.SetSelection({column, n, line}, {uint16_t(column + find.size()), n, line});
            document.DeleteSelection();
            Type(document, with);
            column = uint16_t(column + with.size());
        }
    }
}

// A home and state folder of the test's own, so journals never reach the user's.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin-journal-XXXXXX";
        root = mkdtemp(pattern);
        saved = {{"HOME", std::getenv("HOME")}, {"XDG_STATE_HOME", std::getenv("XDG_STATE_HOME")}};
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        recovery = root / "state" / "tavrin" / "recovery";
    }
    void TearDown() override {
        for (auto& [name, value] : saved)
            value ? (void)setenv(name.c_str(), value, 1) : (void)unsetenv(name.c_str());
        fs::remove_all(root);
    }

    std::vector<std::string> JournalNames() {
        RecoveryFolder folder;
        return folder.Open(false) ? folder.Journals() : std::vector<std::string>{};
    }
    fs::path OnlyJournal() {
        auto names = JournalNames();
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? fs::path() : recovery / names[0];
    }

    // What a later start recovers from journal bytes: the text, and whether all of it came back.
    struct Recovered {
        bool Readable = false;
        JournalReplay::Outcome Outcome = JournalReplay::Complete;
        std::string Text;
        JournalReplay::Header About;
    };
    static Recovered Recover(std::vector<uint8_t> bytes) {
        Recovered result;
        JournalReplay replay;
        result.Readable = replay.Parse(std::move(bytes));
        if (!result.Readable)
            return result;
        result.About = replay.About();
        TavEditBuffer document;
        if (!replay.About().Untitled && replay.About().FileExisted) {
            EXPECT_EQ(document.Load(replay.About().Name.c_str()), 1);
        }
        result.Outcome = replay.Replay(document, &document.History);
        result.Text = TextOf(document);
        return result;
    }
    // Where a journal's records end and the zeros kept ahead of them begin.
    static size_t RecordsEnd(const std::vector<uint8_t>& bytes) {
        size_t offset = sizeof JournalRecords::Magic;
        JournalRecords::Found found;
        while (JournalRecords::Next(bytes.data(), bytes.size(), offset, found) ==
               JournalRecords::Whole) {
        }
        return offset;
    }
    static std::vector<uint8_t> Bytes(const fs::path& path) {
        std::string text = ReadFile(path);
        return {text.begin(), text.end()};
    }

    fs::path root, recovery;
    std::map<std::string, const char*> saved;
    RecoveryFolder folder;
};

// ---- A journal gives back what was done ----------------------------------------------------

struct EditCase {
    const char* what;
    std::function<void(DocumentBuffer&)> edit;
};

TEST_F(JournalTest, EveryKindOfChangeIsGivenBackAndCanBeUndone) {
    const EditCase cases[] = {
        {"typing", [](DocumentBuffer& d) { Type(d, "hello"); }},
        {"typing on two lines",
         [](DocumentBuffer& d) {
             Type(d, "ab");
             d.SplitLine(true);
             Type(d, "cd");
         }},
        {"Backspace across a line break",
         [](DocumentBuffer& d) {
             d.LineDown();
             d.DeleteBack();
             d.DeleteBack();
         }},
        {"Delete", [](DocumentBuffer& d) { d.DeleteForward(); }},
        {"paste of lines", [](DocumentBuffer& d) { Paste(d, "p1\r\np2\r\np3"); }},
        {"a selection over lines deleted",
         [](DocumentBuffer& d) {
             d.SetSelection({1, 0, d.FirstLine}, {2, 2, d.LineAt(2)});
             d.DeleteSelection();
         }},
        {"Replace All", [](DocumentBuffer& d) { ReplaceAll(d, "e", "EEE"); }},
        {"Undo",
         [](DocumentBuffer& d) {
             Type(d, "x");
             d.History.EndRun();
             Paste(d, "yy\r\nzz");
             d.Undo();
         }},
        {"Undo and Redo",
         [](DocumentBuffer& d) {
             ReplaceAll(d, "o", "0");
             Type(d, "q");
             d.Undo();
             d.Undo();
             d.Redo();
         }},
    };
    fs::path file = root / "doc.txt";
    const std::string original = "one\r\ntwo\r\nthree\r\n\r\nfive";
    for (const EditCase& c : cases) {
        WriteFile(file, original);
        std::string expected;
        {
            TavEditBuffer document;
            document.Journal.KeepIn(&folder);
            ASSERT_EQ(document.Load(file.c_str()), 1);
            document.SetName(file.c_str());
            document.ClearModified();
            c.edit(document);
            ASSERT_TRUE(document.IsModified()) << c.what;
            ASSERT_TRUE(document.Journal.Flush()) << c.what;
            expected = TextOf(document);
        }
        fs::path journal = OnlyJournal();
        Recovered r = Recover(Bytes(journal));
        EXPECT_TRUE(r.Readable) << c.what;
        EXPECT_EQ(r.Outcome, JournalReplay::Complete) << c.what;
        EXPECT_EQ(r.Text, expected) << c.what;
        EXPECT_EQ(ReadFile(file), original) << c.what << ": the file is never written";

        // The replayed steps are undone back to the file's text.
        TavEditBuffer again;
        ASSERT_EQ(again.Load(file.c_str()), 1);
        JournalReplay replay;
        ASSERT_TRUE(replay.Parse(Bytes(journal)));
        replay.Replay(again, &again.History);
        EXPECT_TRUE(again.IsModified()) << c.what;
        while (again.History.CanUndo())
            ASSERT_EQ(again.Undo(), 0) << c.what;
        EXPECT_EQ(TextOf(again), original) << c.what;
        fs::remove(journal);
    }
}

TEST_F(JournalTest, FilesAreTheUsersAloneAndSaveOrUndoingToTheFileRemovesThem) {
    fs::path file = root / "doc.txt";
    WriteFile(file, "text");
    TavEditBuffer document;
    document.Journal.KeepIn(&folder);
    ASSERT_EQ(document.Load(file.c_str()), 1);
    document.SetName(file.c_str());
    document.ClearModified();
    EXPECT_TRUE(document.Journal.Flush());
    EXPECT_TRUE(JournalNames().empty()) << "an unmodified document has no journal";

    Type(document, "A");
    EXPECT_TRUE(document.Journal.HasUnwritten());
    EXPECT_TRUE(document.Journal.Flush());
    fs::path journal = OnlyJournal();
    EXPECT_EQ(fs::status(recovery).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(journal).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    document.Undo();
    EXPECT_TRUE(document.Journal.Flush());
    EXPECT_TRUE(JournalNames().empty()) << "undone back to the file's text";

    Type(document, "B");
    document.Journal.Flush();
    EXPECT_EQ(JournalNames().size(), 1u);
    ASSERT_EQ(document.Save(file.c_str()), 1);
    EXPECT_TRUE(JournalNames().empty()) << "saved";
    Type(document, "C");
    document.Journal.Flush();
    Recovered r = Recover(Bytes(OnlyJournal()));
    EXPECT_EQ(r.Text, "BCtext") << "a journal after a save starts from the saved file";
    document.Journal.Discard();
    EXPECT_TRUE(JournalNames().empty()) << "dropped";
}

TEST_F(JournalTest, ALinkPlantedInPlaceOfTheFolderIsNotFollowed) {
    fs::create_directories(root / "elsewhere");
    fs::create_directories(recovery.parent_path());
    fs::create_directory_symlink(root / "elsewhere", recovery);
    TavEditBuffer document;
    document.Journal.KeepIn(&folder);
    document.SetName((root / "doc.txt").c_str());
    Type(document, "secret");
    EXPECT_FALSE(document.Journal.Flush());
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    EXPECT_FALSE(document.Journal.IsProtected());
    EXPECT_TRUE(document.Journal.TakeUnprotectedNotice());
    EXPECT_FALSE(document.Journal.TakeUnprotectedNotice()) << "told once";
    Type(document, " more");
    document.Journal.Flush();
    EXPECT_FALSE(document.Journal.TakeUnprotectedNotice());
}

TEST_F(JournalTest, AJournalTheDiskCannotTakeSaysTheRestIsLost) {
    fs::path file = root / "doc.txt";
    WriteFile(file, "");
    // A child, so the limit on file size ends with it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TavEditBuffer document;
        RecoveryFolder own;
        document.Journal.KeepIn(&own);
        document.Load(file.c_str());
        document.SetName(file.c_str());
        document.ClearModified();
        Type(document, "kept");
        bool first = document.Journal.Flush();
        signal(SIGXFSZ, SIG_IGN);
        struct stat about {};
        stat((recovery / document.Journal.FileName()).c_str(), &about);
        rlimit limit{rlim_t(about.st_size + 20), rlim_t(about.st_size + 20)};
        setrlimit(RLIMIT_FSIZE, &limit);
        // More than the zeros kept ahead of the records can hold.
        for (size_t typed = 0; typed <= EditJournal::ZerosAhead * 2; typed += 200) {
            Type(document, std::string(200, 'x'));
            document.SplitLine(true);
        }
        bool second = document.Journal.Flush();
        bool told = document.Journal.TakeUnprotectedNotice();
        Type(document, "after");
        document.Journal.Flush();
        _exit(first && !second && told ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<uint8_t> bytes = Bytes(OnlyJournal());
    Recovered r = Recover(bytes);
    EXPECT_EQ(r.Outcome, JournalReplay::RestLost) << bytes.size();
    EXPECT_EQ(r.Text, "kept");
}

// The header says how the document ends its lines, so that a document recovered without its file
// ends them the same way; a journal written before it said so still reads, its line ends unknown.
TEST_F(JournalTest, TheHeaderSaysTheLineEndsAndAJournalWithoutThemStillReads) {
    for (const std::string lineEnds : {"\n", "\r\n"}) {
        {
            TavEditBuffer document;
            document.Journal.KeepIn(&folder);
            document.SetSeparator(lineEnds.data(), uint16_t(lineEnds.size()));
            document.SetUntitled();
            Type(document, "a");
            document.SplitLine(true);
            Type(document, "b");
            ASSERT_TRUE(document.Journal.Flush());
        }
        fs::path journal = OnlyJournal();
        Recovered r = Recover(Bytes(journal));
        ASSERT_TRUE(r.Readable);
        EXPECT_EQ(r.About.LineEnds, lineEnds);
        EXPECT_EQ(r.Outcome, JournalReplay::Complete);
        fs::remove(journal);
    }

    JournalRecords old;
    old.PutBytes(JournalRecords::Magic, sizeof JournalRecords::Magic);
    old.Begin(JournalRecords::Header);
    old.PutU8(1); // untitled
    old.PutU8(0); // no file
    for (int i = 0; i < 3; ++i)
        old.PutI64(0);
    old.PutU16(4);
    old.PutBytes("name", 4);
    ASSERT_TRUE(old.End());
    old.Begin(JournalRecords::Change);
    old.PutU32(0);
    old.PutU16(0);
    old.PutU32(0);
    old.PutU16(0);
    old.PutU32(2);
    old.PutU16(1);
    old.PutBytes("x", 1);
    old.PutU16(1);
    old.PutBytes("y", 1);
    ASSERT_TRUE(old.End());
    old.Begin(JournalRecords::Flushed);
    ASSERT_TRUE(old.End());
    Recovered r = Recover({old.Data(), old.Data() + old.Size()});
    ASSERT_TRUE(r.Readable);
    EXPECT_EQ(r.About.Name, "name");
    EXPECT_EQ(r.About.LineEnds, "");
    EXPECT_EQ(r.Outcome, JournalReplay::Complete);
    EXPECT_EQ(r.Text, "x\r\ny");
}

// ---- Torn and damaged journals -------------------------------------------------------------

TEST_F(JournalTest, ATornOrDamagedJournalGivesBackWhatIsWholeAndSaysTheRestIsLost) {
    fs::path file = root / "doc.txt";
    WriteFile(file, "base\r\nline");
    std::vector<std::string> flushed; // the text after each flush
    size_t firstFlushEnd = 0;
    fs::path journal;
    {
        TavEditBuffer document;
        document.Journal.KeepIn(&folder);
        ASSERT_EQ(document.Load(file.c_str()), 1);
        document.SetName(file.c_str());
        document.ClearModified();
        Type(document, "one ");
        document.Journal.Flush();
        flushed.push_back(TextOf(document));
        journal = OnlyJournal();
        firstFlushEnd = RecordsEnd(Bytes(journal));
        document.SplitLine(true);
        Type(document, "two");
        document.DeleteBack();
        document.Journal.Flush();
        flushed.push_back(TextOf(document));
    }
    std::vector<uint8_t> whole = Bytes(journal);
    size_t end = RecordsEnd(whole);
    ASSERT_GE(whole.size() - end, EditJournal::ZerosLeast) << "zeros are kept ahead";
    Recovered all = Recover(whole);
    ASSERT_EQ(all.Outcome, JournalReplay::Complete);
    ASSERT_EQ(all.Text, flushed[1]);

    // Cut at every byte of the last flush, or torn there with the zeros ahead left after it: the
    // first flush comes back, and the loss is told.
    for (size_t cut = firstFlushEnd; cut < end; ++cut) {
        std::vector<uint8_t> torn = whole;
        std::fill(torn.begin() + long(cut), torn.end(), 0);
        for (const auto& bytes :
             {std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)), torn}) {
            Recovered r = Recover(bytes);
            ASSERT_TRUE(r.Readable) << cut;
            EXPECT_EQ(r.Text, flushed[0]) << "cut at " << cut << " of " << bytes.size();
            EXPECT_EQ(r.Outcome,
                      cut == firstFlushEnd ? JournalReplay::Complete : JournalReplay::RestLost)
                << "cut at " << cut << " of " << bytes.size();
        }
    }
    // Cut among the zeros: all of it comes back.
    for (size_t cut = end; cut < end + 2 * JournalRecords::FrameBytes; ++cut) {
        Recovered r = Recover({whole.begin(), whole.begin() + long(cut)});
        EXPECT_EQ(r.Text, flushed[1]) << "cut at " << cut;
        EXPECT_EQ(r.Outcome, JournalReplay::Complete) << "cut at " << cut;
    }
    // A flipped byte anywhere: what lies before the damaged flush comes back.
    for (size_t at = 0; at < end + JournalRecords::FrameBytes; ++at) {
        std::vector<uint8_t> damaged = whole;
        damaged[at] ^= 0x20;
        Recovered r = Recover(damaged);
        if (!r.Readable)
            continue; // the header itself: nothing to recover
        std::string expected = at < firstFlushEnd ? "base\r\nline"
                               : at < end         ? flushed[0]
                                                  : flushed[1];
        EXPECT_EQ(r.Text, expected) << "flipped at " << at;
        EXPECT_EQ(r.Outcome, JournalReplay::RestLost) << "flipped at " << at;
    }
    // Cut inside the header: nothing to recover, and no crash.
    for (size_t cut = 0; cut < 30; ++cut)
        EXPECT_FALSE(Recover({whole.begin(), whole.begin() + long(cut)}).Readable) << cut;
    EXPECT_EQ(ReadFile(file), "base\r\nline");
}

// ---- Kill tests ------------------------------------------------------------------------------

// What the child said of a document: the text it was about to flush, and the last text it had
// flushed.
struct Report {
    std::string Confirmed, Announced;
    bool AnyConfirmed = false, AnyAnnounced = false;
};

std::string Hex(const std::string& bytes) {
    static const char Digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += Digits[c >> 4];
        out += Digits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

enum Action { Typing, Enter, Backspace, PasteLines, Replacing, Undoing, Redoing, Moving };

struct KillCase {
    const char* what;
    std::vector<Action> actions;
};

// As the editing window does it: only Paste (and Undo, Redo) meet the selection an Undo put
// back; any other key drops it first.
void DoAction(DocumentBuffer& d, Action action, std::mt19937& random) {
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    if (action != PasteLines && action != Undoing && action != Redoing)
        d.ClearSelection();
    switch (action) {
    case Typing:
        Type(d, std::string(size_t(1 + pick(6)), char('a' + pick(26))));
        break;
    case Enter:
        d.SplitLine(true);
        break;
    case Backspace:
        d.DeleteBack();
        break;
    case PasteLines:
        Paste(d, "pasted\r\n" + std::string(size_t(pick(5)), '#') + "\r\nend");
        break;
    case Replacing:
        ReplaceAll(d, std::string(1, char('a' + pick(26))), pick(2) ? "" : "<R>");
        break;
    case Undoing:
        d.Undo();
        break;
    case Redoing:
        d.Redo();
        break;
    case Moving:
        if (TextLine* line = d.LineAt(LineNumber(pick(int(d.LineCount)))))
            d.SetPosition(uint16_t(pick(line->Length + 1)), line);
        break;
    }
}

class KillTest : public JournalTest {
protected:
    static constexpr int Documents = 3; // the last one untitled

    fs::path FileOf(int d) { return root / ("doc" + std::to_string(d) + ".txt"); }

    // Edits the documents until killed. Before each flush it tells the parent the text it is
    // about to flush ("A <document> <hex>"), after it that the flush is done ("F <document>").
    [[noreturn]] void Child(const KillCase& c, unsigned seed, int out) {
        std::mt19937 random(seed);
        RecoveryFolder own;
        std::vector<TavEditBuffer*> documents;
        for (int d = 0; d < Documents; ++d) {
            auto* document = new TavEditBuffer;
            document->Journal.KeepIn(&own);
            if (d < Documents - 1) {
                document->Load(FileOf(d).c_str());
                document->SetName(FileOf(d).c_str());
            } else {
                document->SetName("newfile01.txt");
                document->SetUntitled();
            }
            document->ClearModified();
            documents.push_back(document);
        }
        auto say = [out](const std::string& line) {
            if (write(out, line.data(), line.size()) != ssize_t(line.size()))
                _exit(3);
        };
        for (int step = 0; step < 1000000; ++step) {
            int d = int(random() % Documents);
            DocumentBuffer& document = *documents[size_t(d)];
            DoAction(document, c.actions[random() % c.actions.size()], random);
            if (random() % 4 == 0) {
                say("A " + std::to_string(d) + " " + Hex(TextOf(document)) + "\n");
                document.Journal.Flush();
                say("F " + std::to_string(d) + "\n");
            }
        }
        _exit(0);
    }

    void Round(const KillCase& c, unsigned seed) {
        const std::vector<std::string> base = {"alpha beta\r\ngamma", ""};
        for (int d = 0; d < Documents - 1; ++d)
            WriteFile(FileOf(d), base[size_t(d)]);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            Child(c, seed, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::mt19937 random(seed ^ 0x5eedu);
        size_t killAfter = 1 + random() % 20000; // bytes of reports read before the kill
        std::string reports;
        char block[4096];
        bool killed = false;
        for (;;) {
            size_t want = killed ? sizeof block : 1 + random() % 256;
            ssize_t n = read(pipeEnds[0], block, want);
            if (n <= 0)
                break;
            reports.append(block, size_t(n));
            if (!killed && reports.size() >= killAfter) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die by the kill";

        std::vector<Report> seen(Documents);
        size_t lineStart = 0;
        for (size_t end; (end = reports.find('\n', lineStart)) != std::string::npos;
             lineStart = end + 1) {
            std::string line = reports.substr(lineStart, end - lineStart);
            Report& r = seen[size_t(line[2] - '0')];
            if (line[0] == 'A') {
                r.Announced = Unhex(line.substr(4));
                r.AnyAnnounced = true;
            } else {
                r.Confirmed = r.Announced;
                r.AnyConfirmed = true;
            }
        }

        std::vector<bool> found(Documents, false);
        for (const std::string& name : JournalNames()) {
            std::vector<uint8_t> bytes = Bytes(recovery / name);
            Recovered r = Recover(bytes);
            // A kill between the journal's creation and its first write leaves it empty: the
            // next start removes it, and its document is checked below as one without a journal.
            if (!r.Readable) {
                EXPECT_TRUE(bytes.empty()) << name << ": " << bytes.size() << " unreadable bytes";
                fs::remove(recovery / name);
                continue;
            }
            int d =
                r.About.Untitled ? Documents - 1 : int(r.About.Name[r.About.Name.size() - 5] - '0');
            ASSERT_TRUE(d >= 0 && d < Documents) << r.About.Name;
            found[size_t(d)] = true;
            const Report& report = seen[size_t(d)];
            // A kill in the middle of a write leaves that flush torn: the one before comes back.
            if (r.Outcome == JournalReplay::RestLost) {
                EXPECT_EQ(r.Text, report.Confirmed) << c.what << " document " << d;
            }
            EXPECT_TRUE(r.Text == report.Confirmed ||
                        (report.AnyAnnounced && r.Text == report.Announced))
                << c.what << " document " << d << "\nrecovered: " << r.Text
                << "\nlast flushed: " << report.Confirmed;
            fs::remove(recovery / name);
        }
        for (int d = 0; d < Documents; ++d) {
            const Report& report = seen[size_t(d)];
            std::string original = d < Documents - 1 ? base[size_t(d)] : "";
            // No journal: the last flush found the document as its file holds it.
            if (!found[size_t(d)] && report.AnyConfirmed) {
                EXPECT_TRUE(report.Confirmed == original || report.Announced == original)
                    << c.what << " document " << d << " lost: " << report.Confirmed;
            }
            if (d < Documents - 1) {
                EXPECT_EQ(ReadFile(FileOf(d)), original) << "the file is never written";
            }
        }
        ++RoundsRun;
        FlushesSeen += std::count(reports.begin(), reports.end(), 'F');
    }

    int RoundsRun = 0;
    long FlushesSeen = 0;
};

TEST_F(KillTest, AKilledSessionComesBackAsItStoodAtTheLastFlush) {
    const KillCase cases[] = {
        {"typing and Enter", {Typing, Typing, Enter, Moving}},
        {"Backspace", {Typing, Enter, Backspace, Backspace, Moving}},
        {"paste", {PasteLines, Typing, Backspace, Moving}},
        {"Replace All", {Typing, Enter, Replacing, Moving}},
        {"Undo and Redo", {Typing, Enter, Backspace, PasteLines, Undoing, Redoing, Undoing}},
        {"everything", {Typing, Enter, Backspace, PasteLines, Replacing, Undoing, Redoing, Moving}},
    };
    // TAVRIN_KILL_SEED replays one round of each case; TAVRIN_KILL_ROUNDS runs more of them.
    const char* fixedSeed = std::getenv("TAVRIN_KILL_SEED");
    const char* roundsText = std::getenv("TAVRIN_KILL_ROUNDS");
    int rounds = fixedSeed ? 1 : roundsText ? std::atoi(roundsText) : 8;
    unsigned firstSeed = fixedSeed ? unsigned(std::strtoul(fixedSeed, nullptr, 10))
                                   : unsigned(std::random_device{}());
    std::printf("kill tests from TAVRIN_KILL_SEED=%u\n", firstSeed);
    for (const KillCase& c : cases) {
        for (int i = 0; i < rounds; ++i) {
            unsigned seed = firstSeed + unsigned(i) * 7919u;
            SCOPED_TRACE(std::string(c.what) + ", TAVRIN_KILL_SEED=" + std::to_string(seed));
            Round(c, seed);
            if (HasFailure())
                return;
        }
    }
    std::printf("kill tests: %d rounds, %ld flushes reported\n", RoundsRun, FlushesSeen);
    EXPECT_EQ(RoundsRun, rounds * int(std::size(cases)));
}

} // namespace
