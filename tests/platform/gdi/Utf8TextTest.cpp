// Text in the UTF-8 code page: characters measured and drawn in their cells, glyphs the face
// lacks drawn from fallback faces, stray bytes shown as framed values, and a run drawn in pieces
// exactly as drawn whole, at once or kept on a window's image.
#include "SurfaceFixture.h"

#include "gdi/PendingDrawing.h"

#include <string>

namespace {

class Utf8TextTest : public SurfaceFixture {
protected:
    void SetUp() override {
        SurfaceFixture::SetUp();
        SetProgramCodePage(CP_UTF8);
        fixed = MakeFont(-16, "Courier");
        proportional = MakeFont(-16, "MS Sans Serif");
        UseFont(fixed);
    }
    void TearDown() override {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(fixed);
        DeleteObject(proportional);
        SetProgramCodePage(CP_WINDOWS_1252);
        SurfaceFixture::TearDown();
    }

    void UseFont(HFONT font) {
        SelectObject(dc, font);
        GetTextMetrics(dc, &tm);
    }
    int Extent(const std::string& text) {
        return LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
    }
    void Draw(int x, const std::string& text) {
        TextOut(dc, x, 4, text.data(), static_cast<int>(text.size()));
    }
    // Pixels in the columns [left, right) of the text's row that are not white.
    int InkIn(int left, int right) {
        int ink = 0;
        for (int y = 4; y < 4 + tm.tmHeight; ++y)
            for (int x = left; x < right; ++x)
                ink += Pixel(x, y) != White;
        return ink;
    }

    HFONT fixed = nullptr;
    HFONT proportional = nullptr;
    TEXTMETRIC tm{};
};

TEST_F(Utf8TextTest, FixedPitchTextIsMeasuredInCells) {
    struct Case {
        const char* text;
        int cells;
    } cases[] = {
        {"abc", 3},
        {"caf\xC3\xA9", 4},                      // é: two bytes, one cell
        {"\xCE\xB1\xD0\x96", 2},                 // Greek alpha, Cyrillic Zhe
        {"\xE6\x97\xA5\xE6\x9C\xAC", 4},         // two wide CJK characters
        {"e\xCC\x81x", 2},                       // a combining acute joins the e
        {"\xF0\x9F\x99\x82", 2},                 // an emoji
        {"\xFF", STRAY_BYTE_CELLS},              // never a UTF-8 byte
        {"a\xE6\x97", 1 + 2 * STRAY_BYTE_CELLS}, // a sequence cut short: two stray bytes
        {"\xC0\xAF", 2 * STRAY_BYTE_CELLS},      // an overlong slash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Extent(c.text), c.cells * tm.tmAveCharWidth);
    }
    // The same bytes in Windows-1252 are one cell each, as always.
    SetProgramCodePage(CP_WINDOWS_1252);
    EXPECT_EQ(Extent("\xE6\x97\xA5"), 3 * tm.tmAveCharWidth);
}

TEST_F(Utf8TextTest, WideAndFallbackGlyphsInkTheirOwnCells) {
    SetBkMode(dc, TRANSPARENT);
    const int cell = tm.tmAveCharWidth;
    struct Case {
        const char* text;
        const char* other; // another character of the same kind, which must look different
        int cells;
    } cases[] = {
        {"\xE6\x97\xA5", "\xE6\x9C\xAC", 2},     // CJK, from a fallback face
        {"\xF0\x9F\x99\x82", "\xE2\x9D\xA4", 2}, // an emoji, as a plain glyph
        {"\xCE\xA9", "\xD0\x96", 1},             // Greek and Cyrillic
        {"\xE2\x88\x9E", "\xE2\x88\x91", 1},     // symbols
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fill(White);
        Draw(cell, c.text);
        std::vector<uint32_t> drawn = Snapshot();
        int inside = InkIn(cell, cell * (1 + c.cells));
        EXPECT_GT(inside, tm.tmHeight) << "a glyph, not a blank";
        EXPECT_EQ(InkIn(0, cell) + InkIn(cell * (1 + c.cells) + 1, Width), 0)
            << "outside its cells";
        if (c.cells == 2) {
            EXPECT_GT(InkIn(cell * 3 / 2, cell * 5 / 2), 0) << "reaches into its second cell";
        }
        // A missing-glyph box would look the same for every character.
        Fill(White);
        Draw(cell, c.other);
        EXPECT_NE(Snapshot(), drawn);
    }
}

TEST_F(Utf8TextTest, StrayByteIsAFramedValue) {
    SetBkMode(dc, TRANSPARENT);
    const int cell = tm.tmAveCharWidth;
    Draw(0, "\xC3");
    RECT ink = InkBounds();
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.right, STRAY_BYTE_CELLS * cell - 1);
    // The frame's left side is one unbroken line.
    for (int y = ink.top; y < ink.bottom; ++y)
        EXPECT_EQ(Pixel(1, y), 0u) << y;
    // The digits inside differ from byte to byte.
    std::vector<uint32_t> c3 = Snapshot();
    Fill(White);
    Draw(0, "\xC4");
    EXPECT_NE(Snapshot(), c3);
    EXPECT_EQ(InkBounds().right, ink.right);
}

// The editor draws a line in pieces that start at character boundaries; whole or in pieces, at
// once or kept on a window's image, the pixels are the same, in either kind of font.
TEST_F(Utf8TextTest, PiecesDrawExactlyAsTheWhole) {
    const std::vector<std::string> pieces = {
        "a",         "\xC3\xA9",         " ",        "\xE6\x97\xA5", "\xFF",
        "e\xCC\x81", "\xF0\x9F\x99\x82", "\xCE\xB1", "\xE2\x88\x9E", "z"};
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    // The pixels of `lines` drawn from x = 3 on an image of their own.
    auto render = [&](HFONT font, int mode, bool kept, const std::vector<std::string>& lines) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        std::swap(image, surface);
        Fill(White);
        if (kept) {
            EXPECT_TRUE(PendingDrawing::Attach(surface));
        }
        HDC own = CreateSurfaceDC(surface, POINT{0, 0}, Region(RECT{0, 0, Width, Height}));
        std::swap(own, dc);
        UseFont(font);
        SetBkMode(dc, mode);
        SetBkColor(dc, RGB(200, 220, 255));
        int x = 3;
        for (const std::string& line : lines) {
            Draw(x, line);
            x += Extent(line);
        }
        EXPECT_EQ(x - 3, Extent(whole));
        PendingDrawing::CarryOutWithOverlay(surface);
        std::vector<uint32_t> pixels = Snapshot();
        std::swap(own, dc);
        DeleteSurfaceDC(own);
        std::swap(image, surface);
        cairo_surface_destroy(image);
        return pixels;
    };
    for (HFONT font : {fixed, proportional})
        for (int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(std::to_string(font == fixed) + " " + std::to_string(mode));
            std::vector<uint32_t> expected = render(font, mode, false, {whole});
            EXPECT_NE(expected, std::vector<uint32_t>(Width * Height, White));
            EXPECT_EQ(render(font, mode, false, pieces), expected);
            EXPECT_EQ(render(font, mode, true, pieces), expected);
            EXPECT_EQ(render(font, mode, true, {whole}), expected);
        }
}

// Given advances are per byte; a character of several bytes moves by the sum of its bytes'.
TEST_F(Utf8TextTest, ExtTextOutAdvancesACharacterByAllItsBytes) {
    SetBkMode(dc, TRANSPARENT); // the cells overlap
    const int advances[] = {9, 1, 2, 7, 5};
    ExtTextOut(dc, 2, 4, 0, nullptr, "\xE6\x97\xA5\xC3\xA9", 5, advances);
    std::vector<uint32_t> spaced = Snapshot();
    Fill(White);
    Draw(2, "\xE6\x97\xA5");
    Draw(2 + 12, "\xC3\xA9");
    EXPECT_EQ(Snapshot(), spaced);
}

TEST_F(Utf8TextTest, AsciiDrawsAsInWindows1252) {
    for (HFONT font : {fixed, proportional}) {
        UseFont(font);
        const std::string text = "Hello, world ~ {x} 0123";
        Draw(2, text);
        std::vector<uint32_t> utf8 = Snapshot();
        int utf8Width = Extent(text);
        SetProgramCodePage(CP_WINDOWS_1252);
        Fill(White);
        Draw(2, text);
        EXPECT_EQ(Snapshot(), utf8);
        EXPECT_EQ(Extent(text), utf8Width);
        SetProgramCodePage(CP_UTF8);
        Fill(White);
    }
}

} // namespace
