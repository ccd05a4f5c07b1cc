// The glyphs a run of text is drawn with, placed: for each cairo font the glyphs it draws, and
// the boxes stray bytes are framed in. Drawing a run whole or in pieces that start at character
// boundaries places every glyph alike. Placing again reuses the memory.
#pragma once

#include "windef.h"

#include <cairo.h>
#include <cstddef>
#include <vector>

class Font;

class TextGlyphs {
public:
    struct Run {
        cairo_scaled_font_t* font = nullptr;
        std::vector<cairo_glyph_t> glyphs;
    };

    // Places `count` bytes of text with the pen at `pen` and the baseline at `baseline`: each
    // byte a glyph of `font`, or with `utf8` each character in its width (cells in a
    // fixed-pitch font). False when memory ran out; nothing should be drawn then.
    bool Place(const Font& font, const char* text, int count, long pen, int baseline, bool utf8);
    const std::vector<Run>& Runs() const { return runs_; }
    const std::vector<RECT>& Boxes() const { return boxes_; }
    bool IsEmpty() const;

private:
    void Clear();
    void Add(cairo_scaled_font_t* font, unsigned long index, double x, double y);
    void PlaceCharacters(const Font& font, const unsigned char* text, int count, long pen,
                         int baseline);
    void PlaceStrayByte(const Font& font, unsigned char byte, long pen, int width, int baseline);

    std::vector<Run> runs_; // a run's glyphs may be empty
    std::vector<RECT> boxes_;
    size_t lastRun_ = 0;
};
