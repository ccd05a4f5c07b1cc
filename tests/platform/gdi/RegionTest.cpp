/*
 * Checks the set operations on regions against tables counted by hand, against a grid of pixels
 * under random operations, and on thousands of bands. A rectangle includes its left and top edges
 * but not its right and bottom ones, so rectangles that touch share no pixel. The stored
 * rectangles are expected to be disjoint and sorted into bands from top to bottom. Equal pixels
 * are expected to give equal regions however they were built, which is why results can be compared
 * with ==.
 */
#include "gdi/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

enum class Op { Union, Subtract, Intersect };

// Both rectangle lists are built into regions, and `op` is applied to the first with the second.
// The area and the points describe the result.
struct RegionCase {
    const char* name;
    std::vector<RECT> start;
    Op op;
    std::vector<RECT> operand;
    long long area;
    std::vector<POINT> inside;
    std::vector<POINT> outside;
};

// Adds the rectangles one at a time, so they may overlap or be empty. An empty list gives an empty
// region.
Region Build(const std::vector<RECT>& rects) {
    Region r;
    for (const RECT& rect : rects)
        r.Union(rect);
    return r;
}

// Disjointness is what makes area and painting correct: no pixel may be stored twice.
void ExpectDisjoint(const Region& region) {
    const auto& rects = region.Rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        // An empty rectangle would overlap nothing and so pass the pair check below, which is why
        // it is ruled out first.
        EXPECT_FALSE(Region::IsEmptyRect(rects[i]));
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(Region::IsEmptyRect(Region::IntersectRects(rects[i], rects[j])))
                << "rectangles " << i << " and " << j << " overlap";
    }
}

TEST(RegionTest, OperationsGiveExpectedAreaAndMembership) {
    // Areas are counted by hand: the overlapping union is 100 + 100 - 25 = 175, the hole leaves
    // 100 - 9 = 91, and the edge band removes two rows of ten, leaving 80. Points just inside and
    // just outside an edge, such as (29, 9) and (30, 0), pin down which edges belong to a
    // rectangle.
    const std::vector<RegionCase> cases = {
        {"union disjoint",
         {{0, 0, 10, 10}},
         Op::Union,
         {{20, 0, 30, 10}},
         200,
         {{0, 0}, {29, 9}},
         {{10, 5}, {30, 0}}},
        {"union overlapping",
         {{0, 0, 10, 10}},
         Op::Union,
         {{5, 5, 15, 15}},
         175,
         {{9, 9}, {14, 14}, {12, 5}},
         {{12, 2}, {2, 12}, {15, 15}}},
        {"union contained", {{0, 0, 10, 10}}, Op::Union, {{2, 2, 4, 4}}, 100, {{3, 3}}, {{10, 10}}},
        {"union with empty rect", {{0, 0, 10, 10}}, Op::Union, {{5, 5, 5, 9}}, 100, {}, {}},
        {"subtract hole",
         {{0, 0, 10, 10}},
         Op::Subtract,
         {{3, 3, 6, 6}},
         91,
         {{2, 3}, {6, 5}, {0, 0}},
         {{3, 3}, {5, 5}}},
        {"subtract everything",
         {{0, 0, 10, 10}},
         Op::Subtract,
         {{-5, -5, 20, 20}},
         0,
         {},
         {{0, 0}}},
        {"subtract edge band",
         {{0, 0, 10, 10}},
         Op::Subtract,
         {{0, 8, 10, 12}},
         80,
         {{9, 7}},
         {{0, 8}, {9, 9}}},
        {"subtract disjoint", {{0, 0, 10, 10}}, Op::Subtract, {{10, 0, 20, 10}}, 100, {{9, 9}}, {}},
        {"intersect overlap",
         {{0, 0, 10, 10}, {20, 0, 30, 10}},
         Op::Intersect,
         {{5, 5, 25, 15}},
         50,
         {{5, 5}, {20, 9}},
         {{4, 5}, {10, 5}, {25, 5}}},
        {"intersect disjoint",
         {{0, 0, 10, 10}},
         Op::Intersect,
         {{10, 10, 20, 20}},
         0,
         {},
         {{9, 9}}},
        {"intersect two regions",
         {{0, 0, 10, 10}, {10, 0, 20, 5}},
         Op::Intersect,
         {{5, 0, 15, 2}, {0, 8, 20, 20}},
         10 * 2 + 10 * 2,
         {{14, 1}, {0, 9}},
         {{15, 1}, {12, 9}}},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Region region = Build(c.start);
        Region operand = Build(c.operand);
        switch (c.op) {
        case Op::Union:
            region.Union(operand);
            break;
        case Op::Subtract:
            region.Subtract(operand);
            break;
        case Op::Intersect:
            region.Intersect(operand);
            break;
        }
        EXPECT_EQ(region.Area(), c.area);
        EXPECT_EQ(region.IsEmpty(), c.area == 0);
        ExpectDisjoint(region);
        for (POINT p : c.inside)
            EXPECT_TRUE(region.Contains(p)) << p.x << "," << p.y;
        for (POINT p : c.outside)
            EXPECT_FALSE(region.Contains(p)) << p.x << "," << p.y;
    }
}

TEST(RegionTest, RectOverloadsAgreeWithRegionOverloads) {
    const RECT base{0, 0, 40, 30}, other{10, 10, 60, 20};
    Region viaRect(base), viaRegion(base);
    viaRect.Subtract(other);
    viaRegion.Subtract(Region(other));
    EXPECT_TRUE(viaRect == viaRegion);
    viaRect.Intersect(RECT{5, 5, 50, 25});
    viaRegion.Intersect(Region(RECT{5, 5, 50, 25}));
    EXPECT_TRUE(viaRect == viaRegion);
    // The intersection cuts the base to 35 by 20. The part already subtracted, x 10 to 40 and y 10
    // to 20, lies wholly within that, so 700 - 300 = 400.
    EXPECT_EQ(viaRect.Area(), 35 * 20 - 30 * 10);
}

TEST(RegionTest, BoundsOffsetAndIntersects) {
    Region region = Build({{0, 0, 10, 10}, {30, 40, 35, 45}});
    RECT b = region.Bounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 35);
    EXPECT_EQ(b.bottom, 45);
    // The parts are now {5, -5, 15, 5} and {35, 35, 40, 40}. The first query below meets the
    // second part in the single pixel (39, 39). The second query lies within the bounds but meets
    // neither part, so a test of the bounds alone would give the wrong answer.
    region.Offset(5, -5);
    EXPECT_TRUE(region.Contains(POINT{5, -5}));
    EXPECT_FALSE(region.Contains(POINT{0, 0}));
    EXPECT_TRUE(region.Intersects(RECT{39, 39, 50, 50}));
    EXPECT_FALSE(region.Intersects(RECT{16, 0, 30, 30})); // the gap between the two parts
    region.Clear();
    EXPECT_TRUE(region.IsEmpty());
    RECT empty = region.Bounds();
    EXPECT_TRUE(Region::IsEmptyRect(empty));
}

TEST(RegionTest, BandsUnionedRowByRowStayOneRectangle) {
    Region region;
    // Each row touches the one above and has the same left and right edges, so it has to be merged
    // into it. Fifty rows of 16 make a height of 800.
    for (int row = 0; row < 50; ++row)
        region.Union(RECT{0, row * 16, 200, row * 16 + 16});
    EXPECT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Area(), 200LL * 800);
}

// Against a grid of pixels: every operation on random rectangles keeps exactly the right pixels,
// in disjoint rectangles sorted into bands, and equal pixels make equal regions.
TEST(RegionTest, RandomOperationsMatchAPixelGrid) {
    constexpr int Size = 24;
    using Grid = std::vector<bool>;
    // Marks pixels row by row. A pixel covered twice looks the same as one covered once, so
    // overlaps are left to the band check further down.
    auto gridOf = [](const Region& region) {
        Grid grid(Size * Size, false);
        for (const RECT& r : region.Rects())
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.left; x < r.right; ++x)
                    grid[static_cast<size_t>(y * Size + x)] = true;
        return grid;
    };
    // A fixed seed gives the same rectangles on each run, so a failing round can be repeated.
    std::mt19937 random(1234);
    auto randomRect = [&] {
        // Both ends are included, so edges can lie on the grid's border, and two equal coordinates
        // give an empty rectangle, which must add nothing.
        std::uniform_int_distribution<int> at(0, Size);
        int x1 = at(random), x2 = at(random), y1 = at(random), y2 = at(random);
        return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    };
    // Fills the region and the grid from the same rectangles, the grid without using Region. Zero
    // rectangles are possible, so empty regions take part too.
    auto randomRegion = [&](Grid& grid) {
        Region region;
        grid.assign(Size * Size, false);
        for (int n = std::uniform_int_distribution<int>(0, 6)(random); n > 0; --n) {
            RECT r = randomRect();
            region.Union(r);
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.left; x < r.right; ++x)
                    grid[static_cast<size_t>(y * Size + x)] = true;
        }
        return region;
    };
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        Grid a, b;
        Region region = randomRegion(a), operand = randomRegion(b);
        Grid expected(Size * Size);
        int op = round % 3;
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = op == 0 ? a[i] || b[i] : op == 1 ? a[i] && !b[i] : a[i] && b[i];
        if (op == 0)
            region.Union(operand);
        else if (op == 1)
            region.Subtract(operand);
        else
            region.Intersect(operand);
        ASSERT_EQ(gridOf(region), expected) << "operation " << op;
        const auto& rects = region.Rects();
        for (size_t i = 1; i < rects.size(); ++i) {
            const RECT &p = rects[i - 1], &r = rects[i];
            // Within a band the bottoms are equal and a gap is required, since touching neighbours
            // should be one rectangle. Separate bands may touch, because their horizontal extents
            // can differ.
            bool sameBand = p.top == r.top;
            ASSERT_TRUE(sameBand ? p.bottom == r.bottom && p.right < r.left : p.bottom <= r.top)
                << "rectangle " << i << " is out of band order";
        }
        Region rebuilt;
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) // another order, same pixels
            rebuilt.Union(*it);
        ASSERT_TRUE(rebuilt == region);
    }
}

// Thousands of disjoint bands, added in the order that defeats the append at the bottom, and
// combined with a region whose bands fall between them.
TEST(RegionTest, ThousandsOfDisjointBandsCombineBandByBand) {
    constexpr int Bands = 2000;
    Region even, odd;
    for (int i = Bands - 1; i >= 0; --i) {
        // In each group of four rows, `even` has the first two, `odd` has the third, and the
        // fourth stays empty. The union therefore gives 2000 bands of three rows each, with a gap
        // that keeps them from merging.
        even.Union(RECT{0, 4 * i, 100, 4 * i + 2});
        odd.Union(RECT{0, 4 * i + 2, 100, 4 * i + 3});
    }
    ASSERT_EQ(even.Rects().size(), static_cast<size_t>(Bands));
    Region both = even;
    both.Union(odd);
    EXPECT_EQ(both.Rects().size(), static_cast<size_t>(Bands)) << "touching bands are one";
    EXPECT_EQ(both.Area(), 100LL * 3 * Bands);
    // The two regions share no pixel, so taking `odd` away must give back exactly `even`, and
    // intersecting that with `odd` must leave nothing.
    both.Subtract(odd);
    EXPECT_TRUE(both == even);
    both.Intersect(odd);
    EXPECT_TRUE(both.IsEmpty());
}

} // namespace
