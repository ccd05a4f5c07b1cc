#include "Region.h"

#include <algorithm>

Region::Region(const RECT& rect) {
    if (!IsEmptyRect(rect))
        rects_.push_back(rect);
}

RECT Region::IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (IsEmptyRect(r))
        return RECT{0, 0, 0, 0};
    return r;
}

RECT Region::Bounds() const {
    if (rects_.empty())
        return RECT{0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

long long Region::Area() const {
    long long area = 0;
    for (const RECT& r : rects_)
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

void Region::AppendDifference(const RECT& from, const RECT& hole, std::vector<RECT>& out) {
    RECT cut = IntersectRects(from, hole);
    if (IsEmptyRect(cut)) {
        out.push_back(from);
        return;
    }
    if (from.top < cut.top)
        out.push_back(RECT{from.left, from.top, from.right, cut.top});
    if (cut.bottom < from.bottom)
        out.push_back(RECT{from.left, cut.bottom, from.right, from.bottom});
    if (from.left < cut.left)
        out.push_back(RECT{from.left, cut.top, cut.left, cut.bottom});
    if (cut.right < from.right)
        out.push_back(RECT{cut.right, cut.top, from.right, cut.bottom});
}

void Region::Union(const RECT& rect) {
    if (IsEmptyRect(rect))
        return;
    // Keep only the parts of the new rectangle that no stored rectangle covers yet.
    std::vector<RECT> pieces{rect};
    for (const RECT& existing : rects_) {
        std::vector<RECT> next;
        for (const RECT& piece : pieces)
            AppendDifference(piece, existing, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    Coalesce();
}

void Region::Union(const Region& other) {
    if (&other == this)
        return;
    for (const RECT& r : other.rects_)
        Union(r);
}

void Region::Subtract(const RECT& rect) {
    if (IsEmptyRect(rect))
        return;
    std::vector<RECT> next;
    for (const RECT& r : rects_)
        AppendDifference(r, rect, next);
    rects_.swap(next);
    Coalesce();
}

void Region::Subtract(const Region& other) {
    if (&other == this) {
        Clear();
        return;
    }
    for (const RECT& r : other.rects_)
        Subtract(r);
}

void Region::Intersect(const RECT& rect) {
    std::vector<RECT> next;
    for (const RECT& r : rects_) {
        RECT cut = IntersectRects(r, rect);
        if (!IsEmptyRect(cut))
            next.push_back(cut);
    }
    rects_.swap(next);
}

void Region::Intersect(const Region& other) {
    if (&other == this)
        return;
    // Both sides are disjoint sets, so the pairwise cuts are disjoint too.
    std::vector<RECT> next;
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            RECT cut = IntersectRects(a, b);
            if (!IsEmptyRect(cut))
                next.push_back(cut);
        }
    rects_.swap(next);
    Coalesce();
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

bool Region::Contains(POINT p) const {
    for (const RECT& r : rects_)
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return true;
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    for (const RECT& r : rects_)
        if (!IsEmptyRect(IntersectRects(r, rect)))
            return true;
    return false;
}

bool Region::operator==(const Region& other) const {
    if (Area() != other.Area())
        return false;
    Region rest = *this;
    rest.Subtract(other);
    return rest.IsEmpty();
}

void Region::Coalesce() {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects_.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects_.size() && !merged; ++j) {
                RECT& a = rects_[i];
                const RECT& b = rects_[j];
                bool sameRows = a.top == b.top && a.bottom == b.bottom;
                bool sameColumns = a.left == b.left && a.right == b.right;
                if (sameRows && (a.right == b.left || b.right == a.left)) {
                    a.left = std::min(a.left, b.left);
                    a.right = std::max(a.right, b.right);
                } else if (sameColumns && (a.bottom == b.top || b.bottom == a.top)) {
                    a.top = std::min(a.top, b.top);
                    a.bottom = std::max(a.bottom, b.bottom);
                } else {
                    continue;
                }
                rects_.erase(rects_.begin() + static_cast<long>(j));
                merged = true;
            }
    }
}
