/*
 * Checks text measuring, drawing and font choice against each other: what the metrics and extents
 * promise must be what appears in the pixels. A test usually selects a font, reads its TEXTMETRIC,
 * draws, and compares InkBounds or pixel counts with multiples of the average width and the
 * height. An opaque background in a colour other than white makes the whole text box visible to
 * InkBounds, while transparent mode leaves the glyphs alone. Created fonts are deselected before
 * they are deleted, because a DC must not be left holding a deleted one.
 */
#include "SurfaceFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class GdiTextTest : public SurfaceFixture {};

TEST_F(GdiTextTest, FixedFontTextCoversCountTimesAverageWidth) {
    const char* faces[] = {"Courier", "Fixedsys", "Courier New"};
    const int heights[] = {-10, -13, -16, 12, 20, 26};
    for (const char* face : faces)
        for (int height : heights) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            HFONT font = MakeFont(height, face);
            ASSERT_NE(font, nullptr);
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRIC tm{};
            ASSERT_TRUE(GetTextMetrics(dc, &tm));
            // TMPF_FIXED_PITCH works the other way round from its name: the bit is set for a
            // variable-pitch font and clear for a fixed one.
            EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch";
            ASSERT_GT(tm.tmAveCharWidth, 0);

            // Narrow and wide letters, a 1252 byte and a space advance alike.
            const char text[] = "iMW.\x80 lm";
            const int n = 8;
            SIZE size{};
            ASSERT_TRUE(GetTextExtentPoint(dc, text, n, &size));
            EXPECT_EQ(size.cx, n * tm.tmAveCharWidth);
            EXPECT_EQ(size.cy, tm.tmHeight);
            // GetTextExtent packs the width into the low word and the height into the high word,
            // so only the low words are compared.
            EXPECT_EQ(LOWORD(GetTextExtent(dc, "iiii", 4)), LOWORD(GetTextExtent(dc, "WWWW", 4)));

            // The opaque background shows exactly the box the text occupies.
            Fill(White);
            SetBkColor(dc, RGB(255, 0, 0));
            SetTextColor(dc, RGB(0, 0, 255));
            ASSERT_TRUE(TextOut(dc, 7, 3, text, n));
            RECT ink = InkBounds();
            EXPECT_EQ(ink.left, 7);
            EXPECT_EQ(ink.top, 3);
            // With an advance of 8, for example, the box would run from 7 to 7 + 8 x 8 = 71, the
            // right edge excluded.
            EXPECT_EQ(ink.right, 7 + n * tm.tmAveCharWidth);
            EXPECT_EQ(ink.bottom, 3 + tm.tmHeight);
            SelectObject(dc, old);
            DeleteObject(font);
        }
}

TEST_F(GdiTextTest, NegativeHeightIsCharacterHeightPositiveIsCellHeight) {
    for (int size : {12, 16, 24}) {
        HFONT character = MakeFont(-size, "Courier");
        HFONT cell = MakeFont(size, "Courier");
        TEXTMETRIC byCharacter{}, byCell{};
        SelectObject(dc, character);
        GetTextMetrics(dc, &byCharacter);
        SelectObject(dc, cell);
        GetTextMetrics(dc, &byCell);
        EXPECT_EQ(byCell.tmHeight, size);
        // The character height is the cell height without the internal leading: a request of -16
        // must leave 16 after the leading is taken off.
        EXPECT_EQ(byCharacter.tmHeight - byCharacter.tmInternalLeading, size);
        // For the same number, the cell of the negative request is taller, since the leading comes
        // on top of it.
        EXPECT_GT(byCharacter.tmHeight, byCell.tmHeight);
        EXPECT_EQ(byCell.tmAscent + byCell.tmDescent, byCell.tmHeight);
        // One call deselects the cell font; the character font already left the DC when the cell
        // font was selected.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(character);
        DeleteObject(cell);
    }
}

// The editor font's height and width come from the settings file unchecked.
TEST_F(GdiTextTest, ExtremeSizesFromSettingsGiveUsableFonts) {
    // The values include both ends of the signed 16-bit range; -32768 has no positive counterpart
    // in 16 bits.
    for (int height : {-32768, -1, 1, 2, 32767})
        for (int width : {-5, 0, 1, 32767}) {
            SCOPED_TRACE(std::to_string(height) + "x" + std::to_string(width));
            HFONT font = MakeFont(height, "Fixedsys", 0, width);
            ASSERT_NE(font, nullptr);
            SelectObject(dc, font);
            TEXTMETRIC tm{};
            ASSERT_TRUE(GetTextMetrics(dc, &tm));
            EXPECT_GT(tm.tmHeight, 0);
            EXPECT_GT(tm.tmAveCharWidth, 0);
            // The sum must also fit the low word: an average width of 32767 gives 65534, still
            // below 65536, while a wider one would wrap and break the equality.
            EXPECT_EQ(LOWORD(GetTextExtent(dc, "ab", 2)), 2 * tm.tmAveCharWidth);
            EXPECT_TRUE(TextOut(dc, 0, 0, "Wide", 4));
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(font);
        }
}

TEST_F(GdiTextTest, WidthRequestSetsTheAdvance) {
    HFONT font = MakeFont(-16, "Fixedsys", 0, 11);
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // A nonzero width overrides the advance the face would have at this height, and five
    // characters then take 5 x 11 = 55.
    EXPECT_EQ(tm.tmAveCharWidth, 11);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "abcde", 5)), 55);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(GdiTextTest, MissingFaceFallsBackToAnInstalledFont) {
    HFONT font = MakeFont(-14, "No Such Face 4711", FIXED_PITCH | FF_MODERN);
    ASSERT_NE(font, nullptr);
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // The height of -14 is the character height, so the cell must come out taller by the internal
    // leading even in the fallback font.
    EXPECT_GT(tm.tmHeight, 14);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "asked for fixed pitch";
    char face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFace(dc, sizeof face, face), 0);
    // Without a background box, each pixel that is no longer white comes from a glyph.
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, 2, 2, "Hello", 5));
    EXPECT_GT(Width * Height - CountPixels(White), 20) << "the fallback face drew glyphs";
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(GdiTextTest, UpdateCpDrawsAtAndAdvancesTheCurrentPosition) {
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // From here TextOut takes its start from the current position and writes the end of the run
    // back to it.
    SetTextAlign(dc, TA_UPDATECP);
    SetBkColor(dc, RGB(0, 255, 0));
    MoveToEx(dc, 10, 20, nullptr);
    ASSERT_TRUE(TextOut(dc, 100, 100, "abc", 3)); // the coordinates are ignored
    POINT p{};
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 10 + 3 * tm.tmAveCharWidth);
    EXPECT_EQ(p.y, 20);
    ASSERT_TRUE(TextOut(dc, 0, 0, "de", 2));
    GetCurrentPositionEx(dc, &p);
    // Three characters and then two more: the second call starts where the first left the
    // position, at 10 + 3 advances.
    EXPECT_EQ(p.x, 10 + 5 * tm.tmAveCharWidth);
    RECT ink = InkBounds();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 20);
    EXPECT_EQ(ink.right, 10 + 5 * tm.tmAveCharWidth) << "the second run continued the first";

    // Right alignment moves the position back over the text.
    SetTextAlign(dc, TA_UPDATECP | TA_RIGHT);
    MoveToEx(dc, 200, 60, nullptr);
    TextOut(dc, 0, 0, "xy", 2);
    GetCurrentPositionEx(dc, &p);
    // The text ends at 200 and the position goes to its left edge, two advances back, where a
    // further right-aligned run would end.
    EXPECT_EQ(p.x, 200 - 2 * tm.tmAveCharWidth);
}

TEST_F(GdiTextTest, BaselineAlignmentPutsTheBaselineAtY) {
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The green background shows the whole cell, so the ink bounds give ascent, descent and width
    // and not just the glyph shapes.
    SetBkColor(dc, RGB(0, 255, 0));
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    TextOut(dc, 100, 50, "abcd", 4);
    RECT ink = InkBounds();
    EXPECT_EQ(ink.top, 50 - tm.tmAscent);
    EXPECT_EQ(ink.bottom, 50 + tm.tmDescent);
    // Centring four characters on x = 100 puts two advances on each side.
    EXPECT_EQ(ink.left, 100 - 2 * tm.tmAveCharWidth);
}

TEST_F(GdiTextTest, TransparentModeLeavesTheBackground) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    // The fill differs from both white and the text colour, so a background box painted in either
    // would be counted as changed.
    Fill(0x00FF00);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 5, 5, "Tavrin", 6);
    int changed = Width * Height - CountPixels(0x00FF00);
    EXPECT_GT(changed, 0);
    // Glyph pixels only: far fewer than the text's whole box.
    SIZE size{};
    GetTextExtentPoint(dc, "Tavrin", 6, &size);
    EXPECT_LT(changed, size.cx * size.cy / 2);
}

TEST_F(GdiTextTest, LongLineFarLeftDrawsItsVisiblePartExactly) {
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    std::string line;
    for (int i = 0; i < 20000; ++i)
        line += static_cast<char>('A' + i % 26);
    // Character 10000 starts at 3 - 10000w + 10000w = 3, so the ones before it lie off the surface
    // or cross its left edge.
    const int skipped = 10000;
    const int w = tm.tmAveCharWidth;
    TextOut(dc, 3 - skipped * w, 5, line.data(), static_cast<int>(line.size()));

    // The reference draws the tail (from two characters before the edge) on a wider surface,
    // where nothing near the edge can be left out.
    const int margin = 50;
    // The extra 50 pixels on each side hold characters that the narrow surface cuts, and the
    // origin of (50, 0) keeps the logical coordinates the same on both.
    cairo_surface_t* wide =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width + 2 * margin, Height);
    HDC reference =
        CreateSurfaceDC(wide, POINT{margin, 0}, Region(RECT{0, 0, Width + 2 * margin, Height}));
    ASSERT_NE(reference, nullptr);
    // Logical coordinates start at -margin here, so the fill reaches the whole wide surface and
    // its background matches the fixture's white.
    RECT all{-margin, 0, Width + margin, Height};
    FillRect(reference, &all, StockBrush(WHITE_BRUSH));
    SelectObject(reference, GetStockObject(SYSTEM_FIXED_FONT));
    // Starting with character 9998 at 3 - 2w puts character 10000 at x = 3 again, just as in the
    // long line.
    TextOut(reference, 3 - 2 * w, 5, line.data() + skipped - 2,
            static_cast<int>(line.size()) - skipped + 2);
    DeleteSurfaceDC(reference);
    // The pixels are read directly below, so cairo has to finish its drawing first.
    cairo_surface_flush(wide);
    unsigned char* data = cairo_image_surface_get_data(wide);
    int stride = cairo_image_surface_get_stride(wide);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Logical x = 0 is column 50 of the wide surface, hence the added margin.
            uint32_t expected = reinterpret_cast<uint32_t*>(data + y * stride)[x + margin];
            ASSERT_EQ(Pixel(x, y), expected & 0xFFFFFF) << x << "," << y;
        }
    cairo_surface_destroy(wide);
    // Without this check two blank images would agree as well.
    EXPECT_EQ(InkBounds().right, Width) << "the visible part reaches the edge";
}

TEST_F(GdiTextTest, ExtTextOutOpaqueRectAndClipping) {
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    SetBkColor(dc, RGB(255, 0, 0));
    // ETO_OPAQUE fills the rectangle with the background colour even though the mode is
    // transparent.
    SetBkMode(dc, TRANSPARENT);
    RECT box{20, 10, 50, 30};
    ASSERT_TRUE(
        ExtTextOut(dc, 22, 12, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWWWWWW", 12, nullptr));
    RECT ink = InkBounds();
    EXPECT_EQ(ink.left, 20);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 50) << "the text is cut at the rectangle";
    EXPECT_EQ(ink.bottom, 30);
    // Red must remain between the letters, which shows that the rectangle was filled before the
    // text and not over it.
    EXPECT_GT(CountPixels(PixelOf(RGB(255, 0, 0))), 0);
    RECT clip{};
    GetClipBox(dc, &clip);
    EXPECT_EQ(clip.right, Width) << "the clip is back to the whole surface";
}

TEST_F(GdiTextTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
    HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
    HGDIOBJ fixed = GetStockObject(SYSTEM_FIXED_FONT);
    EXPECT_EQ(SelectObject(dc, fixed), systemFont) << "a fresh DC starts with the system font";
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(GRAY_BRUSH)), GetStockObject(WHITE_BRUSH));
    // The pen and brush selected in between do not disturb the font: each kind has a current
    // object of its own.
    EXPECT_EQ(SelectObject(dc, systemFont), fixed);
}

TEST_F(GdiTextTest, EnumFontFamiliesListsInstalledFamiliesWithTheirPitch) {
    // The callbacks capture nothing, so what they collect goes through the LPARAM as a pointer to
    // this struct.
    struct Seen {
        std::vector<std::string> names;
        bool monoIsFixed = false;
        bool sansIsVariable = false;
    } seen;
    auto collect = [](const LOGFONT* font, const TEXTMETRIC* tm, int type, LPARAM data) {
        auto* s = reinterpret_cast<Seen*>(data);
        s->names.emplace_back(font->lfFaceName);
        bool fixed = (tm->tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
        // The low two bits of lfPitchAndFamily hold the pitch. The LOGFONT and the TEXTMETRIC have
        // to agree that the font is fixed.
        if (s->names.back() == "DejaVu Sans Mono")
            s->monoIsFixed = fixed && (font->lfPitchAndFamily & 3) == FIXED_PITCH;
        if (s->names.back() == "DejaVu Sans")
            s->sansIsVariable = !fixed;
        // Returning 0 ends the walk, so the final result of 1 below also proves that each family
        // was reported as TrueType.
        return type == TRUETYPE_FONTTYPE ? 1 : 0;
    };
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, collect, reinterpret_cast<LPARAM>(&seen)), 1);
    EXPECT_TRUE(std::is_sorted(seen.names.begin(), seen.names.end()));
    EXPECT_TRUE(seen.monoIsFixed);
    EXPECT_TRUE(seen.sansIsVariable);

    // One family by name, and a callback that stops the walk.
    Seen one;
    EnumFontFamilies(dc, "dejavu sans mono", collect, reinterpret_cast<LPARAM>(&one));
    // The lookup ignores case, but the name reported is the family's own spelling.
    EXPECT_EQ(one.names, std::vector<std::string>{"DejaVu Sans Mono"});
    int calls = 0;
    auto stop = [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
        ++*reinterpret_cast<int*>(data);
        return 0;
    };
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, stop, reinterpret_cast<LPARAM>(&calls)), 0);
    // The result is the callback's last return value, 0, and no second family is offered after it.
    EXPECT_EQ(calls, 1);
}

TEST_F(GdiTextTest, SampleImageForPeopleToLookAt) {
    const char* outDir = std::getenv("TAVRIN_TEST_OUTPUT");
    std::string dir = outDir ? outDir : std::filesystem::temp_directory_path().string();
    // With an error_code the call reports failure without throwing, and a directory that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    ASSERT_FALSE(error) << error.message();

    RECT frame{4, 4, Width - 4, Height - 4};
    FrameRect(dc, &frame, StockBrush(BLACK_BRUSH));
    HFONT editor = MakeFont(-13, "Fixedsys");
    SelectObject(dc, editor);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const char* lines[] = {"int main(void) {", "    return 0; /* caf\xE9 \x80 5 */", "}",
                           "0123456789 |||||| MMMMMMMMMM"};
    int y = 10;
    for (const char* line : lines) {
        TextOut(dc, 10, y, line, static_cast<int>(strlen(line)));
        y += tm.tmHeight;
    }
    // Characters 4 to 9 of the second line, the word "return" after its four spaces.
    RECT selection{10 + 4 * tm.tmAveCharWidth, 10 + tm.tmHeight, 10 + 10 * tm.tmAveCharWidth,
                   10 + 2 * tm.tmHeight};
    // White background turns black and black glyph pixels turn white, which is why the selection
    // is later judged by its black pixels.
    InvertRect(dc, &selection);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TextOut(dc, 10, y + 4, "System font: Line 12  Col 7", 27);
    DeleteObject(editor);

    // What a person would see: ink on every line, the leading spaces of the second line blank,
    // the selected part of it inverted (mostly dark), the system font's line below.
    auto count = [this](RECT area, bool dark) {
        int n = 0;
        for (int py = area.top; py < area.bottom; ++py)
            for (int px = area.left; px < area.right; ++px)
                n += dark ? Pixel(px, py) == 0 : Pixel(px, py) != White;
        return n;
    };
    int cw = tm.tmAveCharWidth, ch = tm.tmHeight;
    for (int line = 0; line < 4; ++line)
        EXPECT_GT(count({10, 10 + line * ch, 10 + 16 * cw, 10 + (line + 1) * ch}, false), 20)
            << line;
    // The area ends where the selection begins, so an inversion starting one pixel too early would
    // be caught here.
    EXPECT_EQ(count({10, 10 + ch, 10 + 4 * cw, 10 + 2 * ch}, false), 0)
        << "spaces before the selection";
    int selected = (selection.right - selection.left) * (selection.bottom - selection.top);
    EXPECT_GT(2 * count(selection, true), selected) << "the selection is inverted";
    // The frame's bottom row is Height - 5, which the half-open area just leaves out, so the frame
    // cannot pass for text.
    EXPECT_GT(count({10, y + 4, 10 + 27 * cw, Height - 5}, false), 20) << "the system font's line";

    std::string path = dir + "/gdi-sample.png";
    ASSERT_TRUE(SaveSurfacePng(surface, path.c_str()));
    // Loading a bad file gives a surface in an error state, not a null pointer, so the status is
    // checked before the size.
    cairo_surface_t* saved = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(saved), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(saved), Width);
    EXPECT_EQ(cairo_image_surface_get_height(saved), Height);
    cairo_surface_destroy(saved);
}

} // namespace
