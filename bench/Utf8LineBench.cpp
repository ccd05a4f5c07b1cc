// A typed character and Right and Left at the end of a 65000-byte line of 3-byte UTF-8
// characters, against the same keys on a line of ASCII, both with UTF-8 text on, and on the ASCII
// line with it off: each key carried through the window's key handler, the document's
// notifications and the paint the message loop does after it. The UTF-8 line should cost the
// same as the ASCII one: the caret's cell is counted from a place near the cursor, never from
// the start of the line. bench/run-utf8-line-bench.sh runs it.
#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "YApp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7B2);
const std::string Wide = "\xE6\x97\xA5"; // one character, three bytes, two cells
constexpr size_t LineBytes = 64995;      // one more 3-byte character fits

// The main window on a full-HD screen in one tile, the cursor at the end of the one long line.
struct Editor {
    TestDriver driver;
    TavrinEdit* main = nullptr;
    TavEditBuffer* document = nullptr;
    TavEditWindow* window = nullptr;

    Editor(const std::string& character, bool utf8) {
        SetProgramCodePage(utf8 ? CP_UTF8 : CP_WINDOWS_1252);
        ProgramResources::Register(Program);
        App.Init(Program, nullptr, "", SW_SHOWNORMAL);
        Settings.SetVertScrollBar();
        Settings.SetHorizScrollBar();
        Settings.SetShowInfoBar();
        Settings.Put(SettingBit::Utf8Text, utf8);
        main = new TavrinEdit;
        SetProgramCodePage(utf8 ? CP_UTF8 : CP_WINDOWS_1252); // whatever the settings file says
        MoveWindow(main->GetHandle(), 0, 0, 1920, 1080, TRUE);
        ShowWindow(main->GetHandle(), SW_SHOW);
        document = main->CreateBuffer();
        std::string line;
        while (line.size() < LineBytes)
            line += character;
        uint16_t separator = 0;
        document->InsertText(line.data(), uint16_t(line.size()), false, separator);
        main->CreateBufferWin(document);
        window = main->CurrentWindow;
        SendMessage(window->GetHandle(), WM_KEYDOWN, VK_END, 1);
        Settle();
    }
    ~Editor() {
        if (TheMainWindow)
            main->Destroy();
        SetProgramCodePage(CP_WINDOWS_1252);
    }

    // What the message loop does once the queue is empty: paint, then the idle work.
    void Settle() {
        driver.RunUntilIdle();
        main->Idle();
    }
};

// One round: a character typed (its bytes one WM_CHAR each) and taken back by Backspace, then
// Left twice and Right twice; the text and the cursor end as they were.
void Round(Editor& editor, const std::string& typed) {
    HWND hwnd = editor.window->GetHandle();
    for (unsigned char c : typed)
        SendMessage(hwnd, WM_CHAR, c, 1);
    editor.Settle();
    SendMessage(hwnd, WM_CHAR, '\b', 1);
    editor.Settle();
    for (UINT key : {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT}) {
        SendMessage(hwnd, WM_KEYDOWN, key, 1);
        editor.Settle();
    }
}

double AsciiRoundsPerSecond = 0;
double AsciiCpuPerRound = 0;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Rates {
    double best = 0;        // rounds per second in the best stretch of wall time
    double cpuPerRound = 0; // processor seconds per round over the whole run
};

// The best of a few stretches of rounds (the machine is shared, and the best stretch is the one
// least disturbed by others), and the processor time of a round, which others disturb less.
Rates Measure(benchmark::State& state, Editor& editor, const std::string& typed) {
    constexpr int Stretches = 8;
    const int64_t perStretch = std::max<int64_t>(1, int64_t(state.max_iterations) / Stretches);
    double best = 0;
    int64_t n = 0;
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        Round(editor, typed);
        if (++n % perStretch == 0) {
            auto end = std::chrono::steady_clock::now();
            best = std::max(best, perStretch / std::chrono::duration<double>(end - start).count());
            start = std::chrono::steady_clock::now();
        }
    }
    double cpuPerRound = (ProcessCpuSeconds() - cpuStart) / double(std::max<int64_t>(n, 1));
    state.counters["best_rounds_per_s"] = best;
    state.counters["cpu_us_per_round"] = cpuPerRound * 1e6;
    state.counters["line_bytes"] = editor.document->CurLine->Length;
    state.counters["caret_cell"] = double(editor.document->CursorCell());
    return {best, cpuPerRound};
}

void Compare(benchmark::State& state, const Rates& rates) {
    if (AsciiRoundsPerSecond > 0 && rates.best > 0)
        state.counters["time_ratio_to_ascii"] = AsciiRoundsPerSecond / rates.best;
    if (AsciiCpuPerRound > 0)
        state.counters["cpu_ratio_to_ascii"] = rates.cpuPerRound / AsciiCpuPerRound;
}

void Ascii_Line_Utf8_On(benchmark::State& state) {
    Editor editor("a", true);
    Rates rates = Measure(state, editor, "x");
    AsciiRoundsPerSecond = rates.best;
    AsciiCpuPerRound = rates.cpuPerRound;
}

void Wide_Utf8_Line_Utf8_On(benchmark::State& state) {
    Editor editor(Wide, true);
    Rates rates = Measure(state, editor, "\xE8\xAA\x9E");
    if (editor.document->CurLine->Length != LineBytes || editor.document->Column != LineBytes)
        state.SkipWithError("the keys did not leave the line as it was");
    Compare(state, rates);
}

void Ascii_Line_Utf8_Off(benchmark::State& state) {
    Editor editor("a", false);
    Compare(state, Measure(state, editor, "x"));
}

} // namespace

BENCHMARK(Ascii_Line_Utf8_On)->Unit(benchmark::kMicrosecond)->Iterations(800);
BENCHMARK(Wide_Utf8_Line_Utf8_On)->Unit(benchmark::kMicrosecond)->Iterations(800);
BENCHMARK(Ascii_Line_Utf8_Off)->Unit(benchmark::kMicrosecond)->Iterations(800);

// The benchmarks build the main window themselves and never run WinMain.
void AppMain(YApp&) {}

BENCHMARK_MAIN();
