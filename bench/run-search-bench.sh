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
# Runs one Ex command in vim on the file and prints the seconds it took, load excluded.
vim_seconds() {
    local out
    out=$(mktemp)
    vim -u NONE -N -es -n -c 'call cursor(1, 1)' -c 'let t = reltime()' -c "$1" \
        -c "call writefile([string(reltimefloat(reltime(t)))], '$out')" -c 'q!' "$file"
    cat "$out"
    rm -f "$out"
}
grep_s=$(seconds grep -c -F -i -w "$word" "$file")
vim_find_s=$(vim_seconds "call search('\\c\\<$word\\>', 'cW')")
vim_replace_s=$(vim_seconds "%s/$old/$new/g")
echo "grep -c -F -i -w $word:      $grep_s s"
echo "vim search('\\c\\<$word\\>'):  $vim_find_s s"
echo "vim :%s/$old/$new/g:       $vim_replace_s s"

log=$(mktemp)
"$build/bench/bench_search" --benchmark_counters_tabular=true | tee "$log"
ms() { awk -v name="$1" '$1 ~ "^"name && $3 == "ms" {print $2; exit}' "$log"; }
ratio() { [ -n "$1" ] && echo "scale=3; $1 / ($2 * 1000)" | bc; }
find_ms=$(ms Find_Absent_Word_Fold_Whole_100MB)
one_ms=$(ms Replace_All_100MB_1_Tile)
grid_ms=$(ms Replace_All_100MB_64_Tiles)
rm -f "$log"
echo "Find / grep:                   $(ratio "$find_ms" "$grep_s")   (goal: at most 10)"
echo "Find / vim search():           $(ratio "$find_ms" "$vim_find_s")   (goal: at most 0.2)"
echo "Replace All, 1 tile / vim:     $(ratio "$one_ms" "$vim_replace_s")   (goal: at most 1)"
echo "Replace All, 64 tiles / vim:   $(ratio "$grid_ms" "$vim_replace_s")   (goal: at most 2)"
