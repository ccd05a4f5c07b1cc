#!/usr/bin/env bash
# Measures, on a virtual X display, the time from start to the first drawn frame and the CPU an
# idle program uses over 10 seconds, for the platform's demonstration program and the editor
# (focused, with its caret blinking, then with the focus on another window, then at a scale of
# 2) and, as a reference in the same run, a familiar editor from Debian (mousepad, installed here
# if missing: it is needed only for this comparison). Not run by CI.
# Usage: bench/realwindow/measure-idle.sh [BUILD_DIR]   (default build/sdl)
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${1:-build/sdl}
case $build in /*) ;; *) build=$root/$build ;; esac
demo=$build/platform/demo/platform_demo
editor=$build/shell/tavedit
for program in "$demo" "$editor"; do
    [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done

idle_seconds=10
if ! command -v mousepad >/dev/null; then
    echo "installing mousepad for the comparison"
    apt-get install -y -q --no-install-recommends mousepad dbus-x11 >/dev/null || exit 1
fi

work=$(mktemp -d)
source tests/realwindow/display.sh
cleanup() {
    [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT
start_display "$work" || exit 1
ticks_per_second=$(getconf CLK_TCK)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# cpu_ticks PID: user + system time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# has_content X Y W H: whether the screen region shows more than one colour.
has_content() {
    xwd -root -silent | xwdtopnm 2>/dev/null |
        pamcut -left "$1" -top "$2" -width "$3" -height "$4" >"$work/region.pnm" 2>/dev/null
    [ "$(pamsumm -min -brief "$work/region.pnm" 2>/dev/null)" != \
        "$(pamsumm -max -brief "$work/region.pnm" 2>/dev/null)" ]
}

# measure LABEL TITLE_REGEX COMMAND...: prints start-up and idle figures for one program, with
# its window focused; with UNFOCUSED=1, another window has the focus while it idles.
measure() {
    local label=$1 title=$2
    shift 2
    local start first window
    start=$(now_ms)
    "$@" >/dev/null 2>&1 &
    program_pid=$!
    for ((i = 0; i < 1000; i++)); do
        window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.01
    done
    [ -n "$window" ] || { echo "$label: no window"; return 1; }
    local info x y w h
    info=$(xwininfo -id "$window")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    for ((i = 0; i < 500; i++)); do
        has_content "$x" "$y" "$w" "$h" && break
        sleep 0.01
    done
    first=$(now_ms)
    # The real process (a launcher may have handed over to it).
    local pid
    pid=$(xdotool getwindowpid "$window" 2>/dev/null || echo "$program_pid")
    if [ -n "${SETUP:-}" ]; then
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
        $SETUP
    fi
    if [ "${UNFOCUSED:-0}" = 1 ]; then
        xdotool windowactivate --sync "$other" >/dev/null 2>&1
    else
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
    fi
    sleep 2 # past start-up work
    local ticks0 ticks1 switches0 switches1
    ticks0=$(cpu_ticks "$pid")
    switches0=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
    sleep "$idle_seconds"
    ticks1=$(cpu_ticks "$pid")
    switches1=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
    local cpu_ms=$(((ticks1 - ticks0) * 1000 / ticks_per_second))
    printf '%-17s first frame %5d ms   idle CPU %4d ms in %ds (%s%%)   wake-ups %d/s\n' \
        "$label" $((first - start)) "$cpu_ms" "$idle_seconds" \
        "$(awk -v c="$cpu_ms" -v s="$idle_seconds" 'BEGIN {printf "%.2f", c / (s * 10)}')" \
        $(((switches1 - switches0) / idle_seconds))
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

# The window that takes the focus away in the unfocused runs.
xmessage -geometry +600+500 "the focus is here" >/dev/null 2>&1 &
other_pid=$!
other=$(xdotool search --sync --limit 1 --onlyvisible --class Xmessage 2>/dev/null | head -n 1)

# The editor starts as on a first run, in a folder of its own; its settings file lies beside it.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config LC_ALL=C.UTF-8
mkdir -p "$HOME"
rm -f "${editor%/*}/tavedit.ini"

echo "idle measurement on Xvfb $(xdotool getdisplaygeometry), $(nproc) cores"
measure platform_demo '^Platform Demo$' "$demo"
# A new document, so that the caret blinks in it.
new_document() {
    xdotool key alt+f
    sleep 0.3
    xdotool key n
    sleep 0.5
}
measure tavedit '^TavrinEdit 1.0$' "$editor"
SETUP=new_document measure 'tavedit (doc)' '^TavrinEdit 1.0' "$editor"
SETUP=new_document UNFOCUSED=1 measure 'tavedit (doc,bg)' '^TavrinEdit 1.0' "$editor"
# At a high-density screen's scale: four times the pixels to draw and present.
SETUP=new_document measure 'tavedit (doc,x2)' '^TavrinEdit 1.0' env TAVRIN_SCALE=2 "$editor"
measure mousepad 'Mousepad' dbus-launch --exit-with-session mousepad
UNFOCUSED=1 measure 'mousepad (bg)' 'Mousepad' dbus-launch --exit-with-session mousepad
kill "$other_pid" 2>/dev/null
