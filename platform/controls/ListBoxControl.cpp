/*
 * Keeps a list of strings, at most one of them selected, and answers the messages, keys, mouse and
 * scroll bar of a list box. Selection changes asked for by the user or the program go through
 * Select, which scrolls the item into view and can notify the parent; scrolling goes through
 * SetTop, which keeps top_ in range. Inserting and deleting shift selection_ so that it stays with
 * its item, then bring the scroll bar up to date. OnPaint reads items_, top_ and selection_, so a
 * change to them must be followed by an invalidation.
 */
#include "ListBoxControl.h"

#include "ControlPaint.h"
#include "ControlPainting.h"
#include "FontDC.h"
#include "kernel/Utf8.h"

#include <algorithm>
#include <cstring>

namespace {
// Space between the item's left edge and its text.
constexpr int ItemMargin = 2;
// While a drag holds the mouse above or below the box, the list scrolls this often.
constexpr UINT TrackScrollTimer = 1;
constexpr UINT TrackScrollMs = 50;

// Bytes from 0x80 up pass unchanged, so the parts of a UTF-8 character are never altered.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII letters compare without regard to case; other bytes as unsigned values.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Where char is signed, byte 0xE9 would count as -23 and sort before the letters without
        // these casts.
        return static_cast<unsigned char>(FoldCase(x)) < static_cast<unsigned char>(FoldCase(y));
    });
}

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    size_t length = std::strlen(prefix);
    if (length > text.size())
        return false;
    for (size_t i = 0; i < length; ++i)
        if (FoldCase(text[i]) != FoldCase(prefix[i]))
            return false;
    return true;
}

// The message packs the thumb's position into 16 bits; the bar's own track position has all 32
// when it is the one the message carries.
int ThumbPosition(HWND hwnd, WORD packed) {
    int tracked = GetScrollTrackPos(hwnd, SB_VERT);
    // A tracked position of 70000 has 4464 in its low 16 bits: if the message carries 4464 the
    // answer is 70000, otherwise the packed value stands.
    return static_cast<WORD>(tracked) == packed ? tracked : packed;
}

int YOf(LPARAM lParam) {
    // During a drag the mouse can be above the window: the word 65531 has to be read as -5, which
    // TrackStep takes as above the box.
    return static_cast<short>(HIWORD(lParam));
}
} // namespace

LRESULT ListBoxControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = Window();
    // Indices are 32-bit: 0xFFFF is the 65,536th item of a large folder, and only -1 means none.
    int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Remembered from creation, because the window's own WS_VSCROLL bit changes as the bar is
        // shown and hidden.
        wantsScrollBar_ = create && (create->style & WS_VSCROLL);
        FitWholeItems();
        UpdateScrollBar();
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT: {
        LRESULT result = SetFont(wParam, lParam);
        // Zero makes ItemHeight measure again. It must come before the next two calls, which both
        // depend on the height.
        itemHeight_ = 0;
        FitWholeItems();
        UpdateScrollBar();
        return result;
    }
    case WM_SIZE:
        // A taller box lowers the highest allowed top: with 20 items, growing from 5 to 10 rows
        // brings top_ from 15 down to 10.
        SetTop(top_);
        return 0;
    case WM_KILLFOCUS:
        EndTracking();
        // The focus frame is painted only while the control has the focus, so gaining or losing it
        // needs a repaint.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<unsigned char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(lParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnButtonDown(lParam, true);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        EndTracking();
        return 0;
    case WM_TIMER:
        if (wParam == TrackScrollTimer)
            TrackStep();
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), ThumbPosition(hwnd, LOWORD(lParam)));
        return 0;
    case WM_MOUSEWHEEL:
        SetTop(top_ - wheel_.Take(GET_WHEEL_DELTA_WPARAM(wParam)));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case LB_ADDSTRING:
        return AddString(text);
    case LB_INSERTSTRING:
        return InsertString(index, text);
    case LB_DELETESTRING:
        return DeleteString(index);
    case LB_RESETCONTENT:
        ResetContent();
        return 0;
    case LB_GETCOUNT:
        return Count();
    case LB_GETCURSEL:
        return selection_ >= 0 ? selection_ : LB_ERR;
    case LB_SETCURSEL:
        return SetCurSel(index);
    case LB_GETTEXT:
        return GetText(index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        return index >= 0 && index < Count() ? static_cast<LRESULT>(items_[index].size()) : LB_ERR;
    case LB_FINDSTRING:
        return FindString(index, text);
    case LB_SELECTSTRING:
        return SelectString(index, text);
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list too.
        if (index < 0 || index >= std::max(Count(), 1))
            return LB_ERR;
        SetTop(index);
        return LB_OKAY;
    case LB_SETTABSTOPS:
        return SetTabStops(index, reinterpret_cast<const int*>(lParam));
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

LRESULT ListBoxControl::AddString(LPCSTR text) {
    if (!(Style() & LBS_SORT))
        return InsertString(-1, text);
    std::string item = text ? text : "";
    // The search relies on items_ being in order already; an item put elsewhere by LB_INSERTSTRING
    // would upset it. A new item lands after those equal to it.
    auto at = std::upper_bound(items_.begin(), items_.end(), item, LessIgnoringCase);
    return InsertString(static_cast<int>(at - items_.begin()), text);
}

// Index -1 appends, and an index equal to the count is also allowed. A null text becomes an empty
// item.
LRESULT ListBoxControl::InsertString(int index, LPCSTR text) {
    if (index < -1 || index > Count())
        return LB_ERR;
    if (index == -1)
        index = Count();
    try {
        items_.insert(items_.begin() + index, text ? text : "");
    } catch (...) {
        NotifyParent(LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    // Keeps the selection on the same item: with item 2 selected, inserting at 2 makes it 3, while
    // inserting at 3 leaves it. No selection is -1 and never shifts.
    if (selection_ >= index)
        ++selection_;
    UpdateScrollBar();
    InvalidateRect(Window(), nullptr, FALSE);
    return index;
}

LRESULT ListBoxControl::DeleteString(int index) {
    if (index < 0 || index >= Count())
        return LB_ERR;
    items_.erase(items_.begin() + index);
    // Deleting the selected item leaves none selected, without telling the parent; deleting item 2
    // while 4 is selected makes it 3.
    if (selection_ == index)
        selection_ = -1;
    else if (selection_ > index)
        --selection_;
    UpdateScrollBar();
    // The list may now end above the bottom of the box: with 10 items, 4 rows and top_ 6, one
    // deletion lowers top_ to 5.
    SetTop(top_);
    InvalidateRect(Window(), nullptr, FALSE);
    return Count();
}

void ListBoxControl::ResetContent() {
    items_.clear();
    selection_ = -1;
    top_ = 0;
    UpdateScrollBar();
    InvalidateRect(Window(), nullptr, FALSE);
}

LRESULT ListBoxControl::SetCurSel(int index) {
    if (index < -1 || index >= Count())
        return LB_ERR;
    // The program's own choice sends no LBN_SELCHANGE; the keyboard and mouse handlers pass true
    // instead.
    Select(index, false);
    // Clearing the selection answers LB_ERR, though nothing failed.
    return index >= 0 ? index : LB_ERR;
}

LRESULT ListBoxControl::GetText(int index, LPSTR buffer) const {
    if (index < 0 || index >= Count() || !buffer)
        return LB_ERR;
    const std::string& item = items_[index];
    // The terminating zero is copied too, but not counted in the result. The message gives no
    // buffer size, so the caller must provide the length from LB_GETTEXTLEN plus one byte.
    std::memcpy(buffer, item.c_str(), item.size() + 1);
    return static_cast<LRESULT>(item.size());
}

LRESULT ListBoxControl::FindString(int start, LPCSTR prefix) const {
    int count = Count();
    if (!prefix || count == 0 || start >= count)
        return LB_ERR;
    // The search begins after `start` and wraps round to it.
    for (int step = 1; step <= count; ++step) {
        // With 5 items, a start of 2 tries 3, 4, 0, 1, 2, and a start of -1 begins at item 0. A
        // start below -1 can leave a negative remainder, which the next lines bring back into
        // range.
        int i = (start + step) % count;
        if (i < 0)
            i += count;
        if (StartsWithIgnoringCase(items_[i], prefix))
            return i;
    }
    return LB_ERR;
}

LRESULT ListBoxControl::SelectString(int start, LPCSTR prefix) {
    LRESULT found = FindString(start, prefix);
    if (found != LB_ERR)
        Select(static_cast<int>(found), false);
    return found;
}

LRESULT ListBoxControl::SetTabStops(int count, const int* stops) {
    if (count < 0 || (count > 0 && !stops))
        return FALSE;
    try {
        // Stops are stored in dialog units and turned into pixels when drawing. A count of 0
        // empties them, which brings back the default spacing.
        tabStops_.assign(stops, stops + count);
    } catch (...) {
        return FALSE;
    }
    InvalidateRect(Window(), nullptr, FALSE);
    return TRUE;
}

void ListBoxControl::OnKeyDown(UINT key) {
    if (Count() == 0)
        return;
    int page = PageSize();
    int current = selection_;
    int target = current;
    switch (key) {
    case VK_UP:
        target = current < 0 ? 0 : current - 1;
        break;
    case VK_DOWN:
        target = current + 1;
        break;
    case VK_PRIOR:
        // Moves one item less than a page, so that one item of the old page stays in view: with 5
        // rows, paging down from item 0 goes to item 4.
        target = current < 0 ? 0 : current - (page - 1);
        break;
    case VK_NEXT:
        target = current < 0 ? 0 : current + (page - 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = Count() - 1;
        break;
    default:
        return;
    }
    // The cases above may step past either end; this brings the target back. It needs at least one
    // item, hence the return for an empty list at the top.
    Select(std::clamp(target, 0, Count() - 1), true);
}

void ListBoxControl::OnChar(unsigned char ch) {
    if (ch < 0x20)
        return;
    std::string prefix(1, static_cast<char>(ch));
    if (GetProgramCodePage() == CP_UTF8 && !TypedCharacter(ch, prefix))
        return;
    // Starting after the selection makes a repeated letter step through the items that begin with
    // it, and wrap round at the end.
    LRESULT found = FindString(selection_, prefix.c_str());
    if (found != LB_ERR)
        Select(static_cast<int>(found), true);
}

// A UTF-8 character arrives as its bytes: the item looked for starts with the whole character.
// False while more bytes are awaited.
bool ListBoxControl::TypedCharacter(unsigned char ch, std::string& prefix) {
    bool continues = (ch & 0xC0) == 0x80;
    if (!continues)
        typed_.clear();
    else if (typed_.empty())
        return true; // a byte that continues nothing is looked for alone
    // For the bytes 0xC3 0xA9 the first is stored and false returned; the second completes the
    // two-byte sequence. A new lead byte discards an unfinished character.
    typed_.push_back(static_cast<char>(ch));
    if (static_cast<int>(typed_.size()) <
        Utf8::SequenceLength(static_cast<unsigned char>(typed_[0])))
        return false;
    prefix.swap(typed_);
    // The swap left the caller's single byte in typed_; if it stayed, the next continuation byte
    // would be added to it.
    typed_.clear();
    return true;
}

void ListBoxControl::OnButtonDown(LPARAM point, bool doubleClick) {
    HWND hwnd = Window();
    if (!HasFocus()) {
        SetFocus(hwnd);
        // SetFocus runs message handlers before it returns, and one of them may destroy the
        // window.
        if (Destroyed())
            return;
    }
    int index = ItemAt(YOf(point));
    if (index < 0)
        return;
    // Select hands back the result of notifying the parent; on false neither a second notification
    // nor the capture may follow.
    if (!Select(index, true))
        return;
    if (doubleClick) {
        if (Style() & LBS_NOTIFY)
            NotifyParent(LBN_DBLCLK);
        return;
    }
    tracking_ = true;
    SetCapture(hwnd);
}

void ListBoxControl::OnMouseMove(LPARAM point) {
    if (!tracking_ || GetCapture() != Window())
        return;
    // Kept for the timer, which has no mouse position of its own and repeats the step with this
    // one.
    trackY_ = YOf(point);
    TrackStep();
}

void ListBoxControl::TrackStep() {
    if (Count() == 0)
        return;
    // Inside the box the selection follows the mouse; above or below it, the list scrolls an
    // item at a time, on a timer while the mouse stays out there.
    RECT client;
    GetClientRect(Window(), &client);
    bool above = trackY_ < 0, below = trackY_ >= client.bottom;
    // With top_ 3 and 5 rows, a mouse above the box gives item 2 and one below gives item 8;
    // selecting either scrolls the list by one.
    int index = ItemAt(trackY_);
    if (above)
        index = top_ - 1;
    else if (below)
        index = top_ + PageSize();
    else if (index < 0)
        index = Count() - 1; // below the last item of a short list
    bool outside = above || below;
    // The timer is switched only when the mouse crosses the edge. Setting it on every move would
    // restart its interval and hold the scrolling back.
    if (outside != trackTimer_) {
        trackTimer_ = outside;
        if (outside)
            SetTimer(Window(), TrackScrollTimer, TrackScrollMs, nullptr);
        else
            KillTimer(Window(), TrackScrollTimer);
    }
    Select(std::clamp(index, 0, Count() - 1), true);
}

// Does nothing when no drag is on, so both button release and loss of focus may call it. tracking_
// is cleared before ReleaseCapture, which sends a message of its own.
void ListBoxControl::EndTracking() {
    if (trackTimer_)
        KillTimer(Window(), TrackScrollTimer);
    trackTimer_ = false;
    if (tracking_) {
        tracking_ = false;
        ReleaseCapture();
    }
}

void ListBoxControl::OnVScroll(int code, int position) {
    int page = PageSize();
    switch (code) {
    case SB_LINEUP:
        SetTop(top_ - 1);
        break;
    case SB_LINEDOWN:
        SetTop(top_ + 1);
        break;
    case SB_PAGEUP:
        SetTop(top_ - page);
        break;
    case SB_PAGEDOWN:
        SetTop(top_ + page);
        break;
    case SB_TOP:
        SetTop(0);
        break;
    case SB_BOTTOM:
        // Deliberately past the end: SetTop lowers it to the last full page.
        SetTop(Count());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTop(position);
        break;
    default:
        break;
    }
}

void ListBoxControl::OnPaint() {
    ControlPainting painting(Window(), Font());
    if (!painting)
        return;
    HDC dc = painting.Dc();
    const RECT& client = painting.Client();
    ControlPaint::Fill(dc, client, GetSysColor(COLOR_WINDOW));
    int height = ItemHeight();
    for (int i = top_; i < Count(); ++i) {
        RECT rect{client.left, client.top + (i - top_) * height, client.right,
                  client.top + (i - top_ + 1) * height};
        if (rect.top >= client.bottom)
            break;
        DrawItem(dc, i, rect, i == selection_);
    }
    if (HasFocus()) {
        // The focus frame sits on the selected item, or on the top one when none is selected.
        int focus = selection_ >= 0 ? selection_ : top_;
        RECT rect{client.left, client.top + (focus - top_) * height, client.right,
                  client.top + (focus - top_ + 1) * height};
        // A selected item may be scrolled out of view, and then no frame is drawn. In an empty
        // list the frame sits on the first row.
        if (focus >= top_ && rect.top < client.bottom)
            ControlPaint::FocusFrame(dc, rect);
    }
}

int ListBoxControl::ItemHeight() const {
    // Measured once per font: adding thousands of items must not measure each time.
    if (itemHeight_ == 0) {
        TEXTMETRIC metrics{};
        if (FontDC dc{Window(), Font()})
            GetTextMetrics(dc.Get(), &metrics);
        // At least 1, because PageSize and ItemAt divide by it; without a DC the metrics stay
        // zero.
        itemHeight_ = std::max<int>(1, metrics.tmHeight);
    }
    return itemHeight_;
}

int ListBoxControl::PageSize() const {
    RECT client;
    GetClientRect(Window(), &client);
    // Counts whole items only, 6 for 100 pixels at a height of 16, but never less than 1.
    return std::max(1, static_cast<int>(client.bottom - client.top) / ItemHeight());
}

int ListBoxControl::ItemAt(int y) const {
    if (y < 0)
        return -1;
    // With top_ 10 and a height of 16, y 40 gives item 12. The bottom edge of the box is not
    // checked here; TrackStep does that itself.
    int index = top_ + y / ItemHeight();
    return index < Count() ? index : -1;
}

// Callers must pass -1 or a valid index. An item already selected is still scrolled into view, but
// the parent hears nothing. selection_ is set before the notification, so a parent that asks for
// it gets the new one.
bool ListBoxControl::Select(int index, bool notify) {
    if (index >= 0)
        ScrollIntoView(index);
    if (index == selection_)
        return true;
    selection_ = index;
    InvalidateRect(Window(), nullptr, FALSE);
    if (notify && (Style() & LBS_NOTIFY))
        return NotifyParent(LBN_SELCHANGE);
    return true;
}

void ListBoxControl::ScrollIntoView(int index) {
    int page = PageSize();
    if (index < top_)
        SetTop(index);
    else if (index >= top_ + page)
        SetTop(index - page + 1);
}

void ListBoxControl::SetTop(int top) {
    int highest = std::max(0, Count() - PageSize());
    top = std::clamp(top, 0, highest);
    if (top != top_) {
        top_ = top;
        InvalidateRect(Window(), nullptr, FALSE);
    }
    // Checked even when top_ did not move, since the bar's position can differ from it; a bar that
    // agrees is not redrawn.
    if (GetScrollPos(Window(), SB_VERT) != top_)
        SetScrollPos(Window(), SB_VERT, top_, TRUE);
}

void ListBoxControl::FitWholeItems() {
    if (Style() & LBS_NOINTEGRALHEIGHT)
        return;
    HWND hwnd = Window();
    RECT client, frame;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &frame);
    int height = ItemHeight();
    int extra = static_cast<int>(client.bottom - client.top) % height;
    // A box lower than one item keeps its height rather than vanish.
    if (extra == 0 || client.bottom - client.top < height)
        return;
    // The borders keep their size, so the window shrinks by the leftover: 100 client pixels with
    // items of 16 lose 4. The WM_SIZE this causes only calls SetTop and does not come back here.
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListBoxControl::UpdateScrollBar() {
    // The bar shows while there are more items than fit, and only where the style asked for one.
    if (!wantsScrollBar_)
        return;
    HWND hwnd = Window();
    int highest = std::max(0, Count() - PageSize());
    int low = 0, high = 0;
    GetScrollRange(hwnd, SB_VERT, &low, &high);
    // The second test is true when the bar is hidden but needed, or shown but not needed. An empty
    // range hides it, so highest 0 takes the bar away.
    if (high != highest || !(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL) != (highest == 0))
        SetScrollRange(hwnd, SB_VERT, 0, highest, TRUE);
    // Comes after the range, because a position outside the current range would be cut to it.
    SetScrollPos(hwnd, SB_VERT, top_, TRUE);
}

void ListBoxControl::DrawItem(HDC dc, int index, const RECT& rect, bool selected) const {
    if (selected)
        ControlPaint::Fill(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
    // A selected item keeps the highlight colour even in a disabled control; only the others turn
    // grey.
    int color = selected                             ? COLOR_HIGHLIGHTTEXT
                : IsWindowEnabled(Window()) != FALSE ? COLOR_WINDOWTEXT
                                                     : COLOR_GRAYTEXT;
    SetTextColor(dc, GetSysColor(color));
    const std::string& item = items_[index];
    if (Style() & LBS_USETABSTOPS)
        DrawTabbed(dc, rect.left + ItemMargin, rect.top, item);
    else
        TextOut(dc, rect.left + ItemMargin, rect.top, item.data(), static_cast<int>(item.size()));
}

void ListBoxControl::DrawTabbed(HDC dc, int x, int y, const std::string& text) const {
    int offset = 0;
    size_t start = 0;
    // Equality is allowed for a text ending in a TAB: the last round finds an empty piece and
    // leaves the loop.
    while (start <= text.size()) {
        size_t tab = text.find('\t', start);
        size_t end = tab == std::string::npos ? text.size() : tab;
        int count = static_cast<int>(end - start);
        if (count > 0) {
            TextOut(dc, x + offset, y, text.data() + start, count);
            SIZE size{};
            GetTextExtentPoint(dc, text.data() + start, count, &size);
            offset += size.cx;
        }
        if (tab == std::string::npos)
            break;
        offset = NextTabStop(dc, offset);
        start = tab + 1;
    }
}

int ListBoxControl::NextTabStop(HDC dc, int x) const {
    // Dialog units across, rounded as the dialog manager rounds them.
    int base = LOWORD(GetDialogBaseUnits());
    auto pixels = [base](int units) { return (units * base + 2) / 4; };
    if (tabStops_.size() <= 1) {
        int every = pixels(tabStops_.empty() ? DefaultTabStop : tabStops_[0]);
        if (every <= 0)
            return x + 1;
        // With a base of 8, a single stop of 32 units is 64 pixels: x 10 moves to 64, and x 64
        // moves on to 128.
        return (x / every + 1) * every;
    }
    // Takes the first stop to the right of x, so the stops must be in ascending order.
    for (int stop : tabStops_)
        if (pixels(stop) > x)
            return pixels(stop);
    // Past the last stop a TAB is one space wide.
    SIZE space{};
    GetTextExtentPoint(dc, " ", 1, &space);
    return x + space.cx;
}
