// A window's worth of text painted on its image and carried out, as one full repaint of an
// editing window does: 30 rows of 80 characters of a fixed-pitch font over an erased 640x480
// window, at a scale of 1 (the reference) and of 2 (a high-density screen: four times the pixels,
// glyphs rendered at twice the size). A scroll by one row is measured the same way.
#include "gdi/PendingDrawing.h"
#include "gdi/SurfaceDC.h"
#include "gdi/SurfacePainter.h"
#include "windows.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr int Width = 640, Height = 480, Rows = 30, RowHeight = 16;

cairo_surface_t* WindowImage(int scale) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width * scale, Height * scale);
    cairo_surface_set_device_scale(surface, scale, scale);
    PendingDrawing::Attach(surface);
    return surface;
}

HFONT EditorFont() {
    LOGFONT request{};
    request.lfHeight = -13;
    std::strncpy(request.lfFaceName, "Courier", LF_FACESIZE - 1);
    return CreateFontIndirect(&request);
}

void BM_RepaintText(benchmark::State& state) {
    cairo_surface_t* surface = WindowImage(static_cast<int>(state.range(0)));
    HFONT font = EditorFont();
    HBRUSH paper = CreateSolidBrush(RGB(255, 255, 240));
    std::string row(80, 'x');
    for (int i = 0; i < 80; ++i)
        row[i] = static_cast<char>('!' + (i * 7) % 90);
    RECT whole{0, 0, Width, Height};
    for (auto _ : state) {
        HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, Region(whole));
        FillRect(dc, &whole, paper);
        SelectObject(dc, font);
        for (int r = 0; r < Rows; ++r)
            TextOut(dc, 2, r * RowHeight, row.data(), static_cast<int>(row.size()));
        DeleteSurfaceDC(dc);
        PendingDrawing::CarryOutWithOverlay(surface);
    }
    DeleteObject(paper);
    DeleteObject(font);
    cairo_surface_destroy(surface);
}

void BM_ScrollOneRow(benchmark::State& state) {
    cairo_surface_t* surface = WindowImage(static_cast<int>(state.range(0)));
    Region none;
    for (auto _ : state) {
        SurfacePainter(nullptr, surface, none)
            .MovePixels(Region(RECT{0, 0, Width, Height - RowHeight}), 0, -RowHeight);
        PendingDrawing::CarryOutWithOverlay(surface);
    }
    cairo_surface_destroy(surface);
}

} // namespace

BENCHMARK(BM_RepaintText)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollOneRow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
