// UTF-8 text against the same work on Windows-1252 text, each with its reference in the same run:
// opening the 100 MB file made into UTF-8 (about a third of its lines hold words beyond ASCII),
// carried to the first paint of its tile, with the UTF-8 code page and without; and Find of an
// absent word with case folding and whole words in that file and in the ASCII file it was made
// from. The "ratio" counters are against the reference named in the benchmark's comment.
#include "FlagBits.h"
#include "ProgramCharacterBounds.h"
#include "ProgramResources.h"
#include "SettingsRecord.h"
#include "SourceText.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "TextSearch.h"
#include "YApp.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7B4);
constexpr size_t FileBytes = 100 * 1000 * 1000;

// The words of every third line of the ASCII file put into other scripts and accented Latin.
const std::pair<std::string, std::string> Translations[] = {
    {"buffer", "буфер"}, {"line", "γραμμή"},    {"count", "счётчик"},  {"text", "tèxte"},
    {"length", "μήκος"}, {"next", "següent"},   {"Column", "Столбец"}, {"Insert", "Einfügen"},
    {"static", "静的"},  {"prev", "précédent"}, {"const", "σταθερά"},  {"while", "пока"},
};

std::string Translated(const std::string& line) {
    std::string out = line;
    for (const auto& [word, translation] : Translations)
        for (size_t at = out.find(word); at != std::string::npos;
             at = out.find(word, at + translation.size()))
            out.replace(at, word.size(), translation);
    return out;
}

const std::string& Utf8File() {
    static const std::string path = [] {
        std::string p = BenchFilePath() + ".utf8";
        if (std::ifstream(p).good())
            return p;
        std::string text = MakeSourceText(FileBytes);
        std::string made;
        made.reserve(text.size() + text.size() / 8);
        size_t lineNo = 0;
        for (size_t start = 0; start < text.size(); ++lineNo) {
            size_t end = text.find("\r\n", start);
            end = end == std::string::npos ? text.size() : end + 2;
            std::string line = text.substr(start, end - start);
            made += lineNo % 3 == 0 ? Translated(line) : line;
            start = end;
        }
        std::ofstream(p, std::ios::binary) << made;
        return p;
    }();
    return path;
}

// Wall and processor seconds (every thread of the process) since it was made: on a shared, busy
// machine the processor's say more than the wall clock's.
struct Stopwatch {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double processor = ProcessorSeconds();
    static double ProcessorSeconds() {
        timespec now;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
    void AddTo(double& wallSeconds, double& processorSeconds) const {
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        processorSeconds += ProcessorSeconds() - processor;
    }
};

struct Seconds {
    double wall = 0, processor = 0;
};

// Sets the "ratio" (wall) and "cpu_ratio" counters of a measurement against its reference.
void Ratios(benchmark::State& state, const Seconds& measured, const Seconds& reference) {
    if (reference.wall > 0)
        state.counters["ratio"] = measured.wall / reference.wall;
    if (reference.processor > 0)
        state.counters["cpu_ratio"] = measured.processor / reference.processor;
}

// The main window on a full-HD screen with the usual settings.
struct Editor {
    TestDriver driver;
    TavrinEdit* main = nullptr;

    explicit Editor(UINT codePage) {
        SetProgramCodePage(codePage);
        ProgramResources::Register(Program);
        App.Init(Program, nullptr, "", SW_SHOWNORMAL);
        Settings.SetVertScrollBar();
        Settings.SetHorizScrollBar();
        Settings.SetShowInfoBar();
        Settings.SetTabWidth(SettingsRecord::DefaultTabWidth);
        main = new TavrinEdit;
        MoveWindow(main->GetHandle(), 0, 0, 1920, 1080, TRUE);
        ShowWindow(main->GetHandle(), SW_SHOW);
        driver.RunUntilIdle();
    }
    ~Editor() {
        if (TheMainWindow)
            main->Destroy();
        SetProgramCodePage(CP_WINDOWS_1252);
    }
    // The file read into a new document and shown in a tile: the load and the first paint.
    TavEditBuffer* Open(const std::string& path) {
        TavEditBuffer* document = main->CreateBuffer();
        if (!document || !document->Load(path.c_str()))
            return nullptr;
        document->SetName(path.c_str());
        document->ClearModified();
        main->CreateBufferWin(document);
        driver.RunUntilIdle();
        return document;
    }
};

Seconds OpenWithout; // the UTF-8 file opened with the Windows-1252 code page

void OpenFile(benchmark::State& state, UINT codePage, Seconds* reference) {
    Editor editor(codePage);
    Seconds took;
    for (auto _ : state) {
        Stopwatch stopwatch;
        TavEditBuffer* document = editor.Open(Utf8File());
        stopwatch.AddTo(took.wall, took.processor);
        if (!document)
            return state.SkipWithError("load failed");
        state.PauseTiming();
        editor.main->FileClose();
        editor.driver.RunUntilIdle();
        state.ResumeTiming();
    }
    took.wall /= double(state.iterations());
    took.processor /= double(state.iterations());
    if (reference)
        *reference = took;
    else
        Ratios(state, took, OpenWithout); // goal: at most 1.15
}

// Reference: the same bytes opened as Windows-1252 text.
void Open_Utf8File_Setting_Off(benchmark::State& s) {
    OpenFile(s, CP_WINDOWS_1252, &OpenWithout);
}
// Ratio against Open_Utf8File_Setting_Off.
void Open_Utf8File_Setting_On(benchmark::State& s) {
    OpenFile(s, CP_UTF8, nullptr);
}
BENCHMARK(Open_Utf8File_Setting_Off)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Open_Utf8File_Setting_On)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Find of an absent word from the top with case folding and whole words, as the Find command
// runs it. Words: ASCII, and Cyrillic whose first letters stand in many lines of the UTF-8 file.
const char* const AbsentWords[] = {"LineNotified", "СЧЁТЧИКИ"};
std::map<std::string, Seconds> FindInAscii; // by word

void FindAbsent(benchmark::State& state, const std::string& path, UINT codePage, bool reference) {
    const char* word = AbsentWords[state.range(0)];
    Editor editor(codePage);
    TavEditBuffer* document = editor.Open(path);
    if (!document)
        return state.SkipWithError("load failed");
    uint8_t options = 0;
    SetFlag(&options, TextSearch::WholeWords);
    SetFlag(&options, TextSearch::FromTop);
    Seconds took;
    for (auto _ : state) {
        Stopwatch stopwatch;
        document->ClearSelection();
        if (TextSearch::FindNext(*document, word, options, ProgramCharacterBounds::ForSearch()))
            state.SkipWithError("the absent word was found");
        stopwatch.AddTo(took.wall, took.processor);
    }
    took.wall /= double(state.iterations());
    took.processor /= double(state.iterations());
    if (reference)
        FindInAscii[word] = took;
    else
        Ratios(state, took, FindInAscii[word]); // goal: at most 2
    state.SetLabel(word);
}

// Reference: the ASCII file with the UTF-8 code page.
void Find_Absent_AsciiFile_Utf8(benchmark::State& s) {
    FindAbsent(s, BenchFile(), CP_UTF8, true);
}
// Ratio against Find_Absent_AsciiFile_Utf8 with the same word.
void Find_Absent_Utf8File_Utf8(benchmark::State& s) {
    FindAbsent(s, Utf8File(), CP_UTF8, false);
}
// Today's search (Windows-1252, ASCII folding) on the ASCII file; for comparison.
void Find_Absent_AsciiFile_1252(benchmark::State& s) {
    FindAbsent(s, BenchFile(), CP_WINDOWS_1252, false);
}
BENCHMARK(Find_Absent_AsciiFile_Utf8)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(Find_Absent_Utf8File_Utf8)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(Find_Absent_AsciiFile_1252)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

// The benchmarks build the main window themselves and never run WinMain.
void AppMain(YApp&) {}

// The files are made before anything runs.
int main(int argc, char** argv) {
    BenchFile();
    Utf8File();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
