// A white RGB24 image with a device context over all of it, and pixel helpers.
#pragma once

#include "gdi/SurfaceDC.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <vector>

class SurfaceFixture : public ::testing::Test {
protected:
    static constexpr int Width = 240;
    static constexpr int Height = 120;
    static constexpr uint32_t White = 0xFFFFFF;

    void SetUp() override {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        Fill(White);
        dc = CreateSurfaceDC(surface, POINT{0, 0}, Region(RECT{0, 0, Width, Height}));
        ASSERT_NE(dc, nullptr);
    }

    void TearDown() override {
        // TearDown runs even when an assertion stopped SetUp early, so dc may still be null here.
        // The context is deleted before the surface it draws on.
        if (dc)
            DeleteSurfaceDC(dc);
        cairo_surface_destroy(surface);
    }

    void Fill(uint32_t rgb) {
        // The loop writes straight into the image's memory, so cairo must first finish its pending
        // drawing, and mark_dirty afterwards tells it that the pixels changed behind its back.
        cairo_surface_flush(surface);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Row(y)[x] = rgb;
        cairo_surface_mark_dirty(surface);
    }

    uint32_t* Row(int y) {
        // The stride counts bytes, so it is added to the byte pointer before the cast to 32-bit
        // pixels.
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                           y * cairo_image_surface_get_stride(surface));
    }

    uint32_t Pixel(int x, int y) {
        cairo_surface_flush(surface);
        // The top byte of an RGB24 pixel is unused, so it is masked off before the value is
        // compared with a plain 0xRRGGBB colour.
        return Row(y)[x] & 0xFFFFFF;
    }

    std::vector<uint32_t> Snapshot() {
        cairo_surface_flush(surface);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < Height; ++y)
            pixels.insert(pixels.end(), Row(y), Row(y) + Width);
        return pixels;
    }

    // The smallest rectangle holding every pixel that differs from `background`.
    RECT InkBounds(uint32_t background = White) {
        // Starts inside out so that the first differing pixel sets all four sides; right and
        // bottom are exclusive. A single pixel at (5, 7) gives {5, 7, 6, 8}, and an image with no
        // ink returns {240, 120, 0, 0}.
        RECT bounds{Width, Height, 0, 0};
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Pixel(x, y) != background) {
                    bounds.left = std::min<LONG>(bounds.left, x);
                    bounds.top = std::min<LONG>(bounds.top, y);
                    bounds.right = std::max<LONG>(bounds.right, x + 1);
                    bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
                }
        return bounds;
    }

    int CountPixels(uint32_t rgb) {
        int count = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                count += Pixel(x, y) == rgb;
        return count;
    }

    cairo_surface_t* surface = nullptr;
    HDC dc = nullptr;
};

inline HFONT MakeFont(int height, const char* face, int pitch = 0, int width = 0) {
    LOGFONT request{};
    request.lfHeight = static_cast<int16_t>(height);
    request.lfWidth = static_cast<int16_t>(width);
    request.lfPitchAndFamily = static_cast<BYTE>(pitch);
    // The structure was zeroed above, so copying at most LF_FACESIZE - 1 characters leaves the
    // name terminated even when face is longer.
    strncpy(request.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&request);
}

// RGB(r, g, b) as the pixel value an RGB24 image stores.
inline uint32_t PixelOf(COLORREF c) {
    // A COLORREF keeps red in its lowest byte and the image keeps blue there, so the two trade
    // places: RGB(200, 220, 255) becomes 0xC8DCFF.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

inline HBRUSH StockBrush(int index) {
    return reinterpret_cast<HBRUSH>(GetStockObject(index));
}
