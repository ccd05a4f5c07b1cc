/*
 * Shows a loaded help document in a scrolling top-level window. Open creates a viewer object and
 * hands it to the window through the creation parameters; Proc stores it as a window property,
 * finds it there for later messages and deletes it at WM_NCDESTROY. A resize lays out the rows
 * again, then refits the scroll range and the top row. Scroll bar, wheel and keys all end in
 * ScrollTo, which keeps top_ in range, and OnPaint draws from rows_ and top_. A shared list of
 * window handles lets a file's window be found again.
 */
#include "HelpWindow.h"

#include "kernel/HostFileName.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

const char ObjectProperty[] = "HelpWindow";
constexpr int Margin = 8;
constexpr int PreferredWidth = 560;

// The file itself, however the path to it was written.
std::string IdentityOf(const std::string& path) {
    // realpath follows symbolic links and relative parts, so two spellings of one file compare
    // equal. A path it cannot resolve stands for itself. The result is allocated with malloc,
    // hence the free.
    char* resolved = realpath(HostFileName::ToHost(path.c_str()).c_str(), nullptr);
    if (!resolved)
        return path;
    std::string identity = resolved;
    free(resolved);
    return identity;
}

std::string TitleFor(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return "Help - " + (slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace

HelpWindow::HelpWindow(const std::string& path, const HelpDocument& document)
    : path_(path), identity_(IdentityOf(path)), document_(document) {}

// plain_ is a stock font and is not deleted here; bold_ was created by MakeFonts and belongs to
// the viewer.
HelpWindow::~HelpWindow() {
    if (bold_)
        DeleteObject(bold_);
}

bool HelpWindow::RegisterWindowClass() {
    // The class stays registered after a viewer closes, and registering the same name again would
    // fail.
    WNDCLASS known;
    if (GetClassInfo(nullptr, ClassName, &known))
        return true;
    WNDCLASS helpClass{};
    helpClass.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    helpClass.lpfnWndProc = Proc;
    helpClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    helpClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    helpClass.lpszClassName = ClassName;
    return RegisterClass(&helpClass) != 0;
}

HWND HelpWindow::Open(const std::string& path, const HelpDocument& document) {
    if (!RegisterWindowClass())
        return nullptr;
    auto* viewer = new (std::nothrow) HelpWindow(path, document);
    if (!viewer)
        return nullptr;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A screen 1024 wide gives min(560, 682) = 560 and a left edge at 1024 - 560 - 8 = 456; one
    // 640 wide gives a width of 426.
    int width = std::min(PreferredWidth, screenWidth * 2 / 3);
    int height = screenHeight * 3 / 4;
    // The window sits at the screen's right, beside the program it explains.
    HWND hwnd = CreateWindowEx(0, ClassName, TitleFor(path).c_str(),
                               WS_OVERLAPPEDWINDOW | WS_VSCROLL, screenWidth - width - Margin,
                               Margin, width, height, nullptr, nullptr, nullptr, viewer);
    if (!hwnd) {
        delete viewer; // WM_NCCREATE never took it
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return hwnd;
}

std::vector<HWND>& HelpWindow::Windows() {
    // Never destroyed, so a window closed during the program's exit still finds it.
    static auto* windows = new std::vector<HWND>;
    return *windows;
}

// Returns a copy, so a caller may destroy windows while walking it; WM_NCDESTROY erases from the
// list behind Windows(), which would upset a walk over that one.
std::vector<HWND> HelpWindow::All() {
    std::vector<HWND> found;
    for (HWND w : Windows())
        if (IsWindow(w) && FromWindow(w))
            found.push_back(w);
    return found;
}

HWND HelpWindow::Find(const std::string& path) {
    std::string identity = IdentityOf(path);
    for (HWND w : All())
        if (FromWindow(w)->identity_ == identity)
            return w;
    return nullptr;
}

void HelpWindow::BringForward(HWND hwnd) {
    if (IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetActiveWindow(hwnd);
    if (HelpWindow* viewer = FromWindow(hwnd))
        viewer->ScrollTo(0);
}

// The pointer leads into the viewer: a resize replaces the rows behind it, and it dangles once the
// window is destroyed.
const std::vector<HelpLayout::Row>* HelpWindow::RowsOf(HWND hwnd) {
    HelpWindow* viewer = FromWindow(hwnd);
    return viewer ? &viewer->rows_ : nullptr;
}

int HelpWindow::TopRowOf(HWND hwnd) {
    HelpWindow* viewer = FromWindow(hwnd);
    return viewer ? viewer->top_ : -1;
}

HelpWindow* HelpWindow::FromWindow(HWND hwnd) {
    return static_cast<HelpWindow*>(GetProp(hwnd, ObjectProperty));
}

LRESULT CALLBACK HelpWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the viewer passed by Open. Once the property is set, the window owns it;
    // on either failure before that, FALSE stops the creation and Open deletes the viewer.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<LPCREATESTRUCT>(lParam);
        auto* viewer = static_cast<HelpWindow*>(create->lpCreateParams);
        viewer->hwnd_ = hwnd;
        try {
            Windows().push_back(hwnd);
        } catch (...) {
            return FALSE;
        }
        if (!SetProp(hwnd, ObjectProperty, viewer)) {
            Windows().pop_back();
            return FALSE;
        }
    }
    HelpWindow* viewer = FromWindow(hwnd);
    if (!viewer)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // This is the last message a window gets. The property and the list entry go before the
        // viewer, so no lookup can return a deleted object.
        RemoveProp(hwnd, ObjectProperty);
        std::erase(Windows(), hwnd);
        delete viewer;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Nothing may leave the window procedure by exception; the message is then left undone.
    try {
        return viewer->Handle(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT HelpWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        MakeFonts();
        return 0;
    case WM_SIZE:
        // The order matters: the scroll range is computed from the new rows, and ScrollTo then
        // pulls top_ back if there are now fewer of them.
        Layout();
        UpdateScrollBar();
        ScrollTo(top_);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        ScrollTo(top_ - wheel_.Take(GET_WHEEL_DELTA_WPARAM(wParam)));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    default:
        // On WM_CLOSE the default is to destroy the window, which brings WM_NCDESTROY and deletes
        // this object, so no member may be touched after this call.
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

// Text in the system font, headings in its bold cut.
void HelpWindow::MakeFonts() {
    plain_ = reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONT description{};
    if (GetObject(plain_, sizeof description, &description)) {
        description.lfWeight = FW_BOLD;
        bold_ = CreateFontIndirect(&description);
    }
    HDC dc = GetDC(hwnd_);
    TEXTMETRIC metrics{};
    for (HFONT font : {plain_, bold_ ? bold_ : plain_}) {
        HGDIOBJ previous = SelectObject(dc, font);
        GetTextMetrics(dc, &metrics);
        // Plain and bold rows share the height of the taller font. rowHeight_ starts at 1 and only
        // grows, so it can be used as a divisor.
        rowHeight_ = std::max<int>(rowHeight_, metrics.tmHeight + metrics.tmExternalLeading);
        SelectObject(dc, previous);
    }
    ReleaseDC(hwnd_, dc);
}

void HelpWindow::Layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    int width = std::max<int>(1, client.right - 2 * Margin);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, plain_);
    auto measure = [&](const std::string& text, bool bold) {
        // The font is chosen as in OnPaint, headings falling back to plain when there is no bold
        // one; otherwise the measured widths would not match the drawn text.
        SelectObject(dc, bold && bold_ ? bold_ : plain_);
        SIZE size{0, 0};
        GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    rows_ = HelpLayout::Build(document_, width, measure);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
}

int HelpWindow::PageRows() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // Counts whole rows only: a client height of 408 with rows of 16 gives (408 - 8) / 16 = 25, so
    // 90 rows make LastTop 65. A tiny window still counts as one row, which keeps paging moving.
    return std::max(1, static_cast<int>((client.bottom - Margin) / RowHeight()));
}

int HelpWindow::LastTop() const {
    return std::max(0, static_cast<int>(rows_.size()) - PageRows());
}

// Showing or hiding the bar changes the width, which lays the rows out again (WM_SIZE) and may
// change the range; a second pass settles it.
void HelpWindow::UpdateScrollBar() {
    if (updatingScrollBar_)
        return;
    // SetScrollRange can send WM_SIZE back into Handle before it returns. The flag makes that
    // nested call stop here after Layout has replaced the rows, so LastTop() below may differ from
    // last. Two passes are the limit, as a bar that comes and goes could otherwise keep the loop
    // running.
    updatingScrollBar_ = true;
    for (int pass = 0; pass < 2; ++pass) {
        int last = LastTop();
        SetScrollRange(hwnd_, SB_VERT, 0, last, TRUE);
        if (last == LastTop())
            break;
    }
    updatingScrollBar_ = false;
    SetScrollPos(hwnd_, SB_VERT, top_, TRUE);
}

void HelpWindow::ScrollTo(int top) {
    top = std::clamp(top, 0, LastTop());
    // The bar's own position is compared too, so one that differs from top_ is set again. When
    // nothing moves nothing is invalidated; after a resize the repaint comes from the class's
    // redraw styles.
    if (top == top_ && GetScrollPos(hwnd_, SB_VERT) == top)
        return;
    top_ = top;
    SetScrollPos(hwnd_, SB_VERT, top_, TRUE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void HelpWindow::OnVScroll(int code) {
    switch (code) {
    case SB_LINEUP:
        ScrollTo(top_ - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(top_ + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(top_ - PageRows());
        break;
    case SB_PAGEDOWN:
        ScrollTo(top_ + PageRows());
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(LastTop());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The position is asked of the scroll bar because the message carries it in 16 bits only.
        ScrollTo(GetScrollTrackPos(hwnd_, SB_VERT));
        break;
    default:
        break;
    }
}

void HelpWindow::OnKeyDown(UINT key) {
    if (key == VK_ESCAPE) { // closes the window, as its Close command does
        PostMessage(hwnd_, WM_CLOSE, 0, 0);
        return;
    }
    static const struct {
        UINT key;
        int code;
    } keys[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    for (const auto& each : keys)
        if (each.key == key)
            OnVScroll(each.code);
}

void HelpWindow::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ previous = SelectObject(dc, plain_);
    // Rows above the damaged area are skipped: with rows of 16 and a damaged top of 40, (40 - 8) /
    // 16 = 2, so drawing starts two rows below top_.
    int firstRow = top_ + std::max(0, static_cast<int>(paint.rcPaint.top - Margin) / RowHeight());
    // One row more than a full page, for the row cut off by the lower edge.
    int end = std::min<int>(static_cast<int>(rows_.size()), top_ + PageRows() + 1);
    for (int row = firstRow; row < end; ++row) {
        const HelpLayout::Row& shown = rows_[static_cast<size_t>(row)];
        SelectObject(dc, shown.bold && bold_ ? bold_ : plain_);
        for (const HelpLayout::Cell& cell : shown.cells)
            TextOut(dc, Margin + cell.x, Margin + (row - top_) * RowHeight(), cell.text.data(),
                    static_cast<int>(cell.text.size()));
    }
    SelectObject(dc, previous);
    EndPaint(hwnd_, &paint);
}
