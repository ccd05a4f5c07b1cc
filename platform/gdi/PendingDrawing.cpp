#include "gdi/PendingDrawing.h"

#include "gdi/Font.h"
#include "gdi/SurfacePainter.h"

#include <algorithm>
#include <new>

namespace {

const cairo_user_data_key_t ListKey{};
void (*overlay)() = nullptr;

} // namespace

bool PendingDrawing::Attach(cairo_surface_t* surface) {
    auto* list = new (std::nothrow) PendingDrawing(surface);
    if (!list)
        return false;
    auto destroy = [](void* data) { delete static_cast<PendingDrawing*>(data); };
    if (cairo_surface_set_user_data(surface, &ListKey, list, destroy) != CAIRO_STATUS_SUCCESS) {
        delete list;
        return false;
    }
    return true;
}

PendingDrawing* PendingDrawing::Of(cairo_surface_t* surface) {
    return static_cast<PendingDrawing*>(cairo_surface_get_user_data(surface, &ListKey));
}

void PendingDrawing::SetOverlay(void (*hook)()) {
    overlay = hook;
}

void PendingDrawing::CarryOutWithOverlay(cairo_surface_t* surface) {
    if (overlay)
        overlay();
    CarryOutKeptOnly(surface);
}

void PendingDrawing::CarryOutKeptOnly(cairo_surface_t* surface) {
    if (PendingDrawing* list = surface ? Of(surface) : nullptr)
        list->CarryOut();
}

bool PendingDrawing::Keep(Operation& operation) {
    if (Region::IsEmptyRect(operation.bounds))
        return true; // nothing would be drawn
    MakeRoomFor(operation);
    return Append(operation);
}

void PendingDrawing::MakeRoomFor(const Operation& operation) {
    if (operation.kind == Kind::Fill && Live() > 0) {
        DropCoveredBy(operation.clip);
        if (Live() == 0)
            Clear(); // a window repainted whole: the list starts afresh
    }
    if (Live() >= MaxOperations)
        CarryOut();
    else if (dropped_ >= CompactAfter && dropped_ * 2 >= operations_.size())
        Compact();
}

bool PendingDrawing::Append(Operation& operation) {
    RECT bounds = operation.bounds;
    try {
        operations_.push_back(std::move(operation));
    } catch (...) {
        CarryOut();
        return false;
    }
    reach_ =
        operations_.size() == 1
            ? bounds
            : RECT{std::min(reach_.left, bounds.left), std::min(reach_.top, bounds.top),
                   std::max(reach_.right, bounds.right), std::max(reach_.bottom, bounds.bottom)};
    Index(operations_.size() - 1);
    return true;
}

// The bytes go into the list's own text after room is made, which may carry out or close up
// what is kept, and with it the text.
bool PendingDrawing::KeepText(Operation& operation, const Font& font, const char* text,
                              size_t length) {
    if (Region::IsEmptyRect(operation.bounds))
        return true;
    operation.kind = Kind::Text;
    MakeRoomFor(operation);
    try {
        if (fonts_.empty() || fonts_.back().get() != &font) {
            auto known = std::find_if(fonts_.begin(), fonts_.end(),
                                      [&](const auto& kept) { return kept.get() == &font; });
            if (known == fonts_.end())
                fonts_.push_back(font.shared_from_this());
            else
                std::iter_swap(known, fonts_.end() - 1); // the last one is looked at first
        }
        operation.textAt = text_.size();
        text_.append(text, length);
    } catch (...) {
        CarryOut();
        return false;
    }
    operation.font = &font;
    operation.textLength = length;
    return Append(operation);
}

// Files a kept operation under its band, and a move among the moves. An operation the index
// has no room for is only never dropped, which costs time, not correctness; a move must be known
// as one, so without room for it everything kept is carried out.
void PendingDrawing::Index(size_t index) {
    const Operation& operation = operations_[index];
    try {
        if (operation.kind == Kind::Move)
            moves_.push_back(index);
    } catch (...) {
        CarryOut();
        return;
    }
    try {
        size_t band = static_cast<size_t>(std::max(0L, long(operation.bounds.top)) / BandHeight);
        if (band >= bands_.size())
            bands_.resize(band + 1);
        bands_[band].push_back(static_cast<uint32_t>(index));
    } catch (...) {
    }
}

// An opaque fill replaces every pixel it covers, so what was drawn wholly inside one of its
// rectangles before it can never be seen, unless a move in between carried it elsewhere: then
// only what came after the move goes, and the move itself when its destination is covered, which
// frees what came before it in turn.
void PendingDrawing::DropCoveredBy(const Region& fill) {
    auto covered = [&](const Operation& operation) {
        for (const RECT& r : fill.Rects())
            if (Region::Within(operation.bounds, r))
                return true;
        return false;
    };
    // A window erased whole, with nothing moved: everything goes at once.
    if (moves_.empty())
        for (const RECT& r : fill.Rects())
            if (Region::Within(reach_, r)) {
                Clear();
                return;
            }
    size_t from = AfterLastMove(operations_.size());
    for (;;) {
        for (const RECT& r : fill.Rects())
            DropWithin(r, from);
        if (from == 0 || !covered(operations_[from - 1]))
            return;
        Drop(from - 1);
        from = AfterLastMove(from - 1);
    }
}

// A band lists its operations in the order they were kept, so those from `from` on are its tail:
// only the tail is looked at, and closed up in place as what is covered leaves it.
void PendingDrawing::DropWithin(const RECT& r, size_t from) {
    if (Region::IsEmptyRect(r) || bands_.empty())
        return;
    size_t first = static_cast<size_t>(std::max(0L, long(r.top)) / BandHeight);
    size_t last = std::min(bands_.size() - 1,
                           static_cast<size_t>(std::max(0L, long(r.bottom) - 1) / BandHeight));
    for (size_t b = first; b <= last; ++b) {
        std::vector<uint32_t>& band = bands_[b];
        auto tail = std::lower_bound(band.begin(), band.end(), from);
        auto kept = tail;
        for (auto i = tail; i != band.end(); ++i) {
            ++work_;
            Operation& operation = operations_[*i];
            if (operation.dropped)
                continue;
            if (Region::Within(operation.bounds, r)) {
                Drop(*i);
                continue;
            }
            *kept++ = *i;
        }
        band.erase(kept, band.end());
    }
}

void PendingDrawing::Drop(size_t index) {
    Operation& operation = operations_[index];
    if (operation.kind == Kind::Move) { // the last move, but for a list being closed up
        if (!moves_.empty() && moves_.back() == index)
            moves_.pop_back();
        else
            std::erase(moves_, index);
    }
    // What the operation holds goes now; its place in the list waits for Compact.
    operation.clip.Clear();
    operation.dropped = true;
    ++dropped_;
}

size_t PendingDrawing::AfterLastMove(size_t end) const {
    for (size_t i = moves_.size(); i > 0; --i)
        if (moves_[i - 1] < end)
            return moves_[i - 1] + 1;
    return 0;
}

// Closes up the places of dropped operations and their bytes, and files the rest afresh.
void PendingDrawing::Compact() {
    std::string text;
    try {
        text.reserve(text_.size() / 2);
        for (const Operation& operation : operations_)
            if (!operation.dropped && operation.kind == Kind::Text)
                text.append(text_, operation.textAt, operation.textLength);
    } catch (...) {
        CarryOut(); // no room to close up: draw what waits instead
        return;
    }
    text_.swap(text);
    size_t kept = 0, textAt = 0;
    for (size_t i = 0; i < operations_.size(); ++i) {
        if (operations_[i].dropped)
            continue;
        ++work_;
        if (kept != i)
            operations_[kept] = std::move(operations_[i]);
        if (operations_[kept].kind == Kind::Text) {
            operations_[kept].textAt = textAt;
            textAt += operations_[kept].textLength;
        }
        ++kept;
    }
    operations_.erase(operations_.begin() + static_cast<long>(kept), operations_.end());
    dropped_ = 0;
    moves_.clear();
    for (std::vector<uint32_t>& band : bands_)
        band.clear();
    for (size_t i = 0; i < operations_.size(); ++i)
        Index(i);
}

void PendingDrawing::Clear() {
    operations_.clear();
    dropped_ = 0;
    reach_ = RECT{};
    moves_.clear();
    for (std::vector<uint32_t>& band : bands_)
        band.clear();
    text_.clear();
    fonts_.clear();
}

void PendingDrawing::CarryOut() {
    if (operations_.empty())
        return;
    cairo_t* cr = cairo_create(surface_);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        for (const Operation& operation : operations_) {
            if (operation.dropped)
                continue;
            SurfacePainter painter(cr, surface_, operation.clip, SurfacePainter::AtOnce);
            switch (operation.kind) {
            case Kind::Fill:
                painter.FillRect(operation.bounds, operation.color);
                break;
            case Kind::Xor:
                painter.XorRect(operation.rect, operation.color);
                break;
            case Kind::Line:
                painter.DrawLine(operation.from, operation.to, operation.width, operation.color);
                break;
            case Kind::Text:
                DrawText(painter, operation);
                break;
            case Kind::Move:
                painter.MovePixels(operation.clip, operation.from.x, operation.from.y);
                break;
            }
        }
    }
    cairo_destroy(cr);
    Clear();
}

// The glyphs of a kept text, placed as SurfacePainter::DrawText would have placed them.
void PendingDrawing::DrawText(SurfacePainter& painter, const Operation& text) {
    // Out of memory: nothing is drawn rather than part of the text.
    if (glyphs_.Place(*text.font, text_.data() + text.textAt, static_cast<int>(text.textLength),
                      text.from.x, text.from.y, text.utf8))
        painter.ShowText(glyphs_, text.color);
}
