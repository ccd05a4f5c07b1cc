// A font made real: the face fontconfig finds nearest to a LOGFONT, scaled for cairo, with the
// integer metrics and per-byte advances that text is both measured and drawn with, so a
// measurement always matches what is drawn. In a fixed-pitch font every byte advances exactly
// tmAveCharWidth pixels, which keeps the editor's columns aligned.
#pragma once

#include "wingdi.h"

#include <cairo.h>
#include <memory>
#include <string>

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
};
