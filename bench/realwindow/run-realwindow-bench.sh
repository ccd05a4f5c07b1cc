#!/usr/bin/env bash
# What the user waits for in a real window, each figure beside a reference measured in the same
# run, on a virtual X display (Xvfb + openbox, as the real-window tests use) with the real program
# started with the file on its command line:
#   - Replace All of "the" by "THE" (case sensitive, whole words, no prompt) on 30,000 and 300,000
#     lines of "the quick brown fox jumps over the lazy dog N" (60,000 and 600,000 replacements):
#     the program's processor time from the command until it rests, beside vim's
#     :%s/\<the\>/THE/g on the same file (its processor time less that of a run that only loads);
#   - opening the 100 MB file of bench_search: from start until the title shows the file's name
#     and the program rests, over several rounds beside vim loading it and the headless load
#     benchmark in turns, and beside geany and mousepad when they are installed (not installed:
#     skipped);
#   - 1,000 characters typed into 64 tiles of one document: processor time a character;
#   - key to pixels in 1 and 64 tiles (bench/realwindow/key-to-pixels.c: a key sent through XTest,
#     a small square of the window read until it changes) beside a trivial SDL program that turns
#     a cell black or white a key (bench/realwindow/sdl-cell.c), on the same display, windows of
#     the same size, in rounds that take turns (LATENCY_ROUNDS, LATENCY_KEYS a round).
# "Rests" means its processor time stopped growing for RestSeconds. Not run by CI.
# Usage: bench/realwindow/run-realwindow-bench.sh BUILD_DIR [PART...]
#   PART: replace, open, type, latency (default: all four). BUILD_DIR built with -DTAVRIN_BENCH=ON (the
#   100 MB file is written by bench_search). PERF_OUT=FILE records a profile of the program
#   during the 600,000-replacement Replace All with perf.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${1:?usage: run-realwindow-bench.sh BUILD_DIR [PART...]}
shift
parts=${*:-replace open type latency}
case $build in /*) ;; *) build=$root/$build ;; esac
editor=$build/shell/tavedit
[ -x "$editor" ] || { echo "build $editor first" >&2; exit 1; }
for tool in Xvfb openbox xdotool xprop xwd wmctrl vim; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

RestSeconds=0.5
work=$(mktemp -d)
ini=${editor%/*}/tavedit.ini
source tests/realwindow/display.sh
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    stop_display
    rm -f "$ini"
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
export LC_ALL=C.UTF-8
unset LANGUAGE
mkdir -p "$HOME"
start_display "$work" || exit 1
ticks_per_second=$(getconf CLK_TCK)

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# cpu_ms PID: the processor time the process (all its threads) has used so far, in
# milliseconds: from the scheduler's nanoseconds where the kernel keeps them, else from the clock
# ticks of user and system time (10 ms steps).
cpu_ms() {
    if [ -r "/proc/$1/schedstat" ]; then
        cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns / 1000000}'
    else
        awk -v t="$ticks_per_second" '{printf "%d\n", ($14 + $15) * 1000 / t}' "/proc/$1/stat"
    fi
}
# cpu_ms_whole PID: as cpu_ms, with the threads that have ended (10 ms steps): for a whole run.
cpu_ms_whole() { awk -v t="$ticks_per_second" '{printf "%d\n", ($14 + $15) * 1000 / t}' "/proc/$1/stat"; }
# wait_rest PID: returns once the process used no processor time for RestSeconds.
wait_rest() {
    local before after
    before=$(cpu_ms "$1")
    for ((i = 0; i < 1200; i++)); do
        sleep "$RestSeconds"
        after=$(cpu_ms "$1")
        [ "$after" = "$before" ] && return 0
        before=$after
    done
}
# A command's processor seconds, user and system.
cpu_seconds() { local TIMEFORMAT='%3U %3S'; { time "$@" >/dev/null 2>&1; } 2>&1 | awk "NF == 2 {print \$1 + \$2}" | tail -n 1; }

# start_editor TITLE ARGS...: starts the editor, waits for a window whose title matches TITLE,
# sets WINDOW and program_pid.
start_editor() {
    local title=$1
    shift
    # Each run starts afresh: no recovery journal of the run before asks about unsaved changes.
    export XDG_STATE_HOME=$work/state-$RANDOM$RANDOM
    "$editor" "$@" >"$work/editor.out" 2>"$work/editor.err" &
    program_pid=$!
    for ((i = 0; i < 3000; i++)); do
        WINDOW=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        [ -n "$WINDOW" ] && break
        kill -0 "$program_pid" 2>/dev/null || { echo "the editor ended: $(tail -n 3 "$work/editor.err")" >&2; return 1; }
        sleep 0.01
    done
    [ -n "$WINDOW" ] || return 1
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1
}
stop_editor() {
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

# fox_file PATH LINES: LINES lines of the fox sentence, CR LF, each with its number.
fox_file() {
    awk -v n="$2" 'BEGIN { for (i = 1; i <= n; i++) printf "the quick brown fox jumps over the lazy dog %d\r\n", i }' >"$1"
}

# replace_all LINES: the editor's processor time for Replace All on the fox file.
replace_all_ms() {
    local file=$work/fox-$1.txt before after
    printf '[TavrinEdit 1.0]\nRepCaseSensitive=1\nRepWholeWords=1\nRepPrompt=0\nRepStartAtTop=1\n' >"$ini"
    start_editor "^TavrinEdit 1.0 - $file\$" "$file" || return 1
    wait_rest "$program_pid"
    xdotool key alt+t
    sleep 0.3
    xdotool key r
    sleep 0.5
    xdotool type --delay 50 the
    xdotool key Tab
    xdotool type --delay 50 THE
    sleep 0.3
    wait_rest "$program_pid"
    local perf_pid=
    if [ -n "${PERF_OUT:-}" ] && [ "$1" -ge 300000 ]; then
        perf record -g -o "$PERF_OUT" -p "$program_pid" >/dev/null 2>&1 &
        perf_pid=$!
        sleep 0.5
    fi
    before=$(cpu_ms "$program_pid")
    xdotool key alt+l
    sleep 0.2
    wait_rest "$program_pid"
    after=$(cpu_ms "$program_pid")
    [ -n "$perf_pid" ] && { kill -INT "$perf_pid"; wait "$perf_pid"; }
    # Saved, every line must have both its words replaced: a figure for work not done is none.
    xdotool key alt+f
    sleep 0.3
    xdotool key s
    for ((i = 0; i < 300; i++)); do
        [ "$(grep -c '^THE quick brown fox jumps over THE lazy dog' "$file")" = "$1" ] && break
        sleep 0.1
    done
    stop_editor
    [ "$(grep -c '^THE quick brown fox jumps over THE lazy dog' "$file")" = "$1" ] ||
        { echo "Replace All on $1 lines: the saved file is not all replaced" >&2; return 1; }
    echo $((after - before))
}

vim_replace_ms() {
    local file=$work/fox-$1.txt load all
    load=$(cpu_seconds vim -u NONE -N -es -n -c 'q!' "$file")
    all=$(cpu_seconds vim -u NONE -N -es -n -c '%s/\<the\>/THE/g' -c 'q!' "$file")
    echo "$all $load" | awk '{printf "%d\n", ($1 - $2) * 1000}'
}

if [[ " $parts " == *" replace "* ]]; then
    fox_file "$work/fox-30000.txt" 30000
    fox_file "$work/fox-300000.txt" 300000
    vim_small=$(vim_replace_ms 30000)
    vim_big=$(vim_replace_ms 300000)
    small=$(replace_all_ms 30000)
    big=$(replace_all_ms 300000)
    echo "Replace All, 60,000 replacements:   tavedit $small ms   vim :%s $vim_small ms   ($(awk -v a="$small" -v b="$vim_small" 'BEGIN {printf "%.2f", a / b}')x)"
    echo "Replace All, 600,000 replacements:  tavedit $big ms   vim :%s $vim_big ms   ($(awk -v a="$big" -v b="$vim_big" 'BEGIN {printf "%.2f", a / b}')x)"
    echo "processor a replacement: $(awk -v a="$small" 'BEGIN {printf "%.2f", a * 1000 / 60000}') us at 60,000, $(awk -v a="$big" 'BEGIN {printf "%.2f", a * 1000 / 600000}') us at 600,000 (ratio $(awk -v a="$small" -v b="$big" 'BEGIN {printf "%.2f", (b / 600000) / (a / 60000)}'))"
fi

# open_ms TITLE COMMAND...: prints "WALL CPU": milliseconds from start until a window whose title
# matches TITLE shows, and the processor milliseconds the program used until it rests. The title
# is looked for every 10 ms (each look is a process of its own: looking without a pause would keep
# a processor busy beside the program's own work).
open_ms() {
    local title=$1 start shown
    shift
    start=$(now_ms)
    "$@" >"$work/open.out" 2>&1 &
    program_pid=$!
    for ((i = 0; i < 3000; i++)); do
        command xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && break
        kill -0 "$program_pid" 2>/dev/null || { echo "$1 ended" >&2; return 1; }
        sleep 0.01
    done
    shown=$(now_ms)
    local pid
    pid=$(xdotool search --onlyvisible --name "$title" getwindowpid 2>/dev/null | head -n 1)
    wait_rest "${pid:-$program_pid}"
    echo "$((shown - start)) $(cpu_ms_whole "${pid:-$program_pid}")"
    stop_editor
}

# wall_cpu_ms COMMAND...: "WALL CPU" in milliseconds for a whole process.
wall_cpu_ms() {
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk 'NF == 3 {printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000}' | tail -n 1
}
median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Opening the 100 MB file, OPEN_ROUNDS times (default 7), each round the editor, vim loading the
# same file (`vim -u NONE -es -c q`) and the headless load of the same file (bench_editor's
# Load_Document, when built) in turns, so that all three meet the same load of the machine; the
# medians are reported, with the load average.
if [[ " $parts " == *" open "* ]]; then
    big_file=${TAVRIN_BENCH_FILE:-/tmp/tavrin-bench-100mb.txt}
    if [ ! -s "$big_file" ]; then
        [ -x "$build/bench/bench_search" ] || cmake --build "$build" --target bench_search >/dev/null
        TAVRIN_BENCH_FILE=$big_file "$build/bench/bench_search" --benchmark_filter=NONE >/dev/null
    fi
    cat "$big_file" >/dev/null # from the page cache for everyone alike
    headless=$build/bench/bench_editor
    [ -x "$headless" ] || headless=
    walls= cpus= vim_walls= vim_cpus= load_walls= load_cpus=
    for ((round = 0; round < ${OPEN_ROUNDS:-7}; round++)); do
        rm -f "$ini"
        read -r wall cpu < <(XDG_STATE_HOME=$work/state-open-$round open_ms "^TavrinEdit 1.0 - $big_file\$" "$editor" "$big_file")
        walls+=" $wall" cpus+=" $cpu"
        read -r wall cpu < <(wall_cpu_ms vim -u NONE -N -es -n -c q "$big_file")
        vim_walls+=" $wall" vim_cpus+=" $cpu"
        if [ -n "$headless" ]; then
            read -r wall cpu < <(TAVRIN_BENCH_FILE=$big_file "$headless" --benchmark_filter='^Load_Document/' 2>/dev/null |
                awk '/^Load_Document\// && $3 == "ms" {print int($2), int($4)}')
            load_walls+=" $wall" load_cpus+=" $cpu"
        fi
    done
    echo "Open $(du -m "$big_file" | cut -f1) MB, $(wc -l <"$big_file") lines (medians of ${OPEN_ROUNDS:-7} rounds taken in turns; load average $(cut -d' ' -f1-3 /proc/loadavg)):"
    echo "  tavedit   $(median <<<"$walls") ms to the title, processor $(median <<<"$cpus") ms until at rest   (rounds:$walls ms)"
    echo "  vim -u NONE -es -c q: $(median <<<"$vim_walls") ms whole process, processor $(median <<<"$vim_cpus") ms"
    if [ -n "$headless" ]; then
        echo "  headless Load_Document: $(median <<<"$load_walls") ms, processor $(median <<<"$load_cpus") ms (the load alone, in-process)"
    else
        echo "  headless Load_Document: bench_editor not built, skipped"
    fi
    if command -v geany >/dev/null; then
        read -r wall cpu < <(open_ms "${big_file##*/}.*Geany" geany -i "$big_file")
        echo "  geany -i  ${wall} ms to the title, processor ${cpu} ms until at rest"
    else
        echo "  geany: not installed, skipped"
    fi
    if command -v mousepad >/dev/null; then
        read -r wall cpu < <(open_ms "${big_file##*/}" dbus-launch --exit-with-session mousepad "$big_file")
        echo "  mousepad  ${wall} ms to the title, processor ${cpu} ms until at rest"
    else
        echo "  mousepad: not installed, skipped"
    fi
fi

# split_into_64: the editor's window maximised and split into 64 tiles: rounds of splits, each
# halving every tile the other way than the round before (an 8 x 8 grid).
split_into_64() {
    wmctrl -i -r "$WINDOW" -b add,maximized_vert,maximized_horz
    sleep 1
    for ((round = 0, tiles = 1; round < 6; round++, tiles *= 2)); do
        split=$([ $((round % 2)) = 0 ] && echo w || echo h)
        for ((i = 0; i < tiles; i++)); do
            xdotool key --delay 60 alt+w "$split"
            sleep 0.1
            xdotool key --delay 60 alt+w n # the new tile: the split one keeps the keyboard
            sleep 0.1
            xdotool key --delay 60 alt+w n
            sleep 0.1
        done
    done
}

# 64 tiles of one document (rounds of splits, each halving every tile the other way than the
# round before: an 8 x 8 grid), each showing its first line, where 1,000 characters are typed.
if [[ " $parts " == *" type "* ]]; then
    fox_file "$work/fox-100.txt" 100
    rm -f "$ini"
    start_editor "^TavrinEdit 1.0 - $work/fox-100.txt\$" "$work/fox-100.txt" || exit 1
    split_into_64
    wait_rest "$program_pid"
    [ -n "${SHOT:-}" ] && xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$SHOT"
    before=$(cpu_ms "$program_pid")
    xdotool type --delay 8 "$(head -c 1000 /dev/zero | tr '\0' 'x')"
    wait_rest "$program_pid"
    after=$(cpu_ms "$program_pid")
    xdotool key alt+f
    sleep 0.3
    xdotool key s
    sleep 1
    typed=$(head -n 1 "$work/fox-100.txt" | tr -cd x | wc -c) # and the one of "fox"
    stop_editor
    echo "1,000 characters typed into 64 tiles of one document (8 x 8, $(xdotool getdisplaygeometry) screen): processor $(awk -v c=$((after - before)) 'BEGIN {printf "%.3f", c / 1000}') ms a character ($((typed - 1)) arrived)"
fi

# Key to pixels: a key sent through XTest, a small square of the window read until it changes
# (bench/realwindow/key-to-pixels.c; keys alternate between x and BackSpace, so that each changes
# the same place), for the editor in 1 and 64 tiles of the fox file (every tile shows the start
# of its first line, where the keys go: each key changes every tile) and for a trivial SDL program
# that turns a cell black or white a key (bench/realwindow/sdl-cell.c), all three maximised on the
# same display. Rounds take turns between the three; each figure is over all its rounds' keys.
if [[ " $parts " == *" latency "* ]]; then
    cc -O2 -o "$work/key-to-pixels" bench/realwindow/key-to-pixels.c -lX11 -lXtst || exit 1
    cc -O2 -o "$work/sdl-cell" bench/realwindow/sdl-cell.c $(pkg-config --cflags --libs sdl2) || exit 1
    rm -f "$ini"
    rounds=${LATENCY_ROUNDS:-5} keys=${LATENCY_KEYS:-80}
    maximise() { wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz; sleep 1; }
    "$work/sdl-cell" >/dev/null 2>&1 &
    sdl_pid=$!
    for ((i = 0; i < 500; i++)); do
        sdl_window=$(xdotool search --onlyvisible --name '^sdl-cell$' 2>/dev/null | head -n 1)
        [ -n "$sdl_window" ] && break
        sleep 0.01
    done
    [ -n "$sdl_window" ] || { echo "sdl-cell shows no window" >&2; exit 1; }
    maximise "$sdl_window"
    fox_file "$work/fox-one.txt" 100
    start_editor "^TavrinEdit 1.0 - $work/fox-one.txt\$" "$work/fox-one.txt" || exit 1
    one_pid=$program_pid one_window=$WINDOW
    maximise "$one_window"
    fox_file "$work/fox-64.txt" 100
    start_editor "^TavrinEdit 1.0 - $work/fox-64.txt\$" "$work/fox-64.txt" || exit 1
    split_into_64
    wait_rest "$program_pid"
    many_pid=$program_pid many_window=$WINDOW
    program_pid=
    cleanup_latency() { kill "$sdl_pid" "$one_pid" "$many_pid" 2>/dev/null; cleanup; }
    trap cleanup_latency EXIT
    for ((round = 0; round < rounds; round++)); do
        for who in sdl one many; do
            window_var=${who}_window
            xdotool windowactivate --sync "${!window_var}" >/dev/null 2>&1
            sleep 0.5
            pid_var=${who}_pid
            KEY_TO_PIXELS_PID=${!pid_var} KEY_TO_PIXELS_CPU=$work/cpu-$who \
                KEY_TO_PIXELS_TIMES=$work/times-$who "$work/key-to-pixels" "${!window_var}" "$keys" x BackSpace >/dev/null ||
                echo "round $round, $who: no key changed the window" >&2
        done
    done
    # FILE: median, 90th and 99th percentile and maximum of the times in FILE, and their count.
    summary() {
        sort -g "$1" | awk '{t[NR] = $1} END {printf "median %.2f ms, 90th percentile %.2f ms, 99th percentile %.2f ms, max %.2f ms (%d keys)", t[int(NR / 2) + 1], t[int(NR * 0.9) + 1], t[int(NR * 0.99) + 1], t[NR], NR}'
    }
    median_of() { sort -g "$1" | awk '{t[NR] = $1} END {print t[int(NR / 2) + 1]}'; }
    echo "Key to pixels ($(xwininfo -id "$many_window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w " x " h}') windows, $rounds rounds of $keys keys each, load average $(cut -d' ' -f1-3 /proc/loadavg)):"
    echo "  trivial SDL program: $(summary "$work/times-sdl")"
    echo "  tavedit, 1 tile:     $(summary "$work/times-one")"
    echo "  tavedit, 64 tiles:   $(summary "$work/times-many")"
    sdl_median=$(median_of "$work/times-sdl")
    echo "  processor a key, from the key until the next (main thread; the program's drawing, presenting and work at rest):"
    echo "    trivial SDL program: $(summary "$work/cpu-sdl")"
    echo "    tavedit, 1 tile:     $(summary "$work/cpu-one")"
    echo "    tavedit, 64 tiles:   $(summary "$work/cpu-many")"
    echo "  medians to the SDL program's: 1 tile $(awk -v a="$(median_of "$work/times-one")" -v b="$sdl_median" 'BEGIN {printf "%.2f", a / b}')x, 64 tiles $(awk -v a="$(median_of "$work/times-many")" -v b="$sdl_median" 'BEGIN {printf "%.2f", a / b}')x"
fi
