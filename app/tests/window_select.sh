#!/usr/bin/env bash
# Picking elements in the graphics window as a person does it at the desktop, on a
# plate of 2 x 2 shells made in line mode and displayed in the window interface, with
# a menu file whose element selection also offers "Window" and "Graphic Pick" (the
# shipped menu file with the two options added), driven from outside on an X server of
# the script's own with openbox (window_common.sh's wm_start) with synthetic clicks at
# the places the program's window shows (the plate's corners are found in a
# screenshot); the dialogs stay where they open, and each stays above the main window
# while the drawing is clicked for it (the window manager's stacking order):
# - SELECT ELEMENTS Only, Window: a rubber band dragged around the first shell (a
#   click in the drawing before, while nothing asked for a point, is not taken);
# - SELECT ELEMENTS Only, Graphic Pick: clicks inside the first and the last shell,
#   ended by a double click beside the plate (the last two made while the program is
#   held, so that it takes them at one go);
# - SELECT ELEMENTS Include, Graphic Pick: a click inside the second shell, then
#   Escape: the pick is cancelled, the selection stays as it was, nothing journalled,
#   not even the pick's messages;
# - Assign, K-factors: a click on the second shell fills the dialog's element name;
#   the dialog is closed by OK, then opened and closed by Cancel and by Escape, and
#   each time a command typed at once, without a click, runs from the input line;
# - SELECT ELEMENTS Only, Element: a click on the last shell fills the Element Name.
# After each selection PRINT RUN-OVERVIEW ELEMENTS prints it. The print file is the
# one that the same selections typed in line mode by the elements' names give; the
# journal, whose selection lines carry the picked points, replayed in line mode on
# the model as it was opened, ends through the exit with status 0 and gives the same
# print file. Screenshots are kept in the folder named in the output. Skips (status
# 77) without Xvfb, openbox, xdotool, xwd, xprop or xwininfo.
#
# Usage: window_select.sh TARVIK MODELGEN MENUFILE WORK_DIR SHOTS_DIR
set -uo pipefail
tarvik=$1 modelgen=$2 shipped_menu=$3 work=$4 shots=$5
here="$(cd "$(dirname "$0")" && pwd)"

shot_prefix=select-
# shellcheck source=window_common.sh
source "$here/window_common.sh"

fresh_work "select-*.png" line window typed replay
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; wm_stop' EXIT
wm_start
window_requirements

# The menu file: the shipped one, whose element options end with "With SN Curve",
# and after it "Window" and "Graphic Pick" with its pick tolerance, a field without a
# default that is left empty (the tolerance of the program is taken; the journal keeps
# the field's place, so that its replay takes the picked points as points).
menu="$work/select.mnu"
awk '/Ident "MemOpt"/ { options = 1 }
     { print }
     options && /RadioButton "With SN Curve"/ { last = 1 }
     last && /^ *}$/ {
         print "      RadioButton \"Window\""
         print "      RadioButton \"Graphic Pick\" {"
         print "        Real \"Pick Tolerance\" Ident \"PckTol\" Width 12 PosLab (5,18.55) PosInp (21,18.55)"
         print "      }"
         options = 0; last = 0 }' "$shipped_menu" > "$menu"
grep -q 'RadioButton "Graphic Pick"' "$menu" || fail "the element options were not found in $shipped_menu"

# The model, made in line mode: a plate of 2 x 2 four-node shells 5001 to 5004, row
# by row along x.
cd "$work/line"
"$modelgen" generate --nx 2 --ny 2 --bxn plate.BXN plate.BXF >/dev/null || fail "modelgen"
printf '%s\n' "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'" "FILE TRANSFER 1 MODEL LOADS 'None'" "FILE EXIT" > make.cmd
"$tarvik" -L "/PREFIX=$work/line/" /NAME=plate /STATUS=New /COMMAND-FILE=make.cmd "/MENUFILE=$menu" \
    > output.txt 2>&1 < /dev/null || fail "the line-mode run that makes the model: $(tail -5 output.txt)"
for run in window typed replay; do cp plate.MOD plate.BXN "$work/$run/"; done

# The program has done what was sent to it and the X server has drawn it.
drawn() {
    python3 "$here/wm_ping.py" "$window" > "$work/ping.txt" 2>&1 && return 0
    running || fail "the program has ended"
    fail "the program did not answer a ping: $(cat "$work/ping.txt")"
}
geometry() { client_area "$1"; }
said_since() { tail -n +"$(($1 + 1))" "$work/window/output.txt" | grep -qF -- "$2"; }
# The last command of the journal, its continuation lines (begun by blanks) joined.
last_journalled() {
    grep -v '^%' "$work/window/plate.JNL" |
        awk '/^ / { sub(/^ +/, " "); line = line $0; next } { if (line != "") print line; line = $0 } END { print line }' |
        tail -1
}

cd "$work/window"
start_window_program 20 "/PREFIX=$work/window/" /NAME=plate /STATUS=Old
drawn

command_mode_on
drawn
count=$(journal_commands plate.JNL)
journalled() { [[ $(journal_commands plate.JNL) -gt $count ]]; }
# A command typed into the input line, clicked first (a click in the graphics window
# leaves the keys there).
run_typed() {
    click_input_line
    typed_at_once "$1"
}
# A command typed at once, without a click: right after a dialog has closed (by OK,
# Cancel or Escape) the keys are the input line's.
# The program has handled the close first (it answers a ping): the keys are typed no
# sooner than a person's, whatever the machine's load.
typed_at_once() {
    drawn
    count=$(journal_commands plate.JNL)
    type_line "$1"
    wait_for 30 journalled || fail "'$1', typed, was not journalled"
    drawn
}
run_typed "SET DISPLAY ON WINDOWS SCREEN 60 120 40 100"
run_typed "SET PRINT FILE 60 24 './' 'plate' LANDSCAPE"
run_typed "DISPLAY SUPERELEMENT"
shot 01-superelement

# The plate's corners where the window shows them: the leftmost, lowest and highest
# point of the drawing's ink in the middle of the graphics area (the titles lie above
# it, the axes below), the corners of the nodes (0, 0), (2, 0) and (0, 2).
read -r wx wy ww wh < <(geometry "$window")
read -r lx ly bx by tx ty < <(python3 -c "
import sys
sys.path.insert(0, '$here')
from xwd_to_png import read_xwd
width, height, rows = read_xwd(open(sys.argv[1], 'rb').read())
wx, wy, ww, wh = (int(v) for v in sys.argv[2:6])
ink = []
for y in range(wy + 130, min(wy + int(0.75 * wh), height)):
    row = rows[y]
    for x in range(wx + 30, min(wx + int(0.75 * ww), width)):
        r, g, b = row[3 * x:3 * x + 3]
        if min(r, g, b) > 128:
            ink.append((x, y))
if len(ink) < 100:
    sys.exit('no drawing in the graphics area')
def mean(points):
    return round(sum(p[0] for p in points) / len(points)), round(sum(p[1] for p in points) / len(points))
left = min(p[0] for p in ink); low = max(p[1] for p in ink); high = min(p[1] for p in ink)
print(*mean([p for p in ink if p[0] == left]), *mean([p for p in ink if p[1] == low]),
      *mean([p for p in ink if p[1] == high]))
" "$work/screens/01-superelement.xwd" "$wx" "$wy" "$ww" "$wh")
[[ -n "${ty:-}" ]] || fail "the plate was not found in the screenshot"
# at U V: the screen point of the plate's point (2 U, 2 V) (U and V from 0 to 1).
at() { awk -v u="$1" -v v="$2" -v lx="$lx" -v ly="$ly" -v bx="$bx" -v by="$by" -v tx="$tx" -v ty="$ty" \
           'BEGIN { printf "%d %d\n", lx + u * (bx - lx) + v * (tx - lx) + 0.5, ly + u * (by - ly) + v * (ty - ly) + 0.5 }'; }
click_at() { local x y; read -r x y < <(at "$1" "$2"); xdotool mousemove "$x" "$y" click "${3:-1}"; }

# The dialogs: opened from the menu bar (a click on File, then the keys), where they
# open, given the focus by a click on their title bar, as a person gives it. A radio
# button pressed leaves the dialog where it is (still_placed).
open_dialog() {
    # shellcheck disable=SC2086 # the keys are words
    open_menu_dialog "$1" $2
    frame_of_dialog() { frame_rect "$dialog" > /dev/null; }
    wait_for 10 frame_of_dialog || fail "$1: the window manager did not frame the dialog"
    drawn
    read -r dialog_x dialog_y _ < <(frame_rect "$dialog")
    dialog_height=$(client_area "$dialog" | cut -d' ' -f4)
    above "$dialog" "$window" || fail "$1 opened below the main window"
}
click_in_dialog() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; sleep 0.3; }
# A dialog whose OK asks for points in the drawing stays open above it while they are
# picked: it is dragged to the right of the screen first, off the plate, as a person
# moves it.
move_aside() {
    local sw
    read -r sw _ < <(screen_size)
    # Opened again, it is where it was left.
    ((dialog_x < sw - 300)) || return 0
    xdotool windowmove "$dialog" $((sw - 260)) 40
    moved() { [[ "$(frame_rect "$dialog" | cut -d' ' -f1)" != "$dialog_x" ]]; }
    wait_for 10 moved || fail "the dialog could not be moved aside"
    drawn
    sleep 0.5
    read -r dialog_x dialog_y _ < <(frame_rect "$dialog")
}
# The dialog is still where it opened after what was done in it ($1); its height may
# have changed with its controls.
still_placed() {
    drawn
    sleep 0.5
    local x y
    read -r x y _ < <(frame_rect "$dialog")
    dialog_height=$(client_area "$dialog" | cut -d' ' -f4)
    [[ "$x $y" == "$dialog_x $dialog_y" ]] || fail "$1 moved the dialog from $dialog_x,$dialog_y to $x,$y"
}
# After a click in the drawing for it, the dialog is still shown above the main window.
still_above() {
    [[ -n "$(visible "$1")" ]] || fail "$2 hid the dialog '$1'"
    above "$dialog" "$window" || fail "$2 put the main window above the dialog '$1'"
}
# The final buttons stand 41 pixels above the dialog's lower edge: OK at 28.
press_ok() { click_in_dialog 28 $((dialog_height - 41)); }
# SELECT ELEMENTS (Select, Elements) with a mode and an option, by their radio
# buttons (x 25 and y within the dialog), then OK.
select_elements() {
    local mode_y=$1 option_y=$2
    open_dialog "Element Selection" "$(printf 'Right %.0s' $(seq 11))Return"
    move_aside
    click_in_dialog 25 "$mode_y"
    still_placed "the mode's radio button"
    click_in_dialog 25 "$option_y"
    still_placed "the option's radio button"
    press_ok
}
include=77 only=99 element_option=169 window_option=433 graphic_pick=453
# A selection begun: the dialog's choices made and OK pressed, and its first question
# asked ($lines: the output's length before).
begin_selection() {
    local mode_y=$1 option_y=$2 question=$3
    lines=$(wc -l < output.txt)
    select_elements "$mode_y" "$option_y"
    asked() { said_since "$lines" "$question"; }
    wait_for 20 asked || fail "the selection did not ask '$question'"
    # The question is written before the program waits for the mouse: once it answers
    # a ping it waits, and the next press is the pick's.
    drawn
}
selection_said() { said_since "$lines" "Number of Elements in DEFAULT selection"; }
print_selection() { run_typed "PRINT RUN-OVERVIEW ELEMENTS"; }

# 1. Window: a rubber band around the first shell, whose nodes are the plate's
# points (0..1, 0..1); no other node lies inside it. A click in the drawing before,
# while nothing asks for a point, is not the rubber band's.
click_at 0.75 0.75
drawn
begin_selection "$only" "$window_option" "Drag a rectangle around the members in the graphics window."
read -r x1 _ < <(at 0.5 0.5)
read -r _ y1 < <(at 0.5 0)
read -r _ ytop < <(at 0 0.5)
read -r xl _ < <(at 0 0)
xa=$((xl - 8)) ya=$((ytop - 8)) xb=$((x1 + 8)) yb=$((y1 + 8))
xdotool mousemove "$xa" "$ya" mousedown 1
for i in 1 2 3 4 5 6; do xdotool mousemove $((xa + (xb - xa) * i / 6)) $((ya + (yb - ya) * i / 6)); sleep 0.05; done
shot 02-rubber-band
xdotool mouseup 1
wait_for 20 selection_said || fail "the rubber band did not end the selection"
drawn
window_line=$(last_journalled)
[[ "$window_line" =~ ^SELECT\ ELEMENTS\ ONLY\ WINDOW(\ [01]\.[0-9]{4}){4}$ ]] ||
    fail "Window journalled '$window_line'"
print_selection

# 2. Graphic Pick: clicks inside the first and the last shell, then a double click
# beside the plate ends it. The second click and the double click are made while the
# program is held (as a busy machine holds it): it handles them together when it goes
# on, and each must count where it was made.
begin_selection "$only" "$graphic_pick" "Double click when completed."
said_since "$lines" "Mark a point within graphic display." || fail "Graphic Pick did not ask to mark a point"
click_at 0.25 0.25
drawn
kill -STOP "$pid"
click_at 0.75 0.75
read -r x y < <(at 0.5 -0.5)
xdotool mousemove "$x" "$y" click --repeat 2 1
kill -CONT "$pid"
wait_for 20 selection_said || fail "the double click did not end the graphic pick"
drawn
shot 03-graphic-pick
said_since "$lines" "Member     5001  selected." || fail "the click in the first shell selected no 5001"
said_since "$lines" "Member     5004  selected." || fail "the click in the last shell selected no 5004"
pick_line=$(last_journalled)
[[ "$pick_line" =~ ^SELECT\ ELEMENTS\ ONLY\ GRAPHIC-PICK\ \'\ \'(\ [01]\.[0-9]{4}){8}$ ]] ||
    fail "Graphic Pick journalled '$pick_line'"
print_selection

# 3. Graphic Pick ended by Escape after a click in the second shell: cancelled, the
# selection as it was, nothing journalled: neither a command nor the pick's messages
# (which would come out with the next command's lines); every dialog still open is
# shown above the main window.
before=$(journal_commands plate.JNL)
journal_lines=$(wc -l < plate.JNL)
begin_selection "$include" "$graphic_pick" "Double click when completed."
click_at 0.75 0.25
drawn
said_since "$lines" "Member     5002  selected." || fail "the click in the second shell selected no 5002"
xdotool key Escape
cancelled() { said_since "$lines" "Command cancelled within pick sequence."; }
wait_for 20 cancelled || fail "Escape did not end the graphic pick"
drawn
[[ $(journal_commands plate.JNL) -eq $before ]] || fail "the cancelled pick journalled '$(last_journalled)'"
for open_dialog_window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window"); do
    above "$open_dialog_window" "$window" || fail "after the cancelled pick an open dialog stands below the main window"
done
print_selection
after_cancel=$(tail -n +"$((journal_lines + 1))" plate.JNL)
! grep -qE "5002|cancelled|Mark a point" <<< "$after_cancel" ||
    fail "the cancelled pick's messages were journalled: $after_cancel"

# 4. Assign, K-factors (the sixth entry of Assign; the first is lit when it opens): a click on the second shell puts
# its name into the dialog's Element Name, which has the focus; OK assigns.
lines=$(wc -l < output.txt)
open_dialog "Assign K-factors to Elements" "Right Right $(printf 'Down %.0s' $(seq 5))Return"
click_in_dialog 247 31
drawn
click_at 0.75 0.25
picked() { said_since "$lines" "Picked: Member: 5002"; }
wait_for 20 picked || fail "a click on the second shell did not pick 5002"
drawn
still_above "Assign K-factors to Elements" "the click that picked 5002"
shot 04-element-name-picked
count=$(journal_commands plate.JNL)
press_ok
wait_for 20 journalled || fail "OK of the K-factors did not journal"
[[ "$(last_journalled)" == "ASSIGN K-FACTORS 5002 1.0 1.5 1.0 1.0 1.0" ]] ||
    fail "the K-factors journalled '$(last_journalled)'"
typed_at_once "PRINT RUN-OVERVIEW APPLIED-K-FACTORS"
running || fail "the picks ended the program"

# 5. SELECT ELEMENTS Only, Element: the option's Element Name (the field after its
# radio button, reached by Tab) takes the element clicked, the last shell; OK selects it.
lines=$(wc -l < output.txt)
open_dialog "Element Selection" "$(printf 'Right %.0s' $(seq 11))Return"
click_in_dialog 25 "$only"
still_placed "the mode's radio button"
click_in_dialog 25 "$element_option"
still_placed "the option's radio button"
xdotool key Tab
drawn
click_at 0.75 0.75
picked_last() { said_since "$lines" "Picked: Member: 5004"; }
wait_for 20 picked_last || { shot 05-element-not-picked; fail "a click on the last shell did not pick 5004 into the element name"; }
drawn
still_above "Element Selection" "the click that picked 5004"
shot 05-element-picked
count=$(journal_commands plate.JNL)
press_ok
wait_for 20 journalled || fail "OK of the element selection did not journal"
[[ "$(last_journalled)" == "SELECT ELEMENTS ONLY ELEMENT 5004" ]] ||
    fail "the element selection journalled '$(last_journalled)'"
print_selection

# 6. The dialog closed by Cancel and by Escape: the command typed next, without a
# click, runs and is journalled.
for close in cancel escape; do
    open_dialog "Assign K-factors to Elements" "Right Right $(printf 'Down %.0s' $(seq 5))Return"
    # The final buttons: OK at 28, Cancel at 184.
    if [[ $close == cancel ]]; then click_in_dialog 184 $((dialog_height - 41)); else xdotool key Escape; fi
    closed() { [[ -z "$(visible "Assign K-factors to Elements")" ]]; }
    wait_for 10 closed || fail "$close did not close the K-factors"
    typed_at_once "PRINT RUN-OVERVIEW APPLIED-K-FACTORS"
done

close_from_title_bar

# The same selections typed in line mode by the elements' names.
cd "$work/typed"
cat > typed.cmd <<'EOF'
SET PRINT FILE 60 24 './' 'plate' LANDSCAPE
SELECT ELEMENTS ONLY ELEMENT 5001
PRINT RUN-OVERVIEW ELEMENTS
SELECT ELEMENTS ONLY ELEMENT 5001
SELECT ELEMENTS INCLUDE ELEMENT 5004
PRINT RUN-OVERVIEW ELEMENTS
PRINT RUN-OVERVIEW ELEMENTS
ASSIGN K-FACTORS 5002 1.0 1.5 1.0 1.0 1.0
PRINT RUN-OVERVIEW APPLIED-K-FACTORS
SELECT ELEMENTS ONLY ELEMENT 5004
PRINT RUN-OVERVIEW ELEMENTS
PRINT RUN-OVERVIEW APPLIED-K-FACTORS
PRINT RUN-OVERVIEW APPLIED-K-FACTORS
FILE EXIT
EOF
# line_mode RUN COMMANDS WHAT: the command file run in line mode in the folder $work/RUN
# on the model as it was opened; it ends through the exit with status 0 and prints as
# the window run did.
[[ -s "$work/window/plate.LIS" ]] || fail "the window run wrote no print file"
line_mode() {
    local run=$1 commands=$2 what=$3 status=0
    cd "$work/$run"
    "$tarvik" -L "/PREFIX=$work/$run/" /NAME=plate /STATUS=Old "/COMMAND-FILE=$commands" "/MENUFILE=$menu" \
        > output.txt 2>&1 < /dev/null || status=$?
    [[ $status -eq 0 ]] || { tail -20 output.txt; fail "$what ended with status $status"; }
    grep -q "END OF INPUT" output.txt && fail "$what ended by the end of its input"
    if ! diff <(mask_dates "$work/window/plate.LIS") <(mask_dates "$work/$run/plate.LIS") > "$work/$run.diff"; then
        head -30 "$work/$run.diff"
        fail "the print file of $what differs from the window run's (window <, $run >)"
    fi
}
line_mode typed typed.cmd "the same selections typed by name"
# The journal replayed in line mode.
cp "$work/window/plate.JNL" "$work/replay/replay.jnl"
line_mode replay replay.jnl "the replay of the window's journal"
echo "passed: '$window_line', '$pick_line' and the element pick replayed; screenshots in $shots"
