// Undo on a 100 MB source-like file: Select All and Delete, then Undo, each beside the delete of
// a buffer that keeps no history (the reference, measured in the same run); the heap the document
// holds before the delete, after it and after the undo; and what 100,000 typed characters cost
// the history.
#include "EditHistory.h"
#include "SourceText.h"
#include "TextBuffer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr size_t FileBytes = 100 * 1000 * 1000;
constexpr uint16_t BlockBytes = 32000;

class Document : public TextBuffer {
public:
    EditHistory History{*this};
    void Notify(uint16_t) override {}
    ~Document() override { SetRecorder(nullptr); }
};

const std::string& File() {
    static const std::string text = MakeSourceText(FileBytes);
    return text;
}

std::unique_ptr<Document> Loaded(bool withHistory) {
    auto document = std::make_unique<Document>();
    const std::string& text = File();
    uint16_t state = 0;
    for (size_t at = 0; at < text.size(); at += BlockBytes) {
        uint16_t n = static_cast<uint16_t>(std::min<size_t>(BlockBytes, text.size() - at));
        document->InsertTextExpandingTabs(text.data() + at, n, false, state);
    }
    if (withHistory)
        document->SetRecorder(&document->History);
    return document;
}

void SelectAll(Document& d) {
    TextLine* last = d.FirstLine;
    while (last->Next)
        last = last->Next;
    d.SetSelection(0, d.FirstLine, last->Length, last);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Select All and Delete, then Undo; the counters give each time and the heap's size against what
// the document held before.
void SelectAllDeleteThenUndo(benchmark::State& state) {
    double deleteSeconds = 0, undoSeconds = 0, afterDelete = 0, afterUndo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = Loaded(true);
        SelectAll(*d);
        double held = double(d->Memory().BytesHeld());
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        d->DeleteSelection();
        deleteSeconds = Seconds(start);
        afterDelete = d->Memory().BytesHeld() / held;
        start = std::chrono::steady_clock::now();
        if (d->History.Undo() != 0)
            state.SkipWithError("undo failed");
        undoSeconds = Seconds(start);
        afterUndo = d->Memory().BytesHeld() / held;
        state.PauseTiming();
        if (d->LineCount < 1000000)
            state.SkipWithError("the text did not come back");
        d.reset();
        state.ResumeTiming();
    }
    state.counters["delete_ms"] = deleteSeconds * 1e3;
    state.counters["undo_ms"] = undoSeconds * 1e3;
    state.counters["heap_after_delete_x"] = afterDelete;
    state.counters["heap_after_undo_x"] = afterUndo;
}
BENCHMARK(SelectAllDeleteThenUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: the same delete in a buffer that keeps no history releases every line.
void Reference_SelectAllDeleteWithoutHistory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto d = Loaded(false);
        SelectAll(*d);
        state.ResumeTiming();
        d->DeleteSelection();
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Reference_SelectAllDeleteWithoutHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 characters typed as a person types them: lines of 60 characters, each ended by Enter.
// With the argument 1, a pause after every character makes each one a step of its own (the worst
// case). The history's bytes per character.
void Typing100000Characters(benchmark::State& state) {
    static uint32_t clock = 0;
    bool pauseEveryCharacter = state.range(0) != 0;
    double perCharacter = 0;
    for (auto _ : state) {
        Document d;
        d.History.SetClock([] { return clock; });
        d.SetRecorder(&d.History);
        for (int i = 0; i < 100000; ++i) {
            char c = static_cast<char>('a' + i % 26);
            d.InsertBytes(&c, 1);
            if (pauseEveryCharacter)
                clock += EditHistory::RunPause + 1;
            if (i % 60 == 59)
                d.SplitLine(true);
        }
        perCharacter = double(d.History.BytesHeld()) / 100000;
    }
    state.counters["history_bytes_per_char"] = perCharacter;
}
BENCHMARK(Typing100000Characters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
