// The drawing done on a top-level window's image, kept as a list of operations and carried out
// only when the pixels are needed: to present them, to move them or to read them. An opaque fill
// drops the earlier operations that lie wholly under it, so a window painted many times between
// two presentations puts its pixels on the image once. Moves of pixels (scrolling) are kept too;
// what lies before a move may be read by it, so a fill drops it only together with the move. The
// image ends up exactly as if every operation had been carried out at once, in the same order.
// The operations are indexed by the band of rows their bounds start in, each band in the order
// they were kept, so a fill looks only at those that could lie under it and came after the last
// move: a window repainted row by row, or scrolled and repainted over and over, costs the same
// however much else waits on the image.
#pragma once

#include "Region.h"
#include "TextGlyphs.h"

#include <cairo.h>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Font;
class SurfacePainter;

class PendingDrawing {
public:
    enum class Kind { Fill, Xor, Line, Text, Move };
    struct Operation {
        Kind kind = Kind::Fill;
        Region clip;   // surface pixels; for a fill, exactly the pixels it covers
        RECT bounds{}; // no pixel outside is touched
        RECT rect{};   // Xor
        COLORREF color = 0;
        POINT from{}, to{}; // Line; for a Move, `from` is the distance moved; for a Text, the
                            // pen at its first byte (x) and the baseline (y)
        int width = 0;
        // Text: bytes of the list's own text, every one drawn (spaces as gaps) in `font`, which
        // the list keeps alive. They become glyphs only if they are ever drawn.
        const Font* font = nullptr;
        size_t textAt = 0, textLength = 0;
        bool utf8 = false;    // the code page the text was drawn in
        bool dropped = false; // covered by a later fill; left out when carried out
    };

    // Beyond this many operations the list is carried out before the next is kept.
    static constexpr size_t MaxOperations = 4096;

    // From now on, drawing on `surface` is kept until needed. False when memory ran out; the
    // surface then draws at once.
    static bool Attach(cairo_surface_t* surface);
    // The list of a surface that keeps its drawing, or null.
    static PendingDrawing* Of(cairo_surface_t* surface);
    // Carries out everything kept for the surface, with the overlay first; whatever reads,
    // moves or shows its pixels calls this first.
    static void CarryOutWithOverlay(cairo_surface_t* surface);
    // The overlay: what the window layer draws only for presentation (the caret), put back on
    // the surface before the kept drawing is carried out.
    static void SetOverlay(void (*hook)());
    // Carries out what is kept without the overlay: for copying the pixels to a new image
    // while the windows' places are already those of the new one.
    static void CarryOutKeptOnly(cairo_surface_t* surface);

    // Keeps an operation. False when memory ran out: everything kept before has then been
    // carried out and `operation` is untouched, so the caller draws it at once.
    bool Keep(Operation& operation);
    // Keeps a text operation with its bytes, as Keep does.
    bool KeepText(Operation& operation, const Font& font, const char* text, size_t length);

    // The entries of the index looked at and the operations moved up since the list began: what
    // keeping costs beyond a constant an operation, for tests to count.
    size_t WorkDone() const { return work_; }

private:
    static constexpr int BandHeight = 16;       // rows of pixels per band of the index
    static constexpr size_t CompactAfter = 256; // dropped operations that may wait in the list

    explicit PendingDrawing(cairo_surface_t* surface) : surface_(surface) {}
    void MakeRoomFor(const Operation& operation);
    bool Append(Operation& operation);
    void DropCoveredBy(const Region& fill);
    // Drops what lies wholly inside `r` from index `from` on.
    void DropWithin(const RECT& r, size_t from);
    void Drop(size_t index);
    void Index(size_t index);
    void Compact();
    void Clear(); // forgets everything kept
    void CarryOut();
    void DrawText(SurfacePainter& painter, const Operation& text);
    size_t AfterLastMove(size_t end) const;
    size_t Live() const { return operations_.size() - dropped_; }

    cairo_surface_t* surface_; // the list lives in the surface's user data, never longer
    std::vector<Operation> operations_;
    size_t dropped_ = 0;
    size_t work_ = 0;
    RECT reach_{};                                   // holds the bounds of everything kept
    std::vector<size_t> moves_;                      // where the moves lie in the list, in order
    std::vector<std::vector<uint32_t>> bands_;       // list positions by the band of their top row
    std::string text_;                               // the bytes of the text operations
    std::vector<std::shared_ptr<const Font>> fonts_; // every font a text operation names
    TextGlyphs glyphs_;                              // room to place a text's glyphs in
};
