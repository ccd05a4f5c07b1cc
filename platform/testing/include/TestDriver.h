// Drives the platform like a person at the keyboard and mouse, on the headless backend: keys,
// typed text, mouse presses at a window's client point, menu choices, the fake clock; and reads
// back what the person would see: texts, rectangles, visibility, focus, the caret, the clipboard,
// beeps and the pixels of a window, which it can save as PNG.
//
// Two ways to run the program under test:
//   - the test runs the loop itself: feed input, then RunUntilIdle() and look;
//   - the program runs its own loop (WinMain): SetIdleScript() gives the steps, and each time the
//     program's loop finds the queue empty the next step runs and feeds its input.
// Input goes through the backend's event queue, the same entry a real host uses.
#pragma once

#include "windows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HeadlessBackend;
struct BackendEvent;

class TestDriver {
public:
    enum Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
    enum class Button { Left, Right, Middle };

    // Installs a fresh headless backend and forgets every window, class and message of a
    // previous test.
    TestDriver();
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // ---- Input ------------------------------------------------------------------------------
    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    // Presses and releases the key with the modifiers held around it.
    void PressKey(UINT virtualKey, unsigned modifiers = None);
    // Types each byte with the key that makes it (Shift as needed); bytes no key makes arrive
    // as host text input.
    void TypeText(const std::string& bytes);
    // The host reports a key held as its keyboard comes to the program's window: pressed
    // before, for the window the keyboard left (a real host presses it again there).
    void KeyStillHeld(UINT virtualKey);
    // A key of another layout whose character the host types itself (`typed`, program bytes,
    // empty for a dead key), as the real host's keyboard hands it on; `altGr`: with AltGr held.
    void TypeOnLayout(UINT virtualKey, const std::string& typed, bool altGr = false);
    // A key pressed with Alt held (Alt's press and release are the caller's) whose character on
    // the host's layout, `typed`, is not the one the platform's layout gives the key (Alt+ö on
    // a German keyboard, the US layout's ; key): it comes as the host's text, with Alt.
    void TypeWithAltOnLayout(UINT virtualKey, unsigned char typed);
    void MouseMove(HWND hwnd, POINT client);
    void MouseDown(HWND hwnd, POINT client, Button button = Button::Left);
    void MouseUp(HWND hwnd, POINT client, Button button = Button::Left);
    void Click(HWND hwnd, POINT client, Button button = Button::Left);
    // The same in screen coordinates, for frames, scroll bars and menus.
    void MouseMoveScreen(POINT screen);
    void MouseDownScreen(POINT screen, Button button = Button::Left);
    void MouseUpScreen(POINT screen, Button button = Button::Left);
    void ClickScreen(POINT screen);
    // The wheel turned by `delta` (WHEEL_DELTA units, positive away from the user) with the
    // pointer at a client point of `hwnd`; `horizontal`: tilted, or a touchpad stroked sideways.
    void Wheel(HWND hwnd, POINT client, int delta, bool horizontal = false);
    // Asks the host window of a top-level window to close, as its close button would.
    void RequestClose(HWND topLevel);
    // The host resized the window (frame included), as a user dragging its edge would.
    void ResizeHost(HWND topLevel, int width, int height);
    // The host's window manager moved the window, or minimized, maximized or restored it to
    // `screen` (ignored for minimize).
    enum class HostState { Minimized, Maximized, Restored };
    void MoveHost(HWND topLevel, POINT screen);
    // The host's keyboard focus comes to `topLevel` (from the window that had it) or leaves it
    // (for another program's window), as the host's window manager hands it on.
    void FocusHost(HWND topLevel, bool focused);
    // The second press (and release) of a double click on the caption at `screen`, whose first
    // press the host's window manager took: it moves the window by its caption.
    void SecondCaptionClick(POINT screen);
    // The host's window manager takes a key pressed in the program's window for a shortcut of its
    // own (Alt+Space for its window menu): the program never sees the key itself.
    void KeyTakenByHost();
    void SetHostState(HWND topLevel, HostState state, RECT screen = {});
    // How the host was told to dress the window.
    struct HostLook {
        bool sizable = false;
        bool captioned = false;
        HWND owner = nullptr;
        int sizingBorder = 0;
        RECT dragArea{}; // the caption's part that moves the window, in window coordinates
        std::vector<uint32_t> icon; // ARGB, row by row
        int iconWidth = 0;
    };
    HostLook HostWindowLook(HWND topLevel) const;
    // Opens bar item `barIndex` of `topLevel`'s menu with the mouse and clicks item `itemIndex`
    // of its popup. Runs the queue as it goes. False when the menu or item is not there.
    bool ChooseMenuItem(HWND topLevel, int barIndex, int itemIndex);
    // Screen rectangles of a menu bar item and of an item of the open popup (level 0 = the first).
    bool MenuBarItemRect(HWND topLevel, int barIndex, RECT& screen) const;
    bool OpenPopupItemRect(int level, int itemIndex, RECT& screen) const;
    bool IsMenuOpen() const;

    // ---- Time and the loop ------------------------------------------------------------------
    void AdvanceClock(uint32_t ms);
    // From now on every reading of the clock moves it on by `ms` (0: it moves only when told),
    // so that time passes while the program works.
    void SetClockStepPerReading(uint32_t ms);
    // The busy cursor of long work: whether it shows, and the times it was put up.
    bool BusyCursorShown() const;
    std::vector<uint64_t> BusyCursorTimes() const;
    // The times the host's own traffic was answered in the middle of long work.
    std::vector<uint64_t> HostAnsweredTimes() const;
    // The times the windows' pixels were presented to the host, in order.
    std::vector<uint64_t> PresentTimes() const;
    // How long the program last let the host wait for input (negative: until anything comes).
    int LastWaitMs() const;
    uint64_t Now() const;
    // Runs the test's own loop until nothing waits: no message, no paint, no due timer, no
    // input. With an accelerator table, keys are translated for `accelWindow` first, as the
    // program's loop does. Returns the number of messages dispatched; stops at `limit`.
    int RunUntilIdle(HWND accelWindow = nullptr, HACCEL accelerators = nullptr, int limit = 100000);
    // Whether RunUntilIdle met WM_QUIT, and its exit code.
    bool QuitSeen() const { return quitSeen_; }
    int QuitCode() const { return quitCode_; }
    // For a program that runs its own loop: each time that loop has found the queue empty and
    // had its idle turn (a PeekMessage that returned FALSE, or a wait in GetMessage), the next
    // step runs. When the steps run out, `onEnd` runs once (by default it posts WM_QUIT with
    // ScriptEndedExitCode, so a program that never ends still returns). Until a script is set
    // the script is empty: a loop that goes idle and waits is told to quit the same way, so a
    // forgotten script ends a test instead of hanging it.
    static constexpr int ScriptEndedExitCode = 0x5C;
    void SetIdleScript(std::vector<std::function<void()>> steps, std::function<void()> onEnd = {});
    bool ScriptFinished() const { return nextStep_ >= steps_.size(); }

    // ---- What can be seen -------------------------------------------------------------------
    std::string WindowText(HWND hwnd) const;
    RECT WindowRect(HWND hwnd) const; // screen coordinates
    RECT ClientRect(HWND hwnd) const; // (0, 0, width, height)
    bool IsVisible(HWND hwnd) const;
    HWND Focus() const;
    HWND ActiveWindow() const;
    // The top-level window whose host window has the host's keyboard (null: none).
    HWND HostKeyboard() const;
    POINT CaretPos() const;
    // Where the host was last told typed text goes in `topLevel` (the caret's rectangle in the
    // window's own coordinates, frame included); empty when it was not told for that window.
    RECT TextInputPlace(HWND topLevel) const;
    SIZE CaretSize() const; // (0, 0) when there is no caret
    HWND CaretOwner() const;
    bool CaretShown() const;
    bool CaretDrawn() const;           // on the screen this moment (blinking turns it off and on)
    std::string ClipboardText() const; // the host's clipboard
    void SetHostClipboardText(const std::string& bytes);
    // The host's primary selection (what was last selected, for the middle button to paste).
    std::string PrimarySelectionText() const;
    void SetHostPrimarySelectionText(const std::string& bytes);
    const std::vector<UINT>& Beeps() const;
    // The colour of a client pixel (COLORREF), or 0xFFFFFFFF when it lies outside the image.
    uint32_t PixelAt(HWND hwnd, POINT client) const;
    int PresentCount(HWND topLevel) const;
    // The rectangles of the window's surface its last presentation copied to the host.
    std::vector<RECT> LastPresented(HWND topLevel) const;
    // How many handles of each kind are alive: a program that has ended leaves as many as there
    // were before it started.
    struct Handles {
        size_t windows = 0, menus = 0, gdiObjects = 0, deviceContexts = 0;
        bool operator==(const Handles&) const = default;
    };
    Handles LiveHandles() const;
    // Saves the window's pixels (frame included) as PNG; relative paths go under the directory
    // in TAVRIN_TEST_OUTPUT. Returns the full path, or "" on failure.
    std::string SavePng(HWND hwnd, const std::string& path) const;

private:
    static BackendEvent KeyPress(UINT vk);
    void Push(int kind, HWND topLevel, POINT point, UINT key, int button, unsigned char text);
    void Modifiers(unsigned modifiers, bool down);
    HWND TopLevelAt(POINT screen) const;
    void RunIdleStep();

    std::unique_ptr<HeadlessBackend> backend_;
    std::vector<std::function<void()>> steps_;
    std::function<void()> onEnd_;
    size_t nextStep_ = 0;
    bool endRun_ = false;
    bool idleTurnSeen_ = false;
    bool quitSeen_ = false;
    int quitCode_ = 0;
};
