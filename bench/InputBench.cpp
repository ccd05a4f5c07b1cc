// The editing window's keyboard and mouse end to end: keys and typed characters carried through
// the window's key handler, the document's notifications and the paint the message loop does
// after each, on a 2.5-million-line document in 64 tiles against a 10-line one; and a click or a
// drag on line 2,000,000 against the same on line 10. Each pair should cost the same: nothing
// here may depend on how far down the document the cursor is.
// bench/run-input-bench.sh runs it.
// Every step ends with the loop at rest, where presenting carries out the windows' kept drawing:
// the times include the pixels made, not only the drawing calls recorded.
#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "TileGrid.h"
#include "YApp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7B1);
constexpr size_t LongDocumentLines = 2500000;
constexpr LineNumber FarLine = 2000000;
constexpr int Tiles = 64;

// The main window on a full-HD screen with the usual settings, one document in 64 tiles, every
// tile's view and the cursor at `line`.
struct Editor {
    TestDriver driver;
    TavrinEdit* main = nullptr;
    TavEditBuffer* document = nullptr;
    TavEditWindow* window = nullptr; // the current tile

    Editor(size_t lines, LineNumber line) {
        ProgramResources::Register(Program);
        App.Init(Program, nullptr, "", SW_SHOWNORMAL);
        Settings.SetVertScrollBar();
        Settings.SetHorizScrollBar();
        Settings.SetShowInfoBar();
        Settings.SetTabWidth(SettingsRecord::DefaultTabWidth);
        main = new TavrinEdit;
        MoveWindow(main->GetHandle(), 0, 0, 1920, 1080, TRUE);
        ShowWindow(main->GetHandle(), SW_SHOW);
        document = main->CreateBuffer();
        Fill(lines);
        main->CreateBufferWin(document);
        SplitIntoGrid(*main, Tiles);
        window = main->CurrentWindow;
        // The clicks and drags stay inside the tile: a drag below it would scroll until a
        // message came, and the headless backend sends none.
        if (window->Rows() < 4 || window->Columns() < 8)
            std::abort();
        document->GotoLine(line);
        for (TavEditWindow* w : AllTiles(*main))
            w->SetTopLine(line > 2 ? line - 2 : 0);
        Settle();
    }
    ~Editor() {
        if (TheMainWindow)
            main->Destroy();
    }

    void Fill(size_t lines) {
        std::string line = "\tsome typical line of source text;\r\n";
        std::string block;
        uint16_t separator = 0;
        for (size_t i = 0; i < lines; ++i) {
            block += i + 1 < lines ? line : line.substr(0, line.size() - 2);
            if (block.size() > 30000 || i + 1 == lines) {
                document->InsertTextExpandingTabs(block.data(), uint16_t(block.size()), false,
                                                  separator);
                block.clear();
            }
        }
        document->TopOfBuffer();
    }

    // What the message loop does once the queue is empty: paint, then the idle work.
    void Settle() {
        driver.RunUntilIdle();
        main->Idle();
    }

    POINT Cell(int column, int row) const {
        int cw = TavEditWindow::CharWidth(), ch = TavEditWindow::CharHeight();
        return {window->LeftMargin() + column * cw + cw / 2,
                window->TopMargin() + row * ch + ch / 2};
    }
};

struct Key {
    UINT message;
    WPARAM code;
};

// Typing and cursor keys from column 0 that leave the text and the cursor as they were, so
// every pass is alike.
const Key KeyCycle[] = {
    {WM_CHAR, 'a'},        {WM_CHAR, 'b'},         {WM_CHAR, 'c'},         {WM_KEYDOWN, VK_LEFT},
    {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_DOWN},
    {WM_KEYDOWN, VK_UP},   {WM_CHAR, '\b'},        {WM_CHAR, '\b'},        {WM_CHAR, '\b'},
    {WM_KEYDOWN, VK_END},  {WM_KEYDOWN, VK_HOME},
};

// Per-event times, reported as median and 99th percentile, and the rate of the best of a few
// rounds: the machine is shared, and the best round is the one least disturbed by others.
class Timings {
public:
    static constexpr int Rounds = 8;

    template <typename Event> void Run(benchmark::State& state, Event event) {
        times_.clear();
        best_ = 0;
        const int64_t perRound = std::max<int64_t>(1, int64_t(state.max_iterations) / Rounds);
        auto roundStart = std::chrono::steady_clock::now();
        int64_t n = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            event(n++);
            auto end = std::chrono::steady_clock::now();
            times_.push_back(Milliseconds(end - start));
            if (n % perRound == 0) {
                best_ = std::max(best_, 1000 * double(perRound) / Milliseconds(end - roundStart));
                roundStart = std::chrono::steady_clock::now();
            }
        }
        std::sort(times_.begin(), times_.end());
        state.counters["median_us"] = times_[times_.size() / 2] * 1000;
        state.counters["p99_us"] = times_[times_.size() * 99 / 100] * 1000;
        state.counters["best_round_per_s"] = best_;
        state.SetItemsProcessed(state.iterations());
    }
    double PerSecond() const { return best_; }

private:
    static double Milliseconds(std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }
    std::vector<double> times_;
    double best_ = 0;
};

// Rates of the near cases, which the far cases are compared with.
double NearKeysPerSecond = 0;
double NearClicksPerSecond = 0;
double NearDragsPerSecond = 0;

void Compare(benchmark::State& state, double rate, double nearRate) {
    if (nearRate > 0)
        state.counters["ratio_to_near"] = rate / nearRate;
}

void Keys(benchmark::State& state, size_t lines, LineNumber line, double* nearRate) {
    Editor editor(lines, line);
    HWND hwnd = editor.window->GetHandle();
    Timings timings;
    timings.Run(state, [&](int64_t n) {
        const Key& key = KeyCycle[n % std::size(KeyCycle)];
        SendMessage(hwnd, key.message, key.code, 1);
        editor.Settle();
    });
    state.counters["lines"] = double(editor.document->LineCount);
    state.counters["tile_rows"] = editor.window->Rows();
    state.counters["tile_columns"] = editor.window->Columns();
    if (nearRate)
        *nearRate = timings.PerSecond();
    else
        Compare(state, timings.PerSecond(), NearKeysPerSecond);
}

// Clicks alternate between two rows, so that each one moves the cursor.
void Clicks(benchmark::State& state, LineNumber line, double* nearRate) {
    Editor editor(LongDocumentLines, line);
    HWND hwnd = editor.window->GetHandle();
    Timings timings;
    timings.Run(state, [&](int64_t n) {
        POINT at = editor.Cell(5, n % 2 ? 2 : 3);
        editor.driver.Click(hwnd, at);
        editor.Settle();
    });
    if (editor.document->LineNo != line && editor.document->LineNo != line + 1)
        state.SkipWithError("the clicks landed on the wrong line");
    if (nearRate)
        *nearRate = timings.PerSecond();
    else
        Compare(state, timings.PerSecond(), NearClicksPerSecond);
}

// The button held down while the mouse moves between rows, growing and shrinking a selection.
void Drags(benchmark::State& state, LineNumber line, double* nearRate) {
    Editor editor(LongDocumentLines, line);
    HWND hwnd = editor.window->GetHandle();
    editor.driver.MouseDown(hwnd, editor.Cell(5, 2));
    editor.Settle();
    Timings timings;
    timings.Run(state, [&](int64_t n) {
        editor.driver.MouseMove(hwnd, editor.Cell(5 + int(n % 3), 1 + int(n % 3)));
        editor.Settle();
    });
    editor.driver.MouseUp(hwnd, editor.Cell(5, 2));
    editor.Settle();
    if (!editor.document->HasSelection() || editor.document->Anchor.LineNo != line)
        state.SkipWithError("the drag did not select from where it started");
    if (nearRate)
        *nearRate = timings.PerSecond();
    else
        Compare(state, timings.PerSecond(), NearDragsPerSecond);
}

double NearThumbsPerSecond = 0;

// The vertical thumb dragged near `line` with the cursor at the top of the document: each move
// takes the tile's top line ten or twenty lines on (what SB_THUMBTRACK asks of the tile), and the
// tile repaints.
void Thumbs(benchmark::State& state, LineNumber line, double* nearRate) {
    Editor editor(LongDocumentLines, line);
    editor.document->TopOfBuffer();
    editor.Settle();
    Timings timings;
    timings.Run(state, [&](int64_t n) {
        editor.window->SetTopLine(line + (n % 2 ? 10 : 20));
        editor.Settle();
    });
    if (editor.window->TopLineNo != line + 10 && editor.window->TopLineNo != line + 20)
        state.SkipWithError("the view is not where the thumb took it");
    if (nearRate)
        *nearRate = timings.PerSecond();
    else
        Compare(state, timings.PerSecond(), NearThumbsPerSecond);
}

void Keys_10_Lines_64_Tiles(benchmark::State& s) {
    Keys(s, 10, 5, &NearKeysPerSecond);
}
void Keys_2_5M_Lines_64_Tiles_At_Line_2M(benchmark::State& s) {
    Keys(s, LongDocumentLines, FarLine, nullptr);
}
void Click_At_Line_10(benchmark::State& s) {
    Clicks(s, 10, &NearClicksPerSecond);
}
void Click_At_Line_2M(benchmark::State& s) {
    Clicks(s, FarLine, nullptr);
}
void Drag_At_Line_10(benchmark::State& s) {
    Drags(s, 10, &NearDragsPerSecond);
}
void Drag_At_Line_2M(benchmark::State& s) {
    Drags(s, FarLine, nullptr);
}
void Thumb_At_Line_10(benchmark::State& s) {
    Thumbs(s, 10, &NearThumbsPerSecond);
}
void Thumb_At_Line_2M(benchmark::State& s) {
    Thumbs(s, FarLine, nullptr);
}

// Fixed counts: one setup per case, and the near case always runs before its far one.
BENCHMARK(Keys_10_Lines_64_Tiles)->Unit(benchmark::kMicrosecond)->Iterations(5600);
BENCHMARK(Keys_2_5M_Lines_64_Tiles_At_Line_2M)->Unit(benchmark::kMicrosecond)->Iterations(5600);
BENCHMARK(Click_At_Line_10)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Click_At_Line_2M)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Drag_At_Line_10)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Drag_At_Line_2M)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Thumb_At_Line_10)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Thumb_At_Line_2M)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

// The benchmarks build the main window themselves and never run WinMain.
void AppMain(YApp&) {}

BENCHMARK_MAIN();
