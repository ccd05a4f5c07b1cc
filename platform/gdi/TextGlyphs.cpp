#include "gdi/TextGlyphs.h"

#include "gdi/Font.h"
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
    for (Run& run : runs_)
        run.glyphs.clear();
    boxes_.clear();
}

void TextGlyphs::Add(cairo_scaled_font_t* font, unsigned long index, double x, double y) {
    if (lastRun_ >= runs_.size() || runs_[lastRun_].font != font) {
        auto found = std::find_if(runs_.begin(), runs_.end(),
                                  [font](const Run& run) { return run.font == font; });
        if (found == runs_.end()) {
            runs_.push_back(Run{font, {}});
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
        if (!utf8)
            runs_.reserve(1);
        for (int i = 0; i < count;) {
            auto byte = static_cast<unsigned char>(text[i]);
            // A lone ASCII byte (no mark joins it) is a glyph of the face, as in any code page.
            if (!utf8 || (IsAscii(byte) && (i + 1 == count || IsAscii(text[i + 1])))) {
                if (byte != ' ')
                    Add(font.ScaledFont(), font.Glyph(byte), pen, baseline);
                pen += font.Advance(byte);
                ++i;
                continue;
            }
            int length = 1;
            int width = font.CharacterWidth(text + i, count - i, length);
            PlaceCharacter(font, text + i, length, pen, width, baseline);
            pen += width;
            i += length;
        }
    } catch (...) {
        Clear();
        return false;
    }
    return true;
}

// The first code point sits in the middle of the character's width; the marks that join it are
// centred over it by their ink.
void TextGlyphs::PlaceCharacter(const Font& font, const char* text, int length, long pen, int width,
                                int baseline) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    char32_t codePoint;
    int at = Utf8::Decode(bytes, static_cast<size_t>(length), codePoint);
    if (at == 0) {
        PlaceStrayByte(font, bytes[0], pen, width, baseline);
        return;
    }
    if (codePoint < 0x80) {
        if (codePoint != ' ')
            Add(font.ScaledFont(), font.Glyph(static_cast<unsigned char>(codePoint)), pen,
                baseline);
    } else {
        Font::CharacterGlyph glyph = font.GlyphOf(codePoint);
        Add(glyph.font, glyph.index, pen + (width - glyph.advance) / 2, baseline);
    }
    double middle = pen + width / 2.0;
    while (at < length) {
        char32_t mark;
        int markLength = Utf8::Decode(bytes + at, static_cast<size_t>(length - at), mark);
        if (markLength == 0)
            break; // CharacterLength joins only whole code points
        Font::CharacterGlyph glyph = font.GlyphOf(mark);
        Add(glyph.font, glyph.index, std::lround(middle - glyph.inkMiddle), baseline);
        at += markLength;
    }
}

// A framed box a little inside the byte's cells, its value in two small digits in the middle.
void TextGlyphs::PlaceStrayByte(const Font& font, unsigned char byte, long pen, int width,
                                int baseline) {
    const TEXTMETRIC& tm = font.Metrics();
    int inset = std::max(1, tm.tmHeight / 8);
    RECT box{static_cast<LONG>(pen + 1), baseline - tm.tmAscent + inset,
             static_cast<LONG>(pen + width - 1), baseline + tm.tmDescent - inset};
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    boxes_.push_back(box);
    cairo_scaled_font_t* digits = font.DigitFont();
    if (!digits)
        return;
    static const char Hex[] = "0123456789ABCDEF";
    double x = pen + (width - 2 * font.DigitAdvance()) / 2;
    double y = std::round((box.top + box.bottom + font.DigitHeight()) / 2);
    Add(digits, font.Glyph(static_cast<unsigned char>(Hex[byte >> 4])), std::round(x), y);
    Add(digits, font.Glyph(static_cast<unsigned char>(Hex[byte & 15])),
        std::round(x + font.DigitAdvance()), y);
}
