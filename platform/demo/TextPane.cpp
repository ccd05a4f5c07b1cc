/*
 * Keeps text as a list of lines and edits it only at the end, where the caret stands. Typing,
 * pasting and upper-casing change lines_ and then call Refresh, which repaints the whole pane and
 * moves the caret. The list must hold at least one line, because the caret and the editing code
 * use its last element. Painting and caret placement share one fixed-width font and the cell size
 * found by Measure, so Create has to run before the pane gets the focus.
 */
#include "TextPane.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char* SelfProperty = "DemoTextPane";
constexpr int CaretWidth = 2;

short SignedLow(LPARAM value) {
    return static_cast<short>(LOWORD(value));
}
short SignedHigh(LPARAM value) {
    return static_cast<short>(HIWORD(value));
}

// The high bit says the key is down; the low bit is the toggle state and must not count.
bool IsDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Lower-case letters lie 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is left out because
// it is the division sign, and 0xFF because 0x20 below it is 0xDF, another lower-case letter.
unsigned char UpperOf(unsigned char ch) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7))
        return static_cast<unsigned char>(ch - 0x20);
    return ch;
}
} // namespace

bool TextPane::Register(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = ClassName;
    return RegisterClass(&wc) != FALSE;
}

HWND TextPane::Create(HWND parent, int id, const RECT& rect) {
    hwnd_ = CreateWindow(ClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (!hwnd_)
        return nullptr;
    // Set only after CreateWindow returns, so messages sent during creation get the default
    // handling in Proc.
    SetProp(hwnd_, SelfProperty, this);
    Measure();
    return hwnd_;
}

LRESULT CALLBACK TextPane::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TextPane*>(GetProp(hwnd, SelfProperty));
    if (!self)
        return DefWindowProc(hwnd, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT TextPane::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        // The caret is shared by the thread's windows, so it is made on gaining the focus and
        // destroyed on losing it.
        CreateCaret(hwnd_, nullptr, CaretWidth, charHeight_);
        SetCaretPos(CaretCell().x, CaretCell().y);
        ShowCaret(hwnd_);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        return 0;
    case WM_CHAR:
        Type(static_cast<unsigned char>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        OnMouse(message, lParam);
        return 0;
    case WM_DESTROY:
        RemoveProp(hwnd_, SelfProperty);
        return 0;
    default:
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

void TextPane::Measure() {
    HDC dc = GetDC(hwnd_);
    if (!dc)
        return;
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm)) {
        // In a fixed-width font the average width is every character's width, which lets CaretCell
        // multiply instead of measuring text. If no metrics can be had, the earlier values stay.
        charWidth_ = tm.tmAveCharWidth;
        charHeight_ = tm.tmHeight + tm.tmExternalLeading;
    }
    ReleaseDC(hwnd_, dc);
}

// With lines "ab" and "c" and cells of 8 by 16, the caret is at Margin + 8, Margin + 16: just
// after the "c" on the second row.
POINT TextPane::CaretCell() const {
    return POINT{Margin + static_cast<int>(lines_.back().size()) * charWidth_,
                 Margin + static_cast<int>(lines_.size() - 1) * charHeight_};
}

void TextPane::Type(unsigned char ch) {
    if (ch == '\r') {
        lines_.emplace_back();
    } else if (ch == '\b') {
        // Backspace on an empty line removes that line and so joins the caret to the end of the
        // one before. The first line is never removed, which keeps lines_ from becoming empty.
        if (!lines_.back().empty())
            lines_.back().pop_back();
        else if (lines_.size() > 1)
            lines_.pop_back();
    } else if (ch >= ' ') {
        lines_.back().push_back(static_cast<char>(ch));
    } else {
        return; // other control bytes are commands, not text
    }
    Refresh();
}

void TextPane::Refresh() {
    // Erases the background too, or characters just deleted would stay on screen. UpdateWindow
    // then paints at once instead of waiting for the queue.
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    SetCaretPos(CaretCell().x, CaretCell().y);
}

void TextPane::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (!dc)
        return;
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    for (size_t i = 0; i < lines_.size(); ++i)
        TextOut(dc, Margin, Margin + static_cast<int>(i) * charHeight_, lines_[i].data(),
                static_cast<int>(lines_[i].size()));
    if (frame_ > 0) {
        // A bar that walks along the bottom, one step per frame drawn.
        RECT client;
        GetClientRect(hwnd_, &client);
        // In a client 400 wide the bar runs from x = 0 to 391 and frame 392 starts again at 0. A
        // client 8 wide or less uses 1 as the divisor, which avoids dividing by zero and holds the
        // bar at 0.
        int x = frame_ % (client.right > 8 ? client.right - 8 : 1);
        RECT bar{x, client.bottom - 6, x + 8, client.bottom - 2};
        InvertRect(dc, &bar);
    }
    EndPaint(hwnd_, &ps);
}

void TextPane::OnKeyDown(WPARAM key) {
    // VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the arrows. Keys that make text
    // are not reported here; they reach Type as WM_CHAR.
    bool named = (key >= VK_F1 && key <= VK_F12) || (key >= VK_PRIOR && key <= VK_DOWN) ||
                 key == VK_INSERT || key == VK_DELETE || key == VK_ESCAPE || key == VK_TAB;
    if (named)
        std::printf("key %u shift=%d ctrl=%d\n", static_cast<unsigned>(key), IsDown(VK_SHIFT),
                    IsDown(VK_CONTROL));
}

void TextPane::OnMouse(UINT message, LPARAM lParam) {
    int x = SignedLow(lParam), y = SignedHigh(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(hwnd_);
        // With the capture, drags and the release arrive even when the pointer has left the pane,
        // where coordinates can be negative.
        SetCapture(hwnd_);
        std::printf("pane-down %d %d\n", x, y);
        break;
    case WM_LBUTTONDBLCLK:
        std::printf("pane-dblclk %d %d\n", x, y);
        break;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd_)
            std::printf("pane-drag %d %d\n", x, y);
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        std::printf("pane-up %d %d\n", x, y);
        break;
    default:
        break;
    }
}

// Line breaks go between lines only: "ab" and "c" give "ab\r\nc", with none at the end.
std::string TextPane::AllText() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines_[i];
    }
    return text;
}

void TextPane::Copy() {
    std::string text = AllText();
    // CF_TEXT needs a terminating zero, hence the extra byte, and the clipboard needs a moveable
    // block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    if (!block)
        return;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd_)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // On success the system owns the block and it must not be freed here; on failure it is still
    // ours.
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

void TextPane::Paste() {
    if (!OpenClipboard(hwnd_))
        return;
    HANDLE block = GetClipboardData(CF_TEXT);
    const char* bytes =
        block ? static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(block))) : nullptr;
    // The block belongs to the clipboard, so its text is copied before it is unlocked and the
    // clipboard closed.
    std::string text = bytes ? bytes : "";
    if (bytes)
        GlobalUnlock(static_cast<HGLOBAL>(block));
    CloseClipboard();
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the pair "\r\n" starts a new line. Other control bytes, a lone "\n" or a tab among
        // them, are dropped: "a\tb\r\nc" adds "ab" to the last line and then starts a line "c".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines_.emplace_back();
            ++i;
        } else if (static_cast<unsigned char>(text[i]) >= ' ') {
            lines_.back().push_back(text[i]);
        }
    }
    Refresh();
}

void TextPane::UpperCase() {
    // Goes through unsigned char because a plain char may be negative for bytes from 0x80 up,
    // outside the ranges UpperOf tests.
    for (std::string& line : lines_)
        for (char& ch : line)
            ch = static_cast<char>(UpperOf(static_cast<unsigned char>(ch)));
    Refresh();
}

void TextPane::Animate(int frames) {
    auto start = std::chrono::steady_clock::now();
    MSG msg;
    // frame_ is the loop counter and also what OnPaint reads to place the bar. Each pass paints in
    // full before the next begins.
    for (frame_ = 1; frame_ <= frames; ++frame_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateWindow(hwnd_);
        // Looking at the queue shows the frame, as a drawing loop in the program would.
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
    }
    // Zero turns the bar off, and the Refresh wipes it from the pane; that last repaint is
    // included in the time reported.
    frame_ = 0;
    Refresh();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("animated %d frames in %lld ms\n", frames, static_cast<long long>(elapsed.count()));
}
