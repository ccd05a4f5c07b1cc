/*
 * Lets a test play the user and the desktop against a headless backend. Input becomes
 * BackendEvents pushed to the backend, and the results are read back through UserReadout, the
 * window calls and the backend itself. A push alone does not run the program's handlers: the test
 * calls RunUntilIdle to dispatch messages, or the program runs its own loop and the idle script
 * feeds it step by step. The constructor makes its backend the current one and the destructor
 * clears it, so only one driver can be in use at a time.
 */
#include "TestDriver.h"
#include "PlatformStart.h"
#include "backend/HeadlessBackend.h"
#include "backend/KeyboardLayout.h"
#include "gdi/DeviceContext.h"
#include "gdi/GdiObjectTable.h"
#include "gdi/PendingDrawing.h"
#include "gdi/SurfaceDC.h"
#include "user/UserReadout.h"

#include <cstdlib>
#include <filesystem>

namespace {
// The cast checks nothing, so callers must pass a value that came from BackendEvent::Kind.
BackendEvent::Kind KindOf(int kind) {
    return static_cast<BackendEvent::Kind>(kind);
}

int ButtonOf(TestDriver::Button button) {
    switch (button) {
    case TestDriver::Button::Right:
        return BackendEvent::Right;
    case TestDriver::Button::Middle:
        return BackendEvent::Middle;
    default:
        return BackendEvent::Left;
    }
}
// A point on screen in the coordinates of the top-level window's host window.
POINT LocalTo(HWND topLevel, POINT screen) {
    // For a window whose corner is at (100, 50), the screen point (130, 70) becomes (30, 20). When
    // no rectangle is found, the point stays in screen coordinates.
    RECT rect;
    bool visible = false;
    if (!UserReadout::ScreenRect(topLevel, rect, visible))
        return screen;
    return POINT{screen.x - rect.left, screen.y - rect.top};
}
} // namespace

// What an earlier driver left is cleared first, and the backend is made current before the
// platform starts. The idle script is set last, and with no steps it goes straight to its end.
TestDriver::TestDriver() : backend_(std::make_unique<HeadlessBackend>()) {
    UserReadout::Reset();
    SetCurrentBackend(backend_.get());
    PlatformStart::ForTests();
    // No script yet: a loop that waits for input that will never come is told to quit.
    SetIdleScript({});
}

// The current backend is cleared here, before backend_ is freed with the other members, so the
// platform is not left holding a dead pointer.
TestDriver::~TestDriver() {
    UserReadout::Reset();
    SetCurrentBackend(nullptr);
}

// The host window is looked up now, not when the event is handled. For mouse events the point must
// already be in that window's coordinates. Callers pass 0 or an empty point for what their kind of
// event does not use.
void TestDriver::Push(int kind, HWND topLevel, POINT point, UINT key, int button,
                      unsigned char text) {
    BackendEvent event;
    event.kind = KindOf(kind);
    event.hostWindow = UserReadout::HostWindowOf(topLevel);
    event.point = point;
    event.virtualKey = key;
    event.button = button;
    event.text = text;
    backend_->PushEvent(event);
}

void TestDriver::KeyDown(UINT vk) {
    Push(static_cast<int>(BackendEvent::Kind::KeyDown), nullptr, {}, vk, 0, 0);
}

void TestDriver::KeyUp(UINT vk) {
    Push(static_cast<int>(BackendEvent::Kind::KeyUp), nullptr, {}, vk, 0, 0);
}

void TestDriver::Modifiers(unsigned modifiers, bool down) {
    const UINT keys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    const unsigned bits[] = {Shift, Ctrl, Alt};
    for (int i = 0; i < 3; ++i) {
        // Keys go down in the order Shift, Ctrl, Alt and come up in reverse, as k runs 2, 1, 0.
        // Shift with Ctrl therefore gives Shift down, Ctrl down, the key, Ctrl up, Shift up.
        int k = down ? i : 2 - i;
        if (modifiers & bits[k])
            down ? KeyDown(keys[k]) : KeyUp(keys[k]);
    }
}

void TestDriver::PressKey(UINT vk, unsigned modifiers) {
    Modifiers(modifiers, true);
    KeyDown(vk);
    KeyUp(vk);
    Modifiers(modifiers, false);
}

// A character that has a key is typed as a full press, with Shift around it if needed; one without
// goes in as a bare Text event. Reading the bytes as unsigned char keeps those above 127 positive.
void TestDriver::TypeText(const std::string& bytes) {
    for (unsigned char ch : bytes) {
        UINT vk = 0;
        bool shift = false;
        if (KeyboardLayout::KeyFor(ch, vk, shift))
            PressKey(vk, shift ? Shift : None);
        else
            Push(static_cast<int>(BackendEvent::Kind::Text), nullptr, {}, 0, 0, ch);
    }
}

// A key pressed in the active window.
BackendEvent TestDriver::KeyPress(UINT vk) {
    BackendEvent press;
    press.kind = BackendEvent::Kind::KeyDown;
    press.hostWindow = UserReadout::HostWindowOf(nullptr);
    press.virtualKey = vk;
    return press;
}

// No release is pushed, so a test that wants the key let go has to call KeyUp itself.
void TestDriver::KeyStillHeld(UINT vk) {
    BackendEvent press = KeyPress(vk);
    press.heldOnArrival = true;
    backend_->PushEvent(press);
}

// The text goes between the press and the release, one event for each byte, so a character of two
// bytes makes two events. With `typed` empty, only the press and the release are pushed.
void TestDriver::TypeOnLayout(UINT vk, const std::string& typed, bool altGr) {
    BackendEvent press = KeyPress(vk);
    press.typedByHost = true;
    press.altGr = altGr;
    backend_->PushEvent(press);
    for (unsigned char ch : typed)
        Push(static_cast<int>(BackendEvent::Kind::Text), nullptr, {}, 0, 0, ch);
    KeyUp(vk);
}

// The text event is built by hand because Push cannot set withAlt. It reuses the press's host
// window, so both reach the same one.
void TestDriver::TypeWithAltOnLayout(UINT vk, unsigned char typed) {
    BackendEvent press = KeyPress(vk);
    press.typedByHost = true;
    backend_->PushEvent(press);
    BackendEvent text;
    text.kind = BackendEvent::Kind::Text;
    text.hostWindow = press.hostWindow;
    text.text = typed;
    text.withAlt = true;
    backend_->PushEvent(text);
    KeyUp(vk);
}

HWND TestDriver::TopLevelAt(POINT screen) const {
    std::vector<HWND> topLevels = UserReadout::TopLevels();
    // The first match wins, so the order of TopLevels decides between windows that overlap. Right
    // and bottom edges are outside: a window from 0 to 100 holds 99 but not 100.
    for (HWND h : topLevels) {
        RECT rect;
        bool visible = false;
        if (UserReadout::ScreenRect(h, rect, visible) && visible && screen.x >= rect.left &&
            screen.x < rect.right && screen.y >= rect.top && screen.y < rect.bottom)
            return h;
    }
    // A point outside the visible windows goes to the first top-level window, shown or not. The
    // local point can then be negative or beyond the window's size.
    return topLevels.empty() ? nullptr : topLevels.front();
}

void TestDriver::MouseMoveScreen(POINT screen) {
    HWND top = TopLevelAt(screen);
    POINT local = LocalTo(top, screen);
    Push(static_cast<int>(BackendEvent::Kind::MouseMove), top, local, 0, 0, 0);
}

void TestDriver::MouseDownScreen(POINT screen, Button button) {
    HWND top = TopLevelAt(screen);
    POINT local = LocalTo(top, screen);
    Push(static_cast<int>(BackendEvent::Kind::MouseDown), top, local, 0, ButtonOf(button), 0);
}

void TestDriver::MouseUpScreen(POINT screen, Button button) {
    HWND top = TopLevelAt(screen);
    POINT local = LocalTo(top, screen);
    Push(static_cast<int>(BackendEvent::Kind::MouseUp), top, local, 0, ButtonOf(button), 0);
}

// No messages run between the two events, so both are aimed using the windows as they stand now,
// before the press has had any effect.
void TestDriver::ClickScreen(POINT screen) {
    MouseDownScreen(screen);
    MouseUpScreen(screen);
}

// The point is given in hwnd's client coordinates, but the event goes to whichever top-level
// window lies there on screen. That can be another window if one covers hwnd.
void TestDriver::Wheel(HWND hwnd, POINT client, int delta, bool horizontal) {
    ClientToScreen(hwnd, &client);
    HWND top = TopLevelAt(client);
    BackendEvent event;
    event.kind = horizontal ? BackendEvent::Kind::HorizontalWheel : BackendEvent::Kind::Wheel;
    event.hostWindow = UserReadout::HostWindowOf(top);
    event.point = LocalTo(top, client);
    event.wheel = delta;
    backend_->PushEvent(event);
}

void TestDriver::MouseMove(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    MouseMoveScreen(client);
}

void TestDriver::MouseDown(HWND hwnd, POINT client, Button button) {
    ClientToScreen(hwnd, &client);
    MouseDownScreen(client, button);
}

void TestDriver::MouseUp(HWND hwnd, POINT client, Button button) {
    ClientToScreen(hwnd, &client);
    MouseUpScreen(client, button);
}

void TestDriver::Click(HWND hwnd, POINT client, Button button) {
    MouseDown(hwnd, client, button);
    MouseUp(hwnd, client, button);
}

void TestDriver::RequestClose(HWND topLevel) {
    Push(static_cast<int>(BackendEvent::Kind::CloseRequest), topLevel, {}, 0, 0, 0);
}

void TestDriver::ResizeHost(HWND topLevel, int width, int height) {
    BackendEvent event;
    event.kind = BackendEvent::Kind::Resize;
    event.hostWindow = UserReadout::HostWindowOf(topLevel);
    event.size = SIZE{width, height};
    backend_->PushEvent(event);
}

// Unlike the mouse events, a move carries its point in screen coordinates.
void TestDriver::MoveHost(HWND topLevel, POINT screen) {
    BackendEvent event;
    event.kind = BackendEvent::Kind::Move;
    event.hostWindow = UserReadout::HostWindowOf(topLevel);
    event.point = screen;
    backend_->PushEvent(event);
}

// The rectangle is split into a corner and a size: left 10, top 20, right 210, bottom 120 gives
// the point (10, 20) and the size 200 by 100. A state other than Minimized or Maximized is sent as
// Restore.
void TestDriver::SetHostState(HWND topLevel, HostState state, RECT screen) {
    BackendEvent event;
    event.kind = state == HostState::Minimized   ? BackendEvent::Kind::Minimize
                 : state == HostState::Maximized ? BackendEvent::Kind::Maximize
                                                 : BackendEvent::Kind::Restore;
    event.hostWindow = UserReadout::HostWindowOf(topLevel);
    event.point = POINT{screen.left, screen.top};
    event.size = SIZE{screen.right - screen.left, screen.bottom - screen.top};
    backend_->PushEvent(event);
}

// Gives the default look when the window has no host window or no screen rectangle.
TestDriver::HostLook TestDriver::HostWindowLook(HWND topLevel) const {
    HostLook look;
    const HeadlessBackend::HostWindow* host =
        backend_->FindHostWindow(UserReadout::HostWindowOf(topLevel));
    RECT rect;
    bool visible = false;
    if (!host || !UserReadout::ScreenRect(topLevel, rect, visible))
        return look;
    look.sizable = host->traits.sizable;
    look.captioned = host->traits.captioned;
    look.sizingBorder = host->traits.sizingBorder;
    // captionRight is measured from the window's right edge, the other three from its left or top.
    // In a window 300 wide, a captionRight of 60 ends the drag area at 240.
    if (look.captioned)
        look.dragArea =
            RECT{host->traits.captionLeft, host->traits.captionTop,
                 rect.right - rect.left - host->traits.captionRight, host->traits.captionBottom};
    look.icon = host->icon;
    look.iconWidth = host->iconWidth;
    // The backend knows the owner by its host number, so the top-level windows are searched for
    // the one with that number. The test for 0 keeps an unowned window from matching one that has
    // no host window.
    for (HWND h : UserReadout::TopLevels()) {
        if (host->traits.ownerHostWindow &&
            UserReadout::HostWindowOf(h) == host->traits.ownerHostWindow)
            look.owner = h;
    }
    return look;
}

bool TestDriver::MenuBarItemRect(HWND topLevel, int barIndex, RECT& screen) const {
    return UserReadout::MenuBarItemRect(topLevel, barIndex, screen);
}

bool TestDriver::OpenPopupItemRect(int level, int itemIndex, RECT& screen) const {
    return UserReadout::OpenPopupItemRect(level, itemIndex, screen);
}

bool TestDriver::IsMenuOpen() const {
    return UserReadout::IsMenuOpen();
}

// The messages have to run between the two clicks, because the item has a rectangle only once its
// popup is open. The second run lets the choice take effect before returning. Both clicks aim at
// the middle of their rectangle.
bool TestDriver::ChooseMenuItem(HWND topLevel, int barIndex, int itemIndex) {
    RECT bar;
    if (!MenuBarItemRect(topLevel, barIndex, bar))
        return false;
    POINT title{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    ClickScreen(title);
    RunUntilIdle();
    RECT item;
    if (!OpenPopupItemRect(0, itemIndex, item))
        return false;
    ClickScreen(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    RunUntilIdle();
    return true;
}

void TestDriver::AdvanceClock(uint32_t ms) {
    backend_->AdvanceClock(ms);
}

void TestDriver::SetClockStepPerReading(uint32_t ms) {
    backend_->SetClockStepPerReading(ms);
}

bool TestDriver::BusyCursorShown() const {
    return backend_->BusyCursorShown();
}

std::vector<uint64_t> TestDriver::BusyCursorTimes() const {
    return backend_->BusyCursorTimes();
}

std::vector<uint64_t> TestDriver::HostAnsweredTimes() const {
    return backend_->HostAnsweredTimes();
}

std::vector<uint64_t> TestDriver::PresentTimes() const {
    return backend_->PresentTimes();
}

uint64_t TestDriver::Now() const {
    return backend_->Milliseconds();
}

// The count includes messages an accelerator took, but not WM_QUIT. The limit ends the loop when
// handlers keep posting new messages, so a result equal to `limit` means the queue may not be
// empty.
int TestDriver::RunUntilIdle(HWND accelWindow, HACCEL accelerators, int limit) {
    int count = 0;
    MSG msg;
    // PM_NOYIELD: the test's own loop never runs the idle script.
    while (count < limit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        // PeekMessage reports WM_QUIT like any other message, so it has to be caught here. The
        // quit code is kept for the test and the loop stops.
        if (msg.message == WM_QUIT) {
            quitSeen_ = true;
            quitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        ++count;
        if (accelerators && TranslateAccelerator(accelWindow, accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return count;
}

// Replaces the script under way and starts from its first step, with the ending ready to run
// again. Without `onEnd`, the ending posts a quit message.
void TestDriver::SetIdleScript(std::vector<std::function<void()>> steps,
                               std::function<void()> onEnd) {
    steps_ = std::move(steps);
    onEnd_ = std::move(onEnd);
    nextStep_ = 0;
    endRun_ = false;
    idleTurnSeen_ = false;
    backend_->SetIdleHook([this] { RunIdleStep(); });
}

// Called by the backend's idle hook, and acts on every second call. With two steps, calls 2 and 4
// run them, call 6 runs the ending, and calls 1, 3 and 5 only let the program idle.
void TestDriver::RunIdleStep() {
    // A step runs only after the program has had an idle turn since the last one: the first
    // empty look at the queue lets the program's loop do its idle work, the next one feeds input.
    if (!idleTurnSeen_) {
        idleTurnSeen_ = true;
        return;
    }
    // Cleared before the step runs, so a nested loop started by the step also gets an idle turn
    // before its first input.
    idleTurnSeen_ = false;
    if (nextStep_ < steps_.size()) {
        // Take the step out first: it may run a nested loop that comes back here.
        auto step = steps_[nextStep_++];
        // This is a copy, so the step may call SetIdleScript and replace the list it came from
        // while it is still running.
        step();
        return;
    }
    if (endRun_)
        return;
    // Set before the ending runs, so a nested loop inside `onEnd_` does not start it a second
    // time. Later idle calls do nothing until a new script is set.
    endRun_ = true;
    if (onEnd_)
        onEnd_();
    else
        PostQuitMessage(ScriptEndedExitCode);
}

// The buffer has one byte more than the text, for the NUL GetWindowText writes. The string is then
// cut to the length really copied, which drops that byte.
std::string TestDriver::WindowText(HWND hwnd) const {
    int n = GetWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(got));
    return text;
}

RECT TestDriver::WindowRect(HWND hwnd) const {
    // Zeroed first, so a call that fills in nothing gives an empty rectangle and not stray values.
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT TestDriver::ClientRect(HWND hwnd) const {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

bool TestDriver::IsVisible(HWND hwnd) const {
    return IsWindowVisible(hwnd) != FALSE;
}

HWND TestDriver::Focus() const {
    return GetFocus();
}

HWND TestDriver::ActiveWindow() const {
    return GetActiveWindow();
}

POINT TestDriver::CaretPos() const {
    POINT p{};
    GetCaretPos(&p);
    return p;
}

SIZE TestDriver::CaretSize() const {
    return UserReadout::CaretSize();
}

HWND TestDriver::CaretOwner() const {
    return UserReadout::CaretOwner();
}

bool TestDriver::CaretShown() const {
    return UserReadout::CaretShown();
}

bool TestDriver::CaretDrawn() const {
    return UserReadout::CaretDrawn();
}

std::string TestDriver::ClipboardText() const {
    std::string text;
    backend_->GetClipboardText(text);
    return text;
}

void TestDriver::SetHostClipboardText(const std::string& bytes) {
    backend_->SetClipboardText(bytes);
}

std::string TestDriver::PrimarySelectionText() const {
    std::string text;
    backend_->GetPrimarySelectionText(text);
    return text;
}

void TestDriver::SetHostPrimarySelectionText(const std::string& bytes) {
    backend_->SetPrimarySelectionText(bytes);
}

const std::vector<UINT>& TestDriver::Beeps() const {
    return UserReadout::Beeps();
}

// 0xFFFFFFFF stands for no pixel: the window has no image or the point lies outside it. It cannot
// be mistaken for a colour, because RGB leaves the top byte 0.
uint32_t TestDriver::PixelAt(HWND hwnd, POINT client) const {
    UserReadout::Image image;
    if (!UserReadout::ImageOf(hwnd, image))
        return 0xFFFFFFFF;
    int x = image.clientOrigin.x + client.x, y = image.clientOrigin.y + client.y;
    cairo_surface_t* s = image.surface;
    // Drawing still waiting has to reach the surface first, and cairo must be flushed before its
    // memory is read directly; otherwise the pixel could be an old one.
    PendingDrawing::CarryOutWithOverlay(s);
    cairo_surface_flush(s);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) ||
        y >= cairo_image_surface_get_height(s))
        return 0xFFFFFFFF;
    // The stride is in bytes and can be more than four times the width, so the row is found with a
    // byte pointer and only then indexed by whole pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    // Cairo keeps red in the high byte and RGB puts it in the low one, so the two are swapped:
    // 0x00112233 comes back as 0x00332211.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

int TestDriver::PresentCount(HWND topLevel) const {
    const HeadlessBackend::HostWindow* host =
        backend_->FindHostWindow(UserReadout::HostWindowOf(topLevel));
    return host ? host->presentCount : 0;
}

std::vector<RECT> TestDriver::LastPresented(HWND topLevel) const {
    const HeadlessBackend::HostWindow* host =
        backend_->FindHostWindow(UserReadout::HostWindowOf(topLevel));
    return host ? host->lastPresented : std::vector<RECT>{};
}

// Returns the path written, or an empty string when there is no image or the file could not be
// saved. A relative path is placed under the output directory; an absolute one is used as it is.
std::string TestDriver::SavePng(HWND hwnd, const std::string& path) const {
    UserReadout::Image image;
    if (!UserReadout::ImageOf(hwnd, image))
        return "";
    std::filesystem::path full(path);
    if (full.is_relative()) {
        // Pictures of a test run outside ctest go to the temporary directory, never the source
        // tree.
        const char* dir = std::getenv("TAVRIN_TEST_OUTPUT");
        // Taking an error code keeps temp_directory_path from throwing. If it finds none, the
        // fallback becomes a path relative to the current directory.
        std::error_code noTemp;
        std::filesystem::path fallback =
            std::filesystem::temp_directory_path(noTemp) / "tavrin-test-output";
        full = (dir && *dir ? std::filesystem::path(dir) : fallback) / full;
    }
    // An error here is not looked at, because saving into a directory that does not exist fails
    // below and gives the empty result.
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    POINT origin = image.windowOrigin;
    // The surface can be larger than the window, so the window's part is copied out. A width or
    // height of 0 is raised to 1, giving a picture of at least one pixel.
    cairo_surface_t* crop = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, std::max(1, static_cast<int>(image.windowSize.cx)),
        std::max(1, static_cast<int>(image.windowSize.cy)));
    PendingDrawing::CarryOutWithOverlay(image.surface);
    cairo_t* cr = cairo_create(crop);
    // Shifting the source back by the window's origin puts its corner at (0, 0) of the crop: an
    // origin of (8, 30) is drawn at offset (-8, -30).
    cairo_set_source_surface(cr, image.surface, -origin.x, -origin.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool saved = SaveSurfacePng(crop, full.c_str());
    cairo_surface_destroy(crop);
    return saved ? full.string() : "";
}

TestDriver::Handles TestDriver::LiveHandles() const {
    Handles live;
    live.windows = UserReadout::LiveWindows();
    live.menus = UserReadout::LiveMenus();
    live.gdiObjects = GdiObjectTable::Instance().Count();
    live.deviceContexts = DeviceContext::LiveCount();
    return live;
}

int TestDriver::LastWaitMs() const {
    return backend_->LastWaitMs();
}

// Moving the keyboard from host window 1 to 2 pushes FocusLost for 1, then FocusGained for 2. The
// previous holder is read before SetKeyboardHost replaces it. Focusing the window that already has
// the keyboard pushes only FocusGained.
void TestDriver::FocusHost(HWND topLevel, bool focused) {
    int id = UserReadout::HostWindowOf(topLevel);
    int previous = backend_->KeyboardHost();
    if (focused && previous && previous != id) {
        BackendEvent lost;
        lost.kind = BackendEvent::Kind::FocusLost;
        lost.hostWindow = previous;
        backend_->PushEvent(lost);
    }
    BackendEvent event;
    event.kind = focused ? BackendEvent::Kind::FocusGained : BackendEvent::Kind::FocusLost;
    event.hostWindow = id;
    backend_->PushEvent(event);
    backend_->SetKeyboardHost(focused ? id : 0);
}

void TestDriver::KeyTakenByHost() {
    Push(static_cast<int>(BackendEvent::Kind::KeyTakenByHost), nullptr, {}, 0, 0, 0);
}

// Pushes just the second press, marked as such, and its release; a test that needs the first click
// makes it beforehand. Nothing is pushed when the window found has no rectangle.
void TestDriver::SecondCaptionClick(POINT screen) {
    HWND top = TopLevelAt(screen);
    RECT rect;
    bool visible = false;
    if (!UserReadout::ScreenRect(top, rect, visible))
        return;
    BackendEvent press;
    press.kind = BackendEvent::Kind::MouseDown;
    press.hostWindow = UserReadout::HostWindowOf(top);
    press.point = LocalTo(top, screen);
    press.secondClick = true;
    backend_->PushEvent(press);
    MouseUpScreen(screen);
}

// Windows with host number 0 are skipped, since 0 is also what FocusHost stores when the keyboard
// is with none of them.
HWND TestDriver::HostKeyboard() const {
    for (HWND h : UserReadout::TopLevels()) {
        int id = UserReadout::HostWindowOf(h);
        if (id && id == backend_->KeyboardHost())
            return h;
    }
    return nullptr;
}

// The place belongs to one host window at a time, so asking about another top-level window gives
// an empty rectangle.
RECT TestDriver::TextInputPlace(HWND topLevel) const {
    int host = UserReadout::HostWindowOf(topLevel);
    return host && backend_->TextInputHost() == host ? backend_->TextInputPlace() : RECT{};
}
