#!/usr/bin/env bash
# A typed character and Right/Left at the end of a 65000-byte line of 3-byte UTF-8 characters
# against an ASCII line, UTF-8 text on (and the ASCII line with it off). time_ratio_to_ascii is the
# time of a round over the ASCII line's with UTF-8 text on (best stretch of wall time), and
# cpu_ratio_to_ascii the same in processor time; at most 1.1 is the aim.
# Usage: bench/run-utf8-line-bench.sh BUILD_DIR (built with -DTAVRIN_BENCH=ON)
set -euo pipefail
build=${1:?usage: run-utf8-line-bench.sh BUILD_DIR}
"$build/bench/bench_utf8_line" --benchmark_counters_tabular=true
