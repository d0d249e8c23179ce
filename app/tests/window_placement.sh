#!/usr/bin/env bash
# The main window under a window manager, as a person meets it at a desktop: on an X
# server of the script's own with openbox (window_common.sh's wm_start), the program
# in the window interface on a model made in line mode, driven with synthetic clicks
# and keys and looked at through the X server and screenshots:
# - the window's frame, read back from the server (the client area's place and the
#   frame extents the window manager reports), lies on the screen with its title bar
#   when the window opens and after the first display has made it larger and moved it;
# - after the first display, after many more message lines than the message area
#   shows, and after the area has changed size (command mode switched off), the newest
#   line is in view: a word of one letter repeated, typed as a mistake, shows in the
#   lowest text row and in the echo above it (app/tests/message_area_check.py), and
#   the area shows at least three lines;
# - the close button of the window manager's title bar, clicked: FILE EXIT is
#   journalled and the program ends with status 0; the journal replayed in line mode
#   ends through the exit with status 0.
# Screenshots are kept in the folder named in the output. Skips (status 77) without
# Xvfb, openbox, xdotool, xwd, xprop or xwininfo.
#
# Usage: window_placement.sh TARVIK MODELGEN MENUFILE EXAMPLE_DIR WORK_DIR SHOTS_DIR [SCREEN]
# (SCREEN: the X server's screen, WIDTHxHEIGHT, 1280x1024 by default)
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 example=$4 work=$5 shots=$6 screen=${7:-1280x1024}
here="$(cd "$(dirname "$0")" && pwd)"

shot_prefix=placement-$screen-
# shellcheck source=window_common.sh
source "$here/window_common.sh"

fresh_work "$shot_prefix*.png" line window replay

pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; wm_stop' EXIT
wm_screen=${screen}x24 wm_start
window_requirements

# The model, made in line mode: the shells and the wave statistics.
make_line_mode_model window replay

# The frame around the main window lies on the screen, its title bar included.
frame_on_screen() {
    local when=$1 fl ft fr fb t sw sh
    read -r fl ft fr fb t < <(frame_rect "$window")
    read -r sw sh < <(screen_size)
    [[ -n "${t:-}" ]] || fail "$when: the window manager reports no frame"
    ((t >= 10)) || fail "$when: the frame has no title bar (its top is $t pixels)"
    echo "$when: frame $fl,$ft to $fr,$fb (title bar $t pixels) on a screen of ${sw}x$sh"
    ((ft >= 0)) || fail "$when: the title bar is above the screen (the frame's top at $ft)"
    ((fl >= 0 && fr <= sw && fb <= sh)) || fail "$when: the frame is not on the screen"
    read -r -a area < <(client_area "$window")
    frame=("$fl" "$ft" "$fr" "$fb" "$t" "$((fr - area[0] - area[2]))")
}

cd "$work/window" || fail "no run folder"
start_window_program 20 "/PREFIX=$work/window/" /NAME=example /STATUS=Old
frame_has_extents() { xprop -id "$window" _NET_FRAME_EXTENTS | grep -q =; }
wait_for 20 frame_has_extents || fail "the window manager did not frame the main window"
drawn
shot 01-opened
frame_on_screen "opened"
opened=("${area[@]}")

# Command mode on: the toggle is the first button after the status-list button.
read -r bw bh < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
    "$here/../../resources/bitmaps/TTYINPU.png")
toggle_command_mode() { xdotool mousemove --window "$window" $((7 + bw + 7 + bw / 2)) $((22 + 7 + bh / 2)) click 1; }
toggle_command_mode
drawn

# The first display: the main window takes the graphics window and grows.
display_superelement_on_screen
shot 02-displayed
frame_on_screen "displayed"
((area[2] > opened[2] || area[3] > opened[3])) || fail "the first display did not make the main window larger"

# A mistake typed marks the newest lines: the word of one letter repeated.
marked() {
    local word lines
    word=$(printf "%${1}s" "" | tr ' ' M)
    lines=$(wc -l < output.txt)
    type_line "$word"
    mistake_said() { said_since "$lines" "Input: $word does not match alternative list"; }
    wait_for 20 mistake_said || fail "the mistake $word was not reported"
    drawn
}
area_shows() {
    local name=$1 letters=$2  # the letters of the marked newest line and of the one above
    shot "$name"
    python3 "$here/message_area_check.py" "$work/screens/$name.xwd" "$(IFS=,; echo "${area[*]}")" 3 "$letters" \
        > "$work/$name.txt" 2>&1 || fail "$name: $(cat "$work/$name.txt")"
    tail -n 2 "$work/$name.txt"
}
# The display's last line, with its row of 9 dots, is the newest.
area_shows 03-displayed 9
marked 30
area_shows 04-marked-after-display 30,30

# Many more lines than the area shows: the help of the command level, six times; then
# a command that is taken (so that the next mistake is a first one again, without the
# help hint after it) and a shorter mark.
for _ in 1 2 3 4 5 6; do type_line "?"; drawn; done
type_line "SET DISPLAY ON WINDOWS SCREEN 60 120 40 100"
drawn
marked 20
area_shows 05-marked-after-many-lines 20,20
running || fail "the mistakes ended the program"

# The area changes size: command mode off.
toggle_command_mode
drawn
frame_on_screen "command mode off"
area_shows 06-command-mode-off 20,20

# The window manager's close button, at the right end of the title bar.
xdotool mousemove $((frame[2] - frame[5] - 10)) $((frame[1] + frame[4] / 2)) click 1
wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "the close button did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 0 ]] || fail "the window run closed by its title bar ended with status $status"
[[ "$(grep -v '^%' example.JNL | tail -1)" == "FILE EXIT" ]] ||
    fail "the close did not journal FILE EXIT: $(grep -v '^%' example.JNL | tail -1)"
# The journal replayed in line mode on the model as it was opened ends through the
# exit.
replay_journal
echo "passed: the frame on the screen, the newest line in view, the close through the window manager"
