# A Wayland desktop for the real-window tests: weston on its X11 backend inside a virtual X
# display. The program talks Wayland to weston; the tests drive it with X input sent to weston's
# window and look at the X display's pixels, where weston shows its clients. Sourced after
# lib.sh, whose helpers for finding a window by its X id are replaced here by ones that find it
# by its pixels (a Wayland window has no X id and no global place of its own).
#
# start_wayland OUTDIR sets DISPLAY (weston's X server, for xdotool and xwd), WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR (the test's own, 0700); stop_wayland ends what start_wayland started.

WAYLAND_XVFB_PID=
WAYLAND_WESTON_PID=
WAYLAND_RUNTIME=
# The desktop's background, one colour, so that everything else on the screen is a window.
WAYLAND_BACKGROUND=rgb:20/40/60
# An active window's caption colour, as the platform draws it.
WAYLAND_ACTIVE_CAPTION=rgb:00/00/80
# Where the pointer rests while the tests look at the screen: on the background, off every window.
WAYLAND_REST_X=1020
WAYLAND_REST_Y=764
# How far up and left of that point the pointer's image may reach (twice as far on a scale-2
# output).
WAYLAND_REST_MARGIN=8

start_wayland() {
    local out=$1 number=
    # The server picks a free display number itself and writes it once it listens there, so a
    # server someone else left running (or one in another root, sharing the abstract sockets)
    # is never taken for ours. A strip of X screen beyond weston's 1024x768 window is for the
    # pointer to come in from.
    rm -f "$out/xvfb.display"
    Xvfb -displayfd 3 -noreset -screen 0 1044x788x24 -nolisten tcp 3>"$out/xvfb.display" \
        >"$out/xvfb.log" 2>&1 &
    WAYLAND_XVFB_PID=$!
    for ((i = 0; i < 100; i++)); do
        number=$(head -n 1 "$out/xvfb.display" 2>/dev/null)
        [ -n "$number" ] && break
        kill -0 "$WAYLAND_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ] || ! kill -0 "$WAYLAND_XVFB_PID" 2>/dev/null ||
        ! DISPLAY=:$number xdotool getdisplaygeometry >/dev/null 2>&1; then
        echo "Xvfb did not start (see $out/xvfb.log)" >&2
        return 1
    fi
    export DISPLAY=:$number
    WAYLAND_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-wayland.XXXXXX") || return 1
    chmod 0700 "$WAYLAND_RUNTIME"
    export XDG_RUNTIME_DIR=$WAYLAND_RUNTIME
    export WAYLAND_DISPLAY=tavrin-test-$$
    write_weston_ini "$out/weston.ini"
    weston --config="$out/weston.ini" --backend=x11-backend.so --idle-time=0 \
        --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 >"$out/weston.log" 2>&1 &
    WAYLAND_WESTON_PID=$!
    wait_for_desktop "$WAYLAND_WESTON_PID" || return 1
    sleep 1 # the shell's own clients settle
    pointer_into_weston
}

# write_weston_ini FILE: weston's settings for the tests. No panel, no pictures, no animations:
# a window's pixels are its own the moment it shows.
write_weston_ini() {
    cat >"$1" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-image=${1%/*}/no-background-picture
background-color=0xff204060
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
}

# wait_for_desktop PID: waits until the weston of PID, on WAYLAND_DISPLAY, shows its desktop.
wait_for_desktop() {
    # The desktop shell is ready when its background covers the screen. Weston's first frame
    # can be lost before its X window is mapped, and it draws again only for a change: the
    # pointer's moves over its window are one.
    for ((i = 0; i < 100; i++)); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && [ "$(pixel_at 512 384)" = "32 64 96" ] && break
        kill -0 "$1" 2>/dev/null || break
        command xdotool mousemove $((100 + i % 2)) 100 2>/dev/null
        sleep 0.1
    done
    if [ "$(pixel_at 512 384)" != "32 64 96" ]; then
        echo "weston did not start its desktop (see $WORK/weston*.log)" >&2
        return 1
    fi
}

# Weston follows the X pointer only once it has come into its window.
pointer_into_weston() {
    command xdotool mousemove 1040 784
    sleep 0.2
    command xdotool mousemove "$WAYLAND_REST_X" "$WAYLAND_REST_Y"
    sleep 0.2
}

# start_scaled_weston SCALE: a second weston, its output at SCALE (a high-density screen), its
# X window the same 1024x768 pixels over the first one's; WAYLAND_DISPLAY names it from now on
# (in the test's own shell) and SCALED_WESTON_PID is its process, for stop_scaled_weston.
start_scaled_weston() {
    export WAYLAND_DISPLAY=tavrin-test-$$-scale$1
    write_weston_ini "$WORK/weston-scale$1.ini"
    weston --config="$WORK/weston-scale$1.ini" --backend=x11-backend.so --idle-time=0 \
        --socket="$WAYLAND_DISPLAY" --width=$((1024 / $1)) --height=$((768 / $1)) --scale="$1" \
        >"$WORK/weston-scale$1.log" 2>&1 &
    SCALED_WESTON_PID=$!
    # Its window comes over the first one's, which shows the same background: it is there once
    # X lists two.
    for ((i = 0; i < 100; i++)); do
        [ "$(command xdotool search --name '^Weston Compositor' 2>/dev/null | wc -l)" -ge 2 ] && break
        sleep 0.1
    done
    wait_for_desktop "$SCALED_WESTON_PID" || fail "the weston at scale $1 did not start (see weston-scale$1.log)"
    sleep 1 # the shell's own clients settle
    pointer_into_weston
}

stop_scaled_weston() {
    [ -n "${SCALED_WESTON_PID:-}" ] || return 0
    kill "$SCALED_WESTON_PID" 2>/dev/null
    wait "$SCALED_WESTON_PID" 2>/dev/null
    SCALED_WESTON_PID=
}

stop_wayland() {
    local pid
    for pid in "$WAYLAND_WESTON_PID" "$WAYLAND_XVFB_PID"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    WAYLAND_WESTON_PID=
    WAYLAND_XVFB_PID=
    [ -n "$WAYLAND_RUNTIME" ] && rm -rf "$WAYLAND_RUNTIME"
    WAYLAND_RUNTIME=
}

# pixel_at X Y: the screen's colour there, as "R G B".
pixel_at() {
    xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null |
        pamcut -left "$1" -top "$2" -width 1 -height 1 2>/dev/null | pamdepth 255 |
        pamtopnm -plain 2>/dev/null | tail -n 1 | xargs
}

# screen_shot NAME: the whole screen in $WORK/NAME.pnm, with the pointer resting off the windows.
screen_shot() {
    if [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" != "x:$WAYLAND_REST_X y:$WAYLAND_REST_Y" ]; then
        xdotool mousemove "$WAYLAND_REST_X" "$WAYLAND_REST_Y"
        sleep 0.1 # weston draws the pointer in its new place
    fi
    xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left 0 -top 0 -width 1024 -height 768 |
        pamdepth 255 >"$WORK/$1.pnm"
}

# colour_box IMAGE COLOUR: "left top width height" of the pixels of COLOUR in IMAGE, or nothing.
colour_box() {
    local crops
    crops=$(ppmchange -remainder=rgb:ff/ff/ff "$2" "$2" "$1" 2>/dev/null |
        pnmcrop -white -verbose 2>&1 >/dev/null | sed -n 's/.*Cropping \([0-9]*\) pixels from the \([a-z]*\).*/\2 \1/p')
    local left top right bottom width height
    left=$(awk '$1 == "left" {print $2}' <<<"$crops")
    right=$(awk '$1 == "right" {print $2}' <<<"$crops")
    top=$(awk '$1 == "top" {print $2}' <<<"$crops")
    bottom=$(awk '$1 == "bottom" {print $2}' <<<"$crops")
    read -r width height < <(head -c 64 "$1" | sed -n 2p)
    [ -n "$left$right$top$bottom" ] || return 1
    [ $((width - ${left:-0} - ${right:-0})) -gt 0 ] && [ $((height - ${top:-0} - ${bottom:-0})) -gt 0 ] || return 1
    echo "${left:-0} ${top:-0} $((width - ${left:-0} - ${right:-0})) $((height - ${top:-0} - ${bottom:-0}))"
}

# active_caption NAME: takes screenshot NAME and sets CAPTION to the box of the active window's
# caption on it ("left top width height"); false when no window is active on the screen.
active_caption() {
    screen_shot "$1"
    CAPTION=$(colour_box "$WORK/$1.pnm" "$WAYLAND_ACTIVE_CAPTION") || return 1
    local width height
    read -r _ _ width height <<<"$CAPTION"
    [ "$width" -gt 40 ] && [ "$height" -ge 10 ] && [ "$height" -le 40 ]
}

# caption_moved_from BOX: whether the active caption is now elsewhere than BOX (screenshot "now").
caption_moved_from() { active_caption now && [ "$CAPTION" != "$1" ]; }

# window_box_of NAME: sets WX WY WW WH to the box of everything that is not background on NAME.
window_box_of() {
    local crops
    # The pointer resting in the corner is no window.
    crops=$(ppmmake "$WAYLAND_BACKGROUND" $((1024 - WAYLAND_REST_X + WAYLAND_REST_MARGIN)) $((768 - WAYLAND_REST_Y + WAYLAND_REST_MARGIN)) |
        pnmpaste - $((WAYLAND_REST_X - WAYLAND_REST_MARGIN)) $((WAYLAND_REST_Y - WAYLAND_REST_MARGIN)) "$WORK/$1.pnm" |
        pnmcrop -bg-color="$WAYLAND_BACKGROUND" -verbose 2>&1 >/dev/null)
    local left right top bottom
    left=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the left.*/\1/p' <<<"$crops")
    right=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the right.*/\1/p' <<<"$crops")
    top=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the top.*/\1/p' <<<"$crops")
    bottom=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the bottom.*/\1/p' <<<"$crops")
    WX=${left:-0}
    WY=${top:-0}
    WW=$((1024 - WX - ${right:-0}))
    WH=$((768 - WY - ${bottom:-0}))
}

# screen_is_clear: whether the screen shows no window at all (the last test's are gone).
screen_is_clear() {
    screen_shot clear
    local said
    said=$(ppmmake "$WAYLAND_BACKGROUND" $((1024 - WAYLAND_REST_X + WAYLAND_REST_MARGIN)) $((768 - WAYLAND_REST_Y + WAYLAND_REST_MARGIN)) |
        pnmpaste - $((WAYLAND_REST_X - WAYLAND_REST_MARGIN)) $((WAYLAND_REST_Y - WAYLAND_REST_MARGIN)) "$WORK/clear.pnm" |
        pnmcrop -bg-color="$WAYLAND_BACKGROUND" -verbose 2>&1 >/dev/null)
    [[ $said == *"entirely background"* ]]
}

# new_window_since NAME: takes screenshot "now" and sets WX WY WW WH to the box of what changed
# since screenshot NAME; false when nothing as large as a window did.
new_window_since() {
    screen_shot now
    local said left right top bottom
    said=$(pamarith -difference "$WORK/$1.pnm" "$WORK/now.pnm" 2>/dev/null | pnmcrop -black -verbose 2>&1 >/dev/null)
    left=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the left.*/\1/p' <<<"$said")
    right=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the right.*/\1/p' <<<"$said")
    top=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the top.*/\1/p' <<<"$said")
    bottom=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the bottom.*/\1/p' <<<"$said")
    [[ $said != *"entirely background"* ]] || return 1
    WX=${left:-0}
    WY=${top:-0}
    WW=$((1024 - WX - ${right:-0}))
    WH=$((768 - WY - ${bottom:-0}))
    [ "$WW" -ge 200 ] && [ "$WH" -ge 150 ]
}

# no_x_window TITLE: the program made no X window (it runs on Wayland, not on X through weston).
no_x_window() {
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] ||
        fail "an X window named '$1' appeared: the program is not on Wayland"
}

# wayland_start_editor DIRECTORY [ARGS...]: starts the editor on the Wayland display in DIRECTORY
# with ARGS, its output in $WORK/editor.out and .err (the Wayland requests it makes, too, in
# $WORK/editor.err), and waits until its window is active on the screen; sets CAPTION.
# EDITOR_NAME names the output files of a second copy of the program (default "editor"), which
# keeps the settings of the first.
wayland_start_editor() {
    local place=$1 name=${EDITOR_NAME:-editor}
    shift
    DEMO_LOG=$WORK/$name.out
    DEMO_ERR=$WORK/$name.err
    [ "$name" != editor ] || [ -n "${KEEP_SETTINGS:-}" ] || rm -f "${EDITOR_PROGRAM%/*}/tavedit.ini"
    (cd "$place" && WAYLAND_DEBUG=client exec "$EDITOR_PROGRAM" "$@" >"$DEMO_LOG" 2>"$DEMO_ERR") &
    DEMO_PID=$!
    eventually active_caption "$name-start" || fail "the editor's window never appeared (see $name-start.pnm, $name.err)"
    # Another window's caption may still be going grey.
    settle 0.5
    eventually active_caption "$name-start" || fail "the editor's window went away (see $name-start.pnm)"
}

# wayland_requests PATTERN: the Wayland requests the program made that match PATTERN.
wayland_requests() { grep -E -- "-> .*$1" "$DEMO_ERR"; }

# The helpers of lib.sh that find the window by its X id, for the cases of cases.sh that make
# sense here (see run-wayland-tests.sh): the window is found by its pixels, its title in the
# requests the program made.
start_demo() {
    local name=$1
    shift
    DEMO_LOG=$WORK/$name.out
    DEMO_ERR=$WORK/$name.err
    WAYLAND_DEBUG=client "$DEMO" "$@" >"$DEMO_LOG" 2>"$DEMO_ERR" &
    DEMO_PID=$!
    eventually active_caption "$name-start" || fail "the window never appeared (see $name-start.pnm)"
    wait_for_log '^move ' 50
}

start_editor() { wayland_start_editor "$@"; }

window_geometry() {
    screen_shot geometry
    window_box_of geometry
}

# shown_toplevels: "ID TITLE" of each window the program shows now, from the requests it made:
# a window is shown from a buffer attached to its toplevel's surface until a nil one is, or the
# surface or toplevel goes (ids are used again after that).
shown_toplevels() {
    grep -E -- '-> (xdg_wm_base@[0-9]+\.get_xdg_surface|xdg_surface@[0-9]+\.get_toplevel|xdg_toplevel@[0-9]+\.(set_title|destroy)|wl_surface@[0-9]+\.(attach|destroy))\(' "$DEMO_ERR" |
        sed -E 's/^.*-> //' |
        awk '
            function object(text) { sub(/^[a-z_]+@/, "", text); sub(/[^0-9].*$/, "", text); return text }
            /^xdg_wm_base/ { split($0, a, /@/); surface_of[object(a[3])] = object(a[4]); next }
            /^xdg_surface@[0-9]+\.get_toplevel/ {
                top = object(substr($0, index($0, "xdg_toplevel@")))
                s = surface_of[object($0)]; top_of[s] = top; title[top] = ""; shown[top] = 0; next
            }
            /^xdg_toplevel@[0-9]+\.set_title/ {
                t = $0; sub(/^[^"]*"/, "", t); sub(/"\)$/, "", t); title[object($0)] = t; next
            }
            /^xdg_toplevel@[0-9]+\.destroy/ { delete shown[object($0)]; next }
            /^wl_surface@[0-9]+\.attach\(nil/ { if (object($0) in top_of) shown[top_of[object($0)]] = 0; next }
            /^wl_surface@[0-9]+\.attach/ { if (object($0) in top_of) shown[top_of[object($0)]] = 1; next }
            /^wl_surface@[0-9]+\.destroy/ { s = object($0); if (s in top_of) { delete shown[top_of[s]]; delete top_of[s] } }
            END { for (top in shown) if (shown[top]) print top, title[top] }'
}

# wait_for_window PATTERN: the toplevel id of a window shown with a title matching PATTERN, once
# there is one; fails after about ten seconds, or at once when the program has ended.
wait_for_window() {
    local found
    for ((i = 0; i < 100; i++)); do
        found=$(shown_toplevels | awk -v p="$1" '{ id = $1; sub(/^[0-9]+ /, ""); if ($0 ~ p) { print id; exit } }')
        [ -n "$found" ] && echo "$found" && return 0
        kill -0 "$DEMO_PID" 2>/dev/null ||
            fail "the program ended before a window named '$1' appeared: $(tail -n 3 "$DEMO_ERR" | tr '\n' '|')"
        sleep 0.1
    done
    return 1
}

# visible_matching PATTERN: how many windows the program shows with a title matching PATTERN.
visible_matching() { shown_toplevels | awk -v p="$1" '{ sub(/^[0-9]+ /, "") } $0 ~ p' | wc -l; }

window_title() { wayland_requests 'set_title\(' | tail -n 1 | sed 's/.*set_title("\(.*\)")$/\1/'; }
title_is() { [ "$(window_title)" = "$1" ]; }

# The title is not the X server's to tell; fail messages that ask xdotool for it get this.
xdotool() {
    if [ "${1:-}" = getwindowname ]; then
        window_title
    else
        command xdotool "$@"
    fi
}

# Weston binds no key to close a window: Alt+F4 reaches the program, whose system menu closes it.
close_by_window_manager() { xdotool key --clearmodifiers alt+F4; }
