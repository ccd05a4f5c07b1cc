// Regions of many disjoint bands, as a long update area or clip area holds: the union of two such
// regions and the union of one band into the middle of them, against the reference of copying
// the same rectangles. Each should grow in step with the bands (twice the bands, twice the time).
#include "gdi/Region.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// `bands` disjoint bands 4 pixels apart, starting at `offset`, each split into two rectangles.
Region Bands(int bands, int offset) {
    Region region;
    for (int i = 0; i < bands; ++i) {
        region.Union(RECT{0, 4 * i + offset, 40, 4 * i + offset + 1});
        region.Union(RECT{60, 4 * i + offset, 100, 4 * i + offset + 1});
    }
    return region;
}

void BM_CopyRects(benchmark::State& state) {
    Region a = Bands(static_cast<int>(state.range(0)), 0);
    Region b = Bands(static_cast<int>(state.range(0)), 2);
    for (auto _ : state) {
        std::vector<RECT> copy(a.Rects().begin(), a.Rects().end());
        copy.insert(copy.end(), b.Rects().begin(), b.Rects().end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_UnionOfTwoRegions(benchmark::State& state) {
    Region a = Bands(static_cast<int>(state.range(0)), 0);
    Region b = Bands(static_cast<int>(state.range(0)), 2);
    for (auto _ : state) {
        Region result = a;
        result.Union(b);
        benchmark::DoNotOptimize(result.Rects().data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_UnionOfOneBandInTheMiddle(benchmark::State& state) {
    int bands = static_cast<int>(state.range(0));
    Region a = Bands(bands, 0);
    for (auto _ : state) {
        Region result = a;
        result.Union(RECT{10, 2 * bands + 2, 90, 2 * bands + 3});
        benchmark::DoNotOptimize(result.Rects().data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SubtractOfTwoRegions(benchmark::State& state) {
    Region a = Bands(static_cast<int>(state.range(0)), 0);
    Region b = Bands(static_cast<int>(state.range(0)), 0);
    b.Offset(20, 0);
    for (auto _ : state) {
        Region result = a;
        result.Subtract(b);
        benchmark::DoNotOptimize(result.Rects().data());
    }
    state.SetComplexityN(state.range(0));
}

void BandCounts(benchmark::internal::Benchmark* benchmark) {
    for (int bands = 250; bands <= 8000; bands *= 2)
        benchmark->Arg(bands);
    benchmark->Complexity();
}

BENCHMARK(BM_CopyRects)->Apply(BandCounts);
BENCHMARK(BM_UnionOfTwoRegions)->Apply(BandCounts);
BENCHMARK(BM_UnionOfOneBandInTheMiddle)->Apply(BandCounts);
BENCHMARK(BM_SubtractOfTwoRegions)->Apply(BandCounts);

} // namespace

BENCHMARK_MAIN();
