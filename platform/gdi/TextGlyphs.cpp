/*
 * Turns a string into positioned cairo glyphs, grouped into runs by scaled font, plus boxes for
 * bytes that do not decode as UTF-8. Place empties the old result, then either maps each byte to a
 * glyph or leaves the walk to PlaceCharacters, which may draw on several fonts. Glyphs from every
 * path go through Add, and the pen moves on by whole pixels.
 */
#include "gdi/TextGlyphs.h"

#include "gdi/Font.h"
#include "kernel/CharacterCells.h"
#include "kernel/Utf8.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsAscii(unsigned char byte) {
    return byte < 0x80;
}

} // namespace

bool TextGlyphs::IsEmpty() const {
    return boxes_.empty() && std::all_of(runs_.begin(), runs_.end(),
                                         [](const Run& run) { return run.glyphs.empty(); });
}

void TextGlyphs::Clear() {
    // Runs stay in the list with their fonts, so lastRun_ remains a valid index and the next text
    // can reuse their storage. This is why IsEmpty looks inside each run.
    for (Run& run : runs_)
        run.glyphs.clear();
    boxes_.clear();
}

void TextGlyphs::Add(cairo_scaled_font_t* font, unsigned long index, double x, double y) {
    // Neighbouring glyphs mostly share a font, so the last run is tried before searching; the
    // bounds test covers an empty list.
    if (lastRun_ >= runs_.size() || runs_[lastRun_].font != font) {
        auto found = std::find_if(runs_.begin(), runs_.end(),
                                  [font](const Run& run) { return run.font == font; });
        if (found == runs_.end()) {
            runs_.push_back(Run{font, {}});
            // push_back may move the storage, so the iterator is taken afresh.
            found = runs_.end() - 1;
        }
        lastRun_ = static_cast<size_t>(found - runs_.begin());
    }
    runs_[lastRun_].glyphs.push_back(cairo_glyph_t{index, x, y});
}

bool TextGlyphs::Place(const Font& font, const char* text, int count, long pen, int baseline,
                       bool utf8) {
    Clear();
    try {
        if (utf8) {
            PlaceCharacters(font, reinterpret_cast<const unsigned char*>(text), count, pen,
                            baseline);
            return true;
        }
        runs_.reserve(1);
        for (int i = 0; i < count; ++i) {
            auto byte = static_cast<unsigned char>(text[i]);
            if (byte != ' ')
                Add(font.ScaledFont(), font.Glyph(byte), pen, baseline);
            pen += font.Advance(byte);
        }
    } catch (...) {
        // Drops a half-placed text, so false always comes with an empty result.
        Clear();
        return false;
    }
    return true;
}

// Each code point is read once. A character's first code point sits in the middle of the
// character's width; a mark that joins it is centred over it by its ink and takes no room. The
// characters and widths are those CharacterLength and Font::CharacterWidth give.
void TextGlyphs::PlaceCharacters(const Font& font, const unsigned char* text, int count, long pen,
                                 int baseline) {
    const bool fixed = font.IsFixedPitch();
    const int cell = font.Metrics().tmAveCharWidth;
    double baseMiddle = 0;
    bool hasBase = false; // a mark at the very start has nothing to join
    for (int i = 0; i < count;) {
        unsigned char byte = text[i];
        if (IsAscii(byte)) {
            if (byte != ' ')
                Add(font.ScaledFont(), font.Glyph(byte), pen, baseline);
            int width = font.Advance(byte);
            baseMiddle = pen + width / 2.0;
            hasBase = true;
            pen += width;
            ++i;
            continue;
        }
        char32_t codePoint;
        int length = Utf8::Decode(text + i, static_cast<size_t>(count - i), codePoint);
        // Undecodable input uses up just one byte, so the loop moves on and decoding resumes at
        // the next.
        if (length == 0) {
            int width = font.StrayByteWidth();
            PlaceStrayByte(font, byte, pen, width, baseline);
            baseMiddle = pen + width / 2.0;
            hasBase = true;
            pen += width;
            ++i;
            continue;
        }
        int cells = CharacterCells::Of(codePoint);
        Font::CharacterGlyph glyph = font.GlyphOf(codePoint);
        // A base at pen 100 with width 9 has its middle at 104.5; a mark whose ink middle is 4
        // then goes to lround(100.5) = 101. baseMiddle and pen stay put, so further marks centre
        // on the same base.
        if (cells == 0 && hasBase) {
            Add(glyph.font, glyph.index, std::lround(baseMiddle - glyph.inkMiddle), baseline);
        } else {
            // With 2 cells of 8 pixels and a glyph advance of 13, the width is 16 and the glyph
            // shifts right by 1. A leading mark has 0 cells and gets one in a fixed-pitch font.
            int width = fixed ? std::max(cells, 1) * cell : glyph.advance;
            Add(glyph.font, glyph.index, pen + (width - glyph.advance) / 2, baseline);
            baseMiddle = pen + width / 2.0;
            hasBase = true;
            pen += width;
        }
        i += length;
    }
}

// A framed box a little inside the byte's cells, its value in two small digits in the middle.
void TextGlyphs::PlaceStrayByte(const Font& font, unsigned char byte, long pen, int width,
                                int baseline) {
    const TEXTMETRIC& tm = font.Metrics();
    int inset = std::max(1, tm.tmHeight / 8);
    RECT box{static_cast<LONG>(pen + 1), baseline - tm.tmAscent + inset,
             static_cast<LONG>(pen + width - 1), baseline + tm.tmDescent - inset};
    // Too small a cell shows nothing, yet the caller still advances the pen by the full width.
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    boxes_.push_back(box);
    cairo_scaled_font_t* digits = font.DigitFont();
    if (!digits)
        return;
    static const char Hex[] = "0123456789ABCDEF";
    double x = pen + (width - 2 * font.DigitAdvance()) / 2;
    // The baseline lies half a digit's height below the box's middle: top 10, bottom 24 and height
    // 6 give 20.
    double y = std::round((box.top + box.bottom + font.DigitHeight()) / 2);
    // The indices come from the main font's table, so DigitFont must number its glyphs the same
    // way. Byte 0xE9 shows E, then 9.
    Add(digits, font.Glyph(static_cast<unsigned char>(Hex[byte >> 4])), std::round(x), y);
    Add(digits, font.Glyph(static_cast<unsigned char>(Hex[byte & 15])),
        std::round(x + font.DigitAdvance()), y);
}
