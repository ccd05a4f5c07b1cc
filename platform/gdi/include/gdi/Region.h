// A set of pixels as non-overlapping rectangles with integer coordinates (right and bottom edges
// exclusive). Update areas, clip areas and HRGN objects are all regions.
//
// Use: build one from a RECT, grow it with Union, cut it with Subtract/Intersect, walk Rects() to
// paint or clip. Empty rectangles are never stored, so an empty region has no rectangles. The
// rectangles come in bands from the top down, each band from left to right; every operation costs
// time in proportion to the rectangles of its operands and its result, and an operation with a
// single rectangle, or one that cannot change the region, costs next to nothing.
#pragma once

#include "RectList.h"
#include "windef.h"

#include <span>

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool IsEmpty() const { return rects_.empty(); }
    // The smallest rectangle holding every pixel; all zero when empty.
    RECT Bounds() const;
    std::span<const RECT> Rects() const { return rects_.View(); }
    long long Area() const;

    void Clear() { rects_.clear(); }
    void Union(const RECT& rect);
    void Union(const Region& other);
    void Subtract(const RECT& rect);
    void Subtract(const Region& other);
    void Intersect(const RECT& rect);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);

    bool Contains(POINT point) const;
    bool Intersects(const RECT& rect) const;
    bool operator==(const Region& other) const;

    static bool IsEmptyRect(const RECT& rect) {
        return rect.right <= rect.left || rect.bottom <= rect.top;
    }
    static RECT IntersectRects(const RECT& a, const RECT& b);
    static bool Overlap(const RECT& a, const RECT& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    static bool Within(const RECT& inner, const RECT& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

private:
    void Set(const RECT& rect); // the region becomes `rect`

    RectList rects_;
};
