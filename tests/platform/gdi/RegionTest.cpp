#include "gdi/Region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Op { Union, Subtract, Intersect };

struct RegionCase {
    const char* name;
    std::vector<RECT> start;
    Op op;
    std::vector<RECT> operand;
    long long area;
    std::vector<POINT> inside;
    std::vector<POINT> outside;
};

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
        EXPECT_FALSE(Region::IsEmptyRect(rects[i]));
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(Region::IsEmptyRect(Region::IntersectRects(rects[i], rects[j])))
                << "rectangles " << i << " and " << j << " overlap";
    }
}

TEST(RegionTest, OperationsGiveExpectedAreaAndMembership) {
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
    EXPECT_EQ(viaRect.Area(), 35 * 20 - 30 * 10);
}

TEST(RegionTest, BoundsOffsetAndIntersects) {
    Region region = Build({{0, 0, 10, 10}, {30, 40, 35, 45}});
    RECT b = region.Bounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 35);
    EXPECT_EQ(b.bottom, 45);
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
    for (int row = 0; row < 50; ++row)
        region.Union(RECT{0, row * 16, 200, row * 16 + 16});
    EXPECT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Area(), 200LL * 800);
}

} // namespace
