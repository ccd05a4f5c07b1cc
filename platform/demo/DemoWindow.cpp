/*
 * Builds a main window with a menu, accelerators and a text pane, then pumps messages until the
 * quit message comes. Create must succeed before Run is called, since Run needs the window and the
 * accelerator table. Proc finds the object through a window property and passes each message to
 * Handle, which turns commands into calls on the pane and keeps the pane fitted above the status
 * strip. Destroying the window posts the quit message that ends Run.
 */
#include "DemoWindow.h"

#include <cstdio>
#include <string>

namespace {
constexpr const char* ClassName = "PlatformDemo";
constexpr const char* SelfProperty = "PlatformDemo";
DemoWindow* creating = nullptr; // the window whose WM_CREATE-time messages are arriving

// Mouse coordinates are signed 16-bit halves of lParam: 0xFFFF has to read as -1, not 65535.
short SignedLow(LPARAM value) {
    return static_cast<short>(LOWORD(value));
}
short SignedHigh(LPARAM value) {
    return static_cast<short>(HIWORD(value));
}
} // namespace

HMENU DemoWindow::MakeMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    if (!bar || !file)
        return nullptr;
    // The chain stops at the first append that fails. The text after a tab is only displayed; the
    // keys themselves work through the accelerator table made in Create.
    bool ok = AppendMenu(file, MF_STRING, Copy, "&Copy\tCtrl+C") &&
              AppendMenu(file, MF_STRING, Paste, "&Paste\tCtrl+V") &&
              AppendMenu(file, MF_STRING, UpperCase, "&Upper case") &&
              AppendMenu(file, MF_STRING, TitleFromText, "&Title from text") &&
              AppendMenu(file, MF_STRING, About, "&About...") &&
              AppendMenu(file, MF_SEPARATOR, 0, nullptr) &&
              AppendMenu(file, MF_STRING, Exit, "E&xit") &&
              AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    if (!ok) {
        DestroyMenu(bar);
        return nullptr;
    }
    return bar;
}

bool DemoWindow::Create(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = ClassName;
    if (!RegisterClass(&wc) || !TextPane::Register(instance))
        return false;
    // These carry the same ids as the menu items, so a key and a menu choice both arrive as
    // WM_COMMAND and end in the same case of OnCommand.
    static const ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'C', Copy},
        {FVIRTKEY | FCONTROL, 'V', Paste},
    };
    accelerators_ = CreateAcceleratorTable(keys, 2);
    HMENU menu = MakeMenu();
    if (!accelerators_ || !menu)
        return false;
    // CreateWindow sends messages before it returns, while hwnd_ is still unset. Proc uses this
    // pointer to tie the new window to its object on the first of them.
    creating = this;
    hwnd_ = CreateWindow(ClassName, Title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Left, Top, Width,
                         Height, nullptr, menu, instance, nullptr);
    creating = nullptr;
    if (!hwnd_)
        return false;
    RECT client;
    GetClientRect(hwnd_, &client);
    paneHwnd_ = pane_.Create(hwnd_, PaneId, RECT{0, 0, client.right, client.bottom - StatusHeight});
    if (!paneHwnd_)
        return false;
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    // Comes after the pane's Create, because the pane makes its caret on WM_SETFOCUS with the
    // character height measured there.
    SetFocus(paneHwnd_);
    return true;
}

int DemoWindow::Run() {
    MSG msg{};
    for (;;) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            continue; // the idle turn: nothing to do here, and PeekMessage has already waited
        if (msg.message == WM_QUIT)
            return static_cast<int>(msg.wParam);
        // Accelerators are tried first, and a message they take is not translated, so Ctrl+C does
        // not also reach the pane as a typed character.
        if (!TranslateAccelerator(hwnd_, accelerators_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

LRESULT CALLBACK DemoWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<DemoWindow*>(GetProp(hwnd, SelfProperty));
    if (!self && creating) {
        self = creating;
        self->hwnd_ = hwnd;
        SetProp(hwnd, SelfProperty, self);
    }
    if (!self)
        return DefWindowProc(hwnd, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT DemoWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(static_cast<UINT>(LOWORD(wParam)));
        return 0;
    case WM_SIZE:
        ReportRect("size", wParam);
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOVE:
        ReportRect("move", 0);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
        std::printf("main-down %d %d\n", SignedLow(lParam), SignedHigh(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        std::printf("main-dblclk\n");
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off to leave the
        // command. DefWindowProc must still get the message, or moving, sizing and closing would
        // stop working.
        std::printf("syscommand %#x\n", static_cast<unsigned>(wParam & 0xFFF0));
        return DefWindowProc(hwnd_, message, wParam, lParam);
    case WM_DESTROY:
        // Once the property is gone, later messages for this window go straight to DefWindowProc.
        RemoveProp(hwnd_, SelfProperty);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

void DemoWindow::OnCommand(UINT command) {
    std::printf("command %u\n", command);
    switch (command) {
    case Copy:
        pane_.Copy();
        break;
    case Paste:
        pane_.Paste();
        break;
    case UpperCase:
        pane_.UpperCase();
        break;
    case TitleFromText:
        SetWindowText(hwnd_, (std::string(Title) + " - " + pane_.FirstLine()).c_str());
        break;
    case Exit:
        // Sends WM_DESTROY before it returns; that posts the quit message, and Run then returns 0.
        DestroyWindow(hwnd_);
        break;
    case About:
        std::printf(
            "about answered %d\n",
            MessageBox(hwnd_, "A window of the platform, on the host's display.", "About", MB_OK));
        break;
    default:
        break;
    }
}

void DemoWindow::OnSize(int width, int height) {
    // WM_SIZE can arrive during CreateWindow, before there is a pane; Create sizes the pane
    // itself. A client height of 276 leaves the pane 252, and one of 24 or less leaves it 0 rather
    // than a negative height.
    if (paneHwnd_)
        MoveWindow(paneHwnd_, 0, 0, width, height > StatusHeight ? height - StatusHeight : 0, TRUE);
}

void DemoWindow::OnPaint() {
    PAINTSTRUCT ps;
    // The pair marks the window as painted; without it WM_PAINT would keep coming back.
    if (BeginPaint(hwnd_, &ps))
        EndPaint(hwnd_, &ps); // the class brush has drawn the status strip
}

void DemoWindow::ReportRect(const char* what, WPARAM detail) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    std::printf("%s %u rect %d %d %d %d zoomed=%d iconic=%d\n", what, static_cast<unsigned>(detail),
                static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                static_cast<int>(r.bottom), IsZoomed(hwnd_) ? 1 : 0, IsIconic(hwnd_) ? 1 : 0);
}
