# The real-window tests on a Wayland desktop (see wayland.sh): each function wayland_NAME runs
# in its own subshell and fails through `fail`.
#
# Cases of the X11 suite (cases.sh) that do not run here, and why:
# - the middle button and the primary selection: weston 10 offers no primary-selection protocol
#   (zwp_primary_selection_device_manager_v1 is not among its globals), so nothing can be offered
#   or pasted, and xclip reaches only the X display;
# - the clipboard with xclip (the round trip with the host, sharing with other programs): weston's
#   X11 backend does not hand the X display's clipboard to its Wayland clients; the clipboard
#   between two copies of the program is tested here instead;
# - the main window taking the keyboard back from the help window: it gives windows the keyboard
#   by their X ids (xdotool windowactivate), which a Wayland window does not have;
# - the wheel in the help window and the keyboard layouts: own versions here (the help window
#   found by its caption; the layouts' table less its dead keys under Shift or AltGr, which lose
#   typing here: see the case for them).

wayland_the_main_window_and_a_message_box_appear_and_answer() {
    local place=$WORK/message-box
    mkdir -p "$place"
    printf 'kept' >"$place/kept.txt"
    wayland_start_editor "$place" kept.txt
    no_x_window 'TavrinEdit'
    local main=$CAPTION
    window_box_of editor-start
    [ "$WW" -ge 300 ] && [ "$WH" -ge 200 ] || fail "the main window is ${WW}x$WH (see editor-start.pnm)"
    # The main window's menu bar is drawn just below its caption: its white shows there.
    read -r cl ct cw ch <<<"$main"
    [ "$(pamcut -left $((cl + 1)) -top $((ct + ch + 3)) -width 1 -height 1 "$WORK/editor-start.pnm" |
        pamtopnm -plain | tail -n 1 | xargs)" = "255 255 255" ] || fail "no menu bar below the caption (see editor-start.pnm)"
    type_text 'Z'
    xdotool key alt+f
    settle 0.2
    xdotool key c
    eventually caption_moved_from "$main" || fail "no message box became active (see now.pnm)"
    local box=$CAPTION
    read -r _ _ bw _ <<<"$box"
    read -r _ _ mw _ <<<"$main"
    [ "$bw" -ne "$mw" ] || fail "the active caption is as wide as the main window's: no message box"
    # Its owner is told to the compositor, which keeps it above and places it by its owner.
    wayland_requests 'set_parent\(xdg_toplevel@[0-9]+\)' >/dev/null ||
        fail "the message box was not given its owner window"
    cp "$WORK/now.pnm" "$WORK/message-box.pnm"
    # Cancel keeps the document: the main window is active again where it was.
    xdotool key Escape
    eventually active_caption back || fail "no window is active after the message box"
    [ "$CAPTION" = "$main" ] || fail "after Cancel the active caption is at $CAPTION, not $main (see back.pnm)"
    file_is "$place/kept.txt" 'kept' || fail "Cancel changed the file"
    # Exit asks again; No leaves the file as it was and ends the program.
    xdotool key alt+f
    settle 0.2
    xdotool key x
    eventually caption_moved_from "$main" || fail "Exit asked nothing (see now.pnm)"
    xdotool key n
    wait_exit 0
    file_is "$place/kept.txt" 'kept' || fail "No changed the file"
}

wayland_a_file_from_the_command_line_is_typed_into_and_saved_by_keys() {
    local place=$WORK/typing
    mkdir -p "$place"
    printf 'first line\r\nsecond line' >"$place/notes.txt"
    wayland_start_editor "$place" notes.txt
    # Plain keys only: weston reads the X keys through a keymap of its own, so the spare keys
    # xdotool remaps for other characters do not reach it.
    type_text 'Typed on Wayland, (x+y)*[z] ~ "q" <tag>'
    xdotool key Return
    settle
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/notes.txt" $'Typed on Wayland, (x+y)*[z] ~ "q" <tag>\r\nfirst line\r\nsecond line' ||
        fail "after Save the file holds '$(od -c "$place/notes.txt" | head -5)'"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

wayland_the_caption_drag_moves_the_window() {
    local place=$WORK/drag
    mkdir -p "$place"
    wayland_start_editor "$place"
    local before=$CAPTION x y width dx=90
    read -r x y width _ <<<"$before"
    # The compositor places each new window further on: the drag goes the way that keeps the
    # whole caption on the screen.
    [ $((x + width + dx)) -le 1024 ] || dx=-90
    xdotool mousemove --sync $((x + width / 2)) $((y + 8)) mousedown 1
    sleep 0.2
    xdotool mousemove --sync $((x + width / 2 + dx / 2)) $((y + 38))
    sleep 0.1
    xdotool mousemove --sync $((x + width / 2 + dx)) $((y + 68))
    sleep 0.2
    xdotool mouseup 1
    eventually caption_moved_from "$before" || fail "the window did not move (see now.pnm)"
    [ "$CAPTION" = "$((x + dx)) $((y + 60)) ${before#* * }" ] ||
        fail "the caption went from $before to $CAPTION, not by $dx,60"
    # The program still takes the keyboard and its own menus where it now is.
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

wayland_text_copied_in_one_program_is_pasted_in_another() {
    local place=$WORK/clipboard
    mkdir -p "$place"
    # Windows-1252 beyond ASCII (u-umlaut FC, sharp s DF, euro 80) goes to the host as UTF-8 and
    # comes back as the same bytes.
    printf 'first Gr\xfc\xdfe\r\nsecond \x80' >"$place/from.txt"
    wayland_start_editor "$place" from.txt
    FIRST_EDITOR_PID=$DEMO_PID
    trap 'kill "$FIRST_EDITOR_PID" 2>/dev/null; stop_demo' EXIT
    xdotool key alt+e
    settle 0.2
    xdotool key s
    settle 0.2
    xdotool key alt+e
    settle 0.2
    xdotool key c
    settle
    # The second program's window takes the keyboard as it shows (weston gives it to a new
    # window); the first one keeps offering the text. (Both captions stay drawn active: the
    # program's activation is its own, a host's focus leaving does not end it.)
    screen_shot first-alone
    DEMO_LOG=$WORK/second.out
    DEMO_ERR=$WORK/second.err
    (cd "$place" && WAYLAND_DEBUG=client exec "$EDITOR_PROGRAM" to.txt >"$DEMO_LOG" 2>"$DEMO_ERR") &
    DEMO_PID=$!
    eventually new_window_since first-alone || fail "the second program's window never appeared (see now.pnm)"
    settle 0.5
    xdotool key alt+e
    settle 0.2
    xdotool key p
    settle
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/to.txt" $'first Gr\xfc\xdfe\r\nsecond \x80' ||
        fail "the pasted and saved file holds '$(od -c "$place/to.txt" 2>/dev/null | head -3)'"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

wayland_a_release_outside_the_window_ends_the_drag() {
    start_demo release
    window_geometry
    # Press in the pane, drag and release to the right of the window, on the desktop.
    xdotool mousemove --sync $((WX + 100)) $((WY + 120)) mousedown 1
    xdotool mousemove --sync $((WX + 200)) $((WY + 130))
    xdotool mousemove --sync $((WX + WW + 40)) $((WY + 140))
    settle 0.2
    xdotool mouseup 1
    settle
    grep -q '^pane-drag ' "$DEMO_LOG" || fail "no moves during the drag"
    local up
    up=$(grep '^pane-up ' "$DEMO_LOG" | tail -n 1)
    [ -n "$up" ] || fail "the release outside the window was not delivered"
    [ "$(cut -d' ' -f2 <<<"$up")" -gt "$((WW - 20))" ] || fail "the release was placed at '$up', not where the pointer left"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

# The wheel over the text, as on X11: SDL's wayland driver gives the compositor's axis events.
wayland_the_wheel_scrolls_the_editing_window() {
    test_the_wheel_scrolls_the_editing_window_three_lines_a_notch
}

# Weston's X11 backend follows the X display's layout (setxkbmap): each layout's own characters,
# AltGr's and its dead keys' arrive once, as on X11. The rows of the X11 table less the dead keys
# under Shift or AltGr (below); the dead ^ of the German layout is pressed on its own key, left
# of 1 (keycode 49), where xdotool would take the one under AltGr.
wayland_every_keyboard_layouts_characters_arrive_once() {
    local place=$WORK/layouts
    mkdir -p "$place"
    type_on_layouts "$place" \
        'de;;a b 49 e c d;abêcd' \
        'de;;ISO_Level3_Shift+e ISO_Level3_Shift+q ISO_Level3_Shift+m ISO_Level3_Shift+2 ISO_Level3_Shift+minus;€@µ²–' \
        'de;;ssharp adiaeresis shift+odiaeresis udiaeresis less ISO_Level3_Shift+less;ßäÖü<|' \
        'fr;;a b dead_circumflex e c d;abêcd' \
        'fr;;eacute egrave agrave ccedilla ISO_Level3_Shift+e;éèàç€' \
        'es;;dead_acute a ntilde ISO_Level3_Shift+e exclamdown;áñ€¡' \
        'gb;;sterling ISO_Level3_Shift+4 shift+2 numbersign;£€"#' \
        'us;intl;dead_acute e dead_grave a ISO_Level3_Shift+q ISO_Level3_Shift+5;éàä€'
}

# A dead key under Shift or AltGr, the modifier let go before the dead key (as xdotool does),
# types its letter once: SDL's Wayland driver composes it with the unshifted dead key and hands
# on no press for the dead key, which the program's own reading of the keyboard mends.
wayland_a_dead_key_under_shift_or_altgr_loses_no_typing() {
    local place=$WORK/dead-keys
    mkdir -p "$place"
    type_on_layouts "$place" \
        'de;;a ISO_Level3_Shift+adiaeresis e c d;aêcd' \
        'es;;a dead_diaeresis u b;aüb' \
        'fr;;a dead_diaeresis i b;aïb'
}

# no_help_window_shown: whether the program shows no help window now.
no_help_window_shown() { [ "$(visible_matching '^Help - ')" -eq 0 ]; }

# The help window scrolls with the wheel over it, and comes back with the same notches up. It
# is found by its caption, active over the main window; its rows are compared below that.
wayland_the_wheel_scrolls_the_help_window() {
    local place=$WORK/wheel-help
    mkdir -p "$place"
    wayland_start_editor "$place"
    local main=$CAPTION
    xdotool key F1
    wait_for_window '^Help - ' >/dev/null || fail "the help window did not open"
    eventually caption_moved_from "$main" || fail "the help window is not active (see now.pnm)"
    settle 0.5
    local left top width height
    read -r left top width height <<<"$CAPTION"
    local cx=$((left + width / 2)) cy=$((top + height + 80))
    local rows="$((left + 4)) $((top + height + 8)) $((left + width - 30)) $((top + height + 150))"
    screen_shot help-wheel-top
    turn_wheel "$cx" "$cy" 5 5
    settle
    screen_shot help-wheel-down
    # shellcheck disable=SC2086
    ! same_pixels "$WORK/help-wheel-top.pnm" "$WORK/help-wheel-down.pnm" $rows ||
        fail "two notches of the wheel did not scroll the help window (see help-wheel-down.pnm)"
    turn_wheel "$cx" "$cy" 4 4
    settle
    screen_shot help-wheel-back
    # shellcheck disable=SC2086
    same_pixels "$WORK/help-wheel-top.pnm" "$WORK/help-wheel-back.pnm" $rows ||
        fail "two notches back up did not show the top of the help again (see help-wheel-back.pnm)"
    xdotool key alt+F4
    eventually no_help_window_shown || fail "Alt+F4 did not close the help window"
    settle 0.5
    exit_by_menu
}

# AltGr alone does nothing on Wayland too (the program tells it from its own reading of the
# keyboard there).
wayland_altgr_alone_leaves_typing_in_the_document() {
    test_altgr_alone_leaves_typing_in_the_document
}

# The desktop's own way back for a minimised window: weston's window switcher (Super+Tab).
bring_back_by_the_window_switcher() {
    xdotool keydown super
    xdotool key Tab
    sleep 0.3
    xdotool keyup super
}

# screen_shows_window_of WIDTH HEIGHT: whether the screen (screenshot "shown") shows a window of
# that size.
screen_shows_window_of() {
    screen_shot shown
    window_box_of shown
    [ "$WW" -eq "$1" ] && [ "$WH" -eq "$2" ]
}

# last_state_is TEXT: whether the program's last report of its size ends with TEXT.
last_state_is() { [[ "$(grep '^size ' "$DEMO_LOG" | tail -n 1)" == *"$1" ]]; }

# Maximise and restore through the system menu follow the compositor (its size, the program's
# IsZoomed). The compositor says nothing of a minimised window, nor of its coming back: brought
# back by the desktop, the window is restored for the program too, the next time it is minimised
# as well.
wayland_the_system_menu_maximises_restores_and_minimises() {
    start_demo states
    window_geometry
    local width=$WW height=$WH
    click_at $((WX + 10)) $((WY + 10))
    settle
    xdotool key x
    eventually screen_shows_window_of 1024 768 || fail "Maximize left the window ${WW}x$WH (see shown.pnm)"
    eventually last_state_is "rect 0 0 1024 768 zoomed=1 iconic=0" ||
        fail "the program's maximised state is '$(grep '^size ' "$DEMO_LOG" | tail -n 1)'"
    click_at 10 10
    settle
    xdotool key r
    eventually screen_shows_window_of "$width" "$height" || fail "Restore left the window ${WW}x$WH (see shown.pnm)"
    eventually last_state_is "zoomed=0 iconic=0" || fail "the program did not hear the window restored"
    local round
    for round in 1 2; do
        click_at $((WX + 10)) $((WY + 10))
        settle
        xdotool key n
        eventually screen_is_clear || fail "Minimize left a window on the screen (round $round, see clear.pnm)"
        eventually last_state_is "iconic=1" || fail "the program did not hear the window minimised (round $round)"
        bring_back_by_the_window_switcher
        eventually screen_shows_window_of "$width" "$height" ||
            fail "the window did not come back (round $round, see shown.pnm)"
        eventually last_state_is "zoomed=0 iconic=0" ||
            fail "brought back, the window is still minimised for the program (round $round): $(grep '^size ' "$DEMO_LOG" | tail -n 1)"
    done
    close_by_window_manager
    wait_exit 0
}

# ink_in NAME LEFT TOP WIDTH HEIGHT: whether screenshot NAME has black pixels (text) there.
ink_in() {
    local box
    box=$(pamcut -left "$2" -top "$3" -width "$4" -height "$5" "$WORK/$1.pnm" >"$WORK/ink.pnm" &&
        colour_box "$WORK/ink.pnm" rgb:00/00/00) && [ -n "$box" ]
}

# shows_text_below_its_menu NAME: takes screenshot NAME and tells whether the window on it shows
# text below its caption and menu bar.
shows_text_below_its_menu() {
    screen_shot "$1"
    window_box_of "$1"
    ink_in "$1" $((WX + 4)) $((WY + 48)) $((WW - 8)) 30
}

# The editor minimised from its system menu and brought back by the desktop shows its text and
# takes typing into it, drawn.
wayland_a_minimised_editor_brought_back_shows_and_takes_its_text() {
    local place=$WORK/minimised
    mkdir -p "$place"
    printf 'hello' >"$place/kept.txt"
    wayland_start_editor "$place" kept.txt
    window_box_of editor-start
    local width=$WW height=$WH
    xdotool key alt+space
    settle 0.3
    xdotool key n
    eventually screen_is_clear || fail "Minimize left a window on the screen (see clear.pnm)"
    bring_back_by_the_window_switcher
    eventually screen_shows_window_of "$width" "$height" || fail "the window did not come back (see shown.pnm)"
    type_text 'XY'
    eventually shows_text_below_its_menu brought-back || fail "the window brought back shows no text (see brought-back.pnm)"
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/kept.txt" 'XYhello' || fail "the saved file holds '$(cat "$place/kept.txt")'"
    exit_by_menu
}

# ink_height NAME LEFT TOP WIDTH HEIGHT: how many rows of that part of screenshot NAME hold ink
# (anything not white), from the first to the last.
ink_height() {
    local said top bottom
    said=$(pamcut -left "$2" -top "$3" -width "$4" -height "$5" "$WORK/$1.pnm" |
        pnmcrop -white -verbose 2>&1 >/dev/null)
    [[ $said != *"entirely background"* ]] || return 1
    top=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the top.*/\1/p' <<<"$said")
    bottom=$(sed -n 's/.*Cropping \([0-9]*\) pixels from the bottom.*/\1/p' <<<"$said")
    echo $(($5 - ${top:-0} - ${bottom:-0}))
}

# At twice the pixels, however the scale comes (the user's TAVRIN_SCALE on a scale-1 desktop, or
# a compositor's output at scale 2 with no setting): the window's image has two screen pixels
# for each of the program's, its text twice as tall as at scale 1 and drawn at the screen's
# pixels (not the scale-1 image stretched), its frames exactly the scale-1 image doubled, and a
# click lands on the program pixel aimed at.
wayland_at_twice_the_pixels_text_is_sharp_and_clicks_land_where_aimed() {
    trap 'stop_demo; stop_scaled_weston' EXIT
    local text='Hello, world! (x+y)*[z] ~ 0123' pl pt cl ct cb width height
    reference scale2 "$text"
    read -r pl pt _ _ <<<"$PANE"
    read -r cl ct _ cb <<<"$CARET"
    pamenlarge 2 "$WORK/scale2-ref.pnm" >"$WORK/scale2-stretched.pnm"
    read -r width height < <(head -c 64 "$WORK/scale2-ref.pnm" | sed -n 2p)
    start_demo scale-one
    type_text "$text"
    settle 0.5
    screen_shot scale-one
    window_box_of scale-one
    local one
    one=$(ink_height scale-one $((WX + pl)) $((WY + ct)) $((cl - pl)) $((cb - ct))) ||
        fail "no text at scale 1 (see scale-one.pnm)"
    close_by_window_manager
    wait_exit 0
    local how
    for how in TAVRIN_SCALE output; do
        if [ "$how" = output ]; then
            start_scaled_weston 2
            start_demo scale-two-output
        else
            TAVRIN_SCALE=2 start_demo scale-two-setting
        fi
        type_text "$text"
        settle 0.5
        screen_shot "scale-two-$how"
        window_box_of "scale-two-$how"
        [ "$WW" -eq $((2 * width)) ] && [ "$WH" -eq $((2 * height)) ] ||
            fail "$how: the window is ${WW}x$WH on the screen for a window of ${width}x$height"
        local shot=$WORK/scale-two-$how-window.pnm two
        pamcut -left "$WX" -top "$WY" -width "$WW" -height "$WH" "$WORK/scale-two-$how.pnm" >"$shot"
        two=$(ink_height "scale-two-$how" $((WX + 2 * pl)) $((WY + 2 * ct)) $((2 * (cl - pl))) $((2 * (cb - ct)))) ||
            fail "$how: no text (see scale-two-$how.pnm)"
        [ "$two" -ge $((2 * one - 1)) ] && [ "$two" -le $((2 * one + 1)) ] ||
            fail "$how: the text is $two pixels tall, at scale 1 $one"
        same_pixels "$shot" "$WORK/scale2-stretched.pnm" 0 0 $((2 * pl)) "$WH" &&
            same_pixels "$shot" "$WORK/scale2-stretched.pnm" 0 $((2 * cb)) "$WW" "$WH" ||
            fail "$how: frames differ from the scale-1 image doubled (see scale-two-$how.pnm)"
        local row="$((2 * pl)) $((2 * ct)) $((2 * cl)) $((2 * cb))" squares mixed dark inked stem odd
        local was_dark was_inked
        # shellcheck disable=SC2086
        read -r squares mixed dark inked stem odd <<<"$(sharpness "$shot" $row)"
        # shellcheck disable=SC2086
        read -r _ _ was_dark was_inked _ _ <<<"$(sharpness "$WORK/scale2-stretched.pnm" $row)"
        [ "$squares" -gt 200 ] && [ $((2 * mixed)) -gt "$squares" ] && [ "$odd" -gt 0 ] ||
            fail "$how: glyph edges fall on the scale-1 grid ($mixed of $squares squares mixed, $odd odd runs)"
        [ "$stem" -eq 2 ] || fail "$how: stems are $stem screen pixels wide"
        [ $((dark * was_inked)) -gt $((was_dark * inked)) ] ||
            fail "$how: the text is blurred: $dark of $inked pixels at full ink, stretched $was_dark of $was_inked"
        click_at $((WX + 2 * (pl + 10) + 1)) $((WY + 2 * (pt + 5) + 1))
        wait_for_log '^pane-down 10 5$'
        close_by_window_manager
        wait_exit 0
    done
}

# pointer_image NAME LEFT TOP WIDTH HEIGHT: screenshot NAME and, in NAME-pointer.pnm, its pixels
# there (where the pointer is).
pointer_image() {
    xwd -root -silent | xwdtopnm 2>/dev/null | pamdepth 255 >"$WORK/$1.pnm"
    pamcut -left "$2" -top "$3" -width "$4" -height "$5" "$WORK/$1.pnm" >"$WORK/$1-pointer.pnm"
}

# replace_all_ended: whether the program says the busy cursor went (a long Replace All ended).
replace_all_ended() { grep -q 'busy cursor gone' "$DEMO_LOG"; }

# A Replace All of a few seconds shows the busy cursor where the pointer is over the window,
# drawn by the compositor from the program's cursor, and the usual one once it has ended. The
# pointer comes into the window while the work runs (the program must hear of it then to show
# its cursor there), onto the menu bar, whose pixels the work does not change: only the menu
# bar's band is compared, while the work runs, after, and with the pointer away.
wayland_a_long_replace_all_shows_the_busy_cursor() {
    local place=$WORK/busy ini=${EDITOR_PROGRAM%/*}/tavedit.ini
    mkdir -p "$place"
    # 960,000 matches: seconds of work, more than the first looks below take.
    awk 'BEGIN { for (i = 0; i < 60; i++) { for (j = 0; j < 16000; j++) printf "a "; printf "\r\n" } }' >"$place/words.txt"
    printf '[TavrinEdit 1.0]\nRepCaseSensitive=1\nRepWholeWords=1\nRepPrompt=0\nRepStartAtTop=1\n' >"$ini"
    export TAVRIN_TRACE_BUSY_CURSOR=1
    KEEP_SETTINGS=1 wayland_start_editor "$place" words.txt
    local left top width height
    read -r left top width height <<<"$CAPTION"
    local x=$((left + width - 40)) y=$((top + height + 3)) band
    band="$((x - 12)) $((top + height + 1)) 40 16"
    replace_all_by_dialog a b
    settle 0.5
    xdotool mousemove "$x" "$y"
    settle 0.7
    # shellcheck disable=SC2086
    pointer_image busy-pointer $band
    grep -q 'busy cursor shown' "$DEMO_LOG" || fail "no busy cursor 1.2 s into Replace All"
    grep -q 'busy cursor gone' "$DEMO_LOG" && fail "Replace All ended too soon to be seen at work"
    # The work takes seconds, more on a loaded machine.
    for _ in 1 2 3 4 5 6; do eventually replace_all_ended && break; done
    replace_all_ended || fail "the busy cursor stayed after Replace All"
    settle 0.5
    # shellcheck disable=SC2086
    pointer_image after-pointer $band
    xdotool mousemove "$WAYLAND_REST_X" "$WAYLAND_REST_Y"
    settle 0.3
    # shellcheck disable=SC2086
    pointer_image bare-pointer $band
    ! cmp -s "$WORK/busy-pointer-pointer.pnm" "$WORK/bare-pointer-pointer.pnm" ||
        fail "no pointer was drawn over the window while Replace All ran (see busy-pointer.pnm)"
    ! cmp -s "$WORK/after-pointer-pointer.pnm" "$WORK/bare-pointer-pointer.pnm" ||
        fail "no pointer was drawn over the window after Replace All (see after-pointer.pnm)"
    ! cmp -s "$WORK/busy-pointer-pointer.pnm" "$WORK/after-pointer-pointer.pnm" ||
        fail "the pointer looked the same while Replace All ran as after (see busy-pointer.pnm)"
    xdotool key Escape
    settle 0.3
    rm -f "$ini"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    settle 0.5
    xdotool key n
    wait_exit 0
}

# A message box is told its owner (the compositor places it, and keeps it above the owner): a
# click on the owner leaves the box where it was, on top and active, and its keys answer it.
wayland_a_click_on_the_owner_under_a_message_box_leaves_the_box_answering() {
    local place=$WORK/owner
    mkdir -p "$place"
    printf 'kept' >"$place/kept.txt"
    wayland_start_editor "$place" kept.txt
    local main=$CAPTION
    window_box_of editor-start
    local ox=$WX oy=$WY ow=$WW oh=$WH
    type_text 'Z'
    xdotool key alt+f
    settle 0.2
    xdotool key x
    eventually caption_moved_from "$main" || fail "Exit asked nothing (see now.pnm)"
    local box=$CAPTION
    wayland_requests 'set_parent\(xdg_toplevel@[0-9]+\)' >/dev/null ||
        fail "the message box was not given its owner window"
    # The owner's lower left corner, unless the box (placed anywhere, less than 150 pixels
    # tall) covers it: then its upper right one.
    local x=$((ox + 12)) y=$((oy + oh - 12)) bl bt bw
    read -r bl bt bw _ <<<"$box"
    if [ "$x" -ge "$bl" ] && [ "$x" -lt $((bl + bw)) ] && [ "$y" -ge "$bt" ] && [ "$y" -lt $((bt + 150)) ]; then
        x=$((ox + ow - 12)) y=$((oy + 60))
    fi
    click_at "$x" "$y"
    settle 0.5
    active_caption clicked-owner && [ "$CAPTION" = "$box" ] ||
        fail "after a click on its owner the message box is not active at $box (see clicked-owner.pnm)"
    xdotool key n
    wait_exit 0
    file_is "$place/kept.txt" 'kept' || fail "No saved the file"
}
