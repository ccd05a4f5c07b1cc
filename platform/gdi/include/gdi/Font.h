// A font made real: the face fontconfig finds nearest to a LOGFONT, scaled for cairo, with the
// integer metrics and per-byte advances that text is both measured and drawn with, so a
// measurement always matches what is drawn. In a fixed-pitch font every byte advances exactly
// tmAveCharWidth pixels, which keeps the editor's columns aligned. In the UTF-8 code page a
// character advances its cells' width instead, and glyphs the face lacks come from fallback faces.
#pragma once

#include "wingdi.h"
#include "winkernel.h"

#include <cairo.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Font : public std::enable_shared_from_this<Font> {
public:
    // Returns nullptr when no face at all can be loaded. Equal requests share one Font.
    static std::shared_ptr<Font> Create(const LOGFONT& request);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const LOGFONT& Request() const { return request_; }
    const TEXTMETRIC& Metrics() const { return metrics_; }
    const std::string& FamilyName() const { return family_; }
    bool IsFixedPitch() const { return fixedPitch_; }
    int Advance(unsigned char byte) const { return advances_[byte]; }
    unsigned long Glyph(unsigned char byte) const { return glyphs_[byte]; }
    long TextWidth(const char* text, int count) const;
    cairo_scaled_font_t* ScaledFont() const { return scaled_; }

    // How a code point of UTF-8 text is drawn: a glyph of this face or of a fallback face (the
    // face's own missing-glyph box when none has it), its advance, and the middle of its ink.
    struct CharacterGlyph {
        cairo_scaled_font_t* font = nullptr;
        unsigned long index = 0;
        int advance = 0;
        double inkMiddle = 0; // from the glyph's origin
    };
    CharacterGlyph GlyphOf(char32_t codePoint) const;
    // The width of the UTF-8 character at `text` (count > 0 bytes); its length in *length.
    int CharacterWidth(const char* text, int count, int& length) const;
    // The small digits a stray byte's value is shown in, and their advance and height.
    cairo_scaled_font_t* DigitFont() const;
    double DigitAdvance() const { return digitAdvance_; }
    double DigitHeight() const { return digitHeight_; }
    int StrayByteWidth() const { return STRAY_BYTE_CELLS * metrics_.tmAveCharWidth; }
    // Underline and strike-out bars: offset below the baseline (negative: above) and thickness.
    int UnderlineOffset() const { return underlineOffset_; }
    int StrikeOutOffset() const { return strikeOutOffset_; }
    int LineThickness() const { return lineThickness_; }

private:
    Font() = default;
    bool Load(const LOGFONT& request);
    bool OpenFace(const cairo_font_options_t* options, int& spacing); // the nearest face
    bool Scale(double xSize, double ySize, const cairo_font_options_t* options);
    double NaturalWidth() const; // the average character's advance before any stretching
    bool MeasureGlyphs();        // fills glyphs_ and advances_ from the scaled font
    void FillMetrics(double emSize, double ascentRatio, double cellRatio);
    CharacterGlyph FindGlyph(char32_t codePoint) const;
    cairo_scaled_font_t* FallbackFont(cairo_font_face_t* face, double narrowing) const;

    LOGFONT request_{};
    TEXTMETRIC metrics_{};
    std::string family_;
    bool fixedPitch_ = false;
    cairo_font_face_t* face_ = nullptr;
    cairo_scaled_font_t* scaled_ = nullptr;
    unsigned long glyphs_[256]{};
    int advances_[256]{};
    int underlineOffset_ = 1;
    int strikeOutOffset_ = -4;
    int lineThickness_ = 1;

    // Filled as characters are first drawn or measured.
    struct Fallback {
        cairo_font_face_t* face;
        int narrowing; // thousandths of the face's own width
        cairo_scaled_font_t* scaled;
    };
    mutable std::unordered_map<char32_t, CharacterGlyph> characters_;
    // The glyphs last asked for, by the low bits of their code points: text keeps to a few
    // hundred characters, and this spares most lookups in the map.
    struct Recent {
        char32_t codePoint = 0; // 0: empty (a zero is never looked up here)
        CharacterGlyph glyph;
    };
    mutable Recent recent_[256];
    mutable std::vector<Fallback> fallbacks_;
    mutable cairo_scaled_font_t* digits_ = nullptr;
    mutable double digitAdvance_ = 0;
    mutable double digitHeight_ = 0;
};
