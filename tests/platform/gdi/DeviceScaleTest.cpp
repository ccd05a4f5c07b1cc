// A window's image on a high-density host has twice the pixels across and down (cairo's device
// scale), while the program draws in its own pixels: frames, fills, inversions and moved pixels
// come out as exactly the doubled image, kept or drawn at once; text is drawn at the image's own
// pixels, sharper than a doubled image, where the program put it.
#include "SurfaceFixture.h"

#include "gdi/PendingDrawing.h"
#include "gdi/SurfacePainter.h"

#include <functional>
#include <string>

namespace {

constexpr int Scale = 2;
constexpr int W = 120, H = 60; // in the program's pixels
constexpr uint32_t Paper = 0xFFFFFF;

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Each pixel of `image` made a Scale x Scale square, as a stretched window would show it.
Image Doubled(const Image& image) {
    Image big{image.width * Scale, image.height * Scale, {}};
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels.push_back(image.At(x / Scale, y / Scale));
    return big;
}

// Draws through the DC; the surface is there for moving its pixels, as a scroll does.
using Scene = std::function<void(HDC, cairo_surface_t*)>;

// The pixels of `scene` drawn through a DC on a W x H window image at `scale`, kept until
// needed (as a window's image keeps its drawing) or drawn at once.
Image Draw(const Scene& scene, int scale, bool kept) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W * scale, H * scale);
    cairo_surface_set_device_scale(surface, scale, scale);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (kept) {
        EXPECT_TRUE(PendingDrawing::Attach(surface));
    }
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, Region(RECT{0, 0, W, H}));
    scene(dc, surface);
    DeleteSurfaceDC(dc);
    PendingDrawing::CarryOutWithOverlay(surface);
    cairo_surface_flush(surface);
    Image image{W * scale, H * scale, {}};
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                      y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(row[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(surface);
    return image;
}

void Box(HDC dc, RECT r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Moves the pixels landing on `destination` (the program's pixels) by (dx, dy).
void Move(cairo_surface_t* surface, RECT destination, int dx, int dy) {
    Region none;
    SurfacePainter(nullptr, surface, none).MovePixels(Region(destination), dx, dy);
}

void Line(HDC dc, POINT from, POINT to) {
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

RECT InkBounds(const Image& image) {
    RECT bounds{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) != Paper) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds;
}

// The Scale x Scale squares of the image that hold ink, and how many of them are not one colour
// (a stretched image has none such).
void CountSquares(const Image& image, int& inked, int& mixed) {
    inked = mixed = 0;
    for (int y = 0; y < image.height; y += Scale)
        for (int x = 0; x < image.width; x += Scale) {
            uint32_t first = image.At(x, y);
            bool ink = false, uniform = true;
            for (int dy = 0; dy < Scale; ++dy)
                for (int dx = 0; dx < Scale; ++dx) {
                    ink |= image.At(x + dx, y + dy) != Paper;
                    uniform &= image.At(x + dx, y + dy) == first;
                }
            inked += ink;
            mixed += ink && !uniform;
        }
}

TEST(DeviceScaleTest, FramesFillsInversionsAndMovesAreTheDoubledImage) {
    const struct {
        const char* name;
        Scene scene;
    } scenes[] = {
        {"a frame of one-pixel lines around a filled box",
         [](HDC dc, cairo_surface_t*) {
             Box(dc, {10, 10, 50, 30}, RGB(0, 0, 128));
             Line(dc, {5, 5}, {100, 5});
             Line(dc, {100, 5}, {100, 50});
             Line(dc, {100, 50}, {5, 50});
             Line(dc, {5, 50}, {5, 5});
         }},
        {"inversions crossing, one undone",
         [](HDC dc, cairo_surface_t*) {
             RECT a{20, 10, 70, 40}, b{50, 25, 110, 55}, c{0, 0, 30, 20};
             InvertRect(dc, &a);
             InvertRect(dc, &b);
             InvertRect(dc, &c);
             InvertRect(dc, &c);
         }},
        {"a band moved down and right, the gap filled",
         [](HDC dc, cairo_surface_t* surface) {
             Box(dc, {0, 0, W, 12}, RGB(200, 0, 0));
             Box(dc, {30, 2, 40, 10}, RGB(0, 150, 0));
             Move(surface, {5, 17, W, 29}, 5, 17);
             Box(dc, {0, 0, W, 12}, RGB(0, 0, 200));
             Move(surface, {0, 0, W, 12}, 0, -17); // and back up, over the blue
         }},
    };
    for (const auto& s : scenes)
        for (bool kept : {false, true}) {
            Image doubled = Doubled(Draw(s.scene, 1, kept));
            Image drawn = Draw(s.scene, Scale, kept);
            EXPECT_TRUE(drawn.pixels == doubled.pixels) << s.name << (kept ? ", kept" : "");
            EXPECT_NE(InkBounds(drawn).right, 0) << s.name;
        }
}

TEST(DeviceScaleTest, TextIsDrawnAtTheImagesPixelsWhereTheProgramPutsIt) {
    HFONT font = MakeFont(-13, "Courier");
    ASSERT_NE(font, nullptr);
    Scene scene = [font](HDC dc, cairo_surface_t*) {
        SelectObject(dc, font);
        TextOut(dc, 4, 6, "Hello, world! 0123", 18);
        TextOut(dc, 4, 30, "(x+y)*[z] ~ Wg", 14);
    };
    for (bool kept : {false, true}) {
        Image doubled = Doubled(Draw(scene, 1, kept));
        Image drawn = Draw(scene, Scale, kept);
        EXPECT_FALSE(drawn.pixels == doubled.pixels) << "the text is a stretched image";
        int inked = 0, mixed = 0;
        CountSquares(drawn, inked, mixed);
        // Glyph edges fall between the program's pixels: many squares are not one colour.
        EXPECT_GT(inked, 200);
        EXPECT_GT(mixed, inked / 3) << mixed << " of " << inked;
        // The same text in the same place: the ink lies where the doubled ink lies, give or take
        // a program pixel where the sharper edges fall.
        RECT was = InkBounds(doubled), is = InkBounds(drawn);
        EXPECT_NEAR(is.left, was.left, Scale);
        EXPECT_NEAR(is.top, was.top, Scale);
        EXPECT_NEAR(is.right, was.right, Scale);
        EXPECT_NEAR(is.bottom, was.bottom, Scale);
    }
    DeleteObject(font);
}

} // namespace
