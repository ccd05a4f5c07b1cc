#include "gdi/SurfacePainter.h"

#include "gdi/Font.h"
#include "gdi/PendingDrawing.h"
#include "gdi/TextGlyphs.h"
#include "winkernel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using Operation = PendingDrawing::Operation;

RECT Cut(const RECT& rect, const Region& clip) {
    return Region::IntersectRects(rect, clip.Bounds());
}

// The bytes of a run that reach cairo: from its first glyph (not a space) whose pen lies right
// of `left` up to the first byte whose pen reaches `right`, with the pen at either end. Empty
// (first == end) when no glyph lies between.
struct TextSpan {
    int first = 0, end = 0;
    long firstPen = 0, endPen = 0;
};

TextSpan NearSpan(const Font& font, int x, const char* text, int count, long left, long right) {
    TextSpan span;
    long pen = x;
    int i = 0;
    // In a fixed-pitch font every byte advances alike, so the ends are counted, not walked.
    long pitch = font.IsFixedPitch() ? font.Advance(0) : 0;
    if (pitch > 0 && pen <= left) {
        long skipped = std::min<long>(count, (left - pen) / pitch + 1);
        i = static_cast<int>(skipped);
        pen += skipped * pitch;
    }
    for (; i < count && pen < right; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte != ' ' && pen > left)
            break;
        pen += font.Advance(byte);
    }
    if (i == count || pen >= right)
        return span;
    span.first = i;
    span.firstPen = pen;
    if (pitch > 0) {
        long reaching = (right - pen + pitch - 1) / pitch; // bytes whose pen lies left of right
        i = static_cast<int>(std::min<long>(count, i + reaching));
        pen = span.firstPen + (i - span.first) * pitch;
    } else {
        for (; i < count && pen < right; ++i)
            pen += font.Advance(static_cast<unsigned char>(text[i]));
    }
    span.end = i;
    span.endPen = pen;
    return span;
}

// The same for UTF-8 text, by whole characters: from the first that reaches right of `left` up
// to the first whose pen reaches `right`.
TextSpan NearCharacters(const Font& font, int x, const char* text, int count, long left,
                        long right) {
    TextSpan span;
    long pen = x;
    int i = 0, length = 1;
    for (; i < count; i += length) {
        int width = font.CharacterWidth(text + i, count - i, length);
        if (pen + width > left)
            break;
        pen += width;
    }
    if (i == count || pen >= right)
        return span;
    span.first = i;
    span.firstPen = pen;
    for (; i < count && pen < right; i += length)
        pen += font.CharacterWidth(text + i, count - i, length);
    span.end = i;
    span.endPen = pen;
    return span;
}

// The image's own pixels per surface pixel: more than one on a window's image for a
// high-density host, where cairo draws through the device scale and raw pixels are ours to scale.
int DeviceScale(cairo_surface_t* surface) {
    double x = 1, y = 1;
    cairo_surface_get_device_scale(surface, &x, &y);
    return std::max(1, static_cast<int>(x));
}

RECT ToDevice(const RECT& rect, int scale) {
    return RECT{rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
}

} // namespace

SurfacePainter::SurfacePainter(cairo_t* cr, cairo_surface_t* surface, const Region& clip,
                               Timing timing)
    : cr_(cr), surface_(surface), clip_(clip),
      pending_(timing == AsTheSurfaceKeeps && surface ? PendingDrawing::Of(surface) : nullptr) {}

void SurfacePainter::SetColor(COLORREF color) {
    cairo_set_source_rgb(cr_, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
}

bool SurfacePainter::BeginClip() {
    if (clip_.IsEmpty())
        return false;
    cairo_save(cr_);
    cairo_new_path(cr_);
    for (const RECT& r : clip_.Rects())
        cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr_);
    return true;
}

void SurfacePainter::EndClip() {
    cairo_restore(cr_);
}

void SurfacePainter::FillRect(const RECT& rect, COLORREF color) {
    if (Region::IsEmptyRect(Cut(rect, clip_)))
        return;
    if (pending_) {
        Operation fill;
        fill.kind = PendingDrawing::Kind::Fill;
        fill.clip = Region(rect);
        fill.clip.Intersect(clip_);
        fill.bounds = fill.clip.Bounds();
        fill.color = color;
        if (pending_->Keep(fill))
            return;
    }
    // Cutting the rectangle by the clip's own rectangles needs no cairo clip at all.
    bool any = false;
    cairo_new_path(cr_);
    for (const RECT& r : clip_.Rects()) {
        RECT cut = Region::IntersectRects(r, rect);
        if (Region::IsEmptyRect(cut))
            continue;
        cairo_rectangle(cr_, cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
        any = true;
    }
    if (!any)
        return;
    cairo_save(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SetColor(color);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void SurfacePainter::XorImagePixels(const RECT& area, uint32_t mask) {
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    if (!data)
        return;
    RECT rect = ToDevice(area, DeviceScale(surface_));
    for (int y = rect.top; y < rect.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = rect.left; x < rect.right; ++x)
            row[x] ^= mask;
    }
    cairo_surface_mark_dirty_rectangle(surface_, rect.left, rect.top, rect.right - rect.left,
                                       rect.bottom - rect.top);
}

void SurfacePainter::InvertRect(const RECT& rect) {
    XorRect(rect, RGB(255, 255, 255));
}

void SurfacePainter::XorRect(const RECT& rect, COLORREF color) {
    if (pending_) {
        Operation flip;
        flip.kind = PendingDrawing::Kind::Xor;
        flip.clip = clip_;
        flip.bounds = Cut(rect, clip_);
        flip.rect = rect;
        flip.color = color;
        if (pending_->Keep(flip))
            return;
    }
    // The same bits in the image's own layout (0x00RRGGBB).
    uint32_t mask = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    bool image = cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE &&
                 (cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24 ||
                  cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32);
    if (image)
        cairo_surface_flush(surface_);
    for (const RECT& r : clip_.Rects()) {
        RECT cut = Region::IntersectRects(r, rect);
        if (Region::IsEmptyRect(cut))
            continue;
        if (image) {
            XorImagePixels(cut, mask);
            continue;
        }
        // Other surfaces (printer pages) get the nearest cairo operation.
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
        SetColor(color);
        cairo_rectangle(cr_, cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }
}

void SurfacePainter::DrawLine(POINT from, POINT to, int width, COLORREF color) {
    if (width < 1)
        width = 1;
    if (pending_) {
        RECT reach{std::min(from.x, to.x) - width, std::min(from.y, to.y) - width,
                   std::max(from.x, to.x) + width + 1, std::max(from.y, to.y) + width + 1};
        Operation line;
        line.kind = PendingDrawing::Kind::Line;
        line.clip = clip_;
        line.bounds = Cut(reach, clip_);
        line.color = color;
        line.from = from;
        line.to = to;
        line.width = width;
        if (pending_->Keep(line))
            return;
    }
    int before = (width - 1) / 2;
    if (from.y == to.y || from.x == to.x) {
        // Straight lines are exact rectangles, which keeps frames sharp.
        RECT r;
        if (from.y == to.y)
            r = RECT{std::min(from.x, to.x + 1), from.y - before, from.x < to.x ? to.x : from.x + 1,
                     from.y - before + width};
        else
            r = RECT{from.x - before, std::min(from.y, to.y + 1), from.x - before + width,
                     from.y < to.y ? to.y : from.y + 1};
        if (from.x == to.x && from.y == to.y)
            return;
        FillRect(r, color);
        return;
    }
    // Slanted lines: the pixels a Bresenham walk visits, the end point left out.
    if (!BeginClip())
        return;
    cairo_save(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    SetColor(color);
    cairo_new_path(cr_);
    int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
    int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x, y = from.y;
    while (x != to.x || y != to.y) {
        cairo_rectangle(cr_, x - before, y - before, width, width);
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    cairo_fill(cr_);
    cairo_restore(cr_);
    EndClip();
}

void SurfacePainter::DrawText(const Font& font, int x, int baselineY, const char* text, int count,
                              COLORREF color, long width) {
    if (count <= 0 || clip_.IsEmpty())
        return;
    // Only glyphs near the clip are handed to cairo: a long line drawn from its start mostly
    // lies outside the window. The margin covers ink that reaches beyond a glyph's advance.
    RECT bounds = clip_.Bounds();
    long margin = font.Metrics().tmHeight + font.Metrics().tmMaxCharWidth;
    // A row of text wholly above or below the clip leaves every pixel as it is.
    if (baselineY + margin <= bounds.top || baselineY - margin >= bounds.bottom)
        return;
    bool utf8 = GetProgramCodePage() == CP_UTF8;
    long left = bounds.left - margin, right = bounds.right + margin;
    TextSpan span;
    if (!utf8)
        span = NearSpan(font, x, text, count, left, right);
    else if (width >= 0 && x >= left && x + width <= right)
        span = TextSpan{0, count, x, x + width};
    else
        span = NearCharacters(font, x, text, count, left, right);
    if (span.first == span.end)
        return;
    if (pending_) {
        const TEXTMETRIC& tm = font.Metrics();
        RECT reach{static_cast<LONG>(span.firstPen - margin),
                   static_cast<LONG>(baselineY - tm.tmHeight - margin),
                   static_cast<LONG>(span.endPen + margin),
                   static_cast<LONG>(baselineY + tm.tmHeight + margin)};
        Operation run;
        run.clip = clip_;
        run.bounds = Cut(reach, clip_);
        run.color = color;
        run.from = POINT{static_cast<LONG>(span.firstPen), baselineY};
        run.utf8 = utf8;
        if (pending_->KeepText(run, font, text + span.first,
                               static_cast<size_t>(span.end - span.first)))
            return;
    }
    TextGlyphs glyphs;
    if (glyphs.Place(font, text + span.first, span.end - span.first, span.firstPen, baselineY,
                     utf8))
        ShowText(glyphs, color); // out of memory: nothing is drawn rather than part of the text
}

bool SurfacePainter::MovePixels(const Region& destination, int dx, int dy) {
    if (destination.IsEmpty())
        return true;
    if (pending_) {
        Operation move;
        move.kind = PendingDrawing::Kind::Move;
        move.clip = destination;
        move.bounds = destination.Bounds();
        move.from = POINT{dx, dy};
        if (pending_->Keep(move))
            return true;
    }
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    if (!data)
        return false;
    int stride = cairo_image_surface_get_stride(surface_);
    RECT image{0, 0, cairo_image_surface_get_width(surface_),
               cairo_image_surface_get_height(surface_)};
    int scale = DeviceScale(surface_);
    dx *= scale;
    dy *= scale;
    // The sources are copied first: a destination rectangle may overlap another one's source.
    RECT bounds = ToDevice(destination.Bounds(), scale);
    RECT src = Region::IntersectRects(
        RECT{bounds.left - dx, bounds.top - dy, bounds.right - dx, bounds.bottom - dy}, image);
    if (Region::IsEmptyRect(src))
        return true;
    int bw = src.right - src.left;
    // Every element is written before it is read, so the block is not cleared first.
    std::unique_ptr<uint32_t[]> copy(
        new (std::nothrow) uint32_t[static_cast<size_t>(bw) * (src.bottom - src.top)]);
    if (!copy)
        return false;
    for (int y = src.top; y < src.bottom; ++y)
        std::memcpy(&copy[static_cast<size_t>(y - src.top) * bw], data + y * stride + src.left * 4,
                    bw * 4);
    for (const RECT& r : destination.Rects()) {
        RECT d = Region::IntersectRects(ToDevice(r, scale), image);
        for (int y = d.top; y < d.bottom; ++y) {
            int sy = y - dy - src.top;
            int sx = d.left - dx - src.left;
            if (sy < 0 || sy >= src.bottom - src.top || sx < 0 || sx + (d.right - d.left) > bw)
                continue;
            std::memcpy(data + y * stride + d.left * 4, &copy[static_cast<size_t>(sy) * bw + sx],
                        (d.right - d.left) * 4);
        }
    }
    cairo_surface_mark_dirty(surface_);
    return true;
}

void SurfacePainter::ShowText(const TextGlyphs& text, COLORREF color) {
    if (text.IsEmpty() || !BeginClip())
        return;
    SetColor(color);
    for (const TextGlyphs::Run& run : text.Runs()) {
        if (run.glyphs.empty())
            continue;
        cairo_set_scaled_font(cr_, run.font);
        cairo_show_glyphs(cr_, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
    if (!text.Boxes().empty()) {
        // Frames of whole pixels, one pixel wide.
        cairo_save(cr_);
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_new_path(cr_);
        for (const RECT& box : text.Boxes()) {
            cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
            cairo_rectangle(cr_, box.left + 1, box.top + 1, box.right - box.left - 2,
                            box.bottom - box.top - 2);
        }
        cairo_fill(cr_);
        cairo_restore(cr_);
    }
    EndClip();
}
