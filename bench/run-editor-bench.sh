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
echo "vim -u NONE (load+quit): $(seconds vim -u NONE -N -es -n -c q "$file") s"
echo "dd bs=32000 fsync:     $(seconds dd if="$file" of="$file.dd" bs=32000 conv=fsync) s"
rm -f "$file.dd"
"$build/bench/bench_editor"
