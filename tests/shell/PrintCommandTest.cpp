// File Print driven as a person would: open a file, choose Print from the File popup, answer the
// question, and find the pages the printer made.
#include "DocumentPrinter.h"
#include "PrintEnvironment.h"
#include "ScriptedProgram.h"
#include "ScriptSteps.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "YLinePrinter.h"
#include "dialog/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;
using Pages = std::vector<Lines>;

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.Ok()); }

    // Runs the program with the steps, one each time its loop is idle; it ends when they run out.
    int Run(std::vector<Step> steps, int expectedCode = TestDriver::ScriptEndedExitCode) {
        int code = program.RunToEnd(
            driver,
            [this, steps = std::move(steps)](TavrinEdit& window) {
                main = &window;
                Settings.ClearBAKFiles();
                driver.SetIdleScript(steps);
            },
            expectedCode);
        main = nullptr;
        return code;
    }

    fs::path WriteDocument(const std::string& name, const Lines& lines) {
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i)
            bytes += (i ? "\r\n" : "") + lines[i];
        fs::path path = env.Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Its lines in a page's width that the printer's default font holds.
    int LinesPerPage() { return YLinePrinter().LinesPerPage; }

    // The steps of a person: File Open, the name typed, Enter; later File Print.
    std::vector<Step> Open(const fs::path& path) {
        return {[this] { driver.PressKey('F', TestDriver::Alt); }, [this] { driver.PressKey('O'); },
                [this, path] {
                    driver.TypeText(path.string());
                    driver.PressKey(VK_RETURN);
                }};
    }
    std::vector<Step> Print() {
        return {[this] { driver.PressKey('F', TestDriver::Alt); },
                [this] { driver.PressKey('P'); }};
    }
    // Reads the message box on screen (caption, then text) and answers it with a key.
    Step Answer(UINT key) {
        return [this, key] {
            HWND box = GetActiveWindow();
            seen.push_back(driver.WindowText(box) + ": " +
                           driver.WindowText(GetDlgItem(box, MessageBoxDialog::MessageTextId)));
            driver.PressKey(key);
        };
    }
    // Every PDF under the test's folders.
    std::vector<fs::path> Pdfs() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(env.Path("")))
            if (entry.path().extension() == ".pdf")
                found.push_back(entry.path());
        return found;
    }

    PrintEnvironment env;
    TestDriver driver;
    ScriptedProgram program{reinterpret_cast<HINSTANCE>(0x7A5)};
    TavrinEdit* main = nullptr;
    std::vector<std::string> seen;
};

TEST_F(PrintCommandTest, APageAndALineMakeTwoPagesInOrder) {
    const std::string pdf = env.Path("printout.pdf");
    env.WriteProfile("[windows]\ndevice=PDF file,PDF," + pdf + "\n");
    int perPage = LinesPerPage();
    ASSERT_GT(perPage, 0);
    Lines lines;
    for (int i = 1; i <= perPage + 1; ++i)
        lines.push_back("Line " + std::to_string(i) + " of the document");
    fs::path document = WriteDocument("long.txt", lines);
    Run(Join({Open(document), Print(), {Answer(VK_RETURN)}}));
    EXPECT_EQ(seen, Lines{"TavrinEdit 1.0: Do you want to print '" + document.string() + "'?"});
    EXPECT_EQ(env.PdfPages(pdf), (Pages{Lines(lines.begin(), lines.end() - 1), {lines.back()}}));
}

TEST_F(PrintCommandTest, ALineStartingWithAFormFeedEndsThePageUnprinted) {
    const std::string pdf = env.Path("printout.pdf");
    env.WriteProfile("[windows]\ndevice=PDF file,PDF," + pdf + "\n");
    fs::path document =
        WriteDocument("pages.txt", {"cover", "\fcontents begin here", "chapter one", "the end\f"});
    Run(Join({Open(document), Print(), {Answer(VK_RETURN)}}));
    Pages pages = env.PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], Lines{"cover"});
    ASSERT_EQ(pages[1].size(), 2u);
    EXPECT_EQ(pages[1][0], "chapter one");
    EXPECT_EQ(pages[1][1].rfind("the end", 0), 0u) << "a form feed later in a line is printed";
}

// No profile at all (the program on the headless backend never writes one): the ",,," default
// gives the assertion box, and after OK the program goes on having printed nothing.
TEST_F(PrintCommandTest, NoDefaultPrinterGivesTheDCAssertionAndPrintsNothing) {
    fs::path document = WriteDocument("short.txt", {"a line"});
    bool running = false;
    Run(Join({Open(document), Print(), {Answer(VK_RETURN), Answer(VK_RETURN), [&] {
                                            running = IsWindowVisible(main->GetHandle()) &&
                                                      main->CurrentWindow;
                                        }}}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].rfind("ASSERTION FAILURE: at line ", 0), 0u) << seen[1];
    EXPECT_NE(seen[1].find(" in file YGDI: \"TheDC\""), std::string::npos) << seen[1];
    EXPECT_TRUE(running);
    EXPECT_TRUE(Pdfs().empty());
    EXPECT_FALSE(fs::exists(env.WinIni()));
}

// A job of many pages shows the printing box; Esc there (typed right after Yes, as the box comes
// up) stops the job: no PDF at the printer's file nor a part of one beside it, the program goes
// on with the document as it was, and takes input again.
TEST_F(PrintCommandTest, CancelInThePrintingBoxLeavesNoFileAndTheProgramRunning) {
    const std::string pdf = env.Path("printout.pdf");
    env.WriteProfile("[windows]\ndevice=PDF file,PDF," + pdf + "\n");
    int perPage = LinesPerPage();
    ASSERT_GT(perPage, 0);
    Lines lines;
    for (int i = 1; i <= perPage * 20; ++i)
        lines.push_back("Line " + std::to_string(i));
    fs::path document = WriteDocument("long.txt", lines);
    bool running = false, enabled = false, unchanged = false;
    Run(Join({Open(document),
              Print(),
              {[this] {
                   driver.PressKey(VK_RETURN);
                   driver.PressKey(VK_ESCAPE);
               },
               [&] {
                   running = IsWindowVisible(main->GetHandle()) && main->CurrentWindow;
                   enabled =
                       IsWindowEnabled(main->GetHandle()) && GetActiveWindow() == main->GetHandle();
                   TavEditBuffer* shown = main->CurrentDocument();
                   unchanged = shown && !shown->IsModified() &&
                               shown->LineCount == LineNumber(lines.size());
               }}}));
    EXPECT_TRUE(running);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(unchanged);
    EXPECT_FALSE(fs::exists(pdf));
    for (const auto& entry : fs::directory_iterator(env.Path("")))
        EXPECT_EQ(entry.path().filename().string().find("printout"), std::string::npos)
            << entry.path();
}

// The box comes and goes by itself when nobody cancels: every page is printed, and the main
// window takes input again.
TEST_F(PrintCommandTest, ALongJobPrintsEveryPageAndGivesTheWindowBack) {
    const std::string pdf = env.Path("printout.pdf");
    env.WriteProfile("[windows]\ndevice=PDF file,PDF," + pdf + "\n");
    int perPage = LinesPerPage();
    ASSERT_GT(perPage, 0);
    Lines lines;
    for (int i = 1; i <= perPage * 6; ++i)
        lines.push_back("Line " + std::to_string(i));
    fs::path document = WriteDocument("long.txt", lines);
    bool enabled = false;
    Run(Join({Open(document), Print(), {Answer(VK_RETURN), [&] {
                                            enabled = IsWindowEnabled(main->GetHandle()) &&
                                                      GetActiveWindow() == main->GetHandle();
                                        }}}));
    EXPECT_TRUE(enabled);
    Pages pages = env.PdfPages(pdf);
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[0].front(), "Line 1");
    EXPECT_EQ(pages[5].back(), lines.back());
}

// The document's name reaches the print system's lp as one argument, however it reads to a
// shell, and No to the question sends nothing.
TEST_F(PrintCommandTest, TheSpoolerGetsTheNameAsOneArgument) {
    env.WriteProfile("[windows]\ndevice=office,SPOOL,office\n");
    env.RecordingLp();
    fs::path document = WriteDocument("it's \"my\" notes; touch pwned.txt", {"to the queue"});
    bool askedNothingSent = false;
    Run(Join({Open(document),
              Print(),
              {Answer('N')},
              {[&] { askedNothingSent = !fs::exists(env.Path("lp-arguments")); }},
              Print(),
              {Answer(VK_RETURN)}}));
    EXPECT_TRUE(askedNothingSent);
    std::vector<std::string> arguments = env.LpArguments();
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(Lines(arguments.begin(), arguments.begin() + 4),
              (Lines{"-d", "office", "-t", document.string()}));
    EXPECT_EQ(env.PdfPages(env.Path("lp-file.pdf")), Pages{{"to the queue"}});
    EXPECT_FALSE(fs::exists(env.Path("pwned.txt")));
    EXPECT_FALSE(fs::exists(arguments[4])) << "the spooled file is removed";
}

// A printer whose driver the system does not have gives the "TheDC" box. Its Cancel ends the
// program only as File Exit does: a modified document is asked about first, and Cancel there
// keeps the program running with the document as it was.
TEST_F(PrintCommandTest, CancelInTheAssertionBoxAsksAboutModifiedDocumentsFirst) {
    env.WriteProfile("[windows]\ndevice=Office Laser,LASERDRV,LPT1:\n");
    const struct {
        const char* name;
        UINT answer; // to "Save before closing?"
        bool ends;
        std::string file;
    } cases[] = {
        {"Cancel keeps the program", VK_ESCAPE, false, "a line"},
        {"No ends it unsaved", 'N', true, "a line"},
        {"Yes saves, then ends it", 'Y', true, "edit a line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        fs::path document = WriteDocument("short.txt", {"a line"});
        bool running = false, modified = false;
        std::vector<Step> steps = Join({Open(document),
                                        {[this] { driver.TypeText("edit "); }},
                                        Print(),
                                        {Answer(VK_RETURN), Answer(VK_ESCAPE), Answer(c.answer)}});
        if (!c.ends) // an ended program takes no more steps
            steps.push_back([&] {
                running = IsWindowVisible(main->GetHandle());
                modified = main->CurrentDocument()->IsModified();
            });
        int code = Run(steps, c.ends ? 0 : TestDriver::ScriptEndedExitCode);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_NE(seen[1].find(" in file YGDI: \"TheDC\""), std::string::npos) << seen[1];
        EXPECT_EQ(seen[2], "TavrinEdit 1.0: " + document.string() +
                               " has been modified.  Save before closing?");
        EXPECT_EQ(code, c.ends ? 0 : TestDriver::ScriptEndedExitCode);
        EXPECT_EQ(running, !c.ends);
        EXPECT_EQ(modified, !c.ends);
        std::ifstream in(document, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.file);
        EXPECT_TRUE(Pdfs().empty());
    }
}

} // namespace

// A job of a few pages, no box, on a slow printer (every look at the clock finds 0.4 s gone): the
// busy cursor shows once 0.3 s have passed, and the usual cursor is back at the loop.
TEST_F(PrintCommandTest, ASlowJobWithoutTheBoxShowsItIsWorking) {
    const std::string pdf = env.Path("printout.pdf");
    env.WriteProfile("[windows]\ndevice=PDF file,PDF," + pdf + "\n");
    int perPage = LinesPerPage();
    ASSERT_GT(perPage, 0);
    fs::path document =
        WriteDocument("few.txt", Lines(perPage * DocumentPrinter::QuietPages, "a line"));
    uint64_t began = 0, ended = 0;
    bool busyAsItEnded = false, busyBackAtTheLoop = true;
    Run(Join({Open(document),
              {[&] {
                   began = driver.Now();
                   driver.SetClockStepPerReading(400);
                   DocumentPrinter(*main->CurrentDocument(), nullptr).Print();
                   driver.SetClockStepPerReading(0);
                   ended = driver.Now();
                   busyAsItEnded = driver.BusyCursorShown();
               },
               [&] { busyBackAtTheLoop = driver.BusyCursorShown(); }}}));
    EXPECT_EQ(env.PdfPages(pdf).size(), size_t(DocumentPrinter::QuietPages));
    std::vector<uint64_t> busy = driver.BusyCursorTimes();
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_GE(busy[0] - began, 300u);
    EXPECT_LE(busy[0], ended);
    EXPECT_TRUE(busyAsItEnded);
    EXPECT_FALSE(busyBackAtTheLoop);
}
