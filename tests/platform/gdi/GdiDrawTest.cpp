/*
 * Draws through a surface DC and compares the resulting pixels, counts and return values with
 * figures worked out by hand. Each test draws on the fixture's surface through its DC, then reads
 * back with Snapshot, Pixel, CountPixels or InkBounds. Rectangles are half-open, so the right and
 * bottom edges stay unpainted, and the expected counts rest on that. Tests that create a brush
 * select a stock one again before deleting it, except where deleting a selected object is the
 * point.
 */
#include "SurfaceFixture.h"
#include "winuser.h"

#include <random>

namespace {

class GdiDrawTest : public SurfaceFixture {
protected:
    // Noise, so an inversion or a stray write cannot hide behind a uniform colour.
    void FillNoise() {
        // The fixed seed gives the same noise on each run, so a failing pixel can be reproduced.
        std::mt19937 random(42);
        // Cairo must finish its own drawing before the pixels are written directly, and must be
        // told afterwards with mark_dirty, or it may go on using what it knew of the old contents.
        cairo_surface_flush(surface);
        // The mask keeps the unused top byte zero, so the comparisons concern colour only.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Row(y)[x] = random() & 0xFFFFFF;
        cairo_surface_mark_dirty(surface);
    }
};

TEST_F(GdiDrawTest, InvertRectTwiceRestoresEveryPixel) {
    FillNoise();
    std::vector<uint32_t> before = Snapshot();
    // The surface cuts the left edge at 0 and the bottom at Height, so only x < 100 and y >= 5 are
    // left to decide what is inside.
    RECT rect{-10, 5, 100, Height + 20}; // partly off the surface
    ASSERT_TRUE(InvertRect(dc, &rect));
    std::vector<uint32_t> once = Snapshot();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            bool inside = x < 100 && y >= 5;
            // The exclusive or flips each colour bit: 0x123456 becomes 0xEDCBA9.
            uint32_t expected = inside ? before[y * Width + x] ^ 0xFFFFFF : before[y * Width + x];
            ASSERT_EQ(once[y * Width + x] & 0xFFFFFF, expected) << x << "," << y;
        }
    ASSERT_TRUE(InvertRect(dc, &rect));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GdiDrawTest, DrawingOutsideTheClipChangesNoPixel) {
    FillNoise();
    std::vector<uint32_t> before = Snapshot();
    // Two separate rectangles make a clip that differs from its bounding box, so clipping to the
    // box alone would fail here.
    Region clip(RECT{20, 10, 60, 50});
    clip.Union(RECT{100, 60, 140, 110});
    SetSurfaceDCClip(dc, clip);
    SetSurfaceDCOrigin(dc, POINT{5, 3}); // logical coordinates shift, the clip does not

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Larger than the surface on each side, so only the clip and the surface edge limit the calls
    // that follow.
    RECT everything{-50, -50, Width + 50, Height + 50};
    FillRect(dc, &everything, red);
    InvertRect(dc, &everything);
    SelectObject(dc, red);
    Rectangle(dc, -5, -5, Width, Height);
    MoveToEx(dc, -10, -10, nullptr);
    LineTo(dc, Width, Height);
    PatBlt(dc, 0, 0, Width, Height, DSTINVERT);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (int y = -10; y < Height; y += 12)
        TextOut(dc, -3, y, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 40);

    std::vector<uint32_t> after = Snapshot();
    int changedInside = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            bool changed = after[y * Width + x] != before[y * Width + x];
            // The clip is tested at surface coordinates, without the origin of (5, 3), because
            // moving the origin leaves it where it was.
            if (!clip.Contains(POINT{x, y})) {
                ASSERT_FALSE(changed) << "pixel " << x << "," << y << " outside the clip";
            }
            changedInside += changed;
        }
    // The first clip rectangle holds just 40 x 40 = 1600 pixels, so a higher count proves that the
    // second was painted too.
    EXPECT_GT(changedInside, 40 * 40);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(GdiDrawTest, IntersectClipRectNarrowsAndRestoreDCWidensAgain) {
    // SaveDC gives a nonzero number for the saved state; RestoreDC needs it to bring back the
    // wider clip.
    int saved = SaveDC(dc);
    ASSERT_NE(saved, 0);
    EXPECT_EQ(IntersectClipRect(dc, 10, 10, 30, 20), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 20);
    RECT all{0, 0, Width, Height};
    FillRect(dc, &all, StockBrush(BLACK_BRUSH));
    // The fill covers the whole surface, yet only x 10 to 29 and y 10 to 19 turn black: 20 x 10 =
    // 200 pixels.
    EXPECT_EQ(CountPixels(0), 20 * 10);
    ASSERT_TRUE(RestoreDC(dc, saved));
    FillRect(dc, &all, StockBrush(BLACK_BRUSH));
    EXPECT_EQ(CountPixels(0), Width * Height);
}

TEST_F(GdiDrawTest, RectangleFillsExactlyTheExpectedPixels) {
    const uint32_t gray = PixelOf(RGB(192, 192, 192));
    // No outline: the fill stops one pixel short on the right and at the bottom.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    ASSERT_TRUE(Rectangle(dc, 10, 5, 30, 25));
    RECT ink = InkBounds();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 29);
    EXPECT_EQ(ink.bottom, 24);
    // x 10 to 28 and y 5 to 23 are filled, 19 each way, so 361 pixels.
    EXPECT_EQ(CountPixels(gray), 19 * 19);

    // A one-pixel pen outlines the full rectangle; the brush fills its inside.
    Fill(White);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    ASSERT_TRUE(Rectangle(dc, 10, 5, 30, 25));
    // Top and bottom rows take 20 pixels each, and the two sides 18 each because the corners are
    // already counted: 76. With the 18 x 18 = 324 gray ones this makes the full 20 x 20.
    EXPECT_EQ(CountPixels(0), 2 * 20 + 2 * 18);
    EXPECT_EQ(CountPixels(gray), 18 * 18);
    EXPECT_EQ(Pixel(10, 5), 0u);
    EXPECT_EQ(Pixel(29, 24), 0u);
    EXPECT_EQ(Pixel(30, 25), White);

    // A hollow brush leaves the inside alone.
    Fill(White);
    // The black pen is still selected, so the outline is drawn and only the gray inside must be
    // absent.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 10, 5, 30, 25);
    EXPECT_EQ(CountPixels(gray), 0);
    EXPECT_EQ(Pixel(20, 15), White);
}

TEST_F(GdiDrawTest, LinesLeaveOutTheirEndPoint) {
    const POINT frame[] = {{10, 40}, {10, 10}, {50, 10}};
    ASSERT_TRUE(Polyline(dc, frame, 3));
    // The vertical line gives y 40 down to 11, the horizontal one x 10 to 49. The corner is left
    // out by the first and drawn once as the start of the second.
    EXPECT_EQ(CountPixels(0), 30 + 40);
    EXPECT_EQ(Pixel(10, 40), 0u); // the first point is drawn
    EXPECT_EQ(Pixel(10, 10), 0u);
    EXPECT_EQ(Pixel(50, 10), White);

    Fill(White);
    MoveToEx(dc, 100, 100, nullptr);
    ASSERT_TRUE(LineTo(dc, 110, 90)); // slanted
    // Ten steps in x and ten in y give one pixel a step, the end point excluded.
    EXPECT_EQ(CountPixels(0), 10);
    EXPECT_EQ(Pixel(100, 100), 0u);
    EXPECT_EQ(Pixel(110, 90), White);
    // The current position still moves to the end point, though its pixel is not drawn, so a
    // following LineTo would start there.
    POINT p{};
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 90);
}

TEST_F(GdiDrawTest, DeletedHandlesAreRefused) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    ASSERT_NE(pen, nullptr);
    ASSERT_TRUE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    EXPECT_FALSE(DeleteObject(pen));
    // The freed slot is reused, but the old handle still does not reach the new object.
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // The handle's value must change when its slot is reused; otherwise the stale pen handle would
    // name the new brush.
    EXPECT_NE(reinterpret_cast<void*>(brush), reinterpret_cast<void*>(pen));
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    EXPECT_NE(SelectObject(dc, brush), nullptr);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);

    // Stock objects survive DeleteObject.
    HGDIOBJ black = GetStockObject(BLACK_PEN);
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_NE(SelectObject(dc, black), nullptr);

    // A pen deleted while selected is not used; the default takes its place.
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    DeleteObject(red);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 10, 0);
    // Black is the default pen's colour; the deleted pen would have left 0xFF0000.
    EXPECT_EQ(Pixel(5, 0), 0u);

    // The copy keeps the old value for the calls below, while dc is cleared so that it no longer
    // holds a deleted handle.
    HDC gone = dc;
    ASSERT_TRUE(DeleteSurfaceDC(gone));
    dc = nullptr;
    EXPECT_FALSE(TextOut(gone, 0, 0, "x", 1));
    EXPECT_FALSE(DeleteSurfaceDC(gone));
    EXPECT_EQ(GetDeviceCaps(gone, HORZRES), 0);
    // A live handle of another kind must be refused as well, so being alive is not enough.
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(black), black), nullptr) << "not a DC handle";
}

TEST_F(GdiDrawTest, DeviceCapsComeFromTheSurface) {
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), Width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), Height);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    DeviceCaps page;
    page.width = 2480;
    page.height = 3508;
    page.dpiX = page.dpiY = 300;
    page.technology = DT_RASPRINTER;
    SetSurfaceDCCaps(dc, page);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508);
    // The size in millimetres follows from pixels and density: 3508 / 300 x 25.4 is about 297.
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 297);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
}

TEST_F(GdiDrawTest, FrameRectAndPatBltRops) {
    RECT r{20, 20, 40, 30};
    FrameRect(dc, &r, StockBrush(BLACK_BRUSH));
    // The frame is one pixel thick inside the 20 x 10 rectangle: two rows of 20 and two sides of
    // 8, 56 in all.
    EXPECT_EQ(CountPixels(0), 2 * 20 + 2 * 8);
    EXPECT_EQ(Pixel(25, 25), White);
    PatBlt(dc, 0, 0, 10, 10, BLACKNESS);
    EXPECT_EQ(Pixel(9, 9), 0u);
    PatBlt(dc, 0, 0, 10, 10, DSTINVERT);
    EXPECT_EQ(Pixel(9, 9), White);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // Negative extents reach up and left from (60, 60), so 50 to 59 is painted and 60 itself is
    // not.
    PatBlt(dc, 60, 60, -10, -10, PATCOPY);
    EXPECT_EQ(Pixel(50, 50), PixelOf(RGB(128, 128, 128)));
    EXPECT_EQ(Pixel(60, 60), White);
    HBRUSH pattern = CreateSolidBrush(RGB(0x0F, 0xF0, 0x55));
    SelectObject(dc, pattern);
    PatBlt(dc, 100, 100, 4, 4, PATINVERT);
    // White ^ 0x0FF055 is 0xF00FAA, the brush's colour inverted.
    EXPECT_EQ(Pixel(101, 101), White ^ 0x0FF055u);
    PatBlt(dc, 100, 100, 4, 4, PATINVERT);
    EXPECT_EQ(Pixel(101, 101), White) << "a second PATINVERT undoes the first";
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pattern);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 5, 5, 0x12345678));
}

// A system colour's index + 1 given as a brush paints in that colour, as a window class's
// background does; past the system's colours it is no brush at all.
TEST_F(GdiDrawTest, ColorIndexPlusOneBrushesPaintTheSystemColor) {
    // COLOR_SCROLLBAR is index 0: the added 1 keeps its brush value apart from a null handle.
    struct Case {
        int index;
        bool paints;
    } cases[] = {{COLOR_WINDOW, true},
                 {COLOR_HIGHLIGHT, true},
                 {COLOR_SCROLLBAR, true},
                 {COLOR_BTNHIGHLIGHT, true},
                 {COLOR_BTNHIGHLIGHT + 1, false}};
    for (const Case& c : cases) {
        Fill(0x123456);
        RECT r{10, 10, 50, 30};
        HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(c.index + 1));
        FillRect(dc, &r, brush);
        // When the value is no brush, FillRect must leave the filled colour as it was.
        uint32_t expected = c.paints ? PixelOf(GetSysColor(c.index)) : 0x123456u;
        EXPECT_EQ(Pixel(10, 10), expected) << c.index;
        // (49, 29) is the last pixel inside the rectangle and (50, 30) the first beyond its
        // corner.
        EXPECT_EQ(Pixel(49, 29), expected) << c.index;
        EXPECT_EQ(Pixel(50, 30), 0x123456u) << c.index;
    }
}

} // namespace
