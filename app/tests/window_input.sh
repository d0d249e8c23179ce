#!/usr/bin/env bash
# The window interface's input as a person gives it at the desktop, on a model made in
# line mode and opened in the window interface, driven from outside on the X display
# named by DISPLAY with synthetic clicks and keys at the places the program's window
# shows, and looked at through screenshots:
# - the model made in line mode keeps the display device DUMMY: DISPLAY SUPERELEMENT
#   says that nothing is shown and how to show it; SET DISPLAY ON WINDOWS SCREEN,
#   typed, makes the display show in the graphics window;
# - Create dialogs of the shipped menu file, each with a name typed and Tab pressed
#   (the name's check on leaving the field), then Cancel: nothing is journalled; opened
#   again, filled and OK: the one command is journalled;
# - Escape in the main window, with and without a half-typed command: the program
#   runs on, nothing is journalled, the input line is cleared;
# - a click in the message area, then a command typed and Return: it runs from the
#   input line and the messages are not written over;
# - View, Zoom, In by the menu and two clicks in the graphics window: the picture is
#   zoomed (it differs from the one before) and the journal gains VIEW ZOOM IN with the
#   two points' X and Y; a zoom ended by Escape after its first point and one ended by
#   the right button are cancelled, leave the picture as it was and journal nothing;
#   View, Pan by two clicks journals VIEW PAN with its points; the view so made is
#   plotted to a PostScript file by commands typed at once (the clicks in the
#   graphics window leave the keys with the input line);
# - the title bar's close: status 0; the journal replayed in line mode on a copy of
#   the model as it was opened ends through the exit with status 0 and gives the same
#   print file and the same plot; the zoom and the pan typed in line mode with the
#   journal's coordinates, after the same display, give the same plot too.
# Screenshots are kept in the folder named in the output. Skips (status 77) without a
# display or without xdotool and xwd.
#
# Usage: window_input.sh TARVIK MODELGEN MENUFILE EXAMPLE_DIR WORK_DIR SHOTS_DIR
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 example=$4 work=$5 shots=$6
here="$(cd "$(dirname "$0")" && pwd)"

shot_prefix=input-
# shellcheck source=window_common.sh
source "$here/window_common.sh"
window_requirements

fresh_work "input-*.png" line window replay

# The model, made in line mode: the shells and the wave statistics, no screen device.
cd "$work/line"
"$modelgen" convert "$example/plate6x6.BXF" example.BXN >/dev/null || fail "modelgen"
{ sed -n '/^FILE OPEN/,/^ASSIGN WAVE-STATISTICS 270/p' "$example/fatigue.cmd"; echo "FILE EXIT"; } > make.cmd
"$tarvik" -L "/PREFIX=$work/line/" /NAME=example /STATUS=New /COMMAND-FILE=make.cmd "/MENUFILE=$menu" \
    > output.txt 2>&1 < /dev/null || fail "the line-mode run that makes the model: $(tail -5 output.txt)"
for run in window replay; do cp example.MOD example.BXN "$work/$run/"; done

# The program has done what was sent to it and the X server has drawn it.
drawn() {
    python3 "$here/wm_ping.py" "$window" > "$work/ping.txt" 2>&1 && return 0
    running || fail "the program has ended"
    fail "the program did not answer a ping: $(cat "$work/ping.txt")"
}
said_since() { tail -n +"$(($1 + 1))" "$work/window/output.txt" | grep -qF -- "$2"; }

cd "$work/window"
start_window_program 20 "/PREFIX=$work/window/" /NAME=example /STATUS=Old
drawn

# Command mode on: the toggle is the first button after the status-list button.
read -r bw bh < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
    "$here/../../resources/bitmaps/TTYINPU.png")
xdotool mousemove --window "$window" $((7 + bw + 7 + bw / 2)) $((22 + 7 + bh / 2)) click 1
drawn

# The display on DUMMY says so; the screen device set, it is shown.
lines=$(wc -l < output.txt)
type_line "DISPLAY SUPERELEMENT"
nothing_said() { said_since "$lines" "nothing is shown in the graphics window"; }
wait_for 20 nothing_said || fail "a display on DUMMY did not say that nothing is shown"
said_since "$lines" "SET DISPLAY ON WINDOWS SCREEN" || fail "a display on DUMMY did not say how to show it"
type_line "SET DISPLAY ON WINDOWS SCREEN 60 120 40 100"
drawn
count=$(journal_commands example.JNL)
type_line "DISPLAY SUPERELEMENT"
journalled() { [[ $(journal_commands example.JNL) -gt $count ]]; }
wait_for 30 journalled || fail "DISPLAY SUPERELEMENT was not journalled"
drawn
shot 01-superelement
geometry() { (eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"); }
read -r wx wy ww wh < <(geometry "$window")

# Create dialogs: the title, the keys after the click on File that open it, and for OK
# the fields (x,y within the dialog, then the text) that complete it, with the start
# of the line journalled ("" where the dialog is only cancelled).
titles=("Create Wave Spectrum" "Create Response Variable" "Create Wave Spreading Function")
keys=("$(printf 'Right %.0s' $(seq 13))Down Right Return" "$(printf 'Right %.0s' $(seq 13))Down Right Down Return"
      "Right Right Right Right Down Down Return")
names=("WS1" "RV1" "WSF1")
fills=("146,197,4 146,220,8" "" "")
expected=("RESPONSE CREATE WAVE-SPECTRUM WS1 ' ' PIERSON-MOSKOWITZ SINGLE 4 8" ""
          "CREATE WAVE-SPREADING-FUNCTION WSF1 ' ' COSINE-POWER 2")
open_dialog() {
    # shellcheck disable=SC2086 # the keys are words
    open_menu_dialog "$1" $2
    # Moved to the top of the screen (which also makes the server show it) and given
    # the focus as a click on it would.
    xdotool windowmove "$dialog" 300 0
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    dialog_height=$( (eval "$(xdotool getwindowgeometry --shell "$dialog")"; echo "$HEIGHT") )
}
click_in_dialog() { xdotool mousemove $((300 + $1)) $((0 + $2)) click 1; }
# The final buttons stand 41 pixels above the dialog's lower edge: OK at 28, Cancel at 184.
press_button() { click_in_dialog "$1" $((dialog_height - 41)); drawn; }
for i in "${!titles[@]}"; do
    before=$(journal_commands example.JNL)
    open_dialog "${titles[$i]}" "${keys[$i]}"
    click_in_dialog 150 32
    xdotool type --delay 20 "${names[$i]}"
    xdotool key Tab
    drawn
    [[ $i -eq 0 ]] && shot 02-name-left-by-tab
    [[ $(journal_commands example.JNL) -eq $before ]] ||
        fail "leaving the name of '${titles[$i]}' journalled: $(grep -v '^%' example.JNL | tail -1)"
    press_button 184
    gone() { [[ -z "$(visible "${titles[$i]}")" ]]; }
    wait_for 10 gone || fail "Cancel did not close '${titles[$i]}'"
    [[ $(journal_commands example.JNL) -eq $before ]] ||
        fail "Cancel of '${titles[$i]}' journalled: $(grep -v '^%' example.JNL | tail -1)"
    [[ -z "${expected[$i]}" ]] && continue
    open_dialog "${titles[$i]}" "${keys[$i]}"
    click_in_dialog 150 32
    xdotool key ctrl+a
    xdotool type --delay 20 "${names[$i]}"
    xdotool key Tab
    for fill in ${fills[$i]}; do
        IFS=, read -r fx fy text <<< "$fill"
        click_in_dialog "$fx" "$fy"
        xdotool key ctrl+a
        xdotool type --delay 20 "$text"
    done
    xdotool key Tab
    press_button 28
    wait_for 10 gone || fail "OK did not close '${titles[$i]}'"
    [[ $(journal_commands example.JNL) -eq $((before + 1)) ]] ||
        fail "OK of '${titles[$i]}' did not journal one command: $(grep -v '^%' example.JNL | tail -2)"
    last=$(grep -v '^%' example.JNL | tail -1)
    [[ "$last" == "${expected[$i]}" ]] || fail "OK of '${titles[$i]}' journalled '$last'"
done

# Escape in the main window: with a half-typed command (the line is cleared) and
# without one.
before=$(journal_commands example.JNL)
xdotool windowfocus --sync "$window"
xdotool type --delay 10 "PRINT WAVE-STAT"
drawn
shot 03-half-typed
xdotool key Escape
drawn
xdotool key Escape
drawn
running || fail "Escape ended the program"
[[ $(journal_commands example.JNL) -eq $before ]] || fail "Escape journalled: $(grep -v '^%' example.JNL | tail -1)"
shot 04-after-escape

# A click in the message area, then a command typed: it runs from the input line.
# The message area stands above the prompt and the input line, which take the lowest
# 60 pixels of the window.
xdotool mousemove --window "$window" 200 $((wh - 75)) click 1
drawn
count=$(journal_commands example.JNL)
type_line "SET PRINT FILE 60 24 './' 'example' LANDSCAPE"
wait_for 20 journalled || fail "a command typed after a click in the message area did not run"
count=$(journal_commands example.JNL)
type_line "PRINT WAVE-STATISTICS ZRV-NA"
wait_for 20 journalled || fail "PRINT WAVE-STATISTICS did not run"
drawn

# View, Zoom, In from the menu (the View pull-down is the ninth title), then two
# clicks in the graphics window. The graphics area starts below the tool bar at
# about 60 pixels and is wider than 400 pixels.
shot 05-before-zoom
view_command() {  # the name said on failure, then the keys after the click on View
    local name=$1; shift
    lines=$(wc -l < output.txt)
    view_menu "$@"
    asked() { said_since "$lines" "Mark point 1 of 2 within graphics display."; }
    wait_for 20 asked || fail "View, $name did not ask for the first point"
    drawn
}
zoom_in() { view_command "Zoom, In" Down Down Down Down Down Right Return; }
cancelled() { said_since "$lines" "Command cancelled within pick sequence."; }
before=$(journal_commands example.JNL)
# Ended by Escape after the first point, and by the right button.
zoom_in
xdotool mousemove --window "$window" 150 250 click 1
drawn
xdotool key Escape
wait_for 20 cancelled || fail "Escape did not end the zoom's pick"
zoom_in
xdotool mousemove --window "$window" 150 250 click 3
wait_for 20 cancelled || fail "the right button did not end the zoom's pick"
drawn
shot 06-zoom-cancelled
python3 "$here/screen_plot_check.py" same "$work/screens/06-zoom-cancelled.xwd" "$wx,$wy,$ww,$wh" \
    "$work/screens/05-before-zoom.xwd" "$wx,$wy,$ww,$wh" "$shots/input-06-zoom-cancelled" > "$work/same.txt" 2>&1 ||
    fail "a cancelled zoom changed the picture: $(cat "$work/same.txt")"
zoom_in
xdotool mousemove --window "$window" 150 250 click 1
drawn
xdotool mousemove --window "$window" 350 420 click 1
drawn
shot 07-zoomed
said_since "$lines" "Mark point 2 of 2 within graphics display." || fail "the zoom did not ask for its second point"
cancelled && fail "the zoom by two clicks was cancelled"
if python3 "$here/screen_plot_check.py" same "$work/screens/07-zoomed.xwd" "$wx,$wy,$ww,$wh" \
       "$work/screens/05-before-zoom.xwd" "$wx,$wy,$ww,$wh" "$shots/input-07-zoomed" > "$work/same.txt" 2>&1; then
    fail "the zoom by two clicks left the picture as it was"
fi
[[ $(journal_commands example.JNL) -eq $((before + 1)) ]] ||
    fail "the zooms did not journal one command: $(grep -v '^%' example.JNL | tail -3)"
# The zoom's line: its words and X Y of each point, fixed with four decimals.
point='[01]\.[0-9]{4}'
zoom_line=$(grep -v '^%' example.JNL | tail -1)
[[ "$zoom_line" =~ ^"VIEW ZOOM IN "$point" "$point" "$point" "$point$ ]] ||
    fail "the zoom by two clicks journalled '$zoom_line'"
# A pan: View, Pan and two clicks.
view_command "Pan" Down Down Return
xdotool mousemove --window "$window" 300 300 click 1
drawn
xdotool mousemove --window "$window" 340 330 click 1
drawn
shot 08-panned
cancelled && fail "the pan by two clicks was cancelled"
[[ $(journal_commands example.JNL) -eq $((before + 2)) ]] ||
    fail "the pan did not journal one command: $(grep -v '^%' example.JNL | tail -3)"
pan_line=$(grep -v '^%' example.JNL | tail -1)
[[ "$pan_line" =~ ^"VIEW PAN "$point" "$point" "$point" "$point$ ]] || fail "the pan by two clicks journalled '$pan_line'"
# The view so made, plotted; typed at once: the clicks in the graphics window left
# the keys with the input line.
type_journalled "SET PLOT ON './' 'ZOOMED' POSTSCRIPT A4" "PLOT"
drawn
running || fail "the zooms ended the program"

# The title bar's close.
close_from_title_bar

# The journal replayed in line mode on the model as it was opened.
cd "$work/replay"
cp "$work/window/example.JNL" replay.jnl
"$tarvik" -L "/PREFIX=$work/replay/" /NAME=example /STATUS=Old /COMMAND-FILE=replay.jnl "/MENUFILE=$menu" \
    > output.txt 2>&1 < /dev/null
status=$?
[[ $status -eq 0 ]] || { tail -20 output.txt; fail "the replay of the window's journal ended with status $status"; }
grep -q "END OF INPUT" output.txt && fail "the replay of the window's journal ended by the end of its input"
grep -q "The graphics window is not available in line mode; DUMMY is used." output.txt ||
    fail "the replay did not say that line mode draws the screen's displays on DUMMY"
mask() { sed -E -e 's/[0-9]{2}-[A-Z]{3}-[0-9]{4} +[0-9]{2}:[0-9]{2}:[0-9]{2}/<date>/g' \
                -e 's/DATE: [0-9]{2}-[A-Z]{3}-[0-9]{4}/DATE: <date>/g' -e 's/TIME: [0-9]{2}:[0-9]{2}:[0-9]{2}/TIME: <time>/g' "$1"; }
[[ -s "$work/window/example.LIS" ]] || fail "the window run wrote no print file"
if ! diff <(mask "$work/window/example.LIS") <(mask "$work/replay/example.LIS") > "$work/print.diff"; then
    head -20 "$work/print.diff"
    fail "the replay's print file differs from the window run's (window <, replay >)"
fi
# Plots compared whole, but for the date and time PostScript's comments give.
mask_plot() { sed -E -e 's/^%%CreationDate:.*/%%CreationDate: <date>/' \
                     -e 's/[0-9]{2}-[A-Z]{3}-[0-9]{4} +[0-9]{2}:[0-9]{2}(:[0-9]{2})?/<date>/g' "$1"; }
[[ -s "$work/window/ZOOMED.PS" ]] || fail "the window run wrote no plot of the zoomed view"
diff <(mask_plot "$work/window/ZOOMED.PS") <(mask_plot "$work/replay/ZOOMED.PS") > "$work/plot.diff" ||
    fail "the replay's plot of the zoomed view differs from the window's: $(head -5 "$work/plot.diff")"
# The zoom and the pan typed in line mode with their coordinates after the same display.
mkdir -p "$work/typed"
cd "$work/typed"
cp "$work/line/example.MOD" "$work/line/example.BXN" .
printf '%s\n' "SET DISPLAY ON WINDOWS SCREEN 60 120 40 100" "DISPLAY SUPERELEMENT" \
    "SET PLOT ON './' 'UNZOOMED' POSTSCRIPT A4" "PLOT" "$zoom_line" "$pan_line" \
    "SET PLOT ON './' 'ZOOMED' POSTSCRIPT A4" "PLOT" "FILE EXIT" > typed.cmd
"$tarvik" -L "/PREFIX=$work/typed/" /NAME=example /STATUS=Old /COMMAND-FILE=typed.cmd "/MENUFILE=$menu" \
    > output.txt 2>&1 < /dev/null || fail "the zoom typed in line mode ended with status $?: $(tail -5 output.txt)"
diff <(mask_plot "$work/window/ZOOMED.PS") <(mask_plot "$work/typed/ZOOMED.PS") > "$work/typed.diff" ||
    fail "the zoom typed in line mode plots otherwise than the window's: $(head -5 "$work/typed.diff")"
diff -q <(mask_plot UNZOOMED.PS) <(mask_plot ZOOMED.PS) > /dev/null && fail "the zoom and the pan left the plot as it was"
echo "passed: $(journal_commands "$work/window/example.JNL") journal lines replayed; screenshots in $shots"
