// The text engine on a 100 MB source-like file, each figure beside a reference measured in the
// same run: loading against memchr for CR, CopyOut against memcpy, typing at the end of a very
// long buffer, the memory a loaded file holds, and Find with case folding against exact Find on
// the longest lines.
#include "FlagBits.h"
#include "SourceText.h"
#include "TextBuffer.h"
#include "TextSearch.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr size_t FileBytes = 100 * 1000 * 1000;
constexpr uint16_t BlockBytes = 32000;

class QuietBuffer : public TextBuffer {
public:
    void Notify(uint16_t) override {}
};

const std::string& File() {
    static const std::string text = MakeSourceText(FileBytes);
    return text;
}

size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * sysconf(_SC_PAGESIZE);
}

bool Load(TextBuffer& buffer, const std::string& text) {
    uint16_t state = 0;
    for (size_t at = 0; at < text.size(); at += BlockBytes) {
        uint16_t n = static_cast<uint16_t>(std::min<size_t>(BlockBytes, text.size() - at));
        if (buffer.InsertTextExpandingTabs(text.data() + at, n, false, state))
            return false;
    }
    return true;
}

void Load_InsertTextExpandingTabs(benchmark::State& state) {
    const std::string& text = File();
    double heapPerByte = 0, residentPerByte = 0;
    for (auto _ : state) {
        size_t residentBefore = ResidentBytes();
        auto buffer = std::make_unique<QuietBuffer>();
        if (!Load(*buffer, text))
            state.SkipWithError("load failed");
        state.PauseTiming();
        heapPerByte = double(buffer->Memory().BytesHeld()) / text.size();
        residentPerByte = double(ResidentBytes() - residentBefore) / text.size();
        buffer.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["heap_per_file_byte"] = heapPerByte;
    state.counters["rss_per_file_byte"] = residentPerByte;
}
BENCHMARK(Load_InsertTextExpandingTabs)->Unit(benchmark::kMillisecond)->Iterations(5);

void Reference_MemchrForCR(benchmark::State& state) {
    const std::string& text = File();
    for (auto _ : state) {
        size_t found = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while (const void* cr = std::memchr(p, '\r', end - p)) {
            ++found;
            p = static_cast<const char*>(cr) + 1;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(Reference_MemchrForCR)->Unit(benchmark::kMillisecond);

const QuietBuffer& Loaded() {
    static QuietBuffer* buffer = [] {
        auto* b = new QuietBuffer;
        Load(*b, File());
        return b;
    }();
    return *buffer;
}

size_t SavedBytes(const TextBuffer& buffer) {
    size_t total = 0;
    CopyPosition pos{0, buffer.FirstLine};
    static char block[BlockBytes];
    while (uint16_t n = buffer.CopyOut(pos, block, BlockBytes)) {
        total += n;
        TextBuffer::AdvanceCopyPosition(pos);
    }
    return total;
}

void CopyOut_Whole(benchmark::State& state) {
    const TextBuffer& buffer = Loaded();
    size_t total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = SavedBytes(buffer));
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
}
BENCHMARK(CopyOut_Whole)->Unit(benchmark::kMillisecond);

void Reference_MemcpyInBlocks(benchmark::State& state) {
    size_t size = SavedBytes(Loaded());
    static const std::string source = MakeSourceText(size, 2);
    static char block[BlockBytes];
    for (auto _ : state) {
        for (size_t at = 0; at < size; at += BlockBytes) {
            std::memcpy(block, source.data() + at, std::min<size_t>(BlockBytes, size - at));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(Reference_MemcpyInBlocks)->Unit(benchmark::kMillisecond);

// Typing at the end of a buffer of state.range(0) lines: the cost must not grow with the count.
void InsertBytes_AtEnd(benchmark::State& state) {
    QuietBuffer buffer;
    std::string line = "\tsome typical line of source text;\r\n";
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += line;
    Load(buffer, text);
    buffer.BottomOfBuffer();
    for (auto _ : state) {
        buffer.InsertBytes("x", 1);
        if (buffer.Column == 60000)
            buffer.SplitLine(false);
    }
    state.counters["lines"] = double(buffer.LineCount);
}
BENCHMARK(InsertBytes_AtEnd)->Arg(25000)->Arg(2500000);

// 100 lines of 65,000 upper-case letters and a lower-case word that is not there: folded (arg 0)
// against exact (arg 1), the reference. Every letter is a candidate for one case and none for
// the other, which once made the folded search read the rest of the line at every candidate.
void Find_Absent_Word_Long_Lines(benchmark::State& state) {
    bool matchCase = state.range(0) != 0;
    QuietBuffer buffer;
    std::string text;
    for (int line = 0; line < 100; ++line) {
        for (int i = 0; i < 65000; ++i)
            text += static_cast<char>('A' + (i * 7 + line) % 23); // letters A to W
        text += "\r\n";
    }
    if (!Load(buffer, text))
        return state.SkipWithError("load failed");
    uint8_t options = 0;
    SetFlag(&options, TextSearch::FromTop);
    if (matchCase)
        SetFlag(&options, TextSearch::MatchCase);
    for (auto _ : state)
        if (TextSearch::FindNext(buffer, "axe", options))
            state.SkipWithError("the absent word was found");
}
BENCHMARK(Find_Absent_Word_Long_Lines)
    ->ArgName("exact")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
