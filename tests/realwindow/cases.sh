# The real-window tests: each function test_NAME runs in its own subshell on the test display
# and fails through `fail`. They check what a person at the screen would check.

test_opens_with_its_title_and_closes_by_the_close_box() {
    start_demo close
    [ "$(xdotool getwindowname "$WINDOW")" = "Platform Demo" ] || fail "title is '$(xdotool getwindowname "$WINDOW")'"
    screenshot close
    close_by_window_manager
    wait_exit 0
    grep -q '^syscommand 0xf060$' "$DEMO_LOG" || fail "the close box did not arrive as SC_CLOSE"
}

test_typed_text_looks_as_on_the_headless_backend() {
    start_demo typed
    type_text 'Hello, world! (x+y)*[z] ~ 0123'
    xdotool key Return
    type_text 'Second: a_b=c; "q" <tag>'
    reference typed $'Hello, world! (x+y)*[z] ~ 0123\rSecond: a_b=c; "q" <tag>'
    eventually shows_reference typed || fail "typed text differs from the headless rendering (see typed.png, typed-ref.png)"
    # Alt+F opens the File menu and its mnemonic x chooses Exit.
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
    grep -q '^command 5$' "$DEMO_LOG" || fail "Exit did not arrive as its command"
}

test_menu_commands_change_text_and_title_in_the_character_set() {
    start_demo menu
    type_text 'grüße €x'
    type_text 'Ж' # not in the character set: refused
    settle
    xdotool key alt+f
    settle 0.2
    xdotool key u
    settle
    # Alt alone selects the menu bar; the mnemonics then open File and choose Title from text.
    xdotool key alt
    settle 0.2
    xdotool key f
    settle 0.2
    xdotool key t
    eventually title_is "Platform Demo - GRÜßE €X" || fail "title is '$(xdotool getwindowname "$WINDOW")'"
    reference menu $'GR\xdc\xdfE \x80X'
    eventually shows_reference menu || fail "upper-cased text differs from the headless rendering"
    close_by_window_manager
    wait_exit 0
}

test_named_keys_arrive_with_the_shift_state_held() {
    start_demo keys
    # host key, expected "key VK shift ctrl" line
    local cases=(
        "shift+F5|key 116 shift=1 ctrl=0"
        "ctrl+Home|key 36 shift=0 ctrl=1"
        "F1|key 112 shift=0 ctrl=0"
        "F12|key 123 shift=0 ctrl=0"
        "Insert|key 45 shift=0 ctrl=0"
        "ctrl+shift+Delete|key 46 shift=1 ctrl=1"
        "Prior|key 33 shift=0 ctrl=0"
        "shift+Next|key 34 shift=1 ctrl=0"
        "End|key 35 shift=0 ctrl=0"
        "Left|key 37 shift=0 ctrl=0"
        "Up|key 38 shift=0 ctrl=0"
        "Right|key 39 shift=0 ctrl=0"
        "Down|key 40 shift=0 ctrl=0"
        "Tab|key 9 shift=0 ctrl=0"
        "Escape|key 27 shift=0 ctrl=0"
        "Shift_R+F2|key 113 shift=1 ctrl=0"
    )
    local entry
    for entry in "${cases[@]}"; do
        xdotool key "${entry%%|*}"
    done
    wait_for_log '^key 113 ' 50
    local expected actual
    expected=$(printf '%s\n' "${cases[@]}" | sed 's/.*|//')
    actual=$(grep '^key ' "$DEMO_LOG")
    [ "$expected" = "$actual" ] || fail "keys arrived as: $(tr '\n' '|' <<<"$actual")"
    close_by_window_manager
    wait_exit 0
}

test_capture_keeps_the_drag_and_double_clicks_go_to_classes_that_ask() {
    start_demo mouse
    window_geometry
    # Press in the pane, drag and release far to the right of the window.
    xdotool mousemove --sync $((WX + 100)) $((WY + 120)) mousedown 1
    xdotool mousemove --sync $((WX + WW + 150)) $((WY + 140))
    settle 0.2
    xdotool mouseup 1
    settle
    local up
    up=$(grep '^pane-up ' "$DEMO_LOG" | tail -n 1)
    [ -n "$up" ] || fail "the release outside the window was not delivered"
    local x
    x=$(cut -d' ' -f2 <<<"$up")
    [ "$x" -gt "$WW" ] || fail "release reported at x=$x, inside the window"
    grep -q '^pane-drag ' "$DEMO_LOG" || fail "no moves during the capture"
    # The pane's class asks for double-clicks; the main window's does not.
    double_click_at $((WX + 200)) $((WY + 150))
    double_click_at $((WX + 200)) $((WY + WH - 8))
    settle
    grep -q '^pane-dblclk ' "$DEMO_LOG" || fail "the pane got no double-click"
    [ "$(grep -c '^main-down ' "$DEMO_LOG")" -eq 2 ] || fail "the main window did not get two plain clicks"
    ! grep -q '^main-dblclk' "$DEMO_LOG" || fail "the main window got a double-click it did not ask for"
    close_by_window_manager
    wait_exit 0
}

test_clipboard_round_trip_with_the_host() {
    start_demo copy
    type_text 'Grüße'
    xdotool key Return
    type_text 'zwei €'
    settle
    xdotool key ctrl+c
    clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
    eventually clipboard_is $'Grüße\nzwei €' ||
        fail "the host got '$(xclip -o -selection clipboard 2>/dev/null)'"
    close_by_window_manager
    wait_exit 0

    # xclip serves the host's text until the test ends.
    # LF and CR LF line ends, a character the set lacks and a malformed byte.
    printf 'from host é\nline two Ж\r\nthird\xff' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    local server=$!
    start_demo paste
    xdotool key ctrl+v
    reference paste $'from host \xe9\rline two ?\rthird?'
    eventually shows_reference paste || fail "pasted text differs from the headless rendering"
    kill "$server" 2>/dev/null
    close_by_window_manager
    wait_exit 0
}

test_host_moves_maximise_and_minimise_reach_the_program() {
    start_demo frame
    no_host_frame
    xdotool windowmove --sync "$WINDOW" 200 150 >/dev/null 2>&1 || true
    settle
    window_geometry
    grep -q "^move 0 rect $WX $WY $((WX + WW)) $((WY + WH)) zoomed=0 iconic=0$" "$DEMO_LOG" ||
        fail "GetWindowRect did not follow the move to $WX,$WY"
    # The window manager moves the window by its own caption, dragged with the mouse.
    drag_caption 60 40
    window_geometry
    [ "$WX" -eq 260 ] && [ "$WY" -eq 190 ] || fail "dragging the caption left the window at $WX,$WY"
    grep -q "^move 0 rect 260 190 $((260 + WW)) $((190 + WH)) zoomed=0 iconic=0$" "$DEMO_LOG" ||
        fail "GetWindowRect did not follow the drag"
    # Maximise from the system menu (its box at the caption's left, then x): the window manager
    # places the window.
    click_at $((WX + 10)) $((WY + 10))
    settle
    xdotool key x
    settle 0.5
    window_geometry
    grep -q "^size 2 rect .* zoomed=1 iconic=0$" "$DEMO_LOG" || fail "maximising was not reported"
    [ "$WW" -eq 1024 ] || fail "the window manager did not maximise the window (${WW}x$WH)"
    [ "$(grep ' rect ' "$DEMO_LOG" | tail -n 1 | cut -d' ' -f3-)" = \
        "rect $WX $WY $((WX + WW)) $((WY + WH)) zoomed=1 iconic=0" ] ||
        fail "the maximised window's rectangle is not the host's $WX $WY ${WW}x$WH"
    screenshot maximised
    # Restore from the system menu opened by its box at the caption's left.
    click_at $((WX + 10)) $((WY + 10))
    settle
    xdotool key r
    settle 0.5
    grep -q "^size 0 rect .* zoomed=0 iconic=0$" "$DEMO_LOG" || fail "restoring was not reported"
    # A size the host gives is the window's size, and the pane follows it.
    xdotool windowsize --sync "$WINDOW" 600 400 >/dev/null 2>&1 || true
    settle
    window_geometry
    [ "$WW" -eq 600 ] && [ "$WH" -eq 400 ] || fail "the host did not resize the window (${WW}x$WH)"
    grep -q "^size 0 rect $WX $WY $((WX + 600)) $((WY + 400)) zoomed=0 iconic=0$" "$DEMO_LOG" ||
        fail "the new size was not reported"
    screenshot resized
    xdotool windowminimize --sync "$WINDOW" >/dev/null 2>&1
    settle
    grep -q "^size 1 rect .* iconic=1$" "$DEMO_LOG" || fail "minimising was not reported"
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1
    settle
    [ "$(grep -c '^syscommand 0xf020$' "$DEMO_LOG")" -eq 1 ] || fail "SC_MINIMIZE was not sent once"
    close_by_window_manager
    wait_exit 0
}

test_drawing_as_fast_as_possible_runs_at_display_rate() {
    # 60 frames at the display's rate (60 Hz here) take about a second; unpaced they take a few
    # milliseconds. Anything faster than 75 frames a second means the pacing is gone.
    start_demo animate --animate 60
    local line ms
    wait_for_log '^animated ' 50
    line=$(grep '^animated ' "$DEMO_LOG")
    ms=$(awk '{print $5}' <<<"$line")
    [ "$ms" -ge 800 ] || fail "60 frames took only $ms ms"
    close_by_window_manager
    wait_exit 0
}

# At a scale of 2 (forced here: a virtual display has no density of its own) the program keeps
# its own pixels and the platform draws at the screen's: the host window is twice the size,
# frames are exactly the scale-1 image stretched, text is drawn sharper than that, and clicks
# land where the program expects them.
test_at_scale_two_text_and_frames_are_drawn_at_the_screens_pixels() {
    local text='Hello, world! (x+y)*[z] ~ 0123' l t r b
    TAVRIN_SCALE=2 start_demo scale2
    read -r l t r b <<<"$(grep '^move 0 rect ' "$DEMO_LOG" | tail -n 1 | cut -d' ' -f4-7)"
    window_geometry
    [ "$WW" -eq $((2 * (r - l))) ] && [ "$WH" -eq $((2 * (b - t))) ] && [ "$WX" -eq $((2 * l)) ] ||
        fail "the host window is ${WW}x$WH at $WX,$WY for a window of $((r - l))x$((b - t)) at $l,$t"
    # Moved by the host to the screen's corner, where all of it shows.
    xdotool windowmove --sync "$WINDOW" 0 0 >/dev/null 2>&1 || true
    settle
    grep -q "^move 0 rect 0 0 $((r - l)) $((b - t)) " "$DEMO_LOG" ||
        fail "the host's move did not reach the program in its own pixels"
    window_geometry
    type_text "$text"
    reference scale2 "$text"
    local shot=$WORK/scale2.pnm stretched=$WORK/scale2-stretched.pnm pl pt pr pb cl ct cr cb
    pamenlarge 2 "$WORK/scale2-ref.pnm" >"$stretched"
    pnmtopng <"$stretched" >"$WORK/scale2-stretched.png" 2>/dev/null
    read -r pl pt pr pb <<<"$PANE"
    read -r cl ct cr cb <<<"$CARET"
    settle 0.5
    screenshot scale2
    # Frames and fills: every program pixel is a square of two by two screen pixels.
    same_pixels "$shot" "$stretched" 0 0 $((2 * pl)) "$WH" &&
        same_pixels "$shot" "$stretched" 0 $((2 * cb)) "$WW" "$WH" ||
        fail "frames differ from the scale-1 image doubled (see scale2.png, scale2-stretched.png)"
    # Text: drawn at the screen's pixels, not the scale-1 glyphs stretched.
    local row="$((2 * pl)) $((2 * ct)) $((2 * cl)) $((2 * cb))" squares mixed dark inked stem odd
    ! same_pixels "$shot" "$stretched" $row || fail "the text is the scale-1 image stretched"
    read -r squares mixed dark inked stem odd <<<"$(sharpness "$shot" $row)"
    local was_squares was_mixed was_dark was_inked was_stem was_odd
    read -r was_squares was_mixed was_dark was_inked was_stem was_odd <<<"$(sharpness "$stretched" $row)"
    [ "$squares" -gt 200 ] && [ $((2 * mixed)) -gt "$squares" ] && [ "$odd" -gt 0 ] ||
        fail "glyph edges fall on the scale-1 grid ($mixed of $squares squares mixed, $odd odd runs)"
    [ "$stem" -eq 2 ] || fail "stems are $stem screen pixels wide"
    # Sharper than stretched: a larger share of the inked pixels is at full ink.
    [ $((dark * was_inked)) -gt $((was_dark * inked)) ] ||
        fail "the text is blurred: $dark of $inked pixels at full ink, stretched $was_dark of $was_inked"
    # A press at the screen pixels of the pane's point (10, 5) arrives there.
    click_at $((WX + 2 * (pl + 10) + 1)) $((WY + 2 * (pt + 5) + 1))
    wait_for_log '^pane-down 10 5$'
    # The caption, dragged, moves the window through the window manager (the host's hit test).
    drag_caption 60 40
    window_geometry
    [ "$WX" -eq 60 ] && [ "$WY" -eq 40 ] || fail "dragging the caption left the window at $WX,$WY"
    grep -q "^move 0 rect 30 20 $((30 + r - l)) $((20 + b - t)) " "$DEMO_LOG" ||
        fail "the drag did not reach the program in its own pixels"
    # A host size the scale does not divide is covered whole, and not asked back.
    xdotool windowsize --sync "$WINDOW" 601 401 >/dev/null 2>&1 || true
    settle
    window_geometry
    [ "$WW" -eq 601 ] && [ "$WH" -eq 401 ] || fail "the host window became ${WW}x$WH, not 601x401"
    grep -q "^size 0 rect 30 20 331 221 zoomed=0 iconic=0$" "$DEMO_LOG" ||
        fail "601x401 did not reach the program as 301x201"
    # Clicking the File menu's name opens it; its mnemonic then chooses Exit.
    click_at $((WX + 2 * (pl + 12))) $((WY + 2 * (pt - 10)))
    settle 0.3
    screenshot scale2-menu
    xdotool key x
    wait_exit 0
    grep -q '^command 5$' "$DEMO_LOG" || fail "Exit did not arrive as its command"
}

test_the_editor_at_scale_two_shows_sharp_text_and_takes_clicks_on_its_menu() {
    local place=$WORK/scale2-editor squares mixed dark inked stem odd
    mkdir -p "$place"
    printf 'The quick brown fox jumps over the lazy dog.\r\n(a+b)*[c] ~ {d} | e_f = 0123456789\r\n' \
        >"$place/fox.txt"
    TAVRIN_SCALE=2 EDITOR_TITLE='^TavrinEdit 1.0 - ' start_editor "$place" fox.txt
    eventually title_is "TavrinEdit 1.0 - $place/fox.txt" || fail "fox.txt was not opened"
    window_geometry
    [ $((WW % 2)) -eq 0 ] && [ $((WH % 2)) -eq 0 ] || fail "the host window is ${WW}x$WH"
    type_text 'Sharp: '
    settle 0.5
    screenshot scale2-editor
    # The text lies under the caption and the menu bar (about 45 of the program's pixels).
    read -r squares mixed dark inked stem odd <<<"$(sharpness "$WORK/scale2-editor.pnm" 20 100 $((WW - 20)) 180)"
    [ "$squares" -gt 200 ] && [ $((2 * mixed)) -gt "$squares" ] && [ "$odd" -gt 0 ] ||
        fail "glyph edges fall on the scale-1 grid ($mixed of $squares squares mixed, $odd odd runs)"
    # The File menu's name, clicked (12 program pixels in, 34 down), opens it; s saves.
    click_at $((WX + 2 * 20)) $((WY + 2 * 34))
    settle 0.3
    screenshot scale2-editor-menu
    xdotool key s
    eventually file_is "$place/fox.txt" $'Sharp: The quick brown fox jumps over the lazy dog.\r\n(a+b)*[c] ~ {d} | e_f = 0123456789\r\n' ||
        fail "Save from the clicked menu did not save: the file holds '$(head -c 80 "$place/fox.txt")'"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

# A desktop set up for a high-density screen raises its fonts' resolution (Xft.dpi, 192 for
# twice 96): the program then takes a scale of 2 by itself; TAVRIN_SCALE still has the last word.
test_a_desktop_at_192_dpi_gets_a_scale_of_two() {
    trap 'stop_demo; xprop -root -remove RESOURCE_MANAGER 2>/dev/null' EXIT
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192\n' ||
        fail "could not set the display's resources"
    local l t r b
    for scale in 2 1; do
        if [ "$scale" -eq 2 ]; then start_demo xft-dpi; else TAVRIN_SCALE=1 start_demo xft-dpi-one; fi
        read -r l t r b <<<"$(grep '^move 0 rect ' "$DEMO_LOG" | tail -n 1 | cut -d' ' -f4-7)"
        window_geometry
        [ "$WW" -eq $((scale * (r - l))) ] && [ "$WH" -eq $((scale * (b - t))) ] ||
            fail "at scale $scale the host window is ${WW}x$WH for a window of $((r - l))x$((b - t))"
        close_by_window_manager
        wait_exit 0
    done
}

test_without_a_display_says_so_in_one_line() {
    local err=$WORK/nodisplay.err code=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$DEMO" >/dev/null 2>"$err" || code=$?
    [ "$code" -ne 0 ] || fail "exit code 0 without a display"
    [ "$code" -lt 128 ] || fail "ended by a signal ($code)"
    [ "$(wc -l <"$err")" -eq 1 ] || fail "standard error has $(wc -l <"$err") lines"
    grep -q 'no display' "$err" || fail "the message does not say there is no display: $(cat "$err")"
}

test_message_box_is_a_window_kept_above_its_owner() {
    start_demo about
    xdotool key alt+f
    settle 0.2
    xdotool key a
    local box
    box=$(wait_for_window '^About$')
    [ -n "$box" ] || fail "the message box did not open a window of its own"
    settle
    xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$WINDOW")" ||
        fail "the message box is not kept above its owner"
    screenshot about
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return
    wait_for_log '^about answered 1$'
    close_by_window_manager
    wait_exit 0
}

test_the_editor_opens_edits_saves_and_exits_from_the_keyboard() {
    local place=$WORK/editing
    mkdir -p "$place"
    printf 'first line\r\nsecond line\r\n' >"$place/notes.txt"
    start_editor "$place"
    xdotool key alt+f
    settle 0.2
    xdotool key o
    settle 0.5
    type_text 'notes.txt'
    xdotool key Return
    eventually title_is "TavrinEdit 1.0 - $place/notes.txt" ||
        fail "after Open the title is '$(xdotool getwindowname "$WINDOW")'"
    type_text 'typed here'
    xdotool key Return
    settle
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/notes.txt" $'typed here\r\nfirst line\r\nsecond line\r\n' ||
        fail "after Save the file holds '$(od -c "$place/notes.txt" | head -5)'"
    file_is "$place/notes.bak" $'first line\r\nsecond line\r\n' || fail "the backup does not hold the old text"
    screenshot editor-saved
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

test_the_editor_scrolls_at_display_rate_while_the_button_is_held_below_it() {
    local place=$WORK/autoscroll
    mkdir -p "$place"
    for ((i = 0; i < 5000; i++)); do printf 'line %04d\r\n' "$i"; done >"$place/long.txt"
    start_editor "$place"
    xdotool key alt+f
    settle 0.2
    xdotool key o
    settle 0.5
    type_text 'long.txt'
    xdotool key Return
    eventually title_is "TavrinEdit 1.0 - $place/long.txt" || fail "the file did not open"
    window_geometry
    # Press on the first character, hold the button below the window for a second, release.
    xdotool mousemove --sync $((WX + 8)) $((WY + 60)) mousedown 1
    settle 0.2
    xdotool mousemove --sync $((WX + 8)) $((WY + WH + 30))
    sleep 1
    xdotool mouseup 1
    settle
    # Typing replaces the selection, from the press down to where the cursor walked; the saved
    # file's first line tells how far that was.
    type_text 'X'
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually grep -q '^Xline' "$place/long.txt" || fail "the selection was not replaced and saved"
    local reached
    reached=$(head -n 1 "$place/long.txt" | sed 's/^Xline 0*\([0-9]*\).*/\1/')
    reached=${reached:-0}
    echo "auto-scroll: $reached lines in one second" >>"$WORK/autoscroll.out"
    [ "$reached" -ge 15 ] && [ "$reached" -le 150 ] ||
        fail "the cursor walked $reached lines in a second held below the window, not about one a frame"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

test_the_editor_opens_the_files_named_on_its_command_line() {
    local place=$WORK/command-line
    mkdir -p "$place"
    printf 'first' >"$place/a.txt"
    printf 'second' >"$place/b b.txt"
    EDITOR_TITLE='^TavrinEdit 1.0 - ' start_editor "$place" a.txt 'b b.txt' new.txt
    eventually title_is "TavrinEdit 1.0 - $place/new.txt" ||
        fail "the last file is not shown: the title is '$(xdotool getwindowname "$WINDOW")'"
    # The file menu lists them in order: a.txt is &1, "b b.txt" &2.
    xdotool key alt+f
    settle 0.2
    xdotool key 2
    eventually title_is "TavrinEdit 1.0 - $place/b b.txt" || fail "the second file is not in the File menu"
    type_text 'X'
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/b b.txt" 'Xsecond' || fail "b b.txt holds '$(cat "$place/b b.txt")'"
    [ ! -e "$place/new.txt" ] || fail "new.txt was made before it was saved"
    file_is "$place/a.txt" 'first' || fail "a.txt changed"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

test_the_installed_program_keeps_its_settings_in_the_users_folder() {
    local build=${EDITOR_PROGRAM%/shell/tavedit} prefix=$WORK/prefix
    rm -rf "$prefix" "$WORK/home" "$WORK/xdg"
    cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 || fail "cmake --install failed (see install.log)"
    mkdir -p "$WORK/home"
    HOME=$WORK/home XDG_CONFIG_HOME=$WORK/xdg EDITOR_RUN=$prefix/bin/tavedit start_editor "$WORK/home"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
    grep -q '^\[TavrinEdit 1.0\]' "$WORK/xdg/tavrin/tavedit.ini" 2>/dev/null ||
        fail "no settings in the user's folder: $(ls -R "$WORK/xdg" 2>&1 | tr '\n' ' ')"
    [ ! -e "$prefix/bin/tavedit.ini" ] || fail "the settings were written beside the installed program"
}

test_the_editor_shares_text_with_other_programs_through_the_clipboard() {
    # xclip and xdotool read and write UTF-8 in this locale, whatever the caller's was; the
    # program's settings are those of a first start, and nothing of the user's is read.
    export LC_ALL=C.UTF-8
    local place=$WORK/clipboard
    rm -rf "$place"
    mkdir -p "$place/home"
    export HOME=$place/home XDG_CONFIG_HOME=$place/home/.config
    # Windows-1252 in the file: u-umlaut FC, sharp s DF, euro 80.
    printf 'Gr\xfc\xdfe\r\nzwei \x80' >"$place/source.txt"
    start_editor "$place"
    xdotool key alt+f
    settle 0.2
    xdotool key o
    settle 0.5
    type_text 'source.txt'
    xdotool key Return
    eventually title_is "TavrinEdit 1.0 - $place/source.txt" || fail "the file did not open"
    # Select All from the Edit menu, then Copy with its key.
    xdotool key alt+e
    settle 0.2
    xdotool key s
    settle
    xdotool key ctrl+c
    clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null | od -An -tx1)" = "$(printf '%s' "$1" | od -An -tx1)" ]; }
    eventually clipboard_is $'Grüße\nzwei €' ||
        fail "another program read '$(xclip -o -selection clipboard 2>/dev/null | od -c | head -3)'"

    # Another program's text: UTF-8 with LF line ends and a TAB, pasted into a new document.
    printf 'a\tb\nline two \xc3\xa9 \xe2\x82\xac' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    local server=$!
    settle
    xdotool key alt+f
    settle 0.2
    xdotool key n
    settle
    xdotool key ctrl+v
    settle
    xdotool key alt+f
    settle 0.2
    xdotool key a
    settle 0.5
    type_text 'pasted.txt'
    xdotool key Return
    eventually file_is "$place/pasted.txt" $'a       b\r\nline two \xe9 \x80' ||
        fail "the pasted text was saved as '$(od -c "$place/pasted.txt" 2>/dev/null | head -3)'"
    kill "$server" 2>/dev/null
    file_is "$place/source.txt" $'Gr\xfc\xdfe\r\nzwei \x80' || fail "copying changed the source file"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

# press KEY... / typing TEXT: keys for the editor. Without a window manager nobody gives the
# keyboard back to the main window when a message box or dialog goes away, so the test does,
# as a person would by clicking it; the program routes keys to its own focus from there.
press() {
    [ -n "${BARE_DISPLAY:-}" ] && xdotool windowfocus "$WINDOW" 2>/dev/null
    xdotool key "$@"
}
typing() {
    [ -n "${BARE_DISPLAY:-}" ] && xdotool windowfocus "$WINDOW" 2>/dev/null
    xdotool type --delay 30 "$1"
}

# up TITLE N: N windows named exactly TITLE are on the screen, and the keyboard is in one of them
# (with none, back in the main window; on a bare X server `press` hands it back itself). The waits
# of the rounds below: a key sent earlier could reach a window on its way out, or none.
up() {
    [ "$(visible_named "$1")" -eq "$2" ] || return 1
    [ "$2" -eq 0 ] && [ -n "${BARE_DISPLAY:-}" ] && return 0
    local focus
    focus=$(command xdotool getwindowfocus 2>/dev/null) || return 1
    if [ "$2" -eq 0 ]; then
        [ "$focus" = "$WINDOW" ]
    else
        [ "$(command xdotool getwindowname "$focus" 2>/dev/null)" = "$1" ]
    fi
}

# mistyped_open_rounds ROUNDS: a person mistyping file names in File Open, again and again:
# a missing file ("Unable to open file", Enter), then a name in a missing folder (the dialog's
# own message, Enter, then Esc), typing a little in between. Every message box's host window
# comes and goes; the program must live through all of it and keep the text typed. Each step
# waits for the window it needs, as a person looks before typing.
# wait_up TITLE N WHAT: waits until `up TITLE N`, or fails saying WHAT did not happen and what
# is on the screen instead.
wait_up() {
    eventually up "$1" "$2" && return 0
    local focus
    focus=$(command xdotool getwindowfocus 2>/dev/null)
    fail "$3: $(visible_named "$1") windows named '$1', the keyboard in $focus" \
        "'$(command xdotool getwindowname "$focus" 2>/dev/null)' (main window $WINDOW)"
}

mistyped_open_rounds() {
    local round
    for ((round = 1; round <= $1; round++)); do
        press alt+f
        settle 0.2
        press o
        wait_up Open 1 "round $round: the Open dialog did not come up"
        typing "m$round.txt"
        press Return
        wait_up 'TavrinEdit 1.0' 1 "round $round: \"Unable to open file\" did not come up"
        press Return
        wait_up 'TavrinEdit 1.0' 0 "round $round: the message box did not go"
        press alt+f
        settle 0.2
        press o
        wait_up Open 1 "round $round: the Open dialog did not come up again"
        typing "gone/x$round.txt"
        press Return
        wait_up Open 2 "round $round: the dialog's own message did not come up"
        press Return
        wait_up Open 1 "round $round: the dialog's message did not go"
        press Escape
        wait_up Open 0 "round $round: the Open dialog did not go"
        typing "r$round "
        kill -0 "$DEMO_PID" 2>/dev/null ||
            fail "the program ended in round $round: $(tail -n 3 "$DEMO_ERR" | tr '\n' '|')"
    done
}

# rounds_then_save PLACE ROUNDS: opens PLACE/kept.txt, runs the rounds, saves and exits.
rounds_then_save() {
    local place=$1 rounds=$2 expected="" round
    printf 'kept\r\n' >"$place/kept.txt"
    start_editor "$place"
    press alt+f
    settle 0.2
    press o
    settle 0.3
    typing "kept.txt"
    press Return
    eventually title_is "TavrinEdit 1.0 - $place/kept.txt" || fail "kept.txt did not open"
    mistyped_open_rounds "$rounds"
    press alt+f
    settle 0.2
    press s
    for ((round = 1; round <= rounds; round++)); do expected+="r$round "; done
    eventually file_is "$place/kept.txt" "${expected}kept"$'\r\n' ||
        fail "the saved file holds '$(head -c 200 "$place/kept.txt")'"
    press alt+f
    settle 0.2
    press x
    wait_exit 0
    grep -qE "X Error|display refused" "$DEMO_ERR" &&
        fail "the host reported an error: $(head -n 3 "$DEMO_ERR" | tr '\n' '|')"
    return 0
}

# Message boxes and dialogs coming and going, 25 rounds with a window manager and 25 on a bare
# X server: no host error, and the text typed between them is saved.
test_message_boxes_come_and_go_without_a_host_error() {
    mkdir -p "$WORK/rounds-wm" "$WORK/rounds-bare"
    rounds_then_save "$WORK/rounds-wm" 25
    (
        trap 'stop_demo; stop_display' EXIT
        start_display "$WORK/rounds-bare" bare || fail "no second display"
        BARE_DISPLAY=1
        rounds_then_save "$WORK/rounds-bare" 25
    ) || exit 1
}

# visible_named TITLE: how many windows with exactly TITLE are on the screen.
visible_named() { visible_matching "^$1\$"; }
# visible_matching PATTERN: how many windows whose name matches PATTERN are on the screen.
visible_matching() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
# visible_count TITLE OP N: whether the count of windows named TITLE compares so with N; counted
# anew at each call, so that `eventually` waits for the count to change.
visible_count() { [ "$(visible_named "$1")" "$2" "$3" ]; }

# The window manager closing the main window while "Unable to open file" is up: the main window
# is disabled under the box and takes no close. The program runs on, and File Exit
# ends it cleanly.
test_the_close_box_under_a_message_box_is_refused() {
    local place=$WORK/close-under-box
    mkdir -p "$place"
    start_editor "$place"
    xdotool key alt+f
    settle 0.2
    xdotool key o
    settle 0.5
    xdotool type --delay 30 'missing.txt'
    xdotool key Return
    # The box has the program's name for its caption, as the main window has.
    eventually visible_count 'TavrinEdit 1.0' -ge 2 || fail "no message box came up"
    screenshot close-under-box
    # The window manager's close of the main window itself, as its window list gives it.
    wmctrl -i -c "$WINDOW" || fail "the window manager took no close request"
    settle 0.5
    kill -0 "$DEMO_PID" 2>/dev/null || fail "the program ended: $(tail -n 3 "$DEMO_ERR" | tr '\n' '|')"
    [ "$(visible_named 'TavrinEdit 1.0')" -ge 2 ] || fail "the close went through: the box or the window is gone"
    xdotool key Return
    eventually visible_count 'TavrinEdit 1.0' -eq 1 || fail "the box did not close"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
    [ ! -s "$DEMO_ERR" ] || fail "the program complained: $(head -n 3 "$DEMO_ERR" | tr '\n' '|')"
}

# The editor on a desktop: one title bar on the main window, the file dialog and a message box;
# a UTF-8 file name typed into the Open dialog opens that file, and saving it changes the same
# file on disk, with no second name made.
test_the_editor_keeps_one_title_bar_and_saves_a_utf8_name_in_place() {
    export LC_ALL=C.UTF-8
    local place=$WORK/desktop name='Résumé 2026.txt'
    mkdir -p "$place"
    printf 'old line\r\n' >"$place/$name"
    start_editor "$place"
    no_host_frame
    screenshot editor-main
    local main=$WINDOW
    xdotool key alt+f
    settle 0.2
    xdotool key o
    local dialog
    dialog=$(wait_for_window '^Open$')
    [ -n "$dialog" ] || fail "the Open dialog did not open a window of its own"
    settle 0.5
    WINDOW=$dialog
    no_host_frame
    screenshot editor-open-dialog
    type_text "$name"
    xdotool key Return
    WINDOW=$main
    eventually title_is "TavrinEdit 1.0 - $place/$name" ||
        fail "after Open the title is '$(xdotool getwindowname "$WINDOW")'"
    settle # the window manager hands the keyboard back to the main window
    type_text 'new '
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/$name" $'new old line\r\n' ||
        fail "after Save the file holds '$(od -c "$place/$name" | head -3)'"
    [ "$(ls -A "$place" | tr '\n' '|')" = "Résumé 2026.bak|$name|" ] ||
        fail "the folder holds $(ls -A "$place" | tr '\n' '|')"
    file_is "$place/Résumé 2026.bak" $'old line\r\n' || fail "the backup does not hold the old text"
    screenshot editor-utf8-saved
    # Closing by the window manager with unsaved text asks first, in a message box.
    type_text 'more'
    settle
    close_by_window_manager
    local box=
    for ((i = 0; i < 50; i++)); do
        [ -n "$box" ] && break
        box=$(xdotool search --onlyvisible --name '^TavrinEdit 1.0$' 2>/dev/null |
            grep -v "^$main\$" | head -n 1)
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message box asked about the unsaved text"
    settle 0.5
    WINDOW=$box
    no_host_frame
    screenshot editor-message-box
    xdotool key n
    WINDOW=$main
    wait_exit 0
    file_is "$place/$name" $'new old line\r\n' || fail "No changed the file"
}

# setting KEY FILE: the number the settings file holds for KEY.
setting() { sed -n "s/^$1=\([-0-9]*\).*/\1/p" "$2" | tr -d '\r'; }

# saved_place_is LEFT TOP WIDTH HEIGHT INI: the settings file holds this place and size.
saved_place_is() {
    local saved
    saved="$(setting WinLeftPos "$5") $(setting WinTopPos "$5") $(setting WinRightPos "$5") $(setting WinBottomPos "$5")"
    [ "$saved" = "$1 $2 $(($1 + $3)) $(($2 + $4))" ] ||
        fail "the settings file holds $saved, not $1,$2 $3x$4"
}

# host_place_is LEFT TOP WIDTH HEIGHT: the host window is at this place with this size.
host_place_is() {
    window_geometry
    [ "$WX $WY $WW $WH" = "$1 $2 $3 $4" ] ||
        fail "the host window is at $WX,$WY ${WW}x$WH, not $1,$2 $3x$4"
}

# exit_by_menu: File Exit, and the program ends cleanly.
exit_by_menu() {
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

# A window moved and sized by the window manager comes back exactly there at the next start, and
# at the one after (no creep by the frame's size, start after start).
test_the_editor_comes_back_where_it_was_left() {
    local place=$WORK/placement
    rm -rf "$place"
    mkdir -p "$place/bin" "$place/home/.config"
    export HOME=$place/home XDG_CONFIG_HOME=$place/home/.config
    # A copy of the program of its own keeps its settings beside it.
    cp "$EDITOR_PROGRAM" "$place/bin/tavedit"
    local ini=$place/bin/tavedit.ini
    printf '[TavrinEdit 1.0]\r\nWinLeftPos=201\r\nWinTopPos=170\r\nWinRightPos=701\r\nWinBottomPos=520\r\n' >"$ini"
    export EDITOR_RUN=$place/bin/tavedit KEEP_SETTINGS=1
    start_editor "$place"
    host_place_is 201 170 500 350
    # Moved and sized through the window manager.
    xdotool windowmove --sync "$WINDOW" 233 187 >/dev/null 2>&1 || true
    xdotool windowsize --sync "$WINDOW" 517 389 >/dev/null 2>&1 || true
    settle 0.5
    exit_by_menu
    saved_place_is 233 187 517 389 "$ini"
    local round
    for round in 1 2; do
        start_editor "$place"
        host_place_is 233 187 517 389
        screenshot "placement-$round"
        exit_by_menu
        saved_place_is 233 187 517 389 "$ini"
    done
    # Dragged by its own caption: the window manager moves it, and it comes back there.
    start_editor "$place"
    drag_caption 41 23
    exit_by_menu
    saved_place_is 274 210 517 389 "$ini"
    start_editor "$place"
    host_place_is 274 210 517 389
    exit_by_menu
    saved_place_is 274 210 517 389 "$ini"
}

# new_document: File New, an empty document to type into.
new_document() {
    xdotool key alt+f
    settle 0.2
    xdotool key n
    settle 0.3
}

# save_as NAME: saves the document under NAME in the folder the editor started in.
save_as() {
    xdotool key alt+f
    settle 0.2
    xdotool key a
    settle 0.5
    type_text "$1"
    xdotool key Return
}

# On a bare X server nobody hands the keyboard on: the program takes it for its main window at
# start, for each dialog and message box, and back for the window under a box that goes. The
# pointer stays off every window, so no key reaches a window by being under it.
test_the_keyboard_comes_back_after_dialogs_without_a_window_manager() {
    local place=$WORK/bare-focus
    mkdir -p "$place"
    (
        trap 'stop_demo; stop_display' EXIT
        start_display "$place" bare || fail "no second display"
        xdotool mousemove --sync 1020 760
        start_editor "$place"
        # No --sync: the pointer is there already, and xdotool would wait for a move forever.
        xdotool mousemove 1020 760
        new_document
        type_text 'ab'
        # The dialog's own message (a missing folder), back to the dialog, then Esc.
        xdotool key alt+f
        settle 0.2
        xdotool key o
        settle 0.5
        type_text 'gone/x.txt'
        xdotool key Return
        # The dialog's message box has the dialog's caption.
        eventually visible_count 'Open' -eq 2 || fail "the dialog's message did not come up"
        settle
        xdotool key Return
        eventually visible_count 'Open' -eq 1 || fail "Enter did not reach the message box"
        settle
        xdotool key Escape
        settle 0.5
        eventually visible_count 'Open' -eq 0 || fail "Esc did not reach the Open dialog"
        type_text 'c'
        # The editor's message about a file it cannot open, under its main window.
        xdotool key alt+f
        settle 0.2
        xdotool key o
        settle 0.5
        type_text 'missing.txt'
        xdotool key Return
        # The box has the program's name for its caption; the main window has the document's.
        eventually visible_count 'TavrinEdit 1.0' -eq 1 || fail "no message box came up"
        settle
        xdotool key Return
        settle 0.5
        type_text 'd'
        save_as 'kept.txt'
        eventually file_is "$place/kept.txt" 'abcd' ||
            fail "the keys went astray: kept.txt holds '$(cat "$place/kept.txt" 2>/dev/null)'"
        exit_by_menu
        ! grep -q "refused" "$DEMO_ERR" || fail "the host reported an error: $(head -n 2 "$DEMO_ERR")"
    ) || exit 1
}

# With the help window in front, the window manager giving the main window the keyboard (its own
# activation, or a click on the main window's caption, which the window manager takes) makes
# the keys typed next reach the editor.
test_the_main_window_takes_the_keyboard_back_from_the_help_window() {
    local place=$WORK/help-focus
    mkdir -p "$place"
    start_editor "$place"
    new_document
    local main=$WINDOW help
    xdotool key F1
    help=$(wait_for_window '^Help - ')
    [ -n "$help" ] || fail "the help window did not open"
    settle 0.5
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    settle 0.5
    type_text 'one'
    xdotool windowactivate --sync "$help" >/dev/null 2>&1
    settle 0.5
    WINDOW=$main
    caption_point
    click_at "$CX" "$CY"
    settle 0.5
    type_text 'two'
    WINDOW=$help
    screenshot help-focus-help
    WINDOW=$main
    screenshot help-focus-main
    save_as 'typed.txt'
    eventually file_is "$place/typed.txt" 'onetwo' ||
        fail "typed.txt holds '$(cat "$place/typed.txt" 2>/dev/null)'"
    exit_by_menu
}

# A double click on the caption maximises the window (its first press goes to the window
# manager, which moves the window by it) and another restores it where it was.
test_a_double_click_on_the_caption_maximises_and_restores() {
    local place=$WORK/caption-double-click
    mkdir -p "$place"
    start_editor "$place"
    window_geometry
    local before="$WX $WY $WW $WH"
    caption_point
    double_click_at "$CX" "$CY"
    settle 0.5
    window_geometry
    [ "$WW" -eq 1024 ] || fail "the double click did not maximise the window ($WX,$WY ${WW}x$WH)"
    screenshot caption-maximised
    caption_point
    double_click_at "$CX" "$CY"
    settle 0.5
    window_geometry
    [ "$WX $WY $WW $WH" = "$before" ] || fail "restored to $WX,$WY ${WW}x$WH, not $before"
    exit_by_menu
}

# Alt+Space is the window manager's (openbox opens its own window menu with it), also right after
# it maximised the window: the Alt released after it opens no menu bar in the program, which
# still selects its menu bar on an Alt pressed alone.
test_alt_space_is_the_window_managers_and_opens_no_menu_bar() {
    start_demo altspace
    # The window manager's menu maximises the window ("Ma_ximize").
    xdotool key alt+space
    settle 0.5
    xdotool key x
    wait_for_log '^size 2 rect .* zoomed=1' 30
    xdotool key alt+space
    settle 0.5
    screenshot alt-space
    xdotool key Escape
    settle
    ! grep -q '^syscommand 0xf100$' "$DEMO_LOG" || fail "the Alt of Alt+Space opened the menu bar"
    xdotool key alt
    wait_for_log '^syscommand 0xf100$'
    xdotool key Escape
    close_by_window_manager
    wait_exit 0
}

# The window manager handing the keyboard to another window in the middle of a drag ends the
# drag: neither the moves after it, the button still held, nor those after coming back select
# any further, and the text typed on coming back replaces only what was selected before.
test_losing_the_keyboard_mid_drag_ends_the_selection() {
    local place=$WORK/drag-focus
    mkdir -p "$place"
    for ((i = 0; i < 30; i++)); do printf 'line %02d\r\n' "$i"; done >"$place/lines.txt"
    EDITOR_TITLE='^TavrinEdit 1.0 - ' start_editor "$place" lines.txt
    local main=$WINDOW help
    xdotool key F1
    help=$(wait_for_window '^Help - ')
    [ -n "$help" ] || fail "the help window did not open"
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    settle 0.5
    window_geometry
    # Press on the first line, drag down to the third, then the keyboard goes to the help window.
    xdotool mousemove --sync $((WX + 8)) $((WY + 60)) mousedown 1
    settle 0.2
    xdotool mousemove --sync $((WX + 8)) $((WY + 95))
    settle 0.3
    xdotool windowactivate --sync "$help" >/dev/null 2>&1
    settle 0.5
    xdotool mousemove --sync $((WX + 8)) $((WY + 200))
    settle 0.3
    xdotool mouseup 1
    settle
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    settle 0.5
    # Back in the window, moves without the button select nothing.
    xdotool mousemove --sync $((WX + 8)) $((WY + 150))
    settle 0.2
    xdotool mousemove --sync $((WX + 8)) $((WY + 170))
    settle 0.3
    type_text 'X'
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually grep -q '^X' "$place/lines.txt" || fail "the selection was not replaced and saved"
    local first
    first=$(head -n 1 "$place/lines.txt" | tr -d '\r')
    [ "$first" = "Xline 02" ] || [ "$first" = "Xline 03" ] ||
        fail "the drag went on after the keyboard left: the first line is now '$first'"
    exit_by_menu
}

# boxes_up: how many message boxes (windows named as the program, other than the main window)
# are on the screen.
boxes_up() {
    xdotool search --onlyvisible --name '^TavrinEdit 1.0$' 2>/dev/null | grep -vc "^$WINDOW\$"
}

no_box_up() { [ "$(boxes_up)" -eq 0 ]; }

# box_within_two_seconds WHAT: a message box is on the screen within 2 s.
box_within_two_seconds() {
    for ((i = 0; i < 20; i++)); do
        [ "$(boxes_up)" -ge 1 ] && return 0
        sleep 0.1
    done
    fail "no message within 2 s for $1: $(tail -n 3 "$DEMO_ERR" | tr '\n' '|')"
}

# Endless input and a pipe that never writes, opened with a modified document open: each is
# told within 2 s, the program goes on taking keys, and the modified document is still there
# and saves.
test_endless_input_and_an_idle_pipe_are_told_at_once_and_the_work_is_kept() {
    local place=$WORK/endless-input
    # Not local: the EXIT trap that stops it runs after this function has returned.
    ENDLESS_WRITER=
    mkdir -p "$place"
    printf 'kept\r\n' >"$place/kept.txt"
    mkfifo "$place/idle-pipe"
    sleep 60 >"$place/idle-pipe" &
    ENDLESS_WRITER=$!
    trap 'kill $ENDLESS_WRITER 2>/dev/null; stop_demo' EXIT
    start_editor "$place"
    xdotool key alt+f
    settle 0.2
    xdotool key o
    settle 0.5
    type_text 'kept.txt'
    xdotool key Return
    eventually title_is "TavrinEdit 1.0 - $place/kept.txt" || fail "kept.txt did not open"
    settle
    type_text 'one '
    local name
    for name in /dev/zero "$place/idle-pipe"; do
        xdotool key alt+f
        settle 0.2
        xdotool key o
        settle 0.5
        xdotool type --delay 30 "$name"
        xdotool key Return
        box_within_two_seconds "$name"
        screenshot "endless-input-${name##*/}"
        xdotool key Return
        eventually no_box_up || fail "the box for $name did not close"
        settle
        title_is "TavrinEdit 1.0 - $place/kept.txt" ||
            fail "after $name the title is '$(xdotool getwindowname "$WINDOW")'"
    done
    type_text 'two '
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/kept.txt" $'one two kept\r\n' ||
        fail "after Save the file holds '$(od -c "$place/kept.txt" | head -3)'"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}

main_window_and_a_box() { [ "$(visible_named 'TavrinEdit 1.0')" -ge 2 ]; }

# The editor killed after a pause in typing: the next start with the same file asks about the
# unsaved changes, Enter (Yes) brings the typed text back, and Save puts it in the file.
test_a_killed_editor_gives_back_what_was_typed() {
    export XDG_STATE_HOME=$WORK/recovery-state
    local place=$WORK/recovery journals
    mkdir -p "$place"
    printf 'first line\r\n' >"$place/kept.txt"
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/kept.txt\$" start_editor "$place" kept.txt
    type_text 'typed '
    sleep 2
    kill -9 "$DEMO_PID"
    wait "$DEMO_PID" 2>/dev/null
    file_is "$place/kept.txt" $'first line\r\n' || fail "the kill changed the file"
    journals=$(ls "$XDG_STATE_HOME/tavrin/recovery" 2>/dev/null | wc -l)
    [ "$journals" = 1 ] || fail "$journals journals were left, not 1"

    DEMO_LOG=$WORK/editor.out
    DEMO_ERR=$WORK/editor.err
    (cd "$place" && exec "$EDITOR_PROGRAM" kept.txt >"$DEMO_LOG" 2>"$DEMO_ERR") &
    DEMO_PID=$!
    # The main window and, over it, the question: both carry the program's name.
    eventually main_window_and_a_box || fail "no question about the unsaved changes"
    settle 0.5
    WINDOW=$(xdotool search --onlyvisible --name '^TavrinEdit 1.0$' 2>/dev/null | tail -n 1)
    screenshot recovery-question
    xdotool key Return
    WINDOW=$(wait_for_window "^TavrinEdit 1.0 - $place/kept.txt\$") ||
        fail "the recovered file was not opened"
    settle 0.5
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/kept.txt" $'typed first line\r\n' ||
        fail "after Save the file holds '$(od -c "$place/kept.txt" | head -3)'"
    exit_by_menu
    journals=$(ls "$XDG_STATE_HOME/tavrin/recovery" 2>/dev/null | wc -l)
    [ "$journals" = 0 ] || fail "$journals journals are left after Save and Exit"
}

# With the desktop keys on (in the settings file), a real keyboard and mouse get today's editors'
# keys: Ctrl+Right by words, Ctrl+S saves, a double click selects a word, Ctrl+A then a letter
# replaces everything, Ctrl+Q ends. With them off, Ctrl+A types byte 1, as the usual keys say.
test_desktop_keys_move_by_words_save_and_select() {
    local place=$WORK/desktop-keys ini=${EDITOR_PROGRAM%/*}/tavedit.ini
    mkdir -p "$place"
    printf 'one two three\r\n' >"$place/words.txt"
    printf '[TavrinEdit 1.0]\nDesktopKeys=1\n' >"$ini"
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/words.txt\$" KEEP_SETTINGS=1 start_editor "$place" words.txt
    xdotool key ctrl+Right ctrl+Right
    type_text 'X'
    xdotool key ctrl+s
    eventually file_is "$place/words.txt" $'one two Xthree\r\n' ||
        fail "Ctrl+Right twice, X, Ctrl+S: the file holds '$(od -c "$place/words.txt" | head -2)'"
    window_geometry
    double_click_at $((WX + 8)) $((WY + 60))
    settle
    type_text 'Z'
    xdotool key ctrl+s
    eventually file_is "$place/words.txt" $'Z two Xthree\r\n' ||
        fail "a double click on the first word, Z: the file holds '$(od -c "$place/words.txt" | head -2)'"
    xdotool key ctrl+a
    type_text 'q'
    xdotool key ctrl+s
    eventually file_is "$place/words.txt" 'q' || fail "Ctrl+A, q: the file holds '$(od -c "$place/words.txt" | head -2)'"
    xdotool key ctrl+q
    wait_exit 0

    rm -f "$ini"
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/words.txt\$" start_editor "$place" words.txt
    xdotool key ctrl+a
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/words.txt" $'\x01q' ||
        fail "with the desktop keys off, Ctrl+A: the file holds '$(od -c "$place/words.txt" | head -2)'"
    exit_by_menu
}

# open_in_editor NAME: opens NAME from the folder the editor started in, by the File menu.
open_in_editor() {
    xdotool key alt+f
    settle 0.2
    xdotool key o
    settle 0.5
    type_text "$1"
    xdotool key Return
}

# turn_wheel X Y BUTTON...: clicks the wheel's buttons (4 away from the user, 5 towards) with the
# pointer at X Y (a screenshot on Wayland moves it off the windows; a --sync move to where it
# already is would wait for ever).
turn_wheel() {
    local x=$1 y=$2 button
    shift 2
    [ "$(command xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$x y:$y" ] ||
        xdotool mousemove --sync "$x" "$y"
    for button; do xdotool click "$button"; done
}

# The wheel over the text scrolls three lines a notch: the pixels move, the caret stays, and a
# click on the top row then lands on the fourth line (one notch) or the first (and back).
test_the_wheel_scrolls_the_editing_window_three_lines_a_notch() {
    local place=$WORK/wheel
    mkdir -p "$place"
    for ((i = 0; i < 200; i++)); do printf 'line %03d\r\n' "$i"; done >"$place/lines.txt"
    start_editor "$place"
    open_in_editor lines.txt
    eventually title_is "TavrinEdit 1.0 - $place/lines.txt" || fail "the file did not open"
    window_geometry
    local cx=$((WX + WW / 2)) cy=$((WY + WH / 2))
    screenshot wheel-before
    turn_wheel "$cx" "$cy" 5
    settle
    screenshot wheel-one-notch
    local pane="8 60 $((WW - 30)) $((WH - 60))"
    # shellcheck disable=SC2086
    ! same_pixels "$WORK/wheel-before.pnm" "$WORK/wheel-one-notch.pnm" $pane ||
        fail "one notch of the wheel changed no pixel of the text"
    turn_wheel "$cx" "$cy" 5 4
    settle
    screenshot wheel-down-and-up
    # shellcheck disable=SC2086
    same_pixels "$WORK/wheel-one-notch.pnm" "$WORK/wheel-down-and-up.pnm" $pane ||
        fail "a notch down and one up did not come back to the same view"
    click_at $((WX + 8)) $((WY + 60))
    type_text 'X'
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually grep -q '^Xline' "$place/lines.txt" || fail "the click and X were not saved"
    [ "$(grep -n '^Xline' "$place/lines.txt" | cut -d: -f1)" = 4 ] ||
        fail "after one notch the top row was not the fourth line: $(grep -n '^Xline' "$place/lines.txt")"
    exit_by_menu
}

# The help window scrolls with the wheel over it, and comes back with the same notches up.
test_the_wheel_scrolls_the_help_window() {
    local place=$WORK/wheel-help
    mkdir -p "$place"
    start_editor "$place"
    local main=$WINDOW
    xdotool key F1
    WINDOW=$(wait_for_window '^Help - ') || fail "the help window did not open"
    settle 0.5
    window_geometry
    local cx=$((WX + WW / 2)) cy=$((WY + WH / 2))
    screenshot help-wheel-top
    turn_wheel "$cx" "$cy" 5 5
    settle
    screenshot help-wheel-down
    local rows="4 40 $((WW - 30)) $((WH - 8))"
    # shellcheck disable=SC2086
    ! same_pixels "$WORK/help-wheel-top.pnm" "$WORK/help-wheel-down.pnm" $rows ||
        fail "two notches of the wheel did not scroll the help window"
    turn_wheel "$cx" "$cy" 4 4
    settle
    screenshot help-wheel-back
    # shellcheck disable=SC2086
    same_pixels "$WORK/help-wheel-top.pnm" "$WORK/help-wheel-back.pnm" $rows ||
        fail "two notches back up did not show the top of the help again"
    WINDOW=$main
    xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
    exit_by_menu
}

# Text selected in another program goes in where the middle button clicks; text selected in the
# editor is what another program gets as the primary selection.
test_the_middle_button_pastes_the_primary_selection_and_a_selection_is_offered() {
    export LC_ALL=C.UTF-8
    local place=$WORK/primary
    mkdir -p "$place"
    printf 'first line\r\nsecond line\r\n' >"$place/primary.txt"
    start_editor "$place"
    open_in_editor primary.txt
    eventually title_is "TavrinEdit 1.0 - $place/primary.txt" || fail "the file did not open"
    # Shift and Right over "first": another program reads it as the primary selection.
    xdotool key shift+Right shift+Right shift+Right shift+Right shift+Right
    primary_is() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$1" ]; }
    eventually primary_is 'first' ||
        fail "another program read '$(xclip -o -selection primary 2>/dev/null | od -c | head -2)' as the primary selection"
    # Another program's selection (UTF-8, e-acute is E9 in the file), pasted with the middle
    # button on the first character.
    printf 'caf\xc3\xa9 ' | xclip -quiet -i -selection primary >/dev/null 2>&1 &
    local server=$!
    settle
    window_geometry
    xdotool mousemove --sync $((WX + 8)) $((WY + 60)) click 2
    settle
    kill "$server" 2>/dev/null
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/primary.txt" $'caf\xe9 first line\r\nsecond line\r\n' ||
        fail "after the middle click the file holds '$(od -c "$place/primary.txt" | head -3)'"
    exit_by_menu
}

# A Replace All of a few seconds: the busy cursor shows while it runs (the program says so on its
# output when asked to), the window's pixels change as it goes, and once it has ended the cursor
# is the usual one and the saved file has every match replaced.
# only_replacements_in FILE: whether FILE holds nothing but b's, spaces and line ends.
only_replacements_in() { [ "$(tr -d 'b \r\n' <"$1" | wc -c)" = 0 ]; }

test_a_long_replace_all_shows_it_is_working() {
    local place=$WORK/long-replace ini=${EDITOR_PROGRAM%/*}/tavedit.ini lines=60
    mkdir -p "$place"
    # Lines of 16,000 one-letter words: 960,000 matches, seconds of work on lines this long.
    awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) { for (j = 0; j < 16000; j++) printf "a "; printf "\r\n" } }' >"$place/words.txt"
    printf '[TavrinEdit 1.0]\nRepCaseSensitive=1\nRepWholeWords=1\nRepPrompt=0\nRepStartAtTop=1\n' >"$ini"
    export TAVRIN_TRACE_BUSY_CURSOR=1
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/words.txt\$" KEEP_SETTINGS=1 start_editor "$place" words.txt
    replace_all_by_dialog a b
    settle 0.6
    screenshot replace-early
    settle 0.6
    screenshot replace-later
    grep -q 'busy cursor shown' "$DEMO_LOG" || fail "no busy cursor 1.2 s into Replace All"
    grep -q 'busy cursor gone' "$DEMO_LOG" && fail "Replace All ended too soon to be seen at work"
    cmp -s "$WORK/replace-early.pnm" "$WORK/replace-later.pnm" &&
        fail "the window's pixels did not change while Replace All ran"
    # The work takes seconds, more on a loaded machine.
    for _ in 1 2 3 4 5 6; do eventually grep -q 'busy cursor gone' "$DEMO_LOG" && break; done
    grep -q 'busy cursor gone' "$DEMO_LOG" || fail "the busy cursor stayed after Replace All"
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually only_replacements_in "$place/words.txt" || fail "the saved file still has matches"
    rm -f "$ini"
    exit_by_menu
}

# keyboard_layout LAYOUT [VARIANT]: the display's keyboard layout, as a user sets it.
keyboard_layout() {
    setxkbmap -layout "$1" ${2:+-variant "$2"} || fail "setxkbmap could not set the layout $1 $2"
}

# Each layout's own characters, AltGr's and its dead keys' are typed as keys on that layout and
# saved: the file holds them once each, as the Windows-1252 bytes. The layout goes back to US.
test_every_keyboard_layouts_characters_arrive_once() {
    local place=$WORK/layouts
    mkdir -p "$place"
    # layout; variant; keys (xdotool's names); the characters expected
    local -a cases=(
        'de;;a b dead_circumflex e c d;abêcd'
        'de;;ISO_Level3_Shift+e ISO_Level3_Shift+q ISO_Level3_Shift+m ISO_Level3_Shift+2 ISO_Level3_Shift+minus;€@µ²–'
        'de;;ssharp adiaeresis shift+odiaeresis udiaeresis less ISO_Level3_Shift+less;ßäÖü<|'
        'fr;;a b dead_circumflex e c d;abêcd'
        'fr;;eacute egrave agrave ccedilla ISO_Level3_Shift+e dead_diaeresis i;éèàç€ï'
        'es;;dead_acute a ntilde dead_diaeresis u ISO_Level3_Shift+e exclamdown;áñü€¡'
        'gb;;sterling ISO_Level3_Shift+4 shift+2 numbersign;£€"#'
        'us;intl;dead_acute e dead_grave a ISO_Level3_Shift+q dead_diaeresis space ISO_Level3_Shift+5;éàä"€'
    )
    type_on_layouts "$place" "${cases[@]}"
}

# type_on_layouts PLACE ROW...: for each row ("layout;variant;keys;characters expected"), sets
# the display's layout, starts the editor on a new file in PLACE, presses the keys (xdotool's
# names) and saves: the file must hold the characters once each, as the Windows-1252 bytes. The
# layout goes back to US.
type_on_layouts() {
    local place=$1 entry layout variant keys expected number=0
    shift
    (
        trap 'setxkbmap -layout us; stop_demo' EXIT
        for entry; do
            IFS=';' read -r layout variant keys expected <<<"$entry"
            number=$((number + 1))
            : >"$place/typed$number.txt"
            keyboard_layout "$layout" "$variant"
            EDITOR_TITLE="^TavrinEdit 1.0 - $place/typed$number.txt\$" start_editor "$place" "typed$number.txt"
            # shellcheck disable=SC2086 # the keys are words
            xdotool key --delay 80 $keys
            settle
            xdotool key alt+f
            settle 0.2
            xdotool key s
            local want
            want=$(printf '%s' "$expected" | iconv -f UTF-8 -t CP1252) || fail "no 1252 form of '$expected'"
            eventually file_is "$place/typed$number.txt" "$want" ||
                fail "$layout $variant: '$keys' saved as '$(iconv -f CP1252 -t UTF-8 "$place/typed$number.txt")' ($(od -An -tx1 "$place/typed$number.txt")), not '$expected'"
            exit_by_menu
        done
    ) || exit 1
}

# A mnemonic with Alt in a dialog leaves no Alt behind: with "Prompt on Replace" on, Alt+L
# ("Replace A&ll") and then Enter answers each prompt Yes (no system menu opens on the Alt's
# release), and the file saved shows every replacement.
test_replace_all_by_alt_l_then_enter_answers_the_prompts() {
    local place=$WORK/alt-replace
    mkdir -p "$place"
    printf 'a cat and a cat\r\n' >"$place/cats.txt"
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/cats.txt\$" start_editor "$place" cats.txt
    xdotool key alt+t
    settle 0.2
    xdotool key r
    wait_for_window '^Replace Text$' >/dev/null || fail "the Replace dialog did not come up"
    settle
    type_text 'cat'
    xdotool key Tab
    type_text 'dog'
    # "Prompt on Replace" is on at a first start.
    settle
    xdotool key alt+l
    local answer
    for answer in 1 2; do
        eventually visible_count 'TavrinEdit 1.0' -eq 1 || fail "prompt $answer did not come up"
        settle
        xdotool key Return
        settle
    done
    eventually visible_count 'TavrinEdit 1.0' -eq 0 || fail "a prompt stayed up"
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/cats.txt" $'a dog and a dog\r\n' ||
        fail "cats.txt holds '$(od -c "$place/cats.txt" | head -2)'"
    exit_by_menu
}

# After the Find dialog closes by its mnemonic (Alt+F), the letters typed next go into the
# document (over the text found), not to the menu bar.
test_after_find_closes_by_alt_f_typed_letters_go_into_the_document() {
    local place=$WORK/alt-find
    mkdir -p "$place"
    printf 'a cat and a cat\r\n' >"$place/cats.txt"
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/cats.txt\$" start_editor "$place" cats.txt
    xdotool key alt+t
    settle 0.2
    xdotool key f
    wait_for_window '^Find Text$' >/dev/null || fail "the Find dialog did not come up"
    settle
    type_text 'cat'
    xdotool key alt+f
    eventually visible_count 'Find Text' -eq 0 || fail "Alt+F did not close the Find dialog"
    settle
    type_text 'dog'
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/cats.txt" $'a dog and a cat\r\n' ||
        fail "cats.txt holds '$(od -c "$place/cats.txt" | head -2)'"
    exit_by_menu
}

# Alt+F4 closes the help window with Alt still down as the main window takes the keyboard back:
# the letters typed next go into the document, not to the menu bar.
test_after_alt_f4_closes_the_help_window_typed_letters_go_into_the_document() {
    local place=$WORK/help-alt-f4
    mkdir -p "$place"
    : >"$place/typed.txt"
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/typed.txt\$" start_editor "$place" typed.txt
    xdotool key F1
    wait_for_window '^Help - ' >/dev/null || fail "the help window did not open"
    settle 0.5
    xdotool key alt+F4
    eventually [ "$(visible_matching '^Help - ')" -eq 0 ] ||
        fail "Alt+F4 did not close the help window"
    settle 0.5
    type_text 'ab'
    xdotool key alt+f
    settle 0.2
    xdotool key s
    eventually file_is "$place/typed.txt" 'ab' ||
        fail "typed.txt holds '$(od -c "$place/typed.txt" | head -2)'"
    exit_by_menu
}

clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

# type_by_character TEXT: types TEXT one character at a time, each after the one before has
# been read: xdotool maps a character outside the keyboard map to a spare key, and remapping it
# for the next such character can lose the first (an 'ï' right after an 'é').
type_by_character() {
    local i
    for ((i = 0; i < ${#1}; i++)); do
        xdotool type --delay 200 "${1:i:1}"
        settle 0.15
    done
}

# find_text TEXT: Find from the Text menu, TEXT typed into its box.
find_text() {
    xdotool key alt+t
    settle 0.2
    xdotool key f
    wait_for_window '^Find Text$' >/dev/null || fail "the Find dialog did not come up"
    settle
    type_by_character "$1"
    xdotool key Return
    eventually visible_count 'Find Text' -eq 0 || fail "the Find dialog stayed up"
    settle
}

# With UTF-8 text on, a person's text crosses every way in unchanged: characters typed on the
# keyboard and pasted from another program are saved as their UTF-8 bytes, Find folds the case
# of accented Latin and Greek, the file name dialog takes a UTF-8 name, and the printed PDF holds
# the characters.
test_utf8_text_is_typed_pasted_found_saved_and_printed() {
    command -v pdftotext >/dev/null || fail "pdftotext is missing (run scripts/install-deps.sh)"
    local place=$WORK/utf8-text ini=${EDITOR_PROGRAM%/*}/tavedit.ini
    local text='é naïve été Αθήνα 日本 🙂' printed pdf
    rm -rf "$place"
    mkdir -p "$place/config/tavrin"
    # The printer is a PDF file of the test's own, in a folder short enough for the profile's
    # 80-byte printer line.
    printed=$(mktemp -d /tmp/tavrin-utf8-printout.XXXXXX) || fail "no folder for the printout"
    pdf=$printed/out.pdf
    trap "rm -rf '$printed'; stop_demo" EXIT
    export XDG_CONFIG_HOME=$place/config
    printf '[windows]\ndevice=PDF file,PDF,%s\n' "$pdf" >"$place/config/tavrin/win.ini"
    printf '[TavrinEdit 1.0]\nUtf8Text=1\nFindCaseSensitive=0\nFindWholeWords=0\nFindStartAtTop=1\n' >"$ini"
    KEEP_SETTINGS=1 start_editor "$place"
    new_document
    type_by_character 'é naïve été '
    printf '%s' 'Αθήνα 日本 🙂' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    local server=$!
    settle
    xdotool key ctrl+v
    settle
    kill "$server" 2>/dev/null
    save_as 'typed.txt'
    eventually file_is "$place/typed.txt" "$text" ||
        fail "typed.txt holds '$(od -An -tx1 "$place/typed.txt" 2>/dev/null | tr '\n' ' ')'"

    find_text 'ÉTÉ'
    xdotool key ctrl+c
    eventually clipboard_holds 'été' || fail "Find 'ÉTÉ' selected '$(xclip -o -selection clipboard 2>/dev/null)'"
    find_text 'ΑΘΉΝΑ'
    xdotool key ctrl+c
    eventually clipboard_holds 'Αθήνα' || fail "Find 'ΑΘΉΝΑ' selected '$(xclip -o -selection clipboard 2>/dev/null)'"

    xdotool key alt+f
    settle 0.2
    xdotool key a
    settle 0.5
    type_by_character 'naïve-日本.txt'
    xdotool key Return
    eventually file_is "$place/naïve-日本.txt" "$text" ||
        fail "after Save As the folder holds $(ls -A "$place" | tr '\n' '|')"
    eventually title_is "TavrinEdit 1.0 - $place/naïve-日本.txt" ||
        fail "after Save As the title is '$(xdotool getwindowname "$WINDOW")'"

    xdotool key alt+f
    settle 0.2
    xdotool key p
    eventually visible_count 'TavrinEdit 1.0' -eq 1 || fail "no question came up before printing"
    settle
    xdotool key y
    # pdftotext may put a space between wide characters: the characters are compared without spaces.
    pdf_holds_text() { [ "$(pdftotext -q "$pdf" - 2>/dev/null | tr -d ' \n\f')" = "$(tr -d ' ' <<<"$text")" ]; }
    eventually pdf_holds_text || fail "the PDF's text is '$(pdftotext -q "$pdf" - 2>/dev/null)'"
    rm -f "$ini"
    exit_by_menu
}

# AltGr pressed and let go alone (xdotool's level-three shift, then the right Alt key itself,
# keycode 108, AltGr on a German keyboard) does nothing: the letters after it go into the
# document, not to the menu bar.
test_altgr_alone_leaves_typing_in_the_document() {
    local place=$WORK/altgr-alone
    mkdir -p "$place"
    type_on_layouts "$place" 'de;;a ISO_Level3_Shift b 108 c;abc'
}

# A file of 250,000 lines (19 MB, loaded in many pieces): opened from the command line, edited at
# its first line and saved, it is the same file with the edit, and the program exits as usual.
test_a_big_file_named_on_the_command_line_opens_edits_and_saves_whole() {
    local place=$WORK/big-file
    mkdir -p "$place"
    awk 'BEGIN { for (i = 1; i <= 250000; i++) printf "line %07d of the big file, long enough to count as text read from disk\r\n", i }' \
        >"$place/big.txt"
    { printf 'X'; cat "$place/big.txt"; } >"$place/expected.txt"
    EDITOR_TITLE="^TavrinEdit 1.0 - $place/big.txt\$" start_editor "$place" big.txt
    type_text 'X'
    xdotool key alt+f
    settle 0.2
    xdotool key s
    saved_whole() { cmp -s "$place/big.txt" "$place/expected.txt"; }
    eventually saved_whole || eventually saved_whole ||
        fail "the saved file differs from the expected one at $(cmp "$place/big.txt" "$place/expected.txt" 2>&1 | head -1)"
    xdotool key alt+f
    settle 0.2
    xdotool key x
    wait_exit 0
}
