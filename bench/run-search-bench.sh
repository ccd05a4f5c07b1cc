#!/usr/bin/env bash
# The Text popup's work beside its references, measured in the same run on the same 100 MB file:
# grep -c -F -i -w and vim's search() for an absent word with case folding and whole words; vim's
# :%s for Replace All; then bench_search, and the ratios.
# Usage: bench/run-search-bench.sh BUILD_DIR (built with -DTAVRIN_BENCH=ON)
set -euo pipefail
build=${1:?usage: run-search-bench.sh BUILD_DIR}
file=${TAVRIN_BENCH_FILE:-/tmp/tavrin-bench-100mb.txt}
export TAVRIN_BENCH_FILE=$file
word=LineNotified       # 12 bytes, in no line of the file
old='count ='           # about 90,000 times in the file
new='counted ='

if ! command -v vim >/dev/null; then
    apt-get install -y -q vim-nox >/dev/null || apt-get install -y -q vim >/dev/null
fi
command -v vim >/dev/null || { echo "run-search-bench: vim is needed for the references" >&2; exit 1; }

# bench_search writes the file (and its first 10 MB) before anything runs.
"$build/bench/bench_search" --benchmark_filter=NONE >/dev/null
cat "$file" >/dev/null # warm the page cache for everyone alike

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); echo "$end - $start" | bc; }
# The processor seconds (user and system) a command takes: on a shared, busy machine they say
# more than the wall clock does. A failing status is no failure here: grep finds nothing on purpose.
cpu() { local TIMEFORMAT='%3U %3S'; { time "$@" >/dev/null 2>&1 || true; } 2>&1 | awk '{print $1 + $2}'; }
vim_run() {
    vim -u NONE -N -es -n -c 'call cursor(1, 1)' -c 'let t = reltime()' -c "$1" \
        -c "call writefile([string(reltimefloat(reltime(t)))], '$2')" -c 'q!' "$file"
}
# Runs one Ex command in vim on the file: the wall seconds it took inside vim, and the processor
# seconds of the whole run less those of a run that only loads the file.
vim_seconds() {
    local out
    out=$(mktemp)
    vim_cpu=$(echo "$(cpu vim_run "$1" "$out") - $(cpu vim_run "" /dev/null)" | bc)
    vim_wall=$(cat "$out")
    rm -f "$out"
}
grep_s=$(seconds grep -c -F -i -w "$word" "$file")
grep_cpu=$(cpu grep -c -F -i -w "$word" "$file")
vim_seconds "call search('\\c\\<$word\\>', 'cW')"
vim_find_s=$vim_wall vim_find_cpu=$vim_cpu
vim_seconds "%s/$old/$new/g"
vim_replace_s=$vim_wall vim_replace_cpu=$vim_cpu
# What each side includes: grep is a whole process that reads the file from the page cache as
# it searches; vim's times are its search alone, inside vim, on the text it has loaded; Find and
# Replace All (bench_search) work on the text in memory.
echo "grep -c -F -i -w $word:      $grep_s s (processor $grep_cpu s)   (whole process, reading from the page cache)"
echo "vim search('\\c\\<$word\\>'):  $vim_find_s s (processor $vim_find_cpu s)"
echo "vim :%s/$old/$new/g:       $vim_replace_s s (processor $vim_replace_cpu s)"

log=$(mktemp)
"$build/bench/bench_search" --benchmark_counters_tabular=true | tee "$log"
# Wall and processor milliseconds of a benchmark.
ms() { awk -v name="$1" '$1 ~ "^"name && $3 == "ms" {print $2; exit}' "$log"; }
cpu_ms() { awk -v name="$1" '$1 ~ "^"name && $5 == "ms" {print $4; exit}' "$log"; }
ratio() { [ -n "$1" ] && echo "scale=3; $1 / ($2 * 1000)" | bc; }
both() { echo "wall $(ratio "$(ms "$1")" "$2"), processor $(ratio "$(cpu_ms "$1")" "$3")"; }
echo "Find / grep:                   $(both Find_Absent "$grep_s" "$grep_cpu")   (goal: at most 10; in memory against reading and searching)"
echo "Find / vim search():           $(both Find_Absent "$vim_find_s" "$vim_find_cpu")   (goal: at most 0.2; both in memory)"
echo "Replace All, 1 tile / vim:     $(both Replace_All_100MB_1 "$vim_replace_s" "$vim_replace_cpu")   (goal: at most 1)"
echo "Replace All, 64 tiles / vim:   $(both Replace_All_100MB_64 "$vim_replace_s" "$vim_replace_cpu")   (goal: at most 2)"
rm -f "$log"
