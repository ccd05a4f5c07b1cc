// The host the platform layer draws and listens through: one host window per top-level window,
// presentation of changed pixels, input events, the host clipboard, the screen and the clock.
// Implementations are thin tables over a host (headless memory images, or a real display); no
// window logic lives behind this interface.
#pragma once

#include "windef.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Host clipboard text is taken up to this many program bytes: far more than a program keeps,
// and well within a block's 32-bit size.
constexpr size_t MaxHostTextBytes = size_t{16} << 20;

// A second press of the same button within this time and this distance (pixels either way) of the
// first makes a double click: the platform's rule, and the host's when it must decide first.
constexpr uint32_t DoubleClickMs = 500;
constexpr int DoubleClickSlop = 4;

// One input event from the host. Points are in the host window's coordinates, which are the
// top-level window's own coordinates (0, 0 at its top-left corner, frame included), in the
// program's pixels (see PixelScale).
struct BackendEvent {
    // Move, Minimize, Maximize and Restore: the host's window manager changed the window; `point`
    // is the window's new top-left corner on screen and (for Maximize and Restore) `size` its new
    // size, as the host placed it.
    enum class Kind {
        KeyDown,
        KeyUp,
        Text,
        MouseMove,
        MouseDown,
        MouseUp,
        CloseRequest,
        Resize,
        Move,
        Minimize,
        Maximize,
        Restore,
        FocusGained, // the host's keyboard focus came to one of the program's windows
        FocusLost,   // or left it
        // The host's window manager took a key pressed in the program's window for a shortcut
        // of its own (Alt+Space for its window menu): the Alt held over it is no menu key.
        KeyTakenByHost,
        // The host typed a character the program's character set cannot hold: it is refused
        // audibly.
        Refused,
        // The mouse wheel (or a touchpad's scrolling) turned by `wheel` over `point`: down and
        // up, or left and right.
        Wheel,
        HorizontalWheel
    };
    enum Button { Left = 0, Right = 1, Middle = 2 };

    Kind kind = Kind::KeyDown;
    int hostWindow = 0;
    UINT virtualKey = 0; // KeyDown, KeyUp
    // KeyDown: the host types this key's character itself, as Text (another layout's character,
    // AltGr's, a composed one), or not at all (a dead key): TranslateMessage makes none for it.
    bool typedByHost = false;
    // KeyDown: pressed with AltGr, which chooses a character: not an Alt shortcut.
    bool altGr = false;
    // KeyDown: not a new press: the key was held as the host's keyboard came to the window (a
    // dialog closed under an Alt+letter, a message box came up): Alt so held is no menu key.
    bool heldOnArrival = false;
    // Text: one byte of the program's character set (converted from the host's by the backend).
    // Only for characters no key makes through TranslateMessage (other layouts, composed
    // characters, keys marked typedByHost): a character TranslateMessage makes must not come as
    // Text too.
    unsigned char text = 0;
    // Text: typed with Alt held, the layout's character for an Alt+key (ö on a German keyboard):
    // a menu's mnemonic, as WM_SYSCHAR, not typing.
    bool withAlt = false;
    int button = Left; // MouseDown, MouseUp
    POINT point{};     // mouse events
    // MouseDown: the second press of a double click whose first press the host took (its window
    // manager moved the window by the caption).
    bool secondClick = false;
    SIZE size{}; // Resize: the new size of the whole window
    // Wheel, HorizontalWheel: the turn in WHEEL_DELTA units (120 a notch), positive away from the
    // user or to the right. A host that scrolls smoothly sends parts of a notch.
    int wheel = 0;
};

// What a host window should look like, from its top-level window's styles. The platform draws
// every window's frame and caption itself; a host with decorations of its own leaves them off
// and lets its window manager move and size the window through these parts.
struct HostWindowTraits {
    bool sizable = false;    // a sizing frame
    bool captioned = false;  // a caption (title bar)
    int ownerHostWindow = 0; // the host window of the owner (a dialog's main window), or 0
    int sizingBorder = 0;    // the sizing frame's thickness (sizable windows)
    // The part of the caption that moves the window, as insets from the window's edges: from
    // the top, its top and bottom; from the left and right, what the caption's boxes take.
    int captionTop = 0, captionBottom = 0, captionLeft = 0, captionRight = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Returns a host window id above 0, or 0 when the host cannot make one.
    virtual int CreateHostWindow(const RECT& screenRect, const char* title) = 0;
    virtual void DestroyHostWindow(int id) = 0;
    virtual void SetHostWindowTitle(int id, const char* title) = 0;
    virtual void MoveHostWindow(int id, const RECT& screenRect) = 0;
    virtual void ShowHostWindow(int id, bool show) = 0;
    // Told right after CreateHostWindow; a host that draws no decorations of its own may ignore it.
    virtual void SetHostWindowTraits(int id, const HostWindowTraits& traits) {
        (void)id;
        (void)traits;
    }
    // The program minimised, maximised or restored the window (its system menu, ShowWindow): the
    // host shows it so, and places a maximised window itself.
    enum class HostState { Normal, Minimized, Maximized };
    virtual void SetHostWindowState(int id, HostState state) {
        (void)id;
        (void)state;
    }
    // The program activated the window (a dialog closed, its owner comes back, a click on a
    // disabled owner): the host gives it the keyboard too, with or without a window manager.
    virtual void FocusHostWindow(int id) { (void)id; }
    // Where typed text goes in the window: the caret's rectangle, in the window's own
    // coordinates. An input method puts its composition and candidates beside it.
    virtual void SetTextInputPlace(int id, const RECT& caret) {
        (void)id;
        (void)caret;
    }
    // The program's icon for the host's task bar and window list; the image stays the caller's.
    virtual void SetHostWindowIcon(int id, cairo_surface_t* image) {
        (void)id;
        (void)image;
    }
    // The program is busy with a long command (true) or back at its message loop (false): the
    // host shows its busy cursor over the program's windows, or its usual one.
    virtual void ShowBusyCursor(bool busy) { (void)busy; }
    // Said every little while of a long command, which takes no input: the host's own traffic
    // is answered meanwhile (where the pointer went, so the busy cursor shows there; a
    // compositor asking whether the program still runs), its input kept for the loop.
    virtual void KeepHostAnswered() {}
    // The window's pixels changed within the rectangles `changed` (which do not overlap); the
    // surface stays owned by the caller.
    virtual void Present(int id, cairo_surface_t* surface, std::span<const RECT> changed) = 0;

    virtual bool PollEvent(BackendEvent& event) = 0;
    // Waits up to timeoutMs (negative: no limit) for an event; returns whether one may be waiting.
    virtual bool WaitEvent(int timeoutMs) = 0;

    virtual bool SetClipboardText(const std::string& bytes) = 0;
    // Program bytes; a backend may stop at MaxHostTextBytes, and the clipboard takes no more.
    virtual bool GetClipboardText(std::string& bytes) = 0;
    virtual bool HasClipboardText() = 0;
    // The host's primary selection (the text selected last, pasted by the middle button), in
    // program bytes as the clipboard's; a host without one takes nothing and gives nothing.
    virtual bool SetPrimarySelectionText(const std::string& bytes) {
        (void)bytes;
        return false;
    }
    virtual bool GetPrimarySelectionText(std::string& bytes) {
        (void)bytes;
        return false;
    }

    virtual SIZE ScreenSize() = 0;
    // The part of the screen top-level windows may take, without the desktop's panels and docks.
    virtual RECT WorkArea() {
        SIZE screen = ScreenSize();
        return RECT{0, 0, screen.cx, screen.cy};
    }
    virtual uint64_t Milliseconds() = 0;
    // How many of the host's pixels make one of the program's, across and down. Everything the
    // program sees (window places and sizes, the mouse, the screen) stays in its own pixels; a
    // top-level window's image is made this many times larger with cairo's device scale, so
    // text and frames are drawn at the host's pixels, and Present is handed that image.
    virtual int PixelScale() { return 1; }
};

// The backend the platform runs on. Until one is installed, a headless backend is made on first
// use.
Backend& CurrentBackend();
// Installs `backend` (not owned; null returns to the default headless one).
void SetCurrentBackend(Backend* backend);
