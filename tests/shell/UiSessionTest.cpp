// A random session with the whole program: keys, typing, clicks, drags, menu commands, splits and
// closes, the host's close requests, resizes (down to 0 x 0), minimise and maximise, each
// followed by a look at what must always hold: every tile shows a part of its document, the
// caret stays in its tile, and no window, menu, GDI object or device context is left behind,
// while the program runs and after it has ended. TAVRIN_UI_SESSION_EVENTS sets the length (the
// sanitizer build runs a long one); the seed is printed on failure, and TAVRIN_SEED replays it.
#include "PrintEnvironment.h"
#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "YApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// The session makes the main window itself; WinMain is not run.
void AppMain(YApp&) {}

namespace {

constexpr unsigned long DefaultSeed = 20261216;

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7A5);
constexpr int DefaultEvents = 3000;
constexpr int MaxTiles = 64;

unsigned long FromEnvironment(const char* name, unsigned long otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : otherwise;
}

class UiSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        // Save As and the file dialog work in a folder of the test's own.
        place = fs::temp_directory_path() / ("tavrin-session-" + std::to_string(getpid()));
        fs::remove_all(place);
        fs::create_directories(place);
        fs::current_path(place);
        ProgramResources::Register(Program);
        // The File menu reached by the keyboard may print: to a PDF in the test's own folder.
        printing.WriteProfile("[windows]\ndevice=PDF file,PDF," + printing.Path("printout.pdf") +
                              "\n");
    }
    void TearDown() override {
        if (TheMainWindow)
            TheMainWindow->Destroy();
        fs::current_path(home);
        fs::remove_all(place);
    }

    int Number(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    template <typename T> T Pick(const std::vector<T>& choices) {
        return choices[static_cast<size_t>(Number(0, static_cast<int>(choices.size()) - 1))];
    }

    void StartProgram() {
        beforeProgram = driver.LiveHandles();
        App.Init(Program, nullptr, "", SW_SHOWNORMAL);
        Settings = SettingsRecord();
        main = new TavrinEdit;
        ASSERT_NE(main, nullptr);
        mainWindow = main->GetHandle();
        ShowWindow(mainWindow, SW_SHOWNORMAL);
        Settle();
        ++programsRun;
    }

    // Runs the queue as the program's loop does, answering whatever dialog or message box comes
    // up with Esc, N or Enter (in an order chosen at random for each round), so that the session
    // goes on. Two Escs follow each other in every order: Enter on a dialog that refuses what N
    // typed brings up a message, and only a second Esc then leaves the dialog. A fresh order each
    // round: with one order for all, Enter could always land on a dialog and Esc on the Yes/No
    // question that Enter brings up (which Esc does not answer), for ever. Exit and Save All ask
    // about each document in turn, so the rounds grow with the documents open.
    void Settle() {
        std::vector<std::function<void()>> steps;
        int rounds = 12 + 4 * (TheMainWindow ? TheMainWindow->Buffers.Count() : 0);
        for (int round = 0; round < rounds; ++round) {
            std::vector<UINT> answers = {VK_ESCAPE, 'N', VK_RETURN, VK_ESCAPE};
            std::rotate(answers.begin(), answers.begin() + Number(0, 3), answers.end());
            for (UINT key : answers)
                steps.push_back([this, key] { driver.PressKey(key); });
        }
        driver.SetIdleScript(steps, [this] {
            stuck = true;
            HWND active = GetActiveWindow();
            stuckIn = driver.WindowText(active) + ": " +
                      driver.WindowText(GetDlgItem(active, 0xFFFF)) +
                      (driver.IsMenuOpen() ? " (a menu open)" : "");
            PostQuitMessage(0); // ends any loop still running, so the failure can be told
        });
        driver.RunUntilIdle(TheMainWindow ? mainWindow : nullptr, App.HAccTable);
    }

    POINT SomewhereOnTheWindow() {
        RECT r = driver.WindowRect(mainWindow);
        return POINT{Number(r.left - 10, r.right + 10), Number(r.top - 10, r.bottom + 10)};
    }

    void Key() {
        static const std::vector<UINT> keys = {
            'A',       'Q',      'Z',       '1',       VK_SPACE,  VK_RETURN, VK_BACK,
            VK_DELETE, VK_TAB,   VK_LEFT,   VK_RIGHT,  VK_UP,     VK_DOWN,   VK_HOME,
            VK_END,    VK_PRIOR, VK_NEXT,   VK_F3,     VK_INSERT, 'C',       'V',
            'X',       VK_F10,   VK_ESCAPE, VK_RETURN, VK_END,    VK_DOWN,   VK_NEXT,
        };
        unsigned modifiers = 0;
        if (Number(0, 3) == 0)
            modifiers |= TestDriver::Shift;
        if (Number(0, 7) == 0)
            modifiers |= TestDriver::Ctrl;
        driver.PressKey(Pick(keys), modifiers);
    }

    void Typing() {
        std::string text;
        for (int i = Number(1, 6); i > 0; --i)
            text += Number(0, 9) == 0 ? static_cast<char>(Number(0xC0, 0xFF))
                                      : static_cast<char>(Number(' ', '~'));
        driver.TypeText(text);
    }

    void Click() {
        POINT p = SomewhereOnTheWindow();
        driver.MouseDownScreen(p);
        driver.MouseUpScreen(p);
    }

    void Drag() {
        POINT p = SomewhereOnTheWindow();
        driver.MouseDownScreen(p);
        for (int i = Number(1, 3); i > 0; --i) {
            p = SomewhereOnTheWindow();
            p.y += Number(-60, 60); // sometimes well outside: the tile scrolls while held there
            driver.MouseMoveScreen(p);
        }
        driver.MouseUpScreen(p);
    }

    void MenuCommand() {
        // Print and Exit are left out: the first would print, the second is the host's close.
        static const std::vector<UINT> commands = {
            100, 101, 102, 103, 104, 105, 110, 111, 112, 202, 203, 204, 205, 206, 300, 301,
            302, 303, 400, 401, 402, 403, 500, 500, 501, 501, 502, 503, 504, 510, 511, 602,
        };
        PostMessage(mainWindow, WM_COMMAND, Pick(commands), 0);
    }

    void MenuByKeyboard() {
        driver.PressKey(static_cast<UINT>(Pick(std::vector<char>{'F', 'E', 'T', 'O', 'W'})),
                        TestDriver::Alt);
        for (int i = Number(0, 3); i > 0; --i)
            driver.PressKey(Pick(std::vector<UINT>{VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT}));
        driver.PressKey(Pick(std::vector<UINT>{VK_ESCAPE, VK_ESCAPE, VK_RETURN}));
        driver.PressKey(VK_ESCAPE);
    }

    void NewDocument() {
        TavEditBuffer* document = main->CreateBuffer();
        if (!document)
            return;
        document->SetName((place / ("doc" + std::to_string(Number(1, 9)) + ".txt")).c_str());
        std::string text;
        for (int line = Number(0, 120); line > 0; --line) {
            text.append(static_cast<size_t>(Number(0, 120)), static_cast<char>(Number('a', 'z')));
            text += "\r\n";
        }
        uint16_t state = 0;
        document->InsertText(text.data(), static_cast<uint16_t>(text.size()), false, state);
        document->TopOfBuffer();
        main->CreateBufferWin(document);
    }

    void Resize() {
        static const std::vector<int> sizes = {0, 1, 7, 40, 120, 333, 520, 800};
        driver.ResizeHost(mainWindow, Pick(sizes), Pick(sizes));
    }

    void HostState() {
        auto state = Pick(std::vector<TestDriver::HostState>{TestDriver::HostState::Minimized,
                                                             TestDriver::HostState::Maximized,
                                                             TestDriver::HostState::Restored});
        driver.SetHostState(mainWindow, state, RECT{0, 0, 1024, 740});
    }

    void Act() {
        int roll = Number(0, 99);
        if (roll < 30)
            Key();
        else if (roll < 45)
            Typing();
        else if (roll < 55)
            Click();
        else if (roll < 62)
            Drag();
        else if (roll < 76)
            MenuCommand();
        else if (roll < 80)
            MenuByKeyboard();
        else if (roll < 83)
            NewDocument();
        else if (roll < 85)
            driver.RequestClose(mainWindow);
        else if (roll < 91)
            Resize();
        else if (roll < 93)
            HostState();
        else
            driver.AdvanceClock(static_cast<uint32_t>(Number(1, 600)));
    }

    // What must hold after every event; an empty string when it does.
    std::string Broken() {
        std::ostringstream why;
        if (stuck)
            return "the window \"" + stuckIn + "\" would not go away";
        if (!TheMainWindow) {
            if (driver.LiveHandles() != beforeProgram)
                why << "handles left behind by the program that ended";
            return why.str();
        }
        if (driver.LiveHandles().deviceContexts != beforeProgram.deviceContexts)
            why << "a device context is still held; ";
        int tiles = 0;
        TavEditWindow* first = main->FirstBufferWin();
        for (TavEditWindow* w = first; w && tiles <= MaxTiles; w = main->NextBufferWin(w)) {
            ++tiles;
            why << TileBroken(*w);
            if (main->NextBufferWin(w) == first)
                break;
        }
        if (tiles > MaxTiles)
            why << "more than " << MaxTiles << " tiles; ";
        return why.str();
    }

    std::string TileBroken(TavEditWindow& w) {
        std::ostringstream why;
        TavEditBuffer* document = w.Buffer;
        if (!IsWindow(w.GetHandle()) || !document)
            return "a tile without a window or a document; ";
        if (w.TopLineNo >= document->LineCount || w.TopLine != document->LineAt(w.TopLineNo))
            why << "tile's first line " << w.TopLineNo << " of " << document->LineCount << "; ";
        if (w.LeftColumn > MaxLineLength)
            why << "tile's first column " << w.LeftColumn << "; ";
        if (document->LineNo >= document->LineCount ||
            document->CurLine != document->LineAt(document->LineNo) ||
            document->Column > document->CurLine->Length)
            why << "cursor outside its document; ";
        // The caret, where the cursor is in view, lies inside the tile.
        bool cursorInView =
            document->LineNo >= w.TopLineNo &&
            document->LineNo < w.TopLineNo + LineNumber(std::max<int>(w.Rows(), 0)) &&
            document->Column >= w.LeftColumn &&
            document->Column < w.LeftColumn + std::max<int>(w.Columns(), 0);
        if (driver.CaretOwner() == w.GetHandle() && cursorInView) {
            RECT client = driver.ClientRect(w.GetHandle());
            POINT caret = driver.CaretPos();
            if (caret.x < 0 || caret.y < 0 || caret.x >= client.right || caret.y >= client.bottom)
                why << "caret at " << caret.x << "," << caret.y << " outside its tile of "
                    << client.right << " x " << client.bottom << "; ";
        }
        return why.str();
    }

    TestDriver driver;
    std::mt19937 random;
    TavrinEdit* main = nullptr;
    HWND mainWindow = nullptr;
    TestDriver::Handles beforeProgram;
    int programsRun = 0;
    PrintEnvironment printing;
    bool stuck = false;
    std::string stuckIn;
    fs::path home, place;
};

TEST_F(UiSessionTest, ARandomSessionKeepsEveryTileAndHandleInOrder) {
    // One fixed session by default, so that every run checks the same one; TAVRIN_SEED picks
    // another (CI draws a fresh one for its long session).
    unsigned seed = static_cast<unsigned>(FromEnvironment("TAVRIN_SEED", DefaultSeed));
    unsigned long events = FromEnvironment("TAVRIN_UI_SESSION_EVENTS", DefaultEvents);
    std::printf("%lu events; replay with TAVRIN_SEED=%u\n", events, seed);
    random.seed(seed);
    StartProgram();
    for (unsigned long event = 0; event < events; ++event) {
        if (!TheMainWindow)
            StartProgram();
        Act();
        Settle();
        std::string broken = Broken();
        ASSERT_EQ(broken, "") << "after event " << event << "; replay with TAVRIN_SEED=" << seed;
    }
    RecordProperty("programs", programsRun);
}

} // namespace
