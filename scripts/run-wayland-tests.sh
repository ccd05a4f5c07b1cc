#!/usr/bin/env bash
# Runs the real-window tests on a Wayland desktop: weston on its X11 backend inside a virtual X
# display (tests/realwindow/wayland.sh), the editor from BUILD_DIR on it through SDL's wayland
# driver, driven with xdotool through weston's window and looked at in the X display's pixels.
# Prints a line per test; exits non-zero on any failure, and when the tools are missing.
# Usage: run-wayland-tests.sh BUILD_DIR [PATTERN]   (PATTERN: run only the tests whose names
# match it; the tools come from scripts/install-deps.sh)
set -uo pipefail
export LC_ALL=C.UTF-8
unset LANGUAGE
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:?usage: run-wayland-tests.sh BUILD_DIR [PATTERN]}
only=${2:-${WAYLAND_TESTS:-}}
case $build in /*) ;; *) build=$root/$build ;; esac

DEMO=$build/platform/demo/platform_demo
EDITOR_PROGRAM=$build/shell/tavedit
for program in "$DEMO" "$EDITOR_PROGRAM"; do
    if [ ! -x "$program" ]; then
        echo "wayland tests: $program is not built" >&2
        exit 1
    fi
done
for tool in Xvfb weston xdotool xwd xwdtopnm pamcut pamdepth pamtopnm pnmcrop ppmchange timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "wayland tests: $tool is missing (run scripts/install-deps.sh)" >&2
        exit 1
    fi
done

WORK=$build/wayland-output
rm -rf "$WORK"
mkdir -p "$WORK"
export DEMO EDITOR_PROGRAM WORK
export XDG_CONFIG_HOME=$WORK/config
# Recovery journals of the programs the tests end go there too, never to the user's own.
export XDG_STATE_HOME=$WORK/state
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/realwindow/lsan-host-libraries.supp}
# The program must choose Wayland by itself, as on a desktop that sets both displays.
unset SDL_VIDEODRIVER

source tests/realwindow/lib.sh
# The cases of the X11 suite (below), whose helpers that find windows by their X ids wayland.sh
# replaces.
source tests/realwindow/cases.sh
source tests/realwindow/wayland.sh
trap stop_wayland EXIT
start_wayland "$WORK" || exit 1
source tests/realwindow/wayland-cases.sh
# The cases of the X11 suite that make sense on Wayland too: not those that ask the window
# manager for places or an X property, or that use xclip (see wayland-cases.sh). Left out as they fail here still: the
# pane's double click after a drag out of the window (the first press after the pointer comes
# back is lost), and the drawing pace, seen once at no pacing at all under load.
shared_cases=${WAYLAND_SHARED_CASES:-typed_text_looks_as_on_the_headless_backend
named_keys_arrive_with_the_shift_state_held
the_editor_opens_edits_saves_and_exits_from_the_keyboard
the_editor_opens_the_files_named_on_its_command_line
the_editor_scrolls_at_display_rate_while_the_button_is_held_below_it
a_double_click_on_the_caption_maximises_and_restores
desktop_keys_move_by_words_save_and_select
replace_all_by_alt_l_then_enter_answers_the_prompts
after_find_closes_by_alt_f_typed_letters_go_into_the_document
after_alt_f4_closes_the_help_window_typed_letters_go_into_the_document}

# Each test is bounded: a program or a step that hangs fails its test instead of the run.
per_test_seconds=${WAYLAND_TEST_SECONDS:-120}
passed=0
failed=0
own_cases=$(declare -F | awk '{print $3}' | grep '^wayland_[a-z]' |
    grep -v -e '^wayland_start_editor$' -e '^wayland_requests$')
# Cases that show a known fault not yet mended run only when a pattern names them.
if [ -n "$only" ]; then
    own_cases+=$'\n'$(declare -F | awk '{print $3}' | grep '^known_fault_wayland_')
fi
for test in $( (echo "$own_cases" && sed 's/^/test_/' <<<"$shared_cases") | grep -e "$only"); do
    if ! declare -F "$test" >/dev/null; then
        echo "FAIL ${test#test_}: no such case"
        failed=$((failed + 1))
        continue
    fi
    rm -f "$WORK/reason"
    release_modifiers
    forget_unsaved_work
    # A test finds its windows by their pixels: the last test's must be gone from the screen.
    eventually screen_is_clear || echo "note: a window stays on the screen before $test (see clear.pnm)"
    (
        trap stop_demo EXIT
        "$test"
    ) &
    runner=$!
    (sleep "$per_test_seconds" && kill "$runner" 2>/dev/null && echo "took over ${per_test_seconds}s" >"$WORK/reason") &
    watchdog=$!
    wait "$runner"
    code=$?
    kill "$watchdog" 2>/dev/null
    wait "$watchdog" 2>/dev/null
    if [ "$code" -eq 0 ]; then
        echo "PASS $(sed 's/^wayland_//; s/^test_/shared: /' <<<"$test")"
        passed=$((passed + 1))
    else
        echo "FAIL $(sed 's/^wayland_//; s/^test_/shared: /' <<<"$test"): $(cat "$WORK/reason" 2>/dev/null || echo 'ended early')"
        failed=$((failed + 1))
    fi
done
echo "screenshots and program output in $WORK"
echo "wayland: $passed passed, $failed failed"
[ "$passed" -gt 0 ] && [ "$failed" -eq 0 ]
