// The drawing done on a top-level window's image, kept as a list of operations and carried out
// only when the pixels are needed: to present them, to move them or to read them. An opaque fill
// drops the earlier operations that lie wholly under it, so a window painted many times between
// two presentations puts its pixels on the image once. Moves of pixels (scrolling) are kept too;
// what lies before a move may be read by it, so a fill drops it only together with the move. The
// image ends up exactly as if every operation had been carried out at once, in the same order.
#pragma once

#include "Region.h"

#include <cairo.h>
#include <cstddef>
#include <utility>
#include <vector>

class PendingDrawing {
public:
    // A counted reference to a cairo font, so a text waiting to be drawn keeps its glyphs.
    class FontReference {
    public:
        FontReference() = default;
        explicit FontReference(cairo_scaled_font_t* font)
            : font_(font ? cairo_scaled_font_reference(font) : nullptr) {}
        FontReference(FontReference&& other) noexcept : font_(other.font_) {
            other.font_ = nullptr;
        }
        FontReference& operator=(FontReference&& other) noexcept {
            std::swap(font_, other.font_);
            return *this;
        }
        ~FontReference() {
            if (font_)
                cairo_scaled_font_destroy(font_);
        }
        cairo_scaled_font_t* Get() const { return font_; }

    private:
        cairo_scaled_font_t* font_ = nullptr;
    };

    enum class Kind { Fill, Xor, Line, Text, Move };
    struct Operation {
        Kind kind = Kind::Fill;
        Region clip;   // surface pixels; for a fill, exactly the pixels it covers
        RECT bounds{}; // no pixel outside is touched
        RECT rect{};   // Xor
        COLORREF color = 0;
        POINT from{}, to{}; // Line; for a Move, `from` is the distance moved
        int width = 0;
        FontReference font; // Text
        std::vector<cairo_glyph_t> glyphs;
    };

    // Beyond this many operations the list is carried out before the next is kept.
    static constexpr size_t MaxOperations = 4096;

    // From now on, drawing on `surface` is kept until needed. False when memory ran out; the
    // surface then draws at once.
    static bool Attach(cairo_surface_t* surface);
    // The list of a surface that keeps its drawing, or null.
    static PendingDrawing* Of(cairo_surface_t* surface);
    // Carries out everything kept for the surface; whatever reads or moves its pixels calls
    // this first.
    static void Flush(cairo_surface_t* surface);

    // Keeps an operation. False when memory ran out: everything kept before has then been
    // carried out and `operation` is untouched, so the caller draws it at once.
    bool Keep(Operation& operation);

private:
    explicit PendingDrawing(cairo_surface_t* surface) : surface_(surface) {}
    void DropCoveredBy(const Region& fill);
    void CarryOut();
    size_t AfterLastMove(size_t end) const;

    cairo_surface_t* surface_; // the list lives in the surface's user data, never longer
    std::vector<Operation> operations_;
};
