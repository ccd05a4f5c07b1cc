# Helpers for the real-window tests: starting the demonstration program on the test display,
# finding and looking at its window, driving it like a person, and comparing its pixels with the
# headless rendering of the same state. Sourced by run-realwindow-tests.sh; DEMO, WORK and
# DISPLAY are set there.

# fail MESSAGE: ends the current test (each test runs in a subshell) with MESSAGE.
# The first reason given stands: a helper failing inside a command substitution ends only that,
# and the caller's own failure that follows says less.
fail() {
    [ -s "$WORK/reason" ] || echo "$*" >"$WORK/reason"
    exit 1
}

# A test that calls a helper or tool that does not exist fails there, instead of going on as if
# the step had been done. Bash runs this handler in a child process, where `fail` would end only
# the child: the handler ends the shell that ran the command and the test's own shell
# (TEST_SHELL, set by the runner) instead.
command_not_found_handle() {
    [ -s "$WORK/reason" ] || echo "no such command: $1" >"$WORK/reason"
    local handler=$BASHPID caller
    caller=$(awk '{print $4}' "/proc/$handler/stat")
    [ "$caller" != "$$" ] || caller=$handler # never the runner itself
    kill -TERM ${TEST_SHELL:+"$TEST_SHELL"} "$caller" 2>/dev/null
    exit 127
}

# xdotool's --sync waits (for a window to appear, move or take the keyboard) have no end of
# their own: every call is bounded, and one that does not finish fails the test.
XDOTOOL_SECONDS=15
xdotool() {
    local code=0
    timeout "$XDOTOOL_SECONDS" xdotool "$@" || code=$?
    [ "$code" -ne 124 ] || fail "xdotool $* did not finish within ${XDOTOOL_SECONDS}s"
    return "$code"
}

# wait_for_window PATTERN: the id of the first visible window whose name matches PATTERN, once
# one is there; fails after about ten seconds, or at once when the program has ended.
wait_for_window() {
    local found
    for ((i = 0; i < 100; i++)); do
        found=$(command xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$found" ] && echo "$found" && return 0
        kill -0 "$DEMO_PID" 2>/dev/null ||
            fail "the program ended before a window named '$1' appeared on $DISPLAY: $(tail -n 3 "$DEMO_ERR" | tr '\n' '|')"
        sleep 0.1
    done
    return 1
}

# start_demo NAME [ARGS...]: starts the program with its output in $WORK/NAME.out and .err.
start_demo() {
    local name=$1
    shift
    DEMO_LOG=$WORK/$name.out
    DEMO_ERR=$WORK/$name.err
    "$DEMO" "$@" >"$DEMO_LOG" 2>"$DEMO_ERR" &
    DEMO_PID=$!
    WINDOW=$(wait_for_window '^Platform Demo$') || fail "the window never appeared"
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    wait_for_log '^move ' 50
}

# start_editor DIRECTORY [ARGS...]: starts the editor in DIRECTORY (where its file dialog opens)
# with the settings of a first start and ARGS as its command line, its output in
# $WORK/editor.out and .err. EDITOR_TITLE (a pattern) names the window to wait for when the
# command line opens files; EDITOR_RUN runs another copy of the program; KEEP_SETTINGS=1 keeps
# the settings file beside it.
start_editor() {
    local place=$1 program=${EDITOR_RUN:-$EDITOR_PROGRAM}
    shift
    DEMO_LOG=$WORK/editor.out
    DEMO_ERR=$WORK/editor.err
    [ -n "${KEEP_SETTINGS:-}" ] || rm -f "${program%/*}/tavedit.ini"
    (cd "$place" && exec "$program" "$@" >"$DEMO_LOG" 2>"$DEMO_ERR") &
    DEMO_PID=$!
    WINDOW=$(wait_for_window "${EDITOR_TITLE:-^TavrinEdit 1.0\$}") || fail "the editor's window never appeared"
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    settle 0.5
}

# file_is PATH BYTES: whether the file holds exactly BYTES.
file_is() { [ -f "$1" ] && cmp -s "$1" <(printf '%s' "$2"); }

# wait_for_log PATTERN [TENTHS]: waits until the program's output has a line matching PATTERN.
wait_for_log() {
    local tries=${2:-30}
    for ((i = 0; i < tries; i++)); do
        grep -qE "$1" "$DEMO_LOG" && return 0
        sleep 0.1
    done
    fail "no output line matching '$1' (output: $(tr '\n' '|' <"$DEMO_LOG"))"
}

# eventually COMMAND...: whether COMMAND succeeds within about five seconds (the program takes
# and draws input at its own pace).
eventually() {
    for ((try = 0; try < 50; try++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# title_is TEXT: whether the host window's title is TEXT.
title_is() { [ "$(xdotool getwindowname "$WINDOW")" = "$1" ]; }

# shows_reference NAME: takes screenshot NAME and compares its pane with the reference NAME-ref.
shows_reference() {
    screenshot "$1"
    pane_matches_reference "$1"
}

# settle: lets the program take and draw what was sent (a few frames).
settle() { sleep "${1:-0.3}"; }

# wait_exit CODE: the program must end by itself with exit code CODE.
wait_exit() {
    local expected=$1
    for ((i = 0; i < 50; i++)); do
        kill -0 "$DEMO_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$DEMO_PID" 2>/dev/null; then
        kill "$DEMO_PID"
        fail "the program did not end"
    fi
    local code=0
    wait "$DEMO_PID" || code=$?
    [ "$code" -eq "$expected" ] || fail "exit code $code, expected $expected ($(cat "$DEMO_ERR"))"
}

# stop_demo: ends a program a test leaves running.
stop_demo() {
    if [ -n "${DEMO_PID:-}" ] && kill -0 "$DEMO_PID" 2>/dev/null; then
        kill "$DEMO_PID" 2>/dev/null
        wait "$DEMO_PID" 2>/dev/null || true
    fi
}

# window_geometry: sets WX WY WW WH, the client window's place on the screen.
window_geometry() {
    local info
    info=$(xwininfo -id "$WINDOW")
    WX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    WY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    WW=$(awk '/Width:/ {print $2}' <<<"$info")
    WH=$(awk '/Height:/ {print $2}' <<<"$info")
}

# screenshot NAME: the window's pixels as seen on the screen, in $WORK/NAME.pnm and .png.
screenshot() {
    window_geometry
    xwd -root -silent | xwdtopnm 2>/dev/null |
        pamcut -left "$WX" -top "$WY" -width "$WW" -height "$WH" | pamdepth 255 >"$WORK/$1.pnm"
    pnmtopng <"$WORK/$1.pnm" >"$WORK/$1.png" 2>/dev/null
}

# reference NAME TEXT: the headless rendering of the window with TEXT typed (program bytes),
# in $WORK/NAME-ref.pnm; sets PANE and CARET ("left top right bottom", window coordinates).
reference() {
    local layout
    layout=$("$DEMO" --headless-reference "$WORK/$1-ref.png" "$2") || fail "headless reference failed"
    PANE=$(awk '/^pane / {print $2, $3, $4, $5}' <<<"$layout")
    CARET=$(awk '/^caret / {print $2, $3, $4, $5}' <<<"$layout")
    pngtopnm <"$WORK/$1-ref.png" >"$WORK/$1-ref.pnm" 2>/dev/null
}

# same_pixels A B LEFT TOP RIGHT BOTTOM: whether two images agree exactly within the rectangle.
# A rectangle with nothing in it, or one that cannot be cut from both images, fails the test: a
# comparison of nothing with nothing proves nothing.
same_pixels() {
    local width=$(($5 - $3)) height=$(($6 - $4)) a=$WORK/same-pixels-a.pnm b=$WORK/same-pixels-b.pnm
    [ "$width" -gt 0 ] && [ "$height" -gt 0 ] || fail "same_pixels: the rectangle $3,$4 $5,$6 is empty"
    rm -f "$a" "$b"
    pamcut -left "$3" -top "$4" -width "$width" -height "$height" "$1" 2>/dev/null | pamtopnm >"$a" 2>/dev/null &&
        pamcut -left "$3" -top "$4" -width "$width" -height "$height" "$2" 2>/dev/null | pamtopnm >"$b" 2>/dev/null &&
        [ -s "$a" ] && [ -s "$b" ] ||
        fail "same_pixels: could not cut ${width}x$height at $3,$4 from ${1##*/} and ${2##*/}"
    cmp -s "$a" "$b"
}

# pane_matches_reference NAME: the screenshot NAME shows the text pane exactly as the headless
# reference NAME-ref does, leaving out the blinking caret's cell. The pieces around the caret
# that are empty (a caret at the pane's edge) are left out; the rest must be there.
pane_matches_reference() {
    local pl pt pr pb cl ct cr cb l t r b piece
    read -r pl pt pr pb <<<"$PANE"
    read -r cl ct cr cb <<<"$CARET"
    [ -n "$pb" ] && [ -n "$cb" ] || fail "the headless reference named no pane or caret"
    ((pl <= cl && cl < cr && cr <= pr && pt <= ct && ct < cb && cb <= pb)) ||
        fail "the caret ($CARET) is not inside the pane ($PANE)"
    for piece in "$pl $pt $cl $pb" "$cr $pt $pr $pb" "$cl $pt $cr $ct" "$cl $cb $cr $pb"; do
        read -r l t r b <<<"$piece"
        ((l < r && t < b)) || continue
        same_pixels "$WORK/$1.pnm" "$WORK/$1-ref.pnm" "$l" "$t" "$r" "$b" || return 1
    done
}

# close_by_window_manager: asks the window manager to close the window (Alt+F4 is its key), as
# its own close button or window list would.
close_by_window_manager() {
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
}

# frame_extents: whether the window manager draws a frame of its own around the window (the
# platform draws every frame and caption itself, so there must be none).
frame_extents() { xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //'; }
no_host_frame() {
    local extents
    extents=$(frame_extents)
    [ -z "$extents" ] || [ "$(tr -d ' ' <<<"$extents")" = "0,0,0,0" ] ||
        fail "the window manager draws a second frame ($extents)"
}

# caption_point: a point on the window's own caption, right of its system menu box.
caption_point() {
    window_geometry
    CX=$((WX + WW / 2))
    CY=$((WY + 10))
}

# drag_caption DX DY: drags the window by its own caption with the mouse, as a person moves it;
# the window manager does the moving (the host's hit test hands it the press).
drag_caption() {
    caption_point
    xdotool mousemove --sync "$CX" "$CY" mousedown 1
    sleep 0.2
    xdotool mousemove --sync $((CX + $1)) $((CY + $2))
    sleep 0.2
    xdotool mouseup 1
    settle
}

# click_at X Y / double_click_at X Y: screen coordinates.
click_at() { xdotool mousemove --sync "$1" "$2" click 1; }
double_click_at() { xdotool mousemove --sync "$1" "$2" click --repeat 2 --delay 80 1; }

# type_text TEXT: types TEXT (UTF-8) into the focused window. Characters outside the keyboard
# map are typed slowly: xdotool borrows a spare key for each, and a fast next one could remap
# that key before the program has read it.
type_text() { xdotool type --delay 120 "$1"; }

# sharpness IMAGE LEFT TOP RIGHT BOTTOM: how text in the rectangle (even coordinates) is drawn,
# as "squares mixed dark inked stem odd": the 2x2 squares holding ink and how many of those are
# not one colour (none in an image stretched to twice its size), the pixels at full ink (each
# channel near 0 on average) and those with any ink, the commonest length of a row's run of
# full-ink pixels two or more long (a stem's width) and how many runs are of odd length (none
# when stretched).
sharpness() {
    local width=$(($4 - $2)) height=$(($5 - $3))
    pamcut -left "$2" -top "$3" -width "$width" -height "$height" "$1" | pamtopnm -plain 2>/dev/null |
        awk 'NR > 1 { for (i = 1; i <= NF; i++) v[n++] = $i }
            END {
                w = v[0]; h = v[1] # v[2] is the largest value; then red, green, blue
                for (y = 0; y < h; y++) {
                    run = 0
                    for (x = 0; x <= w; x++) {
                        o = 3 + 3 * (y * w + x)
                        sum = x < w ? v[o] + v[o + 1] + v[o + 2] : 765
                        p[x, y] = v[o] "," v[o + 1] "," v[o + 2]
                        if (sum < 765) inked++
                        if (sum < 192) { dark++; run++; continue }
                        if (run) { runs[run]++; odd += run % 2; run = 0 }
                    }
                }
                for (y = 0; y + 1 < h; y += 2)
                    for (x = 0; x + 1 < w; x += 2) {
                        a = p[x, y]
                        if (a == p[x + 1, y] && a == p[x, y + 1] && a == p[x + 1, y + 1]) {
                            if (a != "255,255,255") squares++
                            continue
                        }
                        squares++
                        mixed++
                    }
                for (r in runs)
                    if (r + 0 >= 2 && runs[r] > most) { most = runs[r]; stem = r + 0 }
                print squares + 0, mixed + 0, dark + 0, inked + 0, stem + 0, odd + 0
            }'
}

# replace_all_by_dialog FIND REPLACEMENT: the Replace dialog opened by its menu, both texts typed
# into it, and Replace All chosen by its mnemonic (Alt+L).
replace_all_by_dialog() {
    xdotool key alt+t
    settle 0.3
    xdotool key r
    settle 0.5
    type_text "$1"
    xdotool key Tab
    type_text "$2"
    settle 0.3
    xdotool key alt+l
}

# release_modifiers: no modifier is left held by a case that failed between a keydown and its
# keyup (every key the next case sends would carry it).
release_modifiers() { timeout 15 xdotool keyup super shift ctrl alt 2>/dev/null || true; }

# forget_unsaved_work: the journals of an editor a failed case left killed mid-work go, so that
# the next case's editor does not start with the question about them.
forget_unsaved_work() { rm -rf "${XDG_STATE_HOME:?}/tavrin/recovery"; }
