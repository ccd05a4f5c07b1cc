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
echo "wc -l:                 $(seconds wc -l "$file") s   (a whole process: start, read from the page cache, count)"
# vim is timed from outside, as a whole process; its start and end are taken off by timing it on
# an empty file too, so that what is left is reading the file from the page cache into its text,
# as Load_Document does in-process.
empty=$(mktemp)
vim_whole=$(seconds vim -u NONE -N -es -n -c q "$file")
vim_empty=$(seconds vim -u NONE -N -es -n -c q "$empty")
rm -f "$empty"
vim_seconds=$(echo "$vim_whole - $vim_empty" | bc)
echo "vim -u NONE:           $vim_whole s whole process, $vim_empty s on an empty file, $vim_seconds s the load alone"
echo "dd bs=32000 fsync:     $(seconds dd if="$file" of="$file.dd" bs=32000 conv=fsync) s"
rm -f "$file.dd"
log=$(mktemp)
"$build/bench/bench_editor" | tee "$log"
# The wall time of one load (milliseconds) against vim loading the same file in this run.
load_ms=$(awk '/^Load_Document/ && $3 == "ms" {print $2; exit}' "$log")
rm -f "$log"
if [ -n "$load_ms" ]; then
    echo "Load_Document / vim load alone:   $(echo "scale=2; $load_ms / ($vim_seconds * 1000)" | bc)   (both: page cache to text in memory)"
fi
