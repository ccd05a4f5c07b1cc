/*
 * Serves push buttons, check boxes, radio buttons and group boxes from one message procedure,
 * telling them apart by the low four style bits. A mouse or Space press first sets pushed_; the
 * click comes on release, when Click updates the automatic types and sends BN_CLICKED. SetCheck
 * and SetPushed are the way to change the state, as they repaint when it really changes. Painting
 * then reads that state together with the focus, the style and the window text. Messages sent to
 * other windows may destroy this one, so Destroyed is checked before work goes on.
 */
#include "ButtonControl.h"

#include "ControlPaint.h"
#include "ControlPainting.h"
#include "controls/LabelText.h"

#include <algorithm>
#include <string>

namespace {
// The square of a check box and the circle of a radio button, in pixels.
constexpr int BoxSize = 13;
// Also the row and column count of RadioPattern, so both must change together.
constexpr int RadioSize = 12;
// Between the box and the label.
constexpr int LabelGap = 4;
// Where a group box's label starts.
constexpr int GroupLabelIndent = 8;
// The focus frame stands this far outside the label.
constexpr int FocusPadding = 2;
// Repeated WM_KEYDOWN messages carry this bit: the key was already down.
constexpr LPARAM KeyWasDown = LPARAM(1) << 30;

// A radio button's circle: '#' outline, 'w' white inside, 'o' the dot of a checked button.
constexpr const char* RadioPattern[RadioSize] = {
    "....####....", "..##wwww##..", ".#wwwwwwww#.", ".#wwwwwwww#.", "#wwwwoowwww#", "#wwwoooowww#",
    "#wwwoooowww#", "#wwwwoowwww#", ".#wwwwwwww#.", ".#wwwwwwww#.", "..##wwww##..", "....####....",
};

// The buffer has one extra character for the terminator, which the returned count leaves out: a
// three-letter label takes a buffer of 4 and ends with size 3.
std::string WindowText(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Pixel(HDC dc, int x, int y, COLORREF color) {
    ControlPaint::Fill(dc, RECT{x, y, x + 1, y + 1}, color);
}
} // namespace

LRESULT ButtonControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = Window();
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCode();
    case WM_NCHITTEST:
        // A group box lets clicks through to the controls it frames.
        if (KindOf() == Kind::GroupBox)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus cancels the press without a click; a later button release finds
        // mouseDown_ false and does nothing.
        if (mouseDown_) {
            mouseDown_ = false;
            ReleaseCapture();
        }
        spaceDown_ = false;
        SetPushed(false);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(lParam);
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat while Space is held is ignored, and so is Space during a mouse press.
        if (wParam == VK_SPACE && !(lParam & KeyWasDown) && !mouseDown_ &&
            KindOf() != Kind::GroupBox) {
            spaceDown_ = true;
            SetPushed(true);
        }
        return 0;
    case WM_KEYUP:
        // A Space pressed in another control and released here must not click, so the press has to
        // have begun here.
        if (wParam == VK_SPACE && spaceDown_) {
            spaceDown_ = false;
            SetPushed(false);
            Click();
        }
        return 0;
    case BM_GETCHECK:
        // check_ survives a type change by BM_SETSTYLE, so kinds without a check mark answer 0
        // whatever it holds.
        return KindOf() == Kind::CheckBox || KindOf() == Kind::Radio ? check_ : 0;
    case BM_SETCHECK:
        SetCheck(static_cast<int>(wParam));
        return 0;
    case BM_GETSTATE:
        // The parts use separate bits: checked (1), pushed (4) and focused (8) together give 13.
        return check_ | (pushed_ ? BST_PUSHED : 0) | (HasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetStyle(wParam, lParam);
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

// Reads the style at each call, so a type set by BM_SETSTYLE counts at once. Types not listed are
// treated as push buttons.
ButtonControl::Kind ButtonControl::KindOf() const {
    switch (Type()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return Kind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return Kind::Radio;
    case BS_GROUPBOX:
        return Kind::GroupBox;
    default:
        return Kind::Push;
    }
}

bool ButtonControl::IsAuto() const {
    DWORD type = Type();
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

// Tells the dialog manager what kind of control this is; UncheckOtherRadios relies on the same
// answer to find radio buttons.
LRESULT ButtonControl::DialogCode() const {
    switch (KindOf()) {
    case Kind::Push:
        return DLGC_BUTTON | (IsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Kind::CheckBox:
        return DLGC_BUTTON;
    case Kind::Radio:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::GroupBox:
        return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

// Does not notify the parent, so BM_SETCHECK stays silent; Click does the telling.
void ButtonControl::SetCheck(int check) {
    Kind kind = KindOf();
    if (kind != Kind::CheckBox && kind != Kind::Radio)
        return;
    bool threeState = Type() == BS_3STATE || Type() == BS_AUTO3STATE;
    // Three-state types clamp, so 5 becomes 2; for the others each non-zero value means checked,
    // so 2 becomes 1.
    check = threeState ? std::clamp(check, 0, 2) : (check ? BST_CHECKED : BST_UNCHECKED);
    if (check == check_)
        return;
    check_ = check;
    InvalidateRect(Window(), nullptr, FALSE);
}

void ButtonControl::SetPushed(bool pushed) {
    if (pushed == pushed_)
        return;
    pushed_ = pushed;
    InvalidateRect(Window(), nullptr, FALSE);
}

void ButtonControl::SetStyle(WPARAM style, LPARAM redraw) {
    DWORD current = Style();
    // Only the four type bits are taken from the message: 0x50010001 with a new type of 0 becomes
    // 0x50010000, a default button turned plain.
    DWORD wanted = (current & ~DWORD(0x0F)) | (static_cast<DWORD>(style) & 0x0F);
    if (wanted != current)
        SetWindowLong(Window(), GWL_STYLE, static_cast<LONG_PTR>(wanted));
    if (redraw)
        InvalidateRect(Window(), nullptr, FALSE);
}

void ButtonControl::OnButtonDown() {
    if (KindOf() == Kind::GroupBox)
        return;
    HWND hwnd = Window();
    // SetFocus sends messages before it returns, and a handler may destroy this window; the press
    // must not start then.
    if (!HasFocus()) {
        SetFocus(hwnd);
        if (Destroyed())
            return;
    }
    mouseDown_ = true;
    // With the capture, moves and the release arrive even when the mouse has left the button.
    SetCapture(hwnd);
    SetPushed(true);
}

void ButtonControl::OnMouseMove(LPARAM point) {
    if (mouseDown_)
        SetPushed(PointInside(point));
}

void ButtonControl::OnButtonUp(LPARAM point) {
    if (!mouseDown_)
        return;
    mouseDown_ = false;
    ReleaseCapture();
    // The button is up before Click runs, so the parent's handler sees a finished press.
    SetPushed(false);
    if (PointInside(point))
        Click();
}

void ButtonControl::Click() {
    if (KindOf() == Kind::GroupBox)
        return;
    // Types that are not automatic keep their check state; the parent may set it when it hears
    // BN_CLICKED.
    switch (Type()) {
    case BS_AUTOCHECKBOX:
        SetCheck(check_ ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Goes from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
        SetCheck((check_ + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheck(BST_CHECKED);
        UncheckOtherRadios();
        break;
    default:
        break;
    }
    if (!Destroyed())
        NotifyParent(BN_CLICKED);
}

// With siblings A, B, C, D, WS_GROUP on A and D, and a click on C, the walk back ends at A; the
// walk forward unchecks A and B, skips C and stops at D.
void ButtonControl::UncheckOtherRadios() {
    HWND self = Window();
    // The group runs from the nearest WS_GROUP sibling at or before this button to the next one.
    HWND first = self;
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (GetWindowLong(sibling, GWL_STYLE) & WS_GROUP))
            break;
        // The sibling is asked by message, so it need not be a ButtonControl. In a ButtonControl,
        // BM_SETCHECK sends no BN_CLICKED.
        if (sibling != self && (SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

bool ButtonControl::PointInside(LPARAM point) const {
    RECT client;
    GetClientRect(Window(), &client);
    // Captured positions may lie left of or above the window, so the halves are signed: 0xFFFB is
    // -5, not 65531.
    int x = static_cast<short>(LOWORD(point)), y = static_cast<short>(HIWORD(point));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void ButtonControl::OnPaint() {
    ControlPainting painting(Window(), Font());
    if (!painting)
        return;
    HDC dc = painting.Dc();
    const RECT& client = painting.Client();
    bool enabled = IsWindowEnabled(Window()) != FALSE;
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    switch (KindOf()) {
    case Kind::Push:
        PaintPush(dc, client);
        break;
    case Kind::CheckBox:
    case Kind::Radio:
        PaintCheck(dc, client);
        break;
    case Kind::GroupBox:
        PaintGroupBox(dc, client);
        break;
    }
}

void ButtonControl::PaintPush(HDC dc, const RECT& client) {
    // The parent's background stays visible at the corner pixels the frame leaves out.
    ControlPaint::ParentBackground(Window(), dc, client, CTLCOLOR_BTN);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    // A black frame with its corner pixels left out; the default button's frame is doubled.
    int border = IsDefault() ? 2 : 1;
    ControlPaint::HorizontalLine(dc, client.left + 1, client.right - 1, client.top, frame);
    ControlPaint::HorizontalLine(dc, client.left + 1, client.right - 1, client.bottom - 1, frame);
    ControlPaint::VerticalLine(dc, client.left, client.top + 1, client.bottom - 1, frame);
    ControlPaint::VerticalLine(dc, client.right - 1, client.top + 1, client.bottom - 1, frame);
    RECT face{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    if (border == 2) {
        ControlPaint::Frame(dc, face, frame);
        face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    ControlPaint::Fill(dc, face, GetSysColor(COLOR_BTNFACE));
    ControlPaint::Bevel(dc, face, 2, pushed_);

    LabelText label(WindowText(Window()), true);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    int width = label.Width(dc);
    int shift = pushed_ ? 1 : 0;
    // Centred, and one pixel right and down while pressed: a client 75 wide with a label of 30
    // gives 22, or 23 when pressed.
    int x = (client.left + client.right - width) / 2 + shift;
    int y = (client.top + client.bottom - metrics.tmHeight) / 2 + shift;
    label.Draw(dc, x, y);
    if (HasFocus() && width > 0) {
        // The two outer pixels of the face belong to the bevel, so the focus frame is kept inside
        // them.
        RECT focus{std::max(x - FocusPadding, face.left + 2), std::max<int>(y, face.top + 2),
                   std::min(x + width + FocusPadding, face.right - 2),
                   std::min<int>(y + metrics.tmHeight, face.bottom - 2)};
        ControlPaint::FocusFrame(dc, focus);
    }
}

void ButtonControl::PaintCheck(HDC dc, const RECT& client) {
    ControlPaint::ParentBackground(Window(), dc, client, CTLCOLOR_BTN);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    bool radio = KindOf() == Kind::Radio;
    int size = std::min<int>(radio ? RadioSize : BoxSize, client.bottom - client.top);
    bool textLeft = (Style() & BS_LEFTTEXT) != 0;
    int boxTop = (client.top + client.bottom - size) / 2;
    // In a client of 100 by 17, a check box takes x 0 to 13 from y 2 and its label starts at 17;
    // with BS_LEFTTEXT the box starts at 87 and the label ends at 83.
    RECT box{textLeft ? client.right - size : client.left, boxTop, 0, boxTop + size};
    box.right = box.left + size;
    if (radio)
        DrawRadio(dc, box);
    else
        DrawCheckBox(dc, box);

    LabelText label(WindowText(Window()), true);
    int width = label.Width(dc);
    int x = textLeft ? box.left - LabelGap - width : box.right + LabelGap;
    int y = (client.top + client.bottom - metrics.tmHeight) / 2;
    label.Draw(dc, x, y);
    if (HasFocus() && width > 0) {
        RECT focus{x - 1, y, std::min<int>(x + width + 1, client.right), y + metrics.tmHeight};
        ControlPaint::FocusFrame(dc, focus);
    }
}

void ButtonControl::DrawCheckBox(HDC dc, const RECT& box) const {
    COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
    ControlPaint::Fill(dc, box, GetSysColor(COLOR_WINDOW));
    ControlPaint::Frame(dc, box, ink);
    // A pressed box shows a doubled frame until the button is released.
    if (pushed_)
        ControlPaint::Frame(dc, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                            ink);
    if (check_ == BST_INDETERMINATE) {
        ControlPaint::Fill(dc, RECT{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2},
                           GetSysColor(COLOR_BTNSHADOW));
    } else if (check_ == BST_CHECKED) {
        // The cross from corner to corner inside the frame.
        int inner = static_cast<int>(box.right - box.left) - 2;
        // Draws both diagonals row by row. A box of 13 has inner 11, so the columns run from 1 to
        // 11 and from 11 to 1, meeting at i = 5.
        for (int i = 0; i < inner; ++i) {
            Pixel(dc, box.left + 1 + i, box.top + 1 + i, ink);
            Pixel(dc, box.right - 2 - i, box.top + 1 + i, ink);
        }
    }
}

void ButtonControl::DrawRadio(HDC dc, const RECT& box) const {
    COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF inside = GetSysColor(COLOR_WINDOW);
    int size = static_cast<int>(box.right - box.left);
    for (int row = 0; row < size && row < RadioSize; ++row) {
        for (int column = 0; column < RadioSize; ++column) {
            char cell = RadioPattern[row][column];
            // A press shows the dot before the button is checked. A hidden dot is painted like the
            // inside, and '.' cells keep the background.
            bool dot = cell == 'o' && (check_ || pushed_);
            if (cell == '#' || dot)
                Pixel(dc, box.left + column, box.top + row, ink);
            else if (cell == 'w' || cell == 'o')
                Pixel(dc, box.left + column, box.top + row, inside);
        }
    }
}

void ButtonControl::PaintGroupBox(HDC dc, const RECT& client) {
    // Only the frame and the label: the controls inside the box draw themselves.
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    LabelText label(WindowText(Window()), true);
    int width = label.Width(dc);
    int lineY = client.top + metrics.tmHeight / 2;
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    int gapLeft = client.left + GroupLabelIndent - FocusPadding;
    // A label 40 wide opens the top line from 6 to 50; without a label both ends are equal and the
    // line is unbroken.
    int gapRight = width > 0 ? client.left + GroupLabelIndent + width + FocusPadding : gapLeft;
    ControlPaint::HorizontalLine(dc, client.left, gapLeft, lineY, frame);
    ControlPaint::HorizontalLine(dc, gapRight, client.right, lineY, frame);
    ControlPaint::HorizontalLine(dc, client.left, client.right, client.bottom - 1, frame);
    ControlPaint::VerticalLine(dc, client.left, lineY, client.bottom, frame);
    ControlPaint::VerticalLine(dc, client.right - 1, lineY, client.bottom, frame);
    if (width > 0) {
        RECT behind{gapLeft, client.top, gapRight, client.top + metrics.tmHeight};
        // Only the strip behind the label is filled, so the pixels of the controls inside the box
        // are left alone.
        ControlPaint::ParentBackground(Window(), dc, behind, CTLCOLOR_BTN);
        label.Draw(dc, client.left + GroupLabelIndent, client.top);
    }
}
