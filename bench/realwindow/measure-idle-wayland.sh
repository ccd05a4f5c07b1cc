#!/usr/bin/env bash
# Measures the CPU an idle program uses over 10 seconds on a Wayland desktop (weston on its X11
# backend in Xvfb, see tests/realwindow/wayland.sh): the editor with a new document whose caret
# blinks, the same with TAVRIN_SCALE=2, and, as a reference in the same run, weston's own
# terminal (a Wayland client with a blinking cursor). Not run by CI.
# Usage: bench/realwindow/measure-idle-wayland.sh [BUILD_DIR]   (default build/test)
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${1:-build/test}
case $build in /*) ;; *) build=$root/$build ;; esac
editor=$build/shell/tavedit
[ -x "$editor" ] || { echo "build $editor first" >&2; exit 1; }

idle_seconds=10
WORK=$(mktemp -d)
fail() { echo "$*" >&2; exit 1; }
source tests/realwindow/wayland.sh
cleanup() {
    [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
    stop_wayland
    rm -rf "$WORK"
}
trap cleanup EXIT
start_wayland "$WORK" || exit 1
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure LABEL COMMAND...: the idle figures of one program, its window active.
measure() {
    local label=$1
    shift
    "$@" >/dev/null 2>&1 &
    program_pid=$!
    local shown=
    for ((i = 0; i < 100; i++)); do
        screen_shot start
        window_box_of start
        [ "$WW" -gt 100 ] && shown=1 && break
        sleep 0.1
    done
    [ -n "$shown" ] || { echo "$label: no window"; return 1; }
    sleep 1 # the window takes the keyboard after it shows
    if [ -n "${SETUP:-}" ]; then
        $SETUP
    fi
    sleep 2 # past start-up work
    local ticks0 ticks1 switches0 switches1
    ticks0=$(cpu_ticks "$program_pid")
    switches0=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$program_pid/status")
    sleep "$idle_seconds"
    ticks1=$(cpu_ticks "$program_pid")
    switches1=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$program_pid/status")
    local cpu_ms=$(((ticks1 - ticks0) * 1000 / ticks_per_second))
    printf '%-17s idle CPU %4d ms in %ds (%s%%)   wake-ups %d/s\n' \
        "$label" "$cpu_ms" "$idle_seconds" \
        "$(awk -v c="$cpu_ms" -v s="$idle_seconds" 'BEGIN {printf "%.2f", c / (s * 10)}')" \
        $(((switches1 - switches0) / idle_seconds))
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config LC_ALL=C.UTF-8
mkdir -p "$HOME"
rm -f "${editor%/*}/tavedit.ini"
unset SDL_VIDEODRIVER

new_document() {
    xdotool key alt+f
    sleep 0.3
    xdotool key n
    sleep 0.5
}
echo "idle measurement on weston $(weston --version | awk '{print $2}') in Xvfb, $(nproc) cores"
measure tavedit "$editor"
SETUP=new_document measure 'tavedit (doc)' "$editor"
SETUP=new_document measure 'tavedit (doc,x2)' env TAVRIN_SCALE=2 "$editor"
measure weston-terminal weston-terminal
