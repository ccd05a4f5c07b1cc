/*
 * Builds repeatable source-like text and keeps it on disk for the benchmarks. One seeded random
 * stream decides each line's kind, indent and tokens in turn, so an added or reordered draw
 * changes all text after it. A written file is reused by later runs.
 */
#include "SourceText.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

class Random {
public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 1) {}
    uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat with short periods, so the high 31 are used.
        return static_cast<uint32_t>(state_ >> 33);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint64_t state_;
};

const char* const Words[] = {"int",    "return", "buffer", "line",  "count",   "if",
                             "while",  "for",    "const",  "char*", "Column",  "LineNo",
                             "Notify", "size_t", "next",   "prev",  "nullptr", "auto",
                             "Insert", "text",   "length", "else",  "static",  "void"};
const char* const Operators[] = {" = ", " + ", " == ", " < ", "->", ", ", "(", ")", "; ", " && "};

} // namespace

std::string MakeSourceText(size_t bytes, unsigned seed) {
    Random random(seed);
    std::string text;
    // The last line overshoots by at most 153 bytes: 12 indent, 10 tokens of 11, 29 comment, 2
    // line end.
    text.reserve(bytes + 200);
    while (text.size() < bytes) {
        uint32_t kind = random.Below(100);
        if (kind < 12) { // empty line
            text += "\r\n";
            continue;
        }
        uint32_t depth = random.Below(4);
        if (kind < 40)
            text.append(depth, '\t');
        else
            text.append(depth * 4, ' ');
        uint32_t tokens = 2 + random.Below(9);
        for (uint32_t i = 0; i < tokens; ++i) {
            text += Words[random.Below(sizeof Words / sizeof *Words)];
            text += Operators[random.Below(sizeof Operators / sizeof *Operators)];
        }
        if (kind > 85)
            text += " // a comment about this line";
        text += "\r\n";
    }
    // May cut the last line anywhere, even between CR and LF.
    text.resize(bytes);
    return text;
}

std::string BenchFilePath() {
    const char* given = std::getenv("TAVRIN_BENCH_FILE");
    return given ? given : "/tmp/tavrin-bench-100mb.txt";
}

std::string MadeSourceFile(const std::string& path, size_t bytes) {
    // An existing file is kept whatever its length, so generator changes show only after it is
    // deleted.
    if (!std::ifstream(path).good())
        std::ofstream(path, std::ios::binary) << MakeSourceText(bytes);
    return path;
}

const std::string& BenchFile() {
    static const std::string path = MadeSourceFile(BenchFilePath(), 100 * 1000 * 1000);
    return path;
}
