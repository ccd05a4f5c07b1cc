// Deterministic source-like text for the benchmarks: indented lines of identifiers, operators
// and comments with CR LF line ends, some of them indented with TABs, and some empty lines.
#pragma once

#include <cstddef>
#include <string>

std::string MakeSourceText(size_t bytes, unsigned seed = 1);

// Where the benchmarks' 100 MB file is kept: TAVRIN_BENCH_FILE, else a file in /tmp. The scripts
// give the references the same file.
std::string BenchFilePath();

// Writes MakeSourceText(bytes) to `path` unless a file is already there; returns `path`. The
// generator's text of n bytes is the start of any longer one, so a smaller file is the first part
// of the big one.
std::string MadeSourceFile(const std::string& path, size_t bytes);

// The 100 MB file, made at its first use.
const std::string& BenchFile();
