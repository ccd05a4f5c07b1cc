/*
 * Draws the platform's own fills, frames, button faces, arrows and menu texts with plain GDI
 * calls. Nearly all shapes come down to Fill, whose rectangles exclude their right and bottom
 * edges. Menu texts are stripped of their '&' marks first, so that drawing and measuring work on
 * the same characters.
 */
#include "UiPaint.h"

void UiPaint::Fill(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void UiPaint::Frame(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

void UiPaint::Raised(HDC dc, const RECT& r) {
    Fill(dc, r, GetSysColor(COLOR_BTNFACE));
    // The light lines stop one pixel short and the shadow is drawn last, so the top-right and
    // bottom-left corners are shadow.
    Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
    Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
}

// The index is a byte offset into the stripped text, -1 without a mnemonic. "Save &As" gives "Save
// As" and 5; "A && B" gives "A & B" and -1. The first mnemonic wins, and a lone '&' at the end
// stays as text.
std::string UiPaint::StripMnemonic(const std::string& text, int* mnemonicIndex) {
    std::string out;
    if (mnemonicIndex)
        *mnemonicIndex = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mnemonicIndex && *mnemonicIndex < 0)
                *mnemonicIndex = static_cast<int>(out.size());
        }
        out.push_back(text[i]);
    }
    return out;
}

void UiPaint::MenuText(HDC dc, int x, int y, const std::string& text, COLORREF color) {
    int mnemonic = -1;
    std::string plain = StripMnemonic(text, &mnemonic);
    PlainText(dc, x, y, plain, color);
    if (mnemonic < 0)
        return;
    SIZE before{}, letter{};
    GetTextExtentPoint(dc, plain.data(), mnemonic, &before);
    // In UTF-8 the mnemonic may take several bytes, and the underline must span the whole
    // character.
    int letterLength = GetProgramCodePage() == CP_UTF8
                           ? CharacterLength(plain.data() + mnemonic,
                                             static_cast<int>(plain.size()) - mnemonic, nullptr)
                           : 1;
    GetTextExtentPoint(dc, plain.data() + mnemonic, letterLength, &letter);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int underline = y + tm.tmAscent + 1;
    Fill(dc, RECT{x + before.cx, underline, x + before.cx + letter.cx, underline + 1}, color);
}

int UiPaint::MenuTextWidth(HDC dc, const std::string& text) {
    std::string plain = StripMnemonic(text, nullptr);
    SIZE size{};
    GetTextExtentPoint(dc, plain.data(), static_cast<int>(plain.size()), &size);
    return size.cx;
}

// Puts the DC's background mode and text colour back, so callers need not save them.
void UiPaint::PlainText(HDC dc, int x, int y, const std::string& text, COLORREF color) {
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, color);
    TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

int UiPaint::TextHeight(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight;
}

void UiPaint::ArrowGlyph(HDC dc, const RECT& r, Arrow direction, COLORREF color) {
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    constexpr int Half = 3; // the arrow's half width; its depth is Half + 1 rows
    // Each pass draws one line, 2 * i + 1 pixels long, from the tip to the base. For Up in a 16 by
    // 16 box at 0,0 the tip is pixel 8,6 and the base covers x 5 to 11 on row 9.
    for (int i = 0; i <= Half; ++i) {
        switch (direction) {
        case Arrow::Up:
            Fill(dc, RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, color);
            break;
        case Arrow::Down:
            Fill(dc, RECT{cx - i, cy + 2 - i, cx + i + 1, cy + 3 - i}, color);
            break;
        case Arrow::Left:
            Fill(dc, RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}, color);
            break;
        case Arrow::Right:
            Fill(dc, RECT{cx + 2 - i, cy - i, cx + 3 - i, cy + i + 1}, color);
            break;
        }
    }
}
