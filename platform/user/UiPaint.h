// Small drawing helpers for the parts the platform draws itself (frames, captions, menus, scroll
// bars), all through the public GDI on a window DC.
#pragma once

#include "windows.h"

#include <string>

class UiPaint {
public:
    static void Fill(HDC dc, const RECT& r, COLORREF color);
    static void Frame(HDC dc, const RECT& r, COLORREF color);
    // A raised button face: light edges top-left, shadow bottom-right.
    static void Raised(HDC dc, const RECT& r);
    // Menu text: '&' marks the mnemonic, drawn underlined; "&&" is one '&'. Transparent.
    static void MenuText(HDC dc, int x, int y, const std::string& text, COLORREF color);
    static int MenuTextWidth(HDC dc, const std::string& text);
    static void PlainText(HDC dc, int x, int y, const std::string& text, COLORREF color);
    static int TextHeight(HDC dc);
    // A filled triangle pointing up, down, left or right, centred in `r`.
    enum class Arrow { Up, Down, Left, Right };
    static void ArrowGlyph(HDC dc, const RECT& r, Arrow direction, COLORREF color);

private:
    static std::string StripMnemonic(const std::string& text, int* mnemonicIndex);
};
