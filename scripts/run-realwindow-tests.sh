#!/usr/bin/env bash
# Runs the real-window tests: starts a virtual X display with a small window manager, runs the
# demonstration program and the editor from BUILD_DIR on it, drives it with xdotool and looks at its pixels and
# output, then stops the display. Prints a line per test; exits non-zero on any failure.
# Usage: run-realwindow-tests.sh BUILD_DIR [PATTERN]   (PATTERN: run only the tests whose names
# match it; the tools come from scripts/install-deps.sh)
set -uo pipefail
# xdotool types and xclip reads text in the locale's character set: the tests type and compare
# UTF-8 (ü, ß, €), so they set a UTF-8 locale of their own, whatever the caller has (C.UTF-8 is
# always there).
export LC_ALL=C.UTF-8
unset LANGUAGE
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:?usage: run-realwindow-tests.sh BUILD_DIR [PATTERN]}
only=${2:-${REALWINDOW_TESTS:-${REALWINDOW_ONLY:-}}}
case $build in /*) ;; *) build=$root/$build ;; esac

DEMO=$build/platform/demo/platform_demo
EDITOR_PROGRAM=$build/shell/tavedit
for program in "$DEMO" "$EDITOR_PROGRAM"; do
    if [ ! -x "$program" ]; then
        echo "real-window tests: $program is not built" >&2
        exit 1
    fi
done
for tool in Xvfb openbox xdotool setxkbmap xclip xwd xwininfo xprop wmctrl xwdtopnm pamcut pamdepth pamtopnm pamenlarge \
    pngtopnm pnmtopng cmake timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "real-window tests: $tool is missing (run scripts/install-deps.sh)" >&2
        exit 1
    fi
done

WORK=$build/realwindow-output
rm -rf "$WORK"
mkdir -p "$WORK"
export DEMO EDITOR_PROGRAM WORK
# The platform's start writes its profile (the default printer) in the configuration folder:
# the tests' own, never the user's.
export XDG_CONFIG_HOME=$WORK/config
# The editor's recovery journals, likewise.
export XDG_STATE_HOME=$WORK/state
# For a demo built with the sanitizers: what the host's libraries hold at exit is theirs.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/realwindow/lsan-host-libraries.supp}

source tests/realwindow/display.sh
trap stop_display EXIT
start_display "$WORK" || exit 1

source tests/realwindow/lib.sh
source tests/realwindow/cases.sh

passed=0
failed=0
test_seconds=${REALWINDOW_TEST_SECONDS:-300}
for test in $(declare -F | awk '{print $3}' | grep '^test_' | grep -e "$only"); do
    rm -f "$WORK/reason"
    release_modifiers
    forget_unsaved_work
    (
        TEST_SHELL=$BASHPID
        trap stop_demo EXIT
        "$test"
    ) &
    test_pid=$!
    # A test that is still running after its time is ended, with what it started, and fails:
    # a hang costs minutes, not the whole job.
    (
        timeout "$test_seconds" tail -s 0.1 --pid="$test_pid" -f /dev/null && exit 0
        echo "still running after ${test_seconds}s" >>"$WORK/reason"
        kill -TERM $(ps -o pid= --ppid "$test_pid") "$test_pid" 2>/dev/null
    ) &
    watchdog=$!
    wait "$test_pid"
    status=$?
    wait "$watchdog"
    if [ "$status" -eq 0 ]; then
        echo "PASS ${test#test_}"
        passed=$((passed + 1))
    else
        echo "FAIL ${test#test_}: $(cat "$WORK/reason" 2>/dev/null || echo 'ended early')"
        failed=$((failed + 1))
    fi
done
echo "screenshots and program output in $WORK"
echo "realwindow: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
