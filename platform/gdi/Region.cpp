#include "gdi/Region.h"

#include <algorithm>
#include <limits>
#include <span>

// The rectangles are kept in bands: sorted by top, then left; the rectangles of one band share
// their top and bottom and neither overlap nor touch; two bands that touch differ in their spans
// (else they are one band). The form is unique to the set of pixels, and every operation is one
// sweep down both operands' bands, so its cost grows with the rectangles it reads and writes.

namespace {

// Beyond every edge: where an operand that has run out would go on.
constexpr LONG NoEdge = std::numeric_limits<LONG>::max();

using Rects = std::span<const RECT>;

// The band that starts at `from`: [from, end).
size_t BandEnd(Rects rects, size_t from) {
    size_t end = from;
    while (end < rects.size() && rects[end].top == rects[from].top)
        ++end;
    return end;
}

bool SameSpans(const RectList& rects, size_t a, size_t b, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (rects[a + i].left != rects[b + i].left || rects[a + i].right != rects[b + i].right)
            return false;
    return true;
}

// Builds the result band after band, joining a band to the one above when they touch and have
// the same spans.
class BandWriter {
public:
    explicit BandWriter(RectList& out) : out_(out) {}

    void Begin(LONG top, LONG bottom) {
        top_ = top;
        bottom_ = bottom;
        start_ = out_.size();
    }
    void Span(LONG left, LONG right) {
        if (out_.size() > start_ && out_.back().right == left) {
            out_.back().right = right; // touching spans are one
            return;
        }
        out_.push_back(RECT{left, top_, right, bottom_});
    }
    void End() {
        size_t count = out_.size() - start_;
        if (count == 0)
            return;
        if (previousCount_ == count && out_[previous_].bottom == top_ &&
            SameSpans(out_, previous_, start_, count)) {
            for (size_t i = previous_; i < start_; ++i)
                out_[i].bottom = bottom_;
            out_.Truncate(start_);
            return;
        }
        previous_ = start_;
        previousCount_ = count;
    }

private:
    RectList& out_;
    LONG top_ = 0, bottom_ = 0;
    size_t start_ = 0, previous_ = 0, previousCount_ = 0;
};

// One operand's walk down its bands.
struct BandCursor {
    Rects rects;
    size_t from = 0, end = 0;

    explicit BandCursor(Rects r) : rects(r) { end = BandEnd(rects, 0); }
    bool Done() const { return from >= rects.size(); }
    LONG Top() const { return Done() ? NoEdge : rects[from].top; }
    LONG Bottom() const { return Done() ? NoEdge : rects[from].bottom; }
    bool Covers(LONG y) const { return !Done() && Top() <= y && y < Bottom(); }
    // The next y at which what this operand covers may change.
    LONG NextEdge(LONG y) const { return y < Top() ? Top() : Bottom(); }
    void PassBandEndingAt(LONG y) {
        if (!Done() && Bottom() == y) {
            from = end;
            end = BandEnd(rects, from);
        }
    }
};

enum class Keep { Either, FirstOnly, Both };

bool Kept(Keep keep, bool inA, bool inB) {
    switch (keep) {
    case Keep::Either:
        return inA || inB;
    case Keep::FirstOnly:
        return inA && !inB;
    case Keep::Both:
        return inA && inB;
    }
    return false;
}

// Merges the spans of two bands (either may be absent: an empty range) into the writer.
void MergeSpans(const RECT* a, size_t aCount, const RECT* b, size_t bCount, Keep keep,
                BandWriter& writer) {
    size_t i = 0, j = 0; // edges: 2k is the left of span k, 2k + 1 its right
    bool inA = false, inB = false, inside = false;
    LONG start = 0;
    while (i < 2 * aCount || j < 2 * bCount) {
        LONG xa = i < 2 * aCount ? (i % 2 ? a[i / 2].right : a[i / 2].left) : NoEdge;
        LONG xb = j < 2 * bCount ? (j % 2 ? b[j / 2].right : b[j / 2].left) : NoEdge;
        LONG x = std::min(xa, xb);
        if (xa == x) {
            inA = !inA;
            ++i;
        }
        if (xb == x) {
            inB = !inB;
            ++j;
        }
        bool now = Kept(keep, inA, inB);
        if (now == inside)
            continue;
        if (now)
            start = x;
        else if (start < x)
            writer.Span(start, x);
        inside = now;
    }
}

RectList Combine(Rects a, Rects b, Keep keep) {
    RectList out;
    out.reserve(a.size() + b.size());
    BandWriter writer(out);
    BandCursor ca(a), cb(b);
    LONG y = std::min(ca.Top(), cb.Top());
    while (!ca.Done() || !cb.Done()) {
        if (keep == Keep::Both && (ca.Done() || cb.Done()))
            break;
        if (keep == Keep::FirstOnly && ca.Done())
            break;
        LONG next = std::min(ca.NextEdge(y), cb.NextEdge(y));
        bool inA = ca.Covers(y), inB = cb.Covers(y);
        if (inA || inB) {
            writer.Begin(y, next);
            MergeSpans(inA ? &a[ca.from] : nullptr, inA ? ca.end - ca.from : 0,
                       inB ? &b[cb.from] : nullptr, inB ? cb.end - cb.from : 0, keep, writer);
            writer.End();
        }
        y = next;
        ca.PassBandEndingAt(y);
        cb.PassBandEndingAt(y);
    }
    return out;
}

Rects One(const RECT& rect) {
    return Rects(&rect, 1);
}

} // namespace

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
        b.right = std::max(b.right, r.right);
    }
    b.bottom = rects_.back().bottom;
    return b;
}

long long Region::Area() const {
    long long area = 0;
    for (const RECT& r : rects_)
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

void Region::Set(const RECT& rect) {
    rects_.clear();
    if (!IsEmptyRect(rect))
        rects_.push_back(rect);
}

void Region::Union(const RECT& rect) {
    if (IsEmptyRect(rect))
        return;
    // Painting adds rows from the top down: a rectangle below everything is appended as it is.
    if (rects_.empty() || rect.top >= rects_.back().bottom) {
        if (!rects_.empty() && rects_.back().bottom == rect.top &&
            (rects_.size() == 1 || rects_[rects_.size() - 2].top != rects_.back().top) &&
            rects_.back().left == rect.left && rects_.back().right == rect.right) {
            rects_.back().bottom = rect.bottom;
            return;
        }
        rects_.push_back(rect);
        return;
    }
    if (Within(Bounds(), rect)) {
        Set(rect);
        return;
    }
    rects_ = Combine(rects_.View(), One(rect), Keep::Either);
}

void Region::Union(const Region& other) {
    if (&other == this || other.IsEmpty())
        return;
    if (other.rects_.size() == 1) {
        Union(other.rects_[0]);
        return;
    }
    if (IsEmpty()) {
        rects_ = other.rects_;
        return;
    }
    rects_ = Combine(rects_.View(), other.Rects(), Keep::Either);
}

void Region::Subtract(const RECT& rect) {
    if (IsEmptyRect(rect) || rects_.empty())
        return;
    RECT bounds = Bounds();
    if (!Overlap(bounds, rect))
        return;
    if (Within(bounds, rect)) {
        Clear();
        return;
    }
    rects_ = Combine(rects_.View(), One(rect), Keep::FirstOnly);
}

void Region::Subtract(const Region& other) {
    if (&other == this) {
        Clear();
        return;
    }
    if (other.IsEmpty() || rects_.empty())
        return;
    if (other.rects_.size() == 1) {
        Subtract(other.rects_[0]);
        return;
    }
    if (!Overlap(Bounds(), other.Bounds()))
        return;
    rects_ = Combine(rects_.View(), other.Rects(), Keep::FirstOnly);
}

void Region::Intersect(const RECT& rect) {
    if (IsEmptyRect(rect)) {
        Clear();
        return;
    }
    if (rects_.empty())
        return;
    // The common parts of two rectangles are one rectangle, or none.
    if (rects_.size() == 1) {
        Set(IntersectRects(rects_[0], rect));
        return;
    }
    RECT bounds = Bounds();
    if (Within(bounds, rect))
        return;
    if (!Overlap(bounds, rect)) {
        Clear();
        return;
    }
    rects_ = Combine(rects_.View(), One(rect), Keep::Both);
}

void Region::Intersect(const Region& other) {
    if (&other == this || rects_.empty())
        return;
    if (other.rects_.size() == 1) {
        Intersect(other.rects_[0]);
        return;
    }
    if (rects_.size() == 1) {
        RECT rect = rects_[0];
        rects_ = other.rects_;
        Intersect(rect);
        return;
    }
    rects_ = Combine(rects_.View(), other.Rects(), Keep::Both);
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

// The banded form is unique to the pixels, so equal regions hold equal rectangles.
bool Region::operator==(const Region& other) const {
    if (rects_.size() != other.rects_.size())
        return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT &a = rects_[i], &b = other.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}
