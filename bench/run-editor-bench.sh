#!/usr/bin/env bash
# The editor's benchmarks beside their references, measured in the same run on the same file:
# `wc -l` and vim loading the 100 MB file, dd writing it durably, then bench_editor.
# Usage: bench/run-editor-bench.sh BUILD_DIR (built with -DTAVRIN_BENCH=ON)
set -euo pipefail
build=${1:?usage: run-editor-bench.sh BUILD_DIR}
file=${TAVRIN_BENCH_FILE:-/tmp/tavrin-bench-100mb.txt}
export TAVRIN_BENCH_FILE=$file

if ! command -v vim >/dev/null; then
    apt-get install -y -q vim-nox >/dev/null || apt-get install -y -q vim >/dev/null
fi
# bench_editor writes the file on its first use; make it now so the references read the same bytes.
"$build/bench/bench_editor" --benchmark_filter=NONE >/dev/null 2>&1 || true
[ -f "$file" ] || "$build/bench/bench_editor" --benchmark_filter=Load_Document >/dev/null

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
cat "$file" >/dev/null # warm the page cache for everyone alike
echo "wc -l:                 $(seconds wc -l "$file") s"
vim_seconds=$(seconds vim -u NONE -N -es -n -c q "$file")
echo "vim -u NONE (load+quit): $vim_seconds s"
echo "dd bs=32000 fsync:     $(seconds dd if="$file" of="$file.dd" bs=32000 conv=fsync) s"
rm -f "$file.dd"
log=$(mktemp)
"$build/bench/bench_editor" | tee "$log"
# The wall time of one load (milliseconds) against vim loading the same file in this run.
load_ms=$(awk '/^Load_Document/ && $3 == "ms" {print $2; exit}' "$log")
rm -f "$log"
if [ -n "$load_ms" ]; then
    echo "Load_Document / vim:   $(echo "scale=2; $load_ms / ($vim_seconds * 1000)" | bc)"
fi
