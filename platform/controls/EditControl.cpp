/*
 * Keeps one line of text in text_ and edits it by keyboard, mouse, clipboard and messages. The
 * selection lies between anchor_ and caret_, and firstVisible_ is where the drawn text starts; all
 * three are byte offsets. Selection changes go through Select, which keeps the offsets on
 * character starts, scrolls and repaints. ReplaceSelection and DeleteSelection change only the
 * text and offsets, so their callers must follow with TextChanged, which updates the window's own
 * text, scrolls, repaints and tells the parent.
 */
#include "EditControl.h"

#include "ControlPaint.h"
#include "ControlPainting.h"
#include "FontDC.h"
#include "kernel/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Space between the border and the text, so that the caret at position 0 is not on the frame.
constexpr int TextMargin = 2;
constexpr int CaretWidth = 1;
constexpr char PasswordChar = '*';
// While a drag selection holds the mouse beyond the box, the text scrolls this often.
constexpr UINT DragScrollTimer = 1;
constexpr UINT DragScrollMs = 50;

bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

// An empty or reversed range measures 0, and so does a failed measurement, as size starts at zero.
int Extent(HDC dc, const std::string& text, size_t begin, size_t end) {
    if (end <= begin)
        return 0;
    SIZE size{};
    GetTextExtentPoint(dc, text.data() + begin, static_cast<int>(end - begin), &size);
    return size.cx;
}

// The smallest index in [low, high] for which fits(index) holds, fits being monotone.
template <class Fits> size_t FirstFitting(size_t low, size_t high, Fits fits) {
    // high itself is never tested, so it must fit or serve as the fallback. In [0, 4] with 3 the
    // first to fit, 2 fails, 3 fits, and 3 is returned.
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (fits(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool InUtf8() {
    return GetProgramCodePage() == CP_UTF8;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Where the characters of a text start, and its end: every byte in Windows-1252.
class Boundaries {
public:
    // With one-byte characters no table is built, as each index is its own boundary. In UTF-8 an
    // "a" followed by a two-byte character gives 0, 1 and 3; an empty text gives just 0.
    explicit Boundaries(const std::string& text) : size_(text.size()), every_(!InUtf8()) {
        if (every_)
            return;
        for (size_t at = 0; at < text.size();) {
            at_.push_back(at);
            at += static_cast<size_t>(
                CharacterLength(text.data() + at, static_cast<int>(text.size() - at), nullptr));
        }
        at_.push_back(text.size());
    }
    size_t Count() const { return every_ ? size_ + 1 : at_.size(); }
    size_t operator[](size_t i) const { return every_ ? i : at_[i]; }
    // The number of the last boundary at or before `position`.
    size_t Before(size_t position) const {
        if (every_)
            return std::min(position, size_);
        // upper_bound finds the first boundary past the position, and the one before it is wanted.
        // With 0, 1 and 3, position 2 gives number 1. The entry 0 is there for every text, so the
        // subtraction cannot go below zero.
        return static_cast<size_t>(std::upper_bound(at_.begin(), at_.end(), position) -
                                   at_.begin()) -
               1;
    }
    size_t Snap(size_t position) const { return (*this)[Before(position)]; }

private:
    std::vector<size_t> at_;
    size_t size_;
    bool every_;
};
} // namespace

LRESULT EditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return OnNcCreate(lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        return OnSetText(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return OnGetText(wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.size());
    case WM_SETFONT: {
        LRESULT result = SetFont(wParam, lParam);
        // The caret is as high as the font, so a new font needs a new caret.
        if (caretMade_) {
            DestroyCaret();
            MakeCaret();
        }
        ScrollToCaret();
        return result;
    }
    case WM_SETFOCUS:
        OnFocus(true);
        return 0;
    case WM_KILLFOCUS:
        OnFocus(false);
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
        EndDrag();
        return 0;
    case WM_TIMER:
        if (wParam == DragScrollTimer)
            DragStep();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE:
        ScrollToCaret();
        return 0;
    case EM_GETSEL:
        return MAKELONG(SelectionStart(), SelectionEnd());
    case EM_SETSEL:
        return OnSetSel(lParam);
    case EM_REPLACESEL: {
        LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
        if (ReplaceSelection(text ? text : ""))
            TextChanged();
        return 0;
    }
    case EM_LIMITTEXT:
        // Zero lifts the limit to the largest one. Text already longer than the new limit is not
        // cut.
        limit_ = wParam ? std::min<size_t>(wParam, LargestLimit) : LargestLimit;
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (HasSelection()) {
            DeleteSelection();
            TextChanged();
        }
        return 0;
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

// The window's text is set again after the case change, so that it matches text_. This does not go
// through TextChanged, so the parent gets no change notification during creation.
LRESULT EditControl::OnNcCreate(LPARAM lParam) {
    auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (!DefWindowProc(Window(), WM_NCCREATE, 0, lParam))
        return FALSE;
    text_ = create && create->lpszName ? create->lpszName : "";
    ApplyCase(text_);
    DefWindowProc(Window(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
    return TRUE;
}

LRESULT EditControl::OnSetText(LPCSTR text) {
    std::string fresh = text ? text : "";
    ApplyCase(fresh);
    // Bytes of a half-typed character belong to the old text and must not land in the new one.
    typed_.clear();
    text_ = std::move(fresh);
    anchor_ = caret_ = 0;
    firstVisible_ = 0;
    TextChanged();
    return TRUE;
}

LRESULT EditControl::OnGetText(WPARAM maxCount, LPARAM buffer) const {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || maxCount == 0)
        return 0;
    // One byte is kept for the terminator: "abc" with a maxCount of 3 gives "ab" and returns 2.
    // The next step may shorten this further to end on a whole character.
    size_t room = std::min(text_.size(), static_cast<size_t>(maxCount) - 1);
    auto count = static_cast<size_t>(
        WholeCharacterBytes(text_.data(), static_cast<int>(text_.size()), static_cast<int>(room)));
    std::memcpy(out, text_.data(), count);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

void EditControl::OnKeyDown(UINT key) {
    bool shift = KeyDown(VK_SHIFT);
    bool control = KeyDown(VK_CONTROL);
    switch (key) {
    case VK_LEFT:
        // Without Shift, an arrow key first drops the selection and puts the caret at its edge on
        // that side.
        if (HasSelection() && !shift)
            MoveCaret(SelectionStart(), false);
        else if (caret_ > 0)
            MoveCaret(control ? WordStart(caret_ - 1) : Previous(caret_), shift);
        break;
    case VK_RIGHT:
        if (HasSelection() && !shift)
            MoveCaret(SelectionEnd(), false);
        else if (caret_ < text_.size())
            MoveCaret(control ? WordEnd(caret_) : Next(caret_), shift);
        break;
    case VK_HOME:
        MoveCaret(0, shift);
        break;
    case VK_END:
        MoveCaret(text_.size(), shift);
        break;
    case VK_DELETE:
        if (shift) {
            Cut();
        } else if (HasSelection()) {
            DeleteSelection();
            TextChanged();
        } else if (caret_ < text_.size()) {
            // Selecting the next character first lets DeleteSelection remove all its bytes.
            Select(caret_, Next(caret_));
            DeleteSelection();
            TextChanged();
        }
        break;
    case VK_INSERT:
        if (control)
            Copy();
        else if (shift)
            Paste();
        break;
    case 'C':
        if (control)
            Copy();
        break;
    case 'X':
        if (control)
            Cut();
        break;
    case 'V':
        if (control)
            Paste();
        break;
    default:
        break;
    }
}

void EditControl::OnChar(unsigned char ch) {
    if (InUtf8() && CollectCharacter(ch))
        return;
    if (ch == '\b') {
        if (!HasSelection()) {
            if (caret_ == 0)
                return;
            Select(Previous(caret_), caret_);
        }
        DeleteSelection();
        TextChanged();
        return;
    }
    // Control characters (Tab, Enter, Esc, Ctrl+letter) are the dialog's or the key handler's.
    if (ch < 0x20 || ch == 0x7F)
        return;
    if (ReplaceSelection(std::string(1, static_cast<char>(ch))))
        TextChanged();
}

// A UTF-8 character is typed as its bytes, one WM_CHAR each: the bytes are collected and the
// character goes in whole. A byte that cannot go on with the sequence ends it, and the bytes
// collected so far go in as they are. True when `ch` was taken.
bool EditControl::CollectCharacter(unsigned char ch) {
    // For a two-byte character, 0xC3 is stored by the code below; 0xA9 then makes the length 2,
    // the length its first byte promises, and the character goes in.
    if (!typed_.empty() && IsContinuation(ch)) {
        typed_.push_back(static_cast<char>(ch));
        if (typed_.size() ==
            static_cast<size_t>(Utf8::SequenceLength(static_cast<unsigned char>(typed_[0]))))
            InsertTyped();
        return true;
    }
    InsertTyped();
    if (Utf8::SequenceLength(ch) > 0) {
        typed_.push_back(static_cast<char>(ch));
        return true;
    }
    // Plain ASCII goes back to OnChar, which knows Backspace and the control characters.
    if (ch < 0x80)
        return false;
    // A byte that starts no character goes in alone.
    if (ReplaceSelection(std::string(1, static_cast<char>(ch))))
        TextChanged();
    return true;
}

void EditControl::InsertTyped() {
    if (typed_.empty())
        return;
    std::string bytes;
    // typed_ is emptied before the insertion, because that may notify the parent, whose code can
    // send this control more messages.
    bytes.swap(typed_);
    if (ReplaceSelection(std::move(bytes)))
        TextChanged();
}

void EditControl::OnButtonDown(LPARAM point, bool doubleClick) {
    HWND hwnd = Window();
    if (!HasFocus()) {
        // SetFocus runs the focus handlers before it returns; focusing_ lets OnSetSel note that
        // one of them chose a selection.
        focusing_ = true;
        selectedWhileFocusing_ = false;
        SetFocus(hwnd);
        focusing_ = false;
        if (Destroyed() || !HasFocus())
            return;
        // Whoever handled the focus chose a selection (a dialog's edit selects its whole text):
        // the click that brought the focus keeps it.
        if (selectedWhileFocusing_)
            return;
    }
    size_t index = IndexAt(PointOf(point).x);
    if (doubleClick) {
        // A double click takes the word and the spaces after it: in "one two", index 1 selects 0
        // to 4 and index 5 selects 4 to 7.
        size_t begin = WordStart(index);
        Select(begin, std::max(WordEnd(begin), index));
        return;
    }
    MoveCaret(index, KeyDown(VK_SHIFT));
    dragging_ = true;
    SetCapture(hwnd);
}

void EditControl::OnMouseMove(LPARAM point) {
    if (!dragging_ || GetCapture() != Window())
        return;
    // Kept for the timer, whose message brings no mouse position.
    dragX_ = PointOf(point).x;
    DragStep();
}

void EditControl::DragStep() {
    // Inside the box the caret follows the mouse; outside it, the text scrolls a character at a
    // time, on a timer while the mouse stays out there.
    RECT area = TextArea();
    size_t target = IndexAt(dragX_);
    bool outside = dragX_ < area.left || dragX_ >= area.right;
    // The target is the character just before the visible part, so moving the caret there scrolls
    // the text by one.
    if (dragX_ < area.left)
        target = firstVisible_ > 0 ? Previous(firstVisible_) : 0;
    else if (dragX_ >= area.right)
        target = Next(IndexAt(area.right - 1));
    MoveCaret(target, true);
    // The timer is touched only when the mouse crosses the edge; restarting it at each move would
    // keep putting off its next tick.
    if (outside != dragTimer_) {
        dragTimer_ = outside;
        if (outside)
            SetTimer(Window(), DragScrollTimer, DragScrollMs, nullptr);
        else
            KillTimer(Window(), DragScrollTimer);
    }
}

void EditControl::EndDrag() {
    if (dragTimer_)
        KillTimer(Window(), DragScrollTimer);
    dragTimer_ = false;
    if (dragging_) {
        dragging_ = false;
        ReleaseCapture();
    }
}

void EditControl::OnFocus(bool gained) {
    HWND hwnd = Window();
    if (gained) {
        MakeCaret();
    } else {
        // An unfinished character goes in as it is, before the parent hears that the focus is
        // gone.
        InsertTyped();
        EndDrag();
        if (caretMade_)
            DestroyCaret();
        caretMade_ = false;
    }
    // The selection shows only while the control has the focus.
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void EditControl::MakeCaret() {
    HWND hwnd = Window();
    TEXTMETRIC metrics{};
    if (FontDC dc{hwnd, Font()})
        GetTextMetrics(dc.Get(), &metrics);
    caretMade_ = CreateCaret(hwnd, nullptr, CaretWidth, metrics.tmHeight) != FALSE;
    // The caret is placed before it is shown, so it does not appear at a wrong spot first.
    PlaceCaret();
    if (caretMade_)
        ShowCaret(hwnd);
}

void EditControl::OnPaint() {
    HWND hwnd = Window();
    {
        // The inner block ends the painting before the caret is shown again. HideCaret calls add
        // up, so each needs its ShowCaret; the early return comes before the hiding and keeps them
        // even.
        ControlPainting painting(hwnd, Font());
        if (!painting)
            return;
        if (caretMade_)
            HideCaret(hwnd);
        PaintText(painting.Dc(), painting.Client());
    }
    if (caretMade_)
        ShowCaret(hwnd);
}

void EditControl::PaintText(HDC dc, const RECT& client) {
    ControlPaint::Fill(dc, client, GetSysColor(COLOR_WINDOW));
    bool enabled = IsWindowEnabled(Window()) != FALSE;
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    RECT area = TextArea();
    SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    std::string shown = Shown();
    int top = TextTop(dc);
    size_t first = std::min(firstVisible_, shown.size());
    TextOut(dc, area.left, top, shown.data() + first, static_cast<int>(shown.size() - first));
    // The text is drawn first and the selected part then inverted, cut to the visible text area.
    if (HasSelection() && HasFocus()) {
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        RECT selection{BoundaryX(dc, shown, SelectionStart()), top,
                       BoundaryX(dc, shown, SelectionEnd()), top + metrics.tmHeight};
        selection.left = std::max(selection.left, area.left);
        selection.right = std::min(selection.right, area.right);
        if (selection.right > selection.left)
            InvertRect(dc, &selection);
    }
    RestoreDC(dc, -1);
}

LRESULT EditControl::OnSetSel(LPARAM range) {
    if (focusing_)
        selectedWhileFocusing_ = true;
    // Both ends are 16-bit; 0xFFFF (-1) and anything past the text mean the end.
    size_t start = std::min<size_t>(LOWORD(range), text_.size());
    // For a text of 5 bytes, a low word of 0 and a high word of 0xFFFF select 0 to 5, the whole
    // text.
    size_t end = std::min<size_t>(HIWORD(range), text_.size());
    Select(start, end);
    return TRUE;
}

void EditControl::Select(size_t anchor, size_t caret) {
    if (InUtf8()) {
        // Never inside a character.
        Boundaries boundaries(text_);
        anchor = boundaries.Snap(anchor);
        caret = boundaries.Snap(caret);
    }
    // An unchanged selection neither scrolls nor repaints.
    if (anchor == anchor_ && caret == caret_)
        return;
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
    ScrollToCaret();
    InvalidateRect(Window(), nullptr, FALSE);
}

void EditControl::MoveCaret(size_t position, bool extend) {
    Select(extend ? anchor_ : position, position);
}

// Goes back over spaces and then over the word before them: in "one two", 6 gives 4, and 4 gives
// 0. Only the space separates words.
size_t EditControl::WordStart(size_t position) const {
    position = std::min(position, text_.size());
    while (position > 0 && text_[position - 1] == ' ')
        --position;
    while (position > 0 && text_[position - 1] != ' ')
        --position;
    return position;
}

// Ends at the start of the next word, not at the end of this one: in "one two", 1 gives 4.
size_t EditControl::WordEnd(size_t position) const {
    while (position < text_.size() && text_[position] != ' ')
        ++position;
    while (position < text_.size() && text_[position] == ' ')
        ++position;
    return position;
}

size_t EditControl::Next(size_t position) const {
    if (position >= text_.size())
        return text_.size();
    if (!InUtf8())
        return position + 1;
    return position +
           static_cast<size_t>(CharacterLength(text_.data() + position,
                                               static_cast<int>(text_.size() - position), nullptr));
}

size_t EditControl::Previous(size_t position) const {
    if (position == 0)
        return 0;
    if (!InUtf8())
        return position - 1;
    return static_cast<size_t>(CharacterStart(text_.data(), static_cast<int>(position)));
}

// Room is what the limit leaves once the selection is gone: with a limit of 10, 9 bytes of text
// and 2 selected, 7 are kept and 3 may go in. False means nothing was changed, and the caller must
// not call TextChanged. Empty input simply deletes the selection and returns true.
bool EditControl::ReplaceSelection(std::string bytes) {
    size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
    size_t room = limit_ > kept ? limit_ - kept : 0;
    if (bytes.size() > room) {
        // The limit counts bytes; a character that does not fit stays out whole.
        if (InUtf8())
            room = Boundaries(bytes).Snap(room);
        bytes.resize(room);
        MessageBeep(0);
        NotifyParent(EN_MAXTEXT);
        // The parent may have destroyed the window during EN_MAXTEXT. If nothing fits, the
        // selected text stays as it was.
        if (Destroyed() || bytes.empty())
            return false;
    }
    ApplyCase(bytes);
    size_t start = SelectionStart();
    text_.replace(start, SelectionEnd() - start, bytes);
    anchor_ = caret_ = start + bytes.size();
    return true;
}

// Without a selection nothing is erased.
void EditControl::DeleteSelection() {
    size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    anchor_ = caret_ = start;
}

void EditControl::Copy() const {
    if (!HasSelection() || (Style() & ES_PASSWORD))
        return;
    size_t start = SelectionStart(), count = SelectionEnd() - start;
    // One byte more than the selection, for the terminator that CF_TEXT needs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(count + 1));
    if (!block)
        return;
    char* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return;
    }
    std::memcpy(bytes, text_.data() + start, count);
    bytes[count] = 0;
    GlobalUnlock(block);
    if (!OpenClipboard(Window())) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // Once this succeeds the clipboard owns the block; on each failing path it is still ours and
    // must be freed.
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

void EditControl::Cut() {
    // Copy refuses a password without saying so; without the same test here, the text would be
    // deleted but not copied.
    if (!HasSelection() || (Style() & ES_PASSWORD))
        return;
    Copy();
    DeleteSelection();
    TextChanged();
}

void EditControl::Paste() {
    if (!OpenClipboard(Window()))
        return;
    std::string bytes;
    HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    if (const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
        // One line: the text up to its first line break.
        size_t size = GlobalSize(block);
        size_t length = 0;
        // The block's size bounds the search in case the data has no terminator. "ab", a line
        // break and "cd" paste as "ab".
        while (length < size && data[length] && data[length] != '\r' && data[length] != '\n')
            ++length;
        bytes.assign(data, length);
        GlobalUnlock(block);
    }
    // The clipboard is closed before the text goes in, because the parent is notified then and may
    // want to open it itself.
    CloseClipboard();
    if (!bytes.empty() && ReplaceSelection(std::move(bytes)))
        TextChanged();
}

// Changes ASCII letters only and never the length, so offsets and the limit checked beforehand
// stay right, and the bytes of longer UTF-8 characters are left alone.
void EditControl::ApplyCase(std::string& bytes) const {
    DWORD style = Style();
    for (char& c : bytes) {
        if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

std::string EditControl::Shown() const {
    // One asterisk stands for each byte, not each character, so offsets into text_ are also valid
    // in the shown text.
    if (Style() & ES_PASSWORD)
        return std::string(text_.size(), PasswordChar);
    return text_;
}

RECT EditControl::TextArea() const {
    RECT client;
    GetClientRect(Window(), &client);
    client.left += TextMargin;
    // The right edge never falls left of the left one: a client 100 wide gives 2 to 98, one 3 wide
    // gives the empty range 2 to 2.
    client.right = std::max(client.left, client.right - TextMargin);
    return client;
}

int EditControl::TextTop(HDC dc) const {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    RECT client;
    GetClientRect(Window(), &client);
    // Centred in the height, so 20 with a font of 16 gives 2; a font taller than the box starts at
    // 0.
    return std::max(0, static_cast<int>(client.bottom - metrics.tmHeight) / 2);
}

// Measures from the first visible byte, so an index scrolled out on the left gets a position left
// of the text area.
int EditControl::BoundaryX(HDC dc, const std::string& shown, size_t index) const {
    int left = TextArea().left;
    if (index >= firstVisible_)
        return left + Extent(dc, shown, firstVisible_, index);
    return left - Extent(dc, shown, index, firstVisible_);
}

size_t EditControl::IndexAt(int x) const {
    FontDC dc{Window(), Font()};
    if (!dc)
        return caret_;
    std::string shown = Shown();
    Boundaries at(shown);
    // The first boundary right of x, then whichever of it and the one before is nearer.
    size_t after = FirstFitting(0, at.Count() - 1,
                                [&](size_t i) { return BoundaryX(dc.Get(), shown, at[i]) >= x; });
    // With boundaries at x 2, 10 and 18, a click at 13 finds 18 first, but 10 is nearer and wins.
    // At 14 the distances are equal and the right one stays.
    if (after > 0 &&
        x - BoundaryX(dc.Get(), shown, at[after - 1]) < BoundaryX(dc.Get(), shown, at[after]) - x)
        --after;
    return at[after];
}

void EditControl::ScrollToCaret() {
    FontDC dc{Window(), Font()};
    if (!dc)
        return;
    std::string shown = Shown();
    RECT area = TextArea();
    // The caret's own width is set aside, so that it still shows after the last character that
    // fits.
    int room = std::max(0, static_cast<int>(area.right - area.left) - CaretWidth);
    size_t caret = std::min(caret_, shown.size());
    Boundaries at(shown);
    // The caret must be in view; beyond that, show as much of the text's end as fits.
    size_t lowest = at[FirstFitting(0, at.Before(caret), [&](size_t f) {
        return Extent(dc.Get(), shown, at[f], caret) <= room;
    })];
    // Keeps the present scroll position if the caret is visible with it, and otherwise moves just
    // far enough. With room for 10 equal characters and the caret at 30, lowest is 20, so a
    // position of 0 becomes 20.
    size_t first = at.Snap(std::clamp(firstVisible_, lowest, caret));
    size_t tail = at[FirstFitting(0, at.Count() - 1, [&](size_t f) {
        return Extent(dc.Get(), shown, at[f], shown.size()) <= room;
    })];
    // Pulls the text back to the right when there is spare room. If the text shrinks to 12
    // characters with the caret at its end, the clamp gives 12, but tail is 2, so the last 10
    // characters show.
    first = std::min(first, std::max(tail, lowest));
    if (first != firstVisible_) {
        firstVisible_ = first;
        InvalidateRect(Window(), nullptr, FALSE);
    }
    PlaceCaret();
}

void EditControl::PlaceCaret() {
    // Without a caret of its own, the control must not move one that belongs to another window.
    if (!caretMade_)
        return;
    FontDC dc{Window(), Font()};
    if (!dc)
        return;
    SetCaretPos(BoundaryX(dc.Get(), Shown(), caret_), TextTop(dc.Get()));
}

void EditControl::TextChanged() {
    HWND hwnd = Window();
    // Goes straight to DefWindowProc: a WM_SETTEXT sent to the window would come back through
    // OnSetText, reset the caret and call this method again.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
    ScrollToCaret();
    InvalidateRect(hwnd, nullptr, FALSE);
    // The parent hears EN_UPDATE and then EN_CHANGE, while the new text waits to be painted.
    if (NotifyParent(EN_UPDATE))
        NotifyParent(EN_CHANGE);
}
