/*
 * Lays out a message box as a dialog template in pixels and runs it modally. The constructor
 * splits the text and measures everything once; Run then builds the window, places it on the
 * screen and enters the modal loop. Proc finds its object through a window property set at
 * WM_INITDIALOG, and Answer decides which commands end the box. The template items point into the
 * object's own strings, so the object must stay in place, with its text unchanged, until Run
 * returns.
 */
#include "MessageBoxDialog.h"

#include "controls/LabelText.h"
#include "dialog/DialogBuilder.h"
#include "dialog/ModalLoop.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int IconSize = 32;
const char DefaultCaption[] = "Error";
const char ObjectProperty[] = "MessageBoxDialog";

// ids and texts run in parallel, and only the first count entries are filled.
struct ButtonSet {
    int count;
    int ids[3];
    const char* texts[3];
};

ButtonSet ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {2, {IDOK, IDCANCEL}, {"OK", "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {3, {IDABORT, IDRETRY, IDIGNORE}, {"&Abort", "&Retry", "&Ignore"}};
    case MB_YESNOCANCEL:
        return {3, {IDYES, IDNO, IDCANCEL}, {"&Yes", "&No", "Cancel"}};
    case MB_YESNO:
        return {2, {IDYES, IDNO}, {"&Yes", "&No"}};
    case MB_RETRYCANCEL:
        return {2, {IDRETRY, IDCANCEL}, {"&Retry", "Cancel"}};
    // MB_OK lands here, as does any type without a case of its own.
    default:
        return {1, {IDOK}, {"OK"}};
    }
}

// The result has at least one line, even for null or empty text. Carriage returns are dropped, so
// "a\r\nb" and "a\nb" both give two lines.
std::vector<std::string> SplitLines(LPCSTR text) {
    std::vector<std::string> lines(1);
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\n')
            lines.emplace_back();
        else if (*p != '\r')
            lines.back() += *p;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

SIZE TextSize(HDC dc, const std::string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

MessageBoxDialog::MessageBoxDialog(LPCSTR text, LPCSTR caption, UINT type)
    : lines_(SplitLines(text)), caption_(caption ? caption : DefaultCaption), type_(type) {
    Layout();
}

// Text to the right of the icon, the buttons centred below; everything in pixels from the system
// font, as the dialog manager's own units come from it too.
void MessageBoxDialog::Layout() {
    LONG baseUnits = GetDialogBaseUnits();
    int charWidth = LOWORD(baseUnits), lineHeight = HIWORD(baseUnits);
    int margin = charWidth * 2;

    HDC dc = GetDC(nullptr);
    bool hasIcon = (type_ & MB_ICONMASK) != 0;
    int textLeft = margin + (hasIcon ? IconSize + margin : 0);
    // The text control breaks lines too long for it, as a label does: it is made as wide as the
    // widest of those lines within three quarters of the screen's width (all of it when the text
    // would be too high then), and as high as they need.
    text_ = JoinLines(lines_);
    LabelText label(text_, false);
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    std::vector<LabelText::Line> wrapped;
    for (int quarters : {3, 4}) {
        // On a 640 by 480 screen with 8 by 16 characters and no icon, the first try allows 480 -
        // 16 - 32 - 8 = 424 pixels and the second 584. The floor of 20 characters keeps the width
        // usable on a tiny screen.
        int widest = static_cast<int>(screen.cx) * quarters / 4 - textLeft - 2 * margin - charWidth;
        wrapped = label.Wrap(dc, std::max(widest, charWidth * 20));
        // With those numbers the limit is 320 pixels: 19 lines are accepted, while 20 lead to the
        // wider try. The second wrapping is kept even if it is still too high.
        if (static_cast<LONG>(wrapped.size()) * lineHeight < screen.cy * 2 / 3)
            break;
    }
    // Empty text still gets the height of one line.
    SIZE text{0, lineHeight * static_cast<LONG>(std::max<size_t>(wrapped.size(), 1))};
    for (const LabelText::Line& line : wrapped)
        text.cx = std::max<LONG>(text.cx, label.Width(dc, line.begin, line.end));

    ButtonSet set = ButtonsOf(type_);
    int buttonWidth = charWidth * 10, buttonHeight = lineHeight * 7 / 4;
    // The buttons share one width: ten characters, or the widest caption plus four if that is
    // more.
    for (int i = 0; i < set.count; ++i)
        buttonWidth = std::max<int>(buttonWidth, TextSize(dc, set.texts[i]).cx + charWidth * 4);
    ReleaseDC(nullptr, dc);

    int top = margin;
    int bodyHeight = std::max<int>(text.cy, hasIcon ? IconSize : 0);
    iconRect_ = {margin, top, margin + IconSize, top + IconSize};
    // Text lower than the icon is centred against it: one 16-pixel line beside the 32-pixel icon
    // starts 8 pixels down.
    textRect_ = {textLeft, top + (bodyHeight - text.cy) / 2, textLeft + text.cx,
                 top + (bodyHeight - text.cy) / 2 + text.cy};

    int gap = charWidth * 2;
    int rowWidth = set.count * buttonWidth + (set.count - 1) * gap;
    // The wider of text and button row decides. Two buttons of 80 with a gap of 16 make 176, so
    // with margins of 16 the client area is at least 208 wide.
    client_.cx = std::max<int>(textRect_.right + margin, rowWidth + 2 * margin);
    int buttonTop = top + bodyHeight + margin;
    client_.cy = buttonTop + buttonHeight + margin;

    // The text is a static control, as a person (or a test) reading the box finds it.
    items_.push_back({"Static", text_.c_str(), MessageTextId, SS_LEFT | SS_NOPREFIX,
                      static_cast<short>(textRect_.left), static_cast<short>(textRect_.top),
                      static_cast<short>(text.cx + charWidth), static_cast<short>(text.cy)});

    // The default button's index sits in bits 8 and up, so MB_DEFBUTTON2 (0x100) gives 1. An index
    // past the last button, such as the third in a Yes/No box, falls back to the first.
    UINT defaultIndex = (type_ & MB_DEFMASK) >> 8;
    if (defaultIndex >= static_cast<UINT>(set.count))
        defaultIndex = 0;
    int left = (client_.cx - rowWidth) / 2;
    for (int i = 0; i < set.count; ++i) {
        // Only the first button carries WS_GROUP, which puts the whole row in one group for the
        // arrow keys.
        DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (static_cast<UINT>(i) == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        items_.push_back({"Button", set.texts[i], set.ids[i], style,
                          static_cast<short>(left + i * (buttonWidth + gap)),
                          static_cast<short>(buttonTop), static_cast<short>(buttonWidth),
                          static_cast<short>(buttonHeight)});
    }
}

int MessageBoxDialog::DefaultId() const {
    for (const DialogItemTemplate& item : items_)
        if (item.id != MessageTextId && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
            return item.id;
    return IDOK;
}

bool MessageBoxDialog::HasButton(int id) const {
    return id != MessageTextId &&
           std::any_of(items_.begin(), items_.end(),
                       [id](const DialogItemTemplate& b) { return b.id == id; });
}

// Esc answers Cancel where there is one, and OK in a box that has only OK; otherwise nothing.
int MessageBoxDialog::Answer(int id) const {
    // Closing the window arrives here as IDCANCEL as well. In a Yes/No box it yields 0, so the box
    // stays open until a button is chosen.
    if (id == IDCANCEL && !HasButton(IDCANCEL))
        return (type_ & MB_TYPEMASK) == MB_OK ? IDOK : 0;
    return HasButton(id) ? id : 0;
}

// A round badge for information, question and stop, a yellow one for exclamation.
void MessageBoxDialog::DrawIcon(HDC dc) const {
    UINT icon = type_ & MB_ICONMASK;
    if (!icon)
        return;
    COLORREF fill = icon == MB_ICONHAND          ? RGB(192, 0, 0)
                    : icon == MB_ICONEXCLAMATION ? RGB(255, 255, 0)
                                                 : RGB(0, 0, 160);
    COLORREF mark = icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const char* symbol = icon == MB_ICONHAND          ? "X"
                         : icon == MB_ICONQUESTION    ? "?"
                         : icon == MB_ICONEXCLAMATION ? "!"
                                                      : "i";
    HFONT font = CreateFont(IconSize * 3 / 4, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    HGDIOBJ oldFont = SelectObject(dc, font);
    HBRUSH brush = CreateSolidBrush(fill);
    HBRUSH edge = CreateSolidBrush(RGB(0, 0, 0));
    int radius = IconSize / 2;
    for (int row = 0; row < IconSize; ++row) {
        double dy = row + 0.5 - radius;
        // The disc is drawn as one-pixel rows, each measured at its middle. Row 0 has dy = -15.5
        // and half = 4, so it is 8 pixels wide; row 15 has dy = -0.5 and half = 16, the full 32.
        int half = static_cast<int>(__builtin_sqrt(radius * radius - dy * dy) + 0.5);
        RECT outer{iconRect_.left + radius - half, iconRect_.top + row,
                   iconRect_.left + radius + half, iconRect_.top + row + 1};
        FillRect(dc, &outer, edge);
        RECT inner{outer.left + 1, outer.top, outer.right - 1, outer.bottom};
        // The fill leaves one black pixel at each end, and the first and last rows stay wholly
        // black, which closes the outline.
        if (row > 0 && row < IconSize - 1 && inner.right > inner.left)
            FillRect(dc, &inner, brush);
    }
    DeleteObject(brush);
    DeleteObject(edge);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, mark);
    SIZE size = TextSize(dc, symbol);
    TextOut(dc, iconRect_.left + (IconSize - size.cx) / 2, iconRect_.top + (IconSize - size.cy) / 2,
            symbol, 1);
    // The font must leave the device context before it is deleted. The brushes were only passed to
    // FillRect and never selected, so they could go earlier.
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void MessageBoxDialog::Paint(HWND dialog) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even when there is no icon, because they validate the window;
    // without them WM_PAINT would keep coming.
    HDC dc = BeginPaint(dialog, &paint);
    DrawIcon(dc);
    EndPaint(dialog, &paint);
}

BOOL CALLBACK MessageBoxDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetProp(dialog, ObjectProperty, reinterpret_cast<HANDLE>(lParam));
        // The default button starts with the focus, so Enter answers with it.
        auto* box = reinterpret_cast<MessageBoxDialog*>(lParam);
        SetFocus(GetDlgItem(dialog, box->DefaultId()));
        // FALSE keeps the focus set here, where TRUE would ask for the first tab stop instead.
        return FALSE;
    }
    auto* box = static_cast<MessageBoxDialog*>(GetProp(dialog, ObjectProperty));
    // Messages that arrive before WM_INITDIALOG, or after WM_DESTROY has removed the property,
    // have no object to work on.
    if (!box)
        return FALSE;
    switch (message) {
    case WM_PAINT:
        box->Paint(dialog);
        return TRUE;
    case WM_COMMAND:
        // Zero means that the command is no answer for this box, which then stays open.
        if (int answer = box->Answer(static_cast<int>(LOWORD(wParam))))
            EndDialog(dialog, answer);
        return TRUE;
    case WM_DESTROY:
        RemoveProp(dialog, ObjectProperty);
        return FALSE;
    default:
        return FALSE;
    }
}

// Without an owner the box is task-modal: every other window of the program is disabled while
// it shows.
int MessageBoxDialog::Run(HWND owner) {
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The position is left at 0,0 because the final place depends on the frame's size, known only
    // once the window is built.
    DialogTemplate box{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                       0,
                       0,
                       static_cast<short>(client_.cx),
                       static_cast<short>(client_.cy),
                       caption_.c_str(),
                       items_.data(),
                       static_cast<int>(items_.size())};
    // Read before windows are disabled and the box is built, as both can change which one is
    // active.
    HWND active = GetActiveWindow();
    std::vector<HWND> disabled;
    if (!owner) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowEnabled(w) && EnableWindow(w, FALSE) == FALSE)
                disabled.push_back(w);
    }
    // Task-modal at the host too: an owner-less box is kept above the window that was active.
    HWND dialog = DialogBuilder::Build(nullptr, box, owner ? owner : active, Proc, true);
    // Also the answer when the dialog cannot be built.
    int result = IDCANCEL;
    if (dialog) {
        RECT frame;
        GetWindowRect(dialog, &frame);
        int width = frame.right - frame.left, height = frame.bottom - frame.top;
        // Centred across, with a third of the spare height above: a 150-pixel frame on a 480-pixel
        // screen starts at 110. The lower bound of 0 keeps the caption of an oversized box on the
        // screen.
        MoveWindow(dialog, std::max<int>(0, (screen.cx - width) / 2),
                   std::max<int>(0, (screen.cy - height) / 3), width, height, FALSE);
        result = ModalLoop::Run(dialog, owner, reinterpret_cast<LPARAM>(this));
    }
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    // This follows the enabling, since the window to be activated may be one of those disabled
    // above.
    if (!owner && active && IsWindow(active))
        SetActiveWindow(active);
    return result;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxDialog box(text, caption, type);
    return box.Run(owner);
}
