// A full repaint of an editing window's text in the UTF-8 code page against the same repaint in
// Windows-1252 (the reference): 30 rows of 80 cells of a fixed-pitch font over an erased 640x480
// window, carried out to pixels. The rows hold ASCII; accented Latin letters (the same glyphs in
// either code page, so only the reading of the bytes differs); Latin with Greek and Cyrillic (one
// cell each); or CJK (two cells each, all from a fallback face).
#include "gdi/PendingDrawing.h"
#include "gdi/SurfaceDC.h"
#include "windows.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr int Width = 640, Height = 480, Rows = 30, RowHeight = 16, Cells = 80;

std::string Row(const char* const* characters, int kinds, int count) {
    std::string row;
    for (int i = 0; i < count; ++i)
        row += characters[(i * 7) % kinds];
    return row;
}

void Repaint(benchmark::State& state, UINT codePage, const std::string& row) {
    SetProgramCodePage(codePage);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    PendingDrawing::Attach(surface);
    LOGFONT request{};
    request.lfHeight = -13;
    std::strncpy(request.lfFaceName, "Courier", LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&request);
    HBRUSH paper = CreateSolidBrush(RGB(255, 255, 240));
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
    state.counters["bytes/row"] = static_cast<double>(row.size());
    DeleteObject(paper);
    DeleteObject(font);
    cairo_surface_destroy(surface);
    SetProgramCodePage(CP_WINDOWS_1252);
}

const char* const Ascii[] = {"a", "Q", "7", "{", "m", "x", "#", "e", "T", "z", ";"};
const char* const Accented[] = {"\xC3\xA9", "\xC3\xBC", "\xC3\x9F", "\xC3\xB1", "\xC3\xA5",
                                "\xC3\x89", "\xC3\xB8", "\xC3\xA7", "\xC3\xA0", "\xC3\xB6"};
const char* const Accented1252[] = {"\xE9", "\xFC", "\xDF", "\xF1", "\xE5",
                                    "\xC9", "\xF8", "\xE7", "\xE0", "\xF6"};
const char* const Scripts[] = {"\xC3\xA9", "\xCE\xB1", "\xD0\x96", "\xC3\xBC", "\xCE\xA9",
                               "\xD0\xB4", "n",        "\xC3\x9F", "\xCE\xBB", "\xD1\x8F"};
const char* const Wide[] = {"\xE6\x97\xA5", "\xE6\x9C\xAC", "\xE8\xAA\x9E", "\xE4\xB8\xAD",
                            "\xE6\x96\x87", "\xE5\xAD\x97", "\xE3\x81\x82"};

void BM_AsciiIn1252(benchmark::State& state) {
    Repaint(state, CP_WINDOWS_1252, Row(Ascii, 11, Cells));
}
void BM_AsciiInUtf8(benchmark::State& state) {
    Repaint(state, CP_UTF8, Row(Ascii, 11, Cells));
}
void BM_AccentedIn1252(benchmark::State& state) {
    Repaint(state, CP_WINDOWS_1252, Row(Accented1252, 10, Cells));
}
void BM_AccentedInUtf8(benchmark::State& state) {
    Repaint(state, CP_UTF8, Row(Accented, 10, Cells));
}
void BM_LatinGreekCyrillicInUtf8(benchmark::State& state) {
    Repaint(state, CP_UTF8, Row(Scripts, 10, Cells));
}
void BM_WideCjkInUtf8(benchmark::State& state) {
    Repaint(state, CP_UTF8, Row(Wide, 7, Cells / 2));
}

} // namespace

BENCHMARK(BM_AsciiIn1252)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AsciiInUtf8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccentedIn1252)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccentedInUtf8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatinGreekCyrillicInUtf8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideCjkInUtf8)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
