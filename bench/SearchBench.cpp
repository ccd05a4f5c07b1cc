// The Text popup's work on big documents, each carried through the windows as the commands do:
// finding an absent 12-byte word with case folding and whole words over the 100 MB file; Replace
// All without prompting of a text that occurs about 90,000 times in it, in one tile and in 64,
// against the same on the file's first 10 MB (the cost of one replacement must not depend on
// the size of the document or where the match lies); and going to line 2,000,000 of a
// 2.5-million-line document against line 10.
// bench/run-search-bench.sh runs it beside grep and vim on the same file.
// Every step ends with the loop at rest, where presenting carries out the windows' kept drawing:
// the times include the pixels made, not only the drawing calls recorded.
#include "FlagBits.h"
#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "SourceText.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "TextSearch.h"
#include "TileGrid.h"
#include "YApp.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7B2);
const char* const AbsentWord = "LineNotified";            // 12 bytes, in no line
const char* const Replaced[2] = {"count =", "counted ="}; // the text and its stand-in
constexpr size_t LongDocumentLines = 2500000;

// The first 10 MB of the big file.
const std::string& SmallFile() {
    static const std::string path = MadeSourceFile(BenchFilePath() + ".10mb", 10 * 1000 * 1000);
    return path;
}

uint8_t Options(std::initializer_list<TextSearch::OptionBit> bits) {
    uint8_t options = 0;
    for (TextSearch::OptionBit bit : bits)
        SetFlag(&options, bit);
    return options;
}

// The main window on a full-HD screen with the usual settings and one document in `tiles` tiles.
struct Editor {
    TestDriver driver;
    TavrinEdit* main = nullptr;
    TavEditBuffer* document = nullptr;

    Editor() {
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
    }
    ~Editor() {
        if (TheMainWindow)
            main->Destroy();
    }
    bool Load(const std::string& path) { return document->Load(path.c_str()) == 1; }
    void Show(int tiles) {
        main->CreateBufferWin(document);
        SplitIntoGrid(*main, tiles);
        driver.RunUntilIdle();
    }
};

void Find_Absent_Word_Fold_Whole_100MB(benchmark::State& state) {
    Editor editor;
    if (!editor.Load(BenchFile()))
        return state.SkipWithError("load failed");
    editor.Show(1);
    uint8_t options = Options({TextSearch::WholeWords, TextSearch::FromTop});
    for (auto _ : state) {
        editor.document->ClearSelection();
        if (TextSearch::FindNext(*editor.document, AbsentWord, options))
            state.SkipWithError("the absent word was found");
    }
    state.counters["lines"] = double(editor.document->LineCount);
}
BENCHMARK(Find_Absent_Word_Fold_Whole_100MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// Each pass replaces the text by its stand-in and the next pass back again, so every pass finds
// the same matches in the same places. Reports the time of one replacement.
void ReplaceAll(benchmark::State& state, const std::string& path, int tiles) {
    Editor editor;
    if (!editor.Load(path))
        return state.SkipWithError("load failed");
    editor.Show(tiles);
    Settings.ClearRepPrompt();
    uint8_t options = Options({TextSearch::MatchCase, TextSearch::FromTop});
    size_t matches = 0;
    int pass = 0;
    for (auto _ : state) {
        std::strcpy(SearchText, Replaced[pass % 2]);
        std::strcpy(ReplaceText, Replaced[(pass + 1) % 2]);
        ++pass;
        editor.document->TopOfBuffer();
        editor.main->ReplaceAll(*editor.document, options);
        editor.driver.RunUntilIdle();

        state.PauseTiming();
        size_t found = 0;
        editor.document->TopOfBuffer();
        uint8_t count = Options({TextSearch::MatchCase});
        while (TextSearch::FindNext(*editor.document, ReplaceText, count))
            ++found;
        editor.document->ClearSelection();
        if (matches && found != matches)
            state.SkipWithError("a pass replaced a different number of matches");
        matches = found;
        state.ResumeTiming();
    }
    state.counters["replacements"] = double(matches);
    state.counters["replacements_per_s"] =
        benchmark::Counter(double(matches), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tile_rows"] = editor.main->CurrentWindow->Rows();
}

void Replace_All_100MB_1_Tile(benchmark::State& s) {
    ReplaceAll(s, BenchFile(), 1);
}
void Replace_All_100MB_64_Tiles(benchmark::State& s) {
    ReplaceAll(s, BenchFile(), 64);
}
void Replace_All_10MB_1_Tile(benchmark::State& s) {
    ReplaceAll(s, SmallFile(), 1);
}
void Replace_All_10MB_64_Tiles(benchmark::State& s) {
    ReplaceAll(s, SmallFile(), 64);
}
BENCHMARK(Replace_All_100MB_1_Tile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(Replace_All_100MB_64_Tiles)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(Replace_All_10MB_1_Tile)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(Replace_All_10MB_64_Tiles)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// Goto line, through the view and its paint, as the command does after its dialog, from the far
// end of the document: the tile is drawn anew both ways and the walk is as long as it can be.
double NearGotoSeconds = 0;

void Goto(benchmark::State& state, LineNumber line, double* nearSeconds) {
    Editor editor;
    std::string text = "\tsome typical line of source text;\r\n";
    std::string block;
    uint16_t separator = 0;
    for (size_t i = 0; i < LongDocumentLines; ++i) {
        block += text;
        if (block.size() > 30000 || i + 1 == LongDocumentLines) {
            editor.document->InsertTextExpandingTabs(block.data(), uint16_t(block.size()), false,
                                                     separator);
            block.clear();
        }
    }
    editor.Show(1);
    TavEditWindow* window = editor.main->CurrentWindow;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (line < LongDocumentLines / 2)
            editor.document->BottomOfBuffer();
        else
            editor.document->TopOfBuffer();
        window->MakeCursorVisible();
        editor.driver.RunUntilIdle();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        editor.document->GotoLine(line - 1);
        window->MakeCursorVisible();
        editor.driver.RunUntilIdle();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (editor.document->LineNo != line - 1)
        state.SkipWithError("the cursor is not on the line");
    seconds /= double(state.iterations());
    if (nearSeconds)
        *nearSeconds = seconds;
    else if (NearGotoSeconds > 0)
        state.counters["ratio_to_line_10"] = seconds / NearGotoSeconds;
}

void Goto_Line_10(benchmark::State& s) {
    Goto(s, 10, &NearGotoSeconds);
}
void Goto_Line_2M(benchmark::State& s) {
    Goto(s, 2000000, nullptr);
}
BENCHMARK(Goto_Line_10)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(Goto_Line_2M)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

// The benchmarks build the main window themselves and never run WinMain.
void AppMain(YApp&) {}

// The files are made before anything runs, so the references read the same bytes.
int main(int argc, char** argv) {
    BenchFile();
    SmallFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
