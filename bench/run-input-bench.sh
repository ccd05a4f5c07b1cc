#!/usr/bin/env bash
# The editing window's keys and mouse on a 2.5-million-line document against a short one:
# keys per second in 64 tiles, and a click and a drag on line 2,000,000 against line 10. Each
# far case reports ratio_to_near, its rate over the near case's; near 1 means no cost grows with
# the document.
# Usage: bench/run-input-bench.sh BUILD_DIR (built with -DTAVRIN_BENCH=ON)
set -euo pipefail
build=${1:?usage: run-input-bench.sh BUILD_DIR}
"$build/bench/bench_input" --benchmark_counters_tabular=true
