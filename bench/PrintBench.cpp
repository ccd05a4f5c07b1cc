// Printing to PDF, microseconds a line, beside paps laying out the same lines into PostScript in
// the same run. The lines are the first N of the 100 MB file (all of them for N = 0), as the
// document holds them (TABs expanded); both are timed in processor time (paps as a child
// process, from its start to its end) and wall time. The pages are written as File Print writes
// them, to the PDF printer of a profile kept in ./print-bench-config.
#include "DocumentPrinter.h"
#include "ProgramResources.h"
#include "SourceText.h"
#include "TavEditBuffer.h"
#include "TestDriver.h"
#include "YApp.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

HINSTANCE const Program = reinterpret_cast<HINSTANCE>(0x7B8);

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The printer's profile and the folder the pages go to.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::absolute("print-bench");
        fs::create_directories(path / "config/tavrin");
        std::ofstream(path / "config/tavrin/win.ini")
            << "[windows]\ndevice=PDF file,PDF," << (path / "printout.pdf").string() << "\n";
        setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
        setenv("LC_ALL", "C", 1);
        return path;
    }();
    return folder;
}

// A file of the 100 MB file's first `lines` lines (the file itself for 0).
std::string Sample(long lines) {
    if (lines <= 0)
        return BenchFile();
    std::ifstream in(BenchFile(), std::ios::binary);
    fs::path path = Folder() / ("sample-" + std::to_string(lines) + ".txt");
    std::ofstream out(path, std::ios::binary);
    std::string line;
    for (long n = 0; n < lines && std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out << (n ? "\r\n" : "") << line;
    }
    return path.string();
}

// The same lines with LF ends, for paps.
fs::path WriteForPaps(const TavEditBuffer& document) {
    fs::path path = Folder() / "lines.txt";
    std::ofstream out(path, std::ios::binary);
    for (const TextLine* line = document.FirstLine; line; line = line->Next)
        out.write(line->Text, line->Length).put('\n');
    return path;
}

struct ChildTimes {
    double cpu = 0, wall = 0;
    bool ok = false;
};

ChildTimes RunPaps(const fs::path& text, const fs::path& output) {
    std::string in = text.string();
    const char* arguments[] = {"paps", "--font=Monospace 10", in.c_str(), nullptr};
    // paps writes its PostScript to its standard output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    double wallStart = Seconds(CLOCK_MONOTONIC);
    pid_t child = 0;
    ChildTimes times;
    int spawned =
        posix_spawnp(&child, "paps", &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return times;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return times;
    times.wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    times.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    times.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return times;
}

void Print_To_Pdf(benchmark::State& state) {
    Folder();
    TestDriver driver;
    ProgramResources::Register(Program);
    App.Init(Program, nullptr, "", SW_SHOWNORMAL);
    TavEditBuffer document;
    std::string sample = Sample(long(state.range(0)));
    if (!document.Load(sample.c_str())) {
        state.SkipWithError("the file could not be loaded");
        return;
    }
    document.SetName(sample.c_str());
    double lines = double(document.LineCount);
    ChildTimes paps = RunPaps(WriteForPaps(document), Folder() / "paps.ps");
    if (!paps.ok)
        state.SkipWithError("paps did not run (scripts/install-deps.sh installs it)");
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        double wallStart = Seconds(CLOCK_MONOTONIC);
        DocumentPrinter printer(document, nullptr);
        if (printer.Print() != DocumentPrinter::Printed)
            state.SkipWithError("the document was not printed");
        cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    }
    state.counters["lines"] = lines;
    state.counters["us_a_line_cpu"] = cpu / lines * 1e6;
    state.counters["us_a_line_wall"] = wall / lines * 1e6;
    state.counters["paps_us_a_line_cpu"] = paps.cpu / lines * 1e6;
    state.counters["paps_us_a_line_wall"] = paps.wall / lines * 1e6;
    if (paps.cpu > 0)
        state.counters["cpu_ratio_to_paps"] = cpu / paps.cpu;
}

} // namespace

// 20,000 lines, then the whole 100 MB file (about 2.4 million lines, a few minutes).
BENCHMARK(Print_To_Pdf)->Arg(20000)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

// The program's start routine never runs here.
void AppMain(YApp&) {}

BENCHMARK_MAIN();
