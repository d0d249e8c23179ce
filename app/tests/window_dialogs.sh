#!/usr/bin/env bash
# The dialogs and the print window under a window manager, as a person meets them at a
# desktop: on an X server of the script's own with openbox (window_common.sh's
# wm_start) and a screen of the size given, the program in the window interface on a
# model made in line mode, driven with synthetic clicks and keys, looked at through
# the X server (the window manager's stacking order and the window with the keys) and
# in screenshots:
# - the first print of the session opens the print window without taking the keys:
#   the next command, typed at once while the print runs, reaches the input line and
#   is journalled after it; the input line still has the keys after a later print;
# - a dialog stays above the main window: View, Position..., then a click in the
#   graphics window leaves it above; another dialog opened over it (Create, Wave
#   Spreading Function...), then View, Position... chosen again: Position comes to the
#   front with the keys (Escape, pressed next, closes it and leaves the other open);
# - Create, Wave Statistics... (540 x 697 pixels) and Select, Elements... (226 x 625)
#   keep their size and lie on the screen, frame and title bar included; where the
#   screen is lower than a dialog, its controls scroll (the mouse wheel over it) and
#   every final button is reached and clicked: Apply journals the command and leaves
#   the dialog open, OK journals it and closes the dialog, Cancel closes it and
#   journals nothing;
# - the title bar's close journals FILE EXIT and ends with status 0; the journal
#   replayed in line mode gives the same print file.
# Screenshots are kept in the folder named in the output. Skips (status 77) without
# Xvfb, openbox, xdotool, xwd, xprop or xwininfo.
#
# Usage: window_dialogs.sh TARVIK MODELGEN MENUFILE EXAMPLE_DIR WORK_DIR SHOTS_DIR SCREEN
# (SCREEN: the X server's screen, WIDTHxHEIGHT)
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 example=$4 work=$5 shots=$6 screen=$7
here="$(cd "$(dirname "$0")" && pwd)"

shot_prefix=dialogs-$screen-
# shellcheck source=window_common.sh
source "$here/window_common.sh"

fresh_work "$shot_prefix*.png" line window replay

pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; wm_stop' EXIT
wm_screen=${screen}x24 wm_start
window_requirements
read -r screen_width screen_height < <(screen_size)

make_line_mode_model window replay
cd "$work/window" || fail "no run folder"
start_window_program 20 "/PREFIX=$work/window/" /NAME=example /STATUS=Old
frame_has_extents() { xprop -id "$window" _NET_FRAME_EXTENTS | grep -q =; }
wait_for 20 frame_has_extents || fail "the window manager did not frame the main window"
drawn
command_mode_on
drawn

# The last command of the journal, its continuation lines joined.
last_journalled() {
    grep -v '^%' example.JNL |
        awk '/^ / { sub(/^ +/, " "); line = line $0; next } { if (line != "") print line; line = $0 } END { print line }' |
        tail -1
}
journalled_since() { (($(journal_commands example.JNL) > $1)); }
# The keys are the main window's: the window manager says so.
keys_with_main() { [[ "$(active_window)" == "$window" ]]; }

# 1. The first print opens the print window; the command typed at once after it (while
# the print may still run) goes to the input line, not into the print window.
click_input_line
drawn
before=$(journal_commands example.JNL)
xdotool type --delay 10 "PRINT WAVE-STATISTICS ZRV-NA"
xdotool key Return
xdotool type --delay 10 "SET PRINT FILE 60 24 './' 'example' LANDSCAPE"
xdotool key Return
both_journalled() { journalled_since $((before + 1)); }
wait_for 30 both_journalled || fail "the command typed after the first print was not journalled (the print window took the keys?)"
drawn
[[ "$(grep -v '^%' example.JNL | tail -2 | head -1)" =~ ^PRINT\ WAVE-STATISTICS\  ]] ||
    fail "the print was not journalled before the next command"
[[ "$(last_journalled)" == "SET PRINT FILE 60 24 './' 'example' LANDSCAPE" ]] ||
    fail "the command typed after the print journalled '$(last_journalled)'"
print_window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -1)
[[ -n "$print_window" ]] || fail "the print did not open the print window"
wait_for 10 keys_with_main || fail "the print window took the keys from the main window ($(active_window))"
shot 01-first-print
# A later print to the screen leaves the keys where they are too.
type_journalled "PRINT WAVE-STATISTICS ZRV-NA"
drawn
keys_with_main || fail "a second print took the keys from the main window"

# 2. A dialog stays above the main window; chosen again, it comes to the front with
# the keys. (The keys are the input line's: no click, which on a small screen would
# meet the print window stacked over the main window's lower left.)
display_superelement_on_screen
shot 02-displayed
view_menu Down Down Down Down Return
position_open() { [[ -n "$(visible Position)" ]]; }
wait_for 20 position_open || fail "View, Position... did not open its dialog"
position=$(visible Position)
drawn
above "$position" "$window" || fail "the Position dialog opened below the main window"
# A click in the drawing, beside the dialog's frame.
read -r fl ft fr fb _ < <(frame_rect "$position")
read -r gx gy gw gh < <(client_area "$window")
click_x=$((fr + 20)) click_y=$((gy + gh / 3))
((click_x < gx + gw * 2 / 3)) || click_x=$((gx + 30))
xdotool mousemove "$click_x" "$click_y" click 1
drawn
sleep 0.5
above "$position" "$window" || fail "a click in the graphics window put the main window above the Position dialog"
[[ -n "$(visible Position)" ]] || fail "a click in the graphics window hid the Position dialog"
shot 03-clicked-beside-position
# Another dialog over it, then Position chosen again.
open_menu_dialog "Create Wave Spreading Function" Right Right Right Right Down Down Return
spreading=$dialog
drawn
above "$spreading" "$position" || fail "the dialog opened last is not above the one before"
view_menu Down Down Down Down Return
drawn
sleep 0.5
above "$position" "$spreading" || fail "View, Position... chosen again did not bring its dialog to the front"
position_keys() { [[ "$(active_window)" == "$position" ]]; }
wait_for 10 position_keys || fail "the Position dialog chosen again did not get the keys ($(active_window))"
shot 04-position-again
xdotool key Escape
position_closed() { [[ -z "$(visible Position)" ]]; }
wait_for 10 position_closed || fail "Escape after choosing Position again did not close it"
[[ -n "$(visible "Create Wave Spreading Function")" ]] || fail "Escape closed the other dialog too"
xdotool windowactivate --sync "$spreading"
xdotool key Escape
spreading_closed() { [[ -z "$(visible "Create Wave Spreading Function")" ]]; }
wait_for 10 spreading_closed || fail "Escape did not close the spreading function dialog"
drawn

# 3. The two tall dialogs: on the screen with their frames, their final buttons reached.
# dialog_on_screen NAME: the frame of $dialog lies on the screen, its title bar included.
dialog_on_screen() {
    local l t r b title
    read -r l t r b title < <(frame_rect "$dialog")
    [[ -n "${title:-}" ]] || fail "$1: the window manager reports no frame"
    echo "$1: frame $l,$t to $r,$b (title bar $title pixels) on a screen of ${screen_width}x$screen_height"
    ((l >= 0 && t >= 0 && r <= screen_width && b <= screen_height)) || fail "$1: the frame is not on the screen"
    ((title >= 10)) || fail "$1: the frame has no title bar"
}
# The final buttons as a person reaches them: the mouse wheel over the dialog scrolls
# its controls to their end (nothing moves where they fit), and the buttons stand 41
# pixels above the lower edge of what the dialog shows: OK at 28, Apply at 103, Cancel
# at 184.
final_button() {
    local x
    case $1 in OK) x=28 ;; Apply) x=103 ;; Cancel) x=184 ;; esac
    local height
    height=$(client_area "$dialog" | cut -d' ' -f4)
    xdotool mousemove --window "$dialog" 200 $((height / 2))
    for _ in $(seq 12); do xdotool click 5; sleep 0.03; done
    sleep 0.3
    xdotool mousemove --window "$dialog" "$x" $((height - 41)) click 1
}
# A field of the dialog at x,y (its controls not scrolled) given a text; the next click
# leaves it, and an accept reads it back. (Tab would move the focus on, and a
# scrolling dialog scrolls to show it.)
fill_field() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; sleep 0.2; xdotool key ctrl+a; xdotool type --delay 10 "$3"; sleep 0.2; }
# open_tall TITLE KEY...: the dialog opened from the menu bar and found whole on the screen.
open_tall() {
    local title=$1; shift
    open_menu_dialog "$title" "$@"
    frame_of_dialog() { frame_rect "$dialog" > /dev/null; }
    wait_for 10 frame_of_dialog || fail "$title: the window manager did not frame it"
    drawn
    dialog_on_screen "$title"
}
# press TITLE BUTTON OPEN JOURNALLED: the button pressed; the dialog is open afterwards
# or not (1 or 0), and the journal has gained a line or not (1 or 0).
press() {
    local title=$1 button=$2 open=$3 journals=$4 lines
    lines=$(journal_commands example.JNL)
    final_button "$button"
    if ((journals)); then
        wait_for 20 journalled_since "$lines" || fail "$title: $button journalled nothing"
    fi
    drawn
    sleep 0.3
    if ((open)); then
        [[ -n "$(visible "$title")" ]] || fail "$title: $button closed the dialog"
    else
        dialog_gone() { [[ -z "$(visible "$title")" ]]; }
        wait_for 10 dialog_gone || fail "$title: $button did not close the dialog"
    fi
    ((journals)) || (($(journal_commands example.JNL) == lines)) || fail "$title: $button journalled '$(last_journalled)'"
    ((journals)) && echo "$title: $button journalled '$(last_journalled)'"
    return 0
}
ws_keys=(Right Right Right Right Down Down Down Return)
# A scatter diagram of one cell: the name and description, Hs, Tz and the probability,
# taken by Include.
open_tall "Create Wave Statistics" "${ws_keys[@]}"
shot 05-wave-statistics
fill_field 150 32 WS1
fill_field 300 55 "one cell"
fill_field 200 236 1
fill_field 200 259 5
fill_field 200 282 1
xdotool mousemove --window "$dialog" 80 309 click 1
drawn
press "Create Wave Statistics" Apply 1 1
[[ "$(last_journalled)" =~ ^CREATE\ WAVE-STATISTICS\ WS1\ \'one\ cell\'\ SCATTER-DIAGRAM\ PROBABILITY\ \(\ ONLY\ 1\ +5\ +1\ \)$ ]] ||
    fail "Apply journalled '$(last_journalled)'"
shot 06-wave-statistics-applied
xdotool mousemove --window "$dialog" 200 100
for _ in $(seq 12); do xdotool click 4; sleep 0.03; done
fill_field 150 32 WS2
press "Create Wave Statistics" OK 0 1
[[ "$(last_journalled)" =~ ^CREATE\ WAVE-STATISTICS\ WS2\  ]] || fail "OK journalled '$(last_journalled)'"
open_tall "Create Wave Statistics" "${ws_keys[@]}"
press "Create Wave Statistics" Cancel 0 0

sel_keys=($(printf 'Right %.0s' $(seq 11)) Return)
open_tall "Element Selection" "${sel_keys[@]}"
shot 07-element-selection
press "Element Selection" Apply 1 1
press "Element Selection" Cancel 0 0
open_tall "Element Selection" "${sel_keys[@]}"
press "Element Selection" OK 0 1
# The keys went back to the input line with the dialog's close.
wait_for 10 keys_with_main || fail "the main window did not get the keys back when the dialog closed"
type_journalled "PRINT RUN-OVERVIEW ELEMENTS"
drawn
keys_with_main || fail "the main window does not have the keys after the dialogs"
shot 08-end

close_from_title_bar
[[ "$(grep -v '^%' example.JNL | tail -1)" == "FILE EXIT" ]] || fail "the close did not journal FILE EXIT"
[[ -s example.LIS ]] || fail "the window run wrote no print file"
replay_journal
diff <(mask_dates example.LIS) <(mask_dates "$work/replay/example.LIS") > "$work/replay.diff" ||
    { head -20 "$work/replay.diff"; fail "the replay's print file differs from the window run's (window <, replay >)"; }
echo "passed: the print window left the keys, dialogs stayed above and came to the front, the tall dialogs' buttons were reached; screenshots in $shots"
