// What the recovery journal costs. Typing 100,000 characters through the editing window with the
// journal on against the same with it off (processor time of the whole program, the flushes the
// pause rule makes included, at ten characters a second on the fake clock; five rounds of each,
// taken in turns); recovering 10,000 steps of a 100 MB document against loading it plainly; one
// flush after a second of typing, in the typing thread's time; and, as the floor under the first,
// what one durable append of a record costs on the same disk, growing the file or over zeros
// written ahead. The journals go to ./journal-bench-state, on the disk the benchmark runs from.
#include "JournalReplay.h"
#include "ProgramResources.h"
#include "RecoveryFolder.h"
#include "SettingsRecord.h"
#include "SourceText.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"
#include "YApp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7B4);
constexpr size_t FileBytes = 100 * 1000 * 1000;
constexpr int TypedCharacters = 100000;
constexpr uint32_t MsPerCharacter = 100;
constexpr int TypingRounds = 5;

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

const fs::path& StateFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::absolute("journal-bench-state");
        fs::remove_all(path);
        setenv("XDG_STATE_HOME", path.c_str(), 1);
        return path;
    }();
    return folder;
}

// The main window with one document in one tile, as a person types into it.
struct Editor {
    TestDriver driver;
    TavrinEdit* main = nullptr;
    TavEditBuffer* document = nullptr;

    explicit Editor(bool journal) {
        StateFolder();
        ProgramResources::Register(Program);
        App.Init(Program, nullptr, "", SW_SHOWNORMAL);
        Settings.SetShowInfoBar();
        main = new TavrinEdit;
        MoveWindow(main->GetHandle(), 0, 0, 1280, 800, TRUE);
        ShowWindow(main->GetHandle(), SW_SHOW);
        document = main->CreateBuffer();
        document->SetName((StateFolder().parent_path() / "typed.txt").c_str());
        if (!journal)
            document->Journal.KeepIn(nullptr);
        main->CreateBufferWin(document);
        driver.RunUntilIdle();
    }
    ~Editor() {
        if (document)
            document->Journal.Discard();
        if (TheMainWindow)
            main->Destroy();
    }
};

// The processor time of typing 100,000 characters, the journal on or off.
double TypingSeconds(bool journal, double* wall) {
    Editor editor(journal);
    HWND window = editor.main->CurrentWindow->GetHandle();
    double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    double wallStart = Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < TypedCharacters; ++i) {
        WPARAM c = i % 70 == 69 ? '\r' : WPARAM('a' + i % 26);
        SendMessage(window, WM_CHAR, c, 1);
        editor.driver.AdvanceClock(MsPerCharacter);
        editor.driver.RunUntilIdle();
        editor.main->Idle();
    }
    double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    *wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    if (journal && editor.document->Journal.FileName().empty())
        return -1;
    return cpu;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds of typing with the journal off, then on: the machine's load changes between rounds,
// so each round's two are compared, and the median of the rounds is reported.
void Typing_100000_Characters_Journal_On_Against_Off(benchmark::State& state) {
    std::vector<double> off, on, ratio, wallOff, wallOn;
    for (auto _ : state) {
        for (int round = 0; round < TypingRounds; ++round) {
            double wall = 0;
            off.push_back(TypingSeconds(false, &wall));
            wallOff.push_back(wall);
            on.push_back(TypingSeconds(true, &wall));
            wallOn.push_back(wall);
            if (on.back() < 0) {
                state.SkipWithError("no journal was written");
                return;
            }
            ratio.push_back(on.back() / off.back());
        }
    }
    state.counters["cpu_off_s"] = Median(off);
    state.counters["cpu_on_s"] = Median(on);
    state.counters["wall_off_s"] = Median(wallOff);
    state.counters["wall_on_s"] = Median(wallOn);
    state.counters["cpu_ratio_to_off"] = Median(ratio);
    state.counters["cpu_us_a_character_off"] = Median(off) / TypedCharacters * 1e6;
    state.counters["cpu_ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
    state.counters["cpu_ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
}

// ---- Recovery of a 100 MB document ----

const fs::path& LargeFile() {
    static const fs::path path = [] {
        fs::path file = StateFolder().parent_path() / "journal-bench-100mb.txt";
        std::ofstream(file, std::ios::binary) << MakeSourceText(FileBytes);
        return file;
    }();
    return path;
}

// 10,000 steps spread over the document (a word typed, Enter, Backspace at a random line), in a
// journal flushed every hundred steps.
const std::string& LargeJournal() {
    static const std::string name = [] {
        RecoveryFolder folder;
        TavEditBuffer document;
        document.Journal.KeepIn(&folder);
        if (!document.Load(LargeFile().c_str()))
            std::abort();
        document.SetName(LargeFile().c_str());
        document.ClearModified();
        std::mt19937 random(7);
        for (int step = 0; step < 10000; ++step) {
            document.GotoLine(LineNumber(random() % document.LineCount));
            switch (step % 3) {
            case 0:
                document.InsertBytes("word ", 5);
                break;
            case 1:
                document.SplitLine(true);
                break;
            default:
                document.DeleteBack();
                break;
            }
            document.History.EndRun();
            if (step % 100 == 99)
                document.Journal.Flush();
        }
        return document.Journal.FileName();
    }();
    return name;
}

double PlainLoadSeconds = 0;

void Load_100MB_Document(benchmark::State& state) {
    LargeFile();
    double seconds = 0;
    for (auto _ : state) {
        double start = Seconds(CLOCK_MONOTONIC);
        TavEditBuffer document;
        if (!document.Load(LargeFile().c_str()))
            state.SkipWithError("load failed");
        seconds = Seconds(CLOCK_MONOTONIC) - start;
        state.PauseTiming();
        state.counters["lines"] = double(document.LineCount);
        state.ResumeTiming();
    }
    PlainLoadSeconds = seconds;
    state.counters["load_ms"] = seconds * 1e3;
}

void Recover_10000_Steps_Of_100MB_Document(benchmark::State& state) {
    const std::string& name = LargeJournal();
    double seconds = 0;
    size_t replayed = 0;
    for (auto _ : state) {
        double start = Seconds(CLOCK_MONOTONIC);
        RecoveryFolder folder;
        folder.Open(false);
        int file = folder.OpenJournal(name);
        JournalReplay replay;
        TavEditBuffer document;
        if (file < 0 || !replay.Read(file) || !replay.FileUnchanged() ||
            !document.Load(LargeFile().c_str()) ||
            replay.Replay(document, &document.History) != JournalReplay::Complete)
            state.SkipWithError("recovery failed");
        replayed = replay.RecordsReplayed();
        seconds = Seconds(CLOCK_MONOTONIC) - start;
        close(file);
    }
    state.counters["recover_ms"] = seconds * 1e3;
    state.counters["records"] = double(replayed);
    if (PlainLoadSeconds > 0)
        state.counters["ratio_to_load"] = seconds / PlainLoadSeconds;
}

// ---- One flush ----

// Ten characters typed (a second at ten a second), then the flush the pause makes; the time is
// the typing thread's, processor and wall.
void Flush_After_A_Second_Of_Typing(benchmark::State& state) {
    StateFolder();
    RecoveryFolder folder;
    TavEditBuffer document;
    document.Journal.KeepIn(&folder);
    document.SetName((StateFolder().parent_path() / "flushed.txt").c_str());
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            document.InsertBytes("k", 1);
        double cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        double wallStart = Seconds(CLOCK_MONOTONIC);
        document.Journal.Flush();
        cpu.push_back(Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
        wall.push_back(Seconds(CLOCK_MONOTONIC) - wallStart);
        if (document.Column > 60000) {
            state.PauseTiming();
            document.SplitLine(true);
            state.ResumeTiming();
        }
    }
    document.Journal.Discard();
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    state.counters["cpu_median_us"] = cpu[cpu.size() / 2] * 1e6;
    state.counters["cpu_p99_us"] = cpu[cpu.size() * 99 / 100] * 1e6;
    state.counters["wall_median_us"] = wall[wall.size() / 2] * 1e6;
    state.counters["wall_p99_us"] = wall[wall.size() * 99 / 100] * 1e6;
}

// The processor time of one durable append of a record (its bytes written, then fdatasync), in
// microseconds: at the end of the file, which the flush must then commit as a new size, or over
// zeros written and flushed before, as the journal does, which leaves only the data to flush.
double DurableAppendMicroseconds(bool overZeros, int appends) {
    fs::path path = StateFolder().parent_path() / "durable-append";
    int file = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    const char record[60] = {1};
    if (overZeros) {
        std::vector<char> zeros(size_t(appends) * sizeof record + 4096);
        if (write(file, zeros.data(), zeros.size()) != ssize_t(zeros.size()) ||
            fdatasync(file) != 0)
            return -1;
    }
    double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < appends; ++i)
        if (pwrite(file, record, sizeof record, off_t(i) * off_t(sizeof record)) !=
                ssize_t(sizeof record) ||
            fdatasync(file) != 0)
            return -1;
    double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    close(file);
    fs::remove(path);
    return cpu / appends * 1e6;
}

// The floor under the journal's cost: the rule has the disk flushed once a second while typing
// goes on, and this is what one flush of a small append costs the process on this disk, with no
// journal around it; the two ways taken in turns, five rounds, the medians reported.
void Durable_Append_Of_A_Record(benchmark::State& state) {
    std::vector<double> grown, overZeros;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            grown.push_back(DurableAppendMicroseconds(false, 200));
            overZeros.push_back(DurableAppendMicroseconds(true, 200));
            if (grown.back() < 0 || overZeros.back() < 0) {
                state.SkipWithError("the append failed");
                return;
            }
        }
    }
    state.counters["cpu_us_file_grown"] = Median(grown);
    state.counters["cpu_us_over_zeros"] = Median(overZeros);
}

} // namespace

BENCHMARK(Typing_100000_Characters_Journal_On_Against_Off)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(Durable_Append_Of_A_Record)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Flush_After_A_Second_Of_Typing)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(Load_100MB_Document)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Recover_10000_Steps_Of_100MB_Document)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program's start routine never runs here: the benchmarks make the main window themselves.
void AppMain(YApp&) {}

BENCHMARK_MAIN();
