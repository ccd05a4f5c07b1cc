// Kept drawing under a window scrolled a line and repainted over and over (what Replace All does
// as it shows each match): N steps kept and then carried out, so the pixels are made, against the
// same steps drawn at once. The time a step should not grow with N.
#include "gdi/PendingDrawing.h"
#include "gdi/SurfaceDC.h"
#include "gdi/SurfacePainter.h"
#include "wingdi.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Width = 640, Height = 480, Row = 16;

void Step(HDC dc, cairo_surface_t* surface, HBRUSH white) {
    Region none;
    SurfacePainter(nullptr, surface, none)
        .MovePixels(Region(RECT{0, 0, Width, Height - Row}), 0, -Row);
    RECT fresh{0, Height - Row, Width, Height}, changed{0, 2 * Row, Width, 3 * Row};
    FillRect(dc, &fresh, white);
    TextOut(dc, 0, Height - Row, "the quick brown fox jumps over the lazy dog", 43);
    FillRect(dc, &changed, white);
    TextOut(dc, 0, 2 * Row, "THE quick brown fox jumps over THE lazy dog", 43);
}

void ScrollAndRepaint(benchmark::State& state, bool kept) {
    const long steps = state.range(0);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        if (kept)
            PendingDrawing::Attach(surface);
        HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, Region(RECT{0, 0, Width, Height}));
        for (long i = 0; i < steps; ++i)
            Step(dc, surface, white);
        PendingDrawing::CarryOutKeptOnly(surface); // the pixels made
        DeleteSurfaceDC(dc);
        cairo_surface_destroy(surface);
    }
    DeleteObject(white);
    state.SetItemsProcessed(state.iterations() * steps);
}

void BM_ScrollAndRepaint_Kept(benchmark::State& state) {
    ScrollAndRepaint(state, true);
}
void BM_ScrollAndRepaint_AtOnce(benchmark::State& state) {
    ScrollAndRepaint(state, false);
}
BENCHMARK(BM_ScrollAndRepaint_Kept)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAndRepaint_AtOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
