#include "PendingDrawing.h"

#include "SurfacePainter.h"

#include <algorithm>
#include <new>

namespace {

const cairo_user_data_key_t ListKey{};

bool Within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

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

void PendingDrawing::Flush(cairo_surface_t* surface) {
    if (PendingDrawing* list = surface ? Of(surface) : nullptr)
        list->CarryOut();
}

bool PendingDrawing::Keep(Operation& operation) {
    if (Region::IsEmptyRect(operation.bounds))
        return true; // nothing would be drawn
    if (operation.kind == Kind::Fill && !operations_.empty())
        DropCoveredBy(operation.clip);
    if (operations_.size() >= MaxOperations)
        CarryOut();
    try {
        operations_.push_back(std::move(operation));
        return true;
    } catch (...) {
        CarryOut();
        return false;
    }
}

// An opaque fill replaces every pixel it covers, so what was drawn wholly inside one of its
// rectangles before it can never be seen, unless a move in between carried it elsewhere: then
// only what came after the move goes, and the move itself when its destination is covered, which
// frees what came before it in turn.
void PendingDrawing::DropCoveredBy(const Region& fill) {
    auto covered = [&](const Operation& operation) {
        for (const RECT& r : fill.Rects())
            if (Within(operation.bounds, r))
                return true;
        return false;
    };
    size_t from = AfterLastMove(operations_.size());
    for (;;) {
        operations_.erase(std::remove_if(operations_.begin() + from, operations_.end(), covered),
                          operations_.end());
        if (from == 0 || !covered(operations_[from - 1]))
            return;
        operations_.erase(operations_.begin() + (from - 1));
        from = AfterLastMove(from - 1);
    }
}

size_t PendingDrawing::AfterLastMove(size_t end) const {
    for (size_t i = end; i > 0; --i)
        if (operations_[i - 1].kind == Kind::Move)
            return i;
    return 0;
}

void PendingDrawing::CarryOut() {
    if (operations_.empty())
        return;
    cairo_t* cr = cairo_create(surface_);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        for (const Operation& operation : operations_) {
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
                painter.ShowGlyphs(operation.font.Get(), operation.glyphs, operation.color);
                break;
            case Kind::Move:
                painter.MovePixels(operation.clip, operation.from.x, operation.from.y);
                break;
            }
        }
    }
    cairo_destroy(cr);
    operations_.clear();
}
