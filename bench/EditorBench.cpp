// The editor end to end on big documents: loading and saving a 100 MB file through the document,
// and one typed byte at the start of the last line of a 2.5-million-line document carried
// through notification, invalidation and painting, in one tile and in 64, against the same on a
// 1 MB document; and a full repaint of a tile of 120 columns by 50 rows.
// bench/run-editor-bench.sh runs it beside `wc -l`, vim and dd on the same file.
// Every typing step ends with the loop at rest, where presenting carries out the windows' kept
// drawing, and every full repaint reads a pixel back, which carries it out too: the times include
// the pixels made, not only the drawing calls recorded.
#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "SourceText.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "TileGrid.h"
#include "YApp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <time.h>
#include <vector>

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7B0);

// The main window on a full-HD screen.
struct Editor {
    TestDriver driver;
    TavrinEdit* main = nullptr;
    Editor() {
        ProgramResources::Register(Program);
        App.Init(Program, nullptr, "", SW_SHOWNORMAL);
        main = new TavrinEdit;
        MoveWindow(main->GetHandle(), 0, 0, 1920, 1080, TRUE);
    }
    // Every tile shows the end of the document with the cursor at the start of its last line, so
    // every tile paints each byte typed there.
    void ShowEndEverywhere(TavEditBuffer* document) {
        document->BottomOfBuffer();
        document->SetColumn(0);
        for (TavEditWindow* w : AllTiles(*main))
            w->MakeCursorVisible();
        driver.RunUntilIdle();
    }
    ~Editor() {
        if (TheMainWindow)
            main->Destroy();
    }
};

void Load_Document(benchmark::State& state) {
    Editor editor;
    size_t bytes = 0;
    for (auto _ : state) {
        TavEditBuffer* document = editor.main->CreateBuffer();
        if (!document || !document->Load(BenchFile().c_str()))
            state.SkipWithError("load failed");
        state.PauseTiming();
        std::ifstream in(BenchFile(), std::ios::binary | std::ios::ate);
        bytes = static_cast<size_t>(in.tellg());
        state.counters["heap_per_file_byte"] =
            double(document->Memory().BytesHeld()) / double(bytes);
        editor.main->DestroyBuffer(document);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(Load_Document)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same text with LF alone between its lines, opened with "Unix (LF) files" on: against
// Load_Document above, the CR LF file in the same run.
const std::string& LineFeedFile() {
    static const std::string path = [] {
        std::string p = BenchFilePath() + ".lf";
        if (!std::ifstream(p).good()) {
            std::string text = MakeSourceText(100 * 1000 * 1000);
            std::string lines;
            lines.reserve(text.size());
            for (size_t i = 0; i < text.size(); ++i)
                if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                    lines.push_back(text[i]);
            std::ofstream(p, std::ios::binary) << lines;
        }
        return p;
    }();
    return path;
}

void Load_LineFeedDocument(benchmark::State& state) {
    Editor editor;
    Settings.SetUnixFiles();
    LineNumber lines = 0;
    for (auto _ : state) {
        TavEditBuffer* document = editor.main->CreateBuffer();
        if (!document || !document->Load(LineFeedFile().c_str()) || document->SeparatorLength != 1)
            state.SkipWithError("load failed, or not as LF lines");
        state.PauseTiming();
        lines = document->LineCount;
        editor.main->DestroyBuffer(document);
        state.ResumeTiming();
    }
    Settings.ClearUnixFiles();
    state.counters["lines"] = double(lines);
}
BENCHMARK(Load_LineFeedDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The CR LF file opened with "Unix (LF) files" on: it is looked through for an LF alone before
// it is taken as CR LF lines. Against Load_Document above, in the same run.
void Load_Document_UnixFiles_On(benchmark::State& state) {
    Editor editor;
    Settings.SetUnixFiles();
    for (auto _ : state) {
        TavEditBuffer* document = editor.main->CreateBuffer();
        if (!document || !document->Load(BenchFile().c_str()) || document->SeparatorLength != 2)
            state.SkipWithError("load failed, or not as CR LF lines");
        state.PauseTiming();
        editor.main->DestroyBuffer(document);
        state.ResumeTiming();
    }
    Settings.ClearUnixFiles();
}
BENCHMARK(Load_Document_UnixFiles_On)->Unit(benchmark::kMillisecond)->Iterations(3);

void Save_Document_Durable(benchmark::State& state) {
    Editor editor;
    TavEditBuffer* document = editor.main->CreateBuffer();
    document->Load(BenchFile().c_str());
    std::string out = BenchFilePath() + ".saved";
    for (auto _ : state)
        if (!document->Save(out.c_str()))
            state.SkipWithError("save failed");
    std::ifstream in(out, std::ios::binary | std::ios::ate);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.tellg()));
    std::remove(out.c_str());
}
BENCHMARK(Save_Document_Durable)->Unit(benchmark::kMillisecond)->Iterations(3);

// Per-key times in milliseconds, reported as median, 99th percentile and maximum: the wall clock
// (what the user waits for, with whatever else the machine runs) and this thread's processor
// time (what the program spends, without the waits for other programs).
class KeyTimes {
public:
    void Start() {
        wallStart_ = std::chrono::steady_clock::now();
        cpuStart_ = ThreadMilliseconds();
    }
    void Stop() {
        cpu_.push_back(ThreadMilliseconds() - cpuStart_);
        wall_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_)
                .count());
    }
    void Report(benchmark::State& state) {
        Report(state, wall_, "");
        Report(state, cpu_, "cpu_");
    }

private:
    static double ThreadMilliseconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    static void Report(benchmark::State& state, std::vector<double>& times,
                       const std::string& kind) {
        if (times.empty())
            return;
        std::sort(times.begin(), times.end());
        state.counters[kind + "median_ms"] = times[times.size() / 2];
        state.counters[kind + "p99_ms"] = times[times.size() * 99 / 100];
        state.counters[kind + "max_ms"] = times.back();
    }
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0;
    std::vector<double> wall_, cpu_;
};

// 1000 bytes typed at the start of the document's last line, each until the windows have painted
// it: every tile draws its whole row again for each, the most a typed byte costs.
void TypedByte(benchmark::State& state, size_t lines, int tiles) {
    Editor editor;
    TavEditBuffer* document = editor.main->CreateBuffer();
    std::string line = "\tsome typical line of source text;\r\n";
    uint16_t separator = 0;
    std::string block;
    for (size_t i = 0; i < lines; ++i) {
        block += line;
        if (block.size() > 30000 || i + 1 == lines) {
            document->InsertTextExpandingTabs(block.data(), uint16_t(block.size()), false,
                                              separator);
            block.clear();
        }
    }
    document->InsertTextExpandingTabs(line.data(), uint16_t(line.size() - 2), false, separator);
    editor.main->CreateBufferWin(document);
    SplitIntoGrid(*editor.main, tiles);
    editor.ShowEndEverywhere(document);
    state.counters["tile_rows"] = editor.main->CurrentWindow->Rows();
    state.counters["tile_columns"] = editor.main->CurrentWindow->Columns();

    // The text put in above is one open change of the recovery journal, which the first edit
    // writes out (a loaded file has none): the timed typing starts after it.
    document->InsertBytes("x", 1);
    document->SetColumn(0);
    editor.driver.RunUntilIdle();

    KeyTimes times;
    for (auto _ : state) {
        for (int key = 0; key < 1000; ++key) {
            times.Start();
            document->InsertBytes("x", 1);
            editor.driver.RunUntilIdle();
            times.Stop();
            // Back to the line's start, untimed.
            state.PauseTiming();
            document->SetColumn(0);
            editor.driver.RunUntilIdle();
            state.ResumeTiming();
        }
    }
    times.Report(state);
    state.counters["lines"] = double(document->LineCount);
}

void TypedByte_2_5M_Lines_1_Tile(benchmark::State& s) {
    TypedByte(s, 2500000, 1);
}
void TypedByte_2_5M_Lines_64_Tiles(benchmark::State& s) {
    TypedByte(s, 2500000, 64);
}
void TypedByte_1MB_1_Tile(benchmark::State& s) {
    TypedByte(s, 28000, 1);
}
void TypedByte_1MB_64_Tiles(benchmark::State& s) {
    TypedByte(s, 28000, 64);
}
BENCHMARK(TypedByte_2_5M_Lines_1_Tile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TypedByte_1MB_1_Tile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TypedByte_2_5M_Lines_64_Tiles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TypedByte_1MB_64_Tiles)->Unit(benchmark::kMillisecond)->Iterations(1);

// A full repaint of one tile of 120 columns by 50 rows, every row full of text.
void FullRepaint_Tile_120x50(benchmark::State& state) {
    Editor editor;
    TavEditBuffer* document = editor.main->CreateBuffer();
    std::string line = std::string(130, 'w') + "\r\n";
    uint16_t separator = 0;
    for (int i = 0; i < 200; ++i)
        document->InsertText(line.data(), uint16_t(line.size()), false, separator);
    TavEditWindow* tile = editor.main->CreateBufferWin(document);
    // Grow or shrink the main window by the cells missing until the tile has the size wanted.
    for (int attempt = 0; attempt < 4 && (tile->Columns() != 120 || tile->Rows() != 50);
         ++attempt) {
        RECT frame;
        GetWindowRect(editor.main->GetHandle(), &frame);
        int width = frame.right - frame.left + (120 - tile->Columns()) * TavEditWindow::CharWidth();
        int height = frame.bottom - frame.top + (50 - tile->Rows()) * TavEditWindow::CharHeight();
        MoveWindow(editor.main->GetHandle(), 0, 0, width, height, TRUE);
    }
    editor.driver.RunUntilIdle();
    // The drawing is kept and carried out when the pixels are read: each round reads one, so
    // that it times the glyphs drawn, not the calls recorded (the next erase would drop them).
    HWND hwnd = tile->GetHandle();
    int cw = TavEditWindow::CharWidth(), ch = TavEditWindow::CharHeight();
    auto firstCellColours = [&] {
        std::set<uint32_t> colours;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                colours.insert(
                    editor.driver.PixelAt(hwnd, {tile->LeftMargin() + x, tile->TopMargin() + y}));
        return colours.size();
    };
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        benchmark::DoNotOptimize(
            editor.driver.PixelAt(hwnd, {tile->LeftMargin(), tile->TopMargin()}));
    }
    if (firstCellColours() < 2)
        state.SkipWithError("no glyph was drawn in the first cell");
    state.counters["columns"] = tile->Columns();
    state.counters["rows"] = tile->Rows();
}
BENCHMARK(FullRepaint_Tile_120x50)->Unit(benchmark::kMicrosecond);

} // namespace

// The benchmarks build the main window themselves and never run WinMain.
void AppMain(YApp&) {}

BENCHMARK_MAIN();
