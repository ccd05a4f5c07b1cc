# A virtual X display with a small window manager, for the real-window tests and the idle
# measurement. start_display OUTDIR [bare] sets DISPLAY (bare: no window manager, as on a bare X
# server); stop_display ends what start_display started.

DISPLAY_XVFB_PID=
DISPLAY_WM_PID=

start_display() {
    local out=$1 bare=${2:-} number=
    DISPLAY_XVFB_PID=
    DISPLAY_WM_PID=
    # The server picks a free display number itself and writes it once it listens there, so a
    # server someone else left running is never taken for ours. It does not reset when its last
    # client goes (on a bare server, between two programs), when it would refuse the next one.
    rm -f "$out/xvfb.display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$out/xvfb.display" >"$out/xvfb.log" 2>&1 &
    DISPLAY_XVFB_PID=$!
    for ((i = 0; i < 100; i++)); do
        number=$(head -n 1 "$out/xvfb.display" 2>/dev/null)
        [ -n "$number" ] && break
        kill -0 "$DISPLAY_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ] || ! kill -0 "$DISPLAY_XVFB_PID" 2>/dev/null; then
        echo "Xvfb did not start (see $out/xvfb.log)" >&2
        return 1
    fi
    export DISPLAY=:$number
    unset WAYLAND_DISPLAY
    if ! command xdotool getdisplaygeometry >/dev/null 2>&1; then
        echo "Xvfb on $DISPLAY does not answer (see $out/xvfb.log)" >&2
        return 1
    fi
    [ "$bare" = bare ] && return 0
    # The window manager gives windows their close box, focus and maximise/minimise.
    openbox >"$out/openbox.log" 2>&1 &
    DISPLAY_WM_PID=$!
    for ((i = 0; i < 50; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start (see $out/openbox.log)" >&2
    return 1
}

stop_display() {
    if [ -n "$DISPLAY_WM_PID" ]; then
        kill "$DISPLAY_WM_PID" 2>/dev/null
        wait "$DISPLAY_WM_PID" 2>/dev/null
    fi
    if [ -n "$DISPLAY_XVFB_PID" ]; then
        kill "$DISPLAY_XVFB_PID" 2>/dev/null
        wait "$DISPLAY_XVFB_PID" 2>/dev/null
    fi
    DISPLAY_WM_PID=
    DISPLAY_XVFB_PID=
}
