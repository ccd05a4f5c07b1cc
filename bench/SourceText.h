// Deterministic source-like text for the benchmarks: indented lines of identifiers, operators
// and comments with CR LF line ends, some of them indented with TABs, and some empty lines.
#pragma once

#include <cstddef>
#include <string>

std::string MakeSourceText(size_t bytes, unsigned seed = 1);
