#!/usr/bin/env bash
# The real program in the window interface on the shipped plate example, driven from
# outside on the X display named by DISPLAY as a person would drive it, and looked at
# through screenshots read back from the X server:
# - it starts with the start dialog answered by the arguments and runs the main job's
#   command file (without its FILE EXIT, with a display of the usage factors added);
# - the display, command mode switched on and off: each picture of the graphics
#   window is the first one, fitted to the window's new size;
# - a dialog opened from the menu bar (Print, Fatigue Check Results) and one from a
#   cascading sub-menu (Response, Create, Wave Spectrum), each closed with Escape; the
#   latter again with a name typed and left by Tab, closed with Cancel: nothing is
#   journalled;
# - Escape in the main window, with a half-typed command and without: the program
#   goes on;
# - mistakes typed in the command panel (a value out of range, a word that matches
#   nothing, an incomplete command): each is reported, the program goes on and the
#   journal is unchanged; the same mistakes in a command-file run end it with the
#   input-file error;
# - typed in the command panel: a wave-statistics print to the screen (it appears in
#   the print window), DISPLAY SUPERELEMENT, and DISPLAY FATIGUE-CHECK-RESULTS and a
#   single-curve DISPLAY SN-CURVE, each plotted to a PostScript file: the graphics
#   window agrees in ink, texts included, and in colours with the plot rendered by
#   Ghostscript (screen_plot_check.py);
# - DISPLAY SUPERELEMENT again and a zoom of it, View, Zoom, In, with its two points
#   picked by clicks in the graphics window: the picture changes and the journal gains
#   VIEW ZOOM IN with X and Y of the two points; a pan so (View, Pan) journals VIEW PAN
#   with its points; a pan ended by Escape after its first point leaves the picture as
#   it was and journals nothing; the zoomed view is plotted to a PostScript file;
# - the main window closed from its title bar (the window manager's WM_DELETE_WINDOW,
#   sent by wm_close.py): the program ends with status 0 and its journal holds the
#   lines of the same run in line mode (dates masked; the zoom and the pan typed there
#   with the journal's coordinates) and the exit command, so that, replayed in line
#   mode, it ends through the exit with status 0 and the same print file; the plots of
#   the zoomed view of the window, the line-mode run and the replay are the same.
# A second, short run shows the start dialog itself and is left with Escape, which
# ends the program. Screenshots of each step and the pictures compared are kept in the
# folder named in the output, for a person to look at; they are never compared with
# stored images. A screenshot of what the program drew is taken once the program has
# answered a window manager's ping sent after it (wm_ping.py): by then the X server
# holds every drawing of the command or the click before, however busy the machine.
# Skips (status 77) without a display or without xdotool and xwd.
#
# Usage: window_smoke.sh TARVIK MODELGEN MENUFILE EXAMPLE_DIR WORK_DIR SHOTS_DIR GS
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 example=$4 work=$5 shots=$6 gs=$7
here="$(cd "$(dirname "$0")" && pwd)"

# shellcheck source=window_common.sh
source "$here/window_common.sh"
window_requirements

output_lines=40
fresh_work "[0-9][0-9]-*.png" window line replay mistakes
display_usage="DISPLAY FATIGUE-CHECK-RESULTS PLATE MAX-USAGE-FACTOR ABOVE 0.8 : : :"
for run in window line replay mistakes; do
    "$modelgen" convert "$example/plate6x6.BXF" "$work/$run/example.BXN" >/dev/null || fail "modelgen"
done
for run in window line; do
    { sed '/^FILE EXIT/d' "$example/fatigue.cmd"; echo "$display_usage"; } > "$work/$run/smoke.cmd"
done
commands=("SET PRINT SCREEN 60 24 './' 'example' LANDSCAPE" "PRINT WAVE-STATISTICS ZRV-NA" "DISPLAY SUPERELEMENT"
          "SET PLOT ON './' 'USAGE' POSTSCRIPT A4" "$display_usage" "PLOT"
          "SET PLOT ON './' 'SNCURVE' POSTSCRIPT A4" "DISPLAY SN-CURVE ( ONLY ZRVC-I )" "PLOT" "DISPLAY SUPERELEMENT")
# The screenshot taken after each command ("" for none).
after_shots=("" "07-print-window" "08-display-superelement" "" "09-display-fatigue-check-results" ""
             "" "10-display-sn-curve" "" "12-superelement-again")
# Mistakes typed in the command panel, and what the program says about each ("" for an
# incomplete command, which only waits for the rest).
mistakes=("RESPONSE CREATE WAVE-SPECTRUM 'B1' 'x' PIERSON-MOSKOWITZ SINGLE -4 8" "DISPLAY NOTHING"
          "RESPONSE CREATE WAVE-SPECTRUM 'B1' 'x' PIERSON-MOSKOWITZ SINGLE 4")
said=("Hs: -4 is too small. It must be > 0." "Input: NOTHING does not match alternative list" "")

# A screenshot: the dump as the X server gives it (kept for the comparisons) and its
# PNG for a person to look at.
screen() { echo "$work/screens/$1.xwd"; }
# The first paint of a window mapped without a window manager can be lost on the
# virtual display: the window is moved to a free place below the main window, which
# makes the server expose it again.
expose() { xdotool windowmove "$1" 300 420; }
# Waits (at most the seconds given) until the command succeeds.
# The command lines of a journal (its comments and head left out).
# The main window's rectangle on the screen: X,Y,WIDTH,HEIGHT.
geometry() { (eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X,$Y,$WIDTH,$HEIGHT"); }
check() { python3 "$here/screen_plot_check.py" "$@" || fail "the graphics window: screen_plot_check.py $1 $2"; }
# Waits until the program has done what was sent to it before (typed, clicked) and the
# X server has carried out its drawing: the program's answer to a ping. Status 1 if
# the program has ended.
drawn() {
    python3 "$here/wm_ping.py" "$window" > "$work/ping.txt" 2>&1 && return 0
    running || return 1
    fail "the program did not answer a ping: $(cat "$work/ping.txt")"
}
# The main window's picture after it changed size (command mode on or off), compared
# with the first (NAME, then the first picture's screenshot name). The area is painted
# anew from the program's loop at a moment the program does not report, so the
# comparison is made on new screenshots until it holds, for at most 20 seconds.
shown_again() {
    local name=$1 first=$2 end=$((SECONDS + 20))
    until shot "$name" && python3 "$here/screen_plot_check.py" same "$(screen "$name")" "$where" "$(screen "$first")" \
              "$where" "$shots/$name" > "$work/$name.check" 2>&1; do
        if ((SECONDS >= end)); then
            cat "$work/$name.check"
            fail "the graphics window: screen_plot_check.py same ($name)"
        fi
        drawn || fail "the program ended"
    done
    cat "$work/$name.check"
}

# The window run.
cd "$work/window"
start_window_program 20 "/PREFIX=$work/window/" /NAME=example /STATUS=New /COMMAND-FILE=smoke.cmd
# The command file has run once its last command is in the journal.
wait_for 30 grep -q "^DISPLAY FATIGUE-CHECK-RESULTS" example.JNL || fail "the command file did not run"
drawn || fail "the program ended"
shot 01-main-window
where=$(geometry "$window")

# Command mode on and off: the graphics area narrows and widens again, and shows the
# display's picture at each size. The command-mode toggle is the first button after
# the status-list button and a gap (buttons as large as their bitmaps, margins of 7).
read -r bw bh < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
    "$here/../../resources/bitmaps/TTYINPU.png")
toggle() {
    xdotool mousemove --window "$window" $((7 + bw + 7 + bw / 2)) $((22 + 7 + bh / 2)) click 1
    drawn || fail "the program ended"
}
toggle
shown_again 04-command-mode 01-main-window
toggle
shown_again 05-command-mode-off 01-main-window

# A dialog from the menu bar: the File pull-down opens with a click (its entries are
# made as it opens), the keys move on to Print, nine pull-downs to the right, and its
# second entry opens the dialog of the fatigue check results. Escape closes it again;
# the journal gets nothing from either.
open_from_menu() {  # the dialog's title, then the keys after the click on File
    open_menu_dialog "$@"
    expose "$dialog"
    sleep 0.5
}
close_dialog() {
    local title=$1
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    dialog_closed() { [[ -z "$(visible "$title")" ]]; }
    wait_for 10 dialog_closed || fail "Escape did not close the dialog '$title'"
}
rights() { for _ in $(seq "$1"); do echo Right; done; }
before=$(journal_commands example.JNL)
open_from_menu "Print Fatigue Check Results" $(rights 9) Down Return
shot 02-menu-dialog
close_dialog "Print Fatigue Check Results"
# A dialog of a cascade: Response, thirteen pull-downs to the right, opens on its first
# entry (the File cascade); Down goes to the Create cascade, Right opens it on its
# first entry, the wave spectrum.
open_from_menu "Create Wave Spectrum" $(rights 13) Down Right Return
shot 03-cascade-dialog
close_dialog "Create Wave Spectrum"
# The same dialog with a name typed and left by Tab (its check of the name runs), then
# left by its Cancel button (41 pixels above the dialog's lower edge, 184 from its
# left): nothing is journalled.
open_from_menu "Create Wave Spectrum" $(rights 13) Down Right Return
xdotool windowfocus --sync "$dialog"
read -r dx dy dh < <(eval "$(xdotool getwindowgeometry --shell "$dialog")"; echo "$X $Y $HEIGHT")
xdotool mousemove $((dx + 150)) $((dy + 32)) click 1
xdotool type --delay 20 "WS9"
xdotool key Tab
drawn || fail "the program ended"
xdotool mousemove $((dx + 184)) $((dy + dh - 41)) click 1
cancelled() { [[ -z "$(visible "Create Wave Spectrum")" ]]; }
wait_for 10 cancelled || fail "Cancel did not close the dialog 'Create Wave Spectrum'"
[[ $(journal_commands example.JNL) -eq $before ]] || fail "opening and closing dialogs changed the journal"

toggle
# Escape in the main window, with a half-typed command and without: the program goes
# on and the line is cleared.
xdotool type --delay 10 "PRINT WAVE"
xdotool key Escape
drawn || fail "Escape in the main window ended the program"
xdotool key Escape
drawn || fail "Escape in the main window ended the program"
# The mistakes: each reported (in the text area and its copy on standard output), the
# program running, nothing journalled; ".." drops what waits for more input.
for i in "${!mistakes[@]}"; do
    lines=$(wc -l < output.txt)
    type_line "${mistakes[$i]}"
    if [[ -n "${said[$i]}" ]]; then
        reported() { tail -n +"$((lines + 1))" output.txt | grep -qF -- "${said[$i]}"; }
        wait_for 20 reported || fail "the mistake '${mistakes[$i]}' was not reported as '${said[$i]}'"
    else
        drawn || fail "the mistake '${mistakes[$i]}' ended the program"
    fi
    [[ $i -eq 0 ]] && shot 06-mistake
    running || fail "the mistake '${mistakes[$i]}' ended the program"
    [[ $(journal_commands example.JNL) -eq $before ]] || fail "the mistake '${mistakes[$i]}' was journalled"
    type_line ".."
    drawn || fail "'..' after the mistake '${mistakes[$i]}' ended the program"
done

# The main window made larger, as a person would for a closer look: its graphics area
# grows (and its picture is fitted to it), and the displays below are drawn at that
# size. The print window has the main window's caption; once it shows, it is moved
# off the main window, so that the graphics window is seen whole.
xdotool windowsize "$window" 960 1000
drawn || fail "the program ended"
where=$(geometry "$window")
print_window() { xdotool search --onlyvisible --name "^TARVIK " 2>/dev/null | grep -v "^$window\$" | head -1; }
print_window_shown() { [[ -n "$(print_window)" ]]; }
for i in "${!commands[@]}"; do
    count=$(journal_commands example.JNL)
    type_line "${commands[$i]}"
    journalled() { [[ $(journal_commands example.JNL) -gt $count ]]; }
    wait_for 30 journalled || fail "'${commands[$i]}' was not journalled"
    if [[ "${commands[$i]}" == PRINT* ]]; then
        wait_for 20 print_window_shown || fail "the print to the screen did not show the print window"
        sleep 0.5
        shot "${after_shots[$i]}"
        xdotool windowmove "$(print_window)" 980 560
    elif [[ -n "${after_shots[$i]}" ]]; then
        drawn || fail "'${commands[$i]}' ended the program"
        shot "${after_shots[$i]}"
    fi
done
# A zoom: View (the ninth title), Zoom, In, and its two points picked by clicks in the
# graphics window; the picture changes and the command is journalled with the points.
said_since() { tail -n +"$(($1 + 1))" output.txt | grep -qF -- "$2"; }
view_command() {  # the name said on failure, then the keys after the click on View
    local name=$1; shift
    count=$(journal_commands example.JNL)
    lines=$(wc -l < output.txt)
    view_menu "$@"
    asked() { said_since "$lines" "Mark point 1 of 2 within graphics display."; }
    wait_for 20 asked || fail "View, $name did not ask for its first point"
    drawn || fail "the program ended"
}
# Two clicks in the graphics window; the command's journal line, which must be its
# words and X Y of each point with four decimals.
point='[01]\.[0-9]{4}'
picked_line() {  # the command's words, then x,y of the two clicks in the main window
    local words=$1 first=$2 second=$3
    xdotool mousemove --window "$window" "${first%,*}" "${first#*,}" click 1
    drawn || fail "the program ended"
    xdotool mousemove --window "$window" "${second%,*}" "${second#*,}" click 1
    drawn || fail "the program ended"
    said_since "$lines" "Command cancelled within pick sequence." && fail "$words by two clicks was cancelled"
    [[ $(journal_commands example.JNL) -eq $((count + 1)) ]] ||
        fail "$words by two clicks did not journal one command: $(grep -v '^%' example.JNL | tail -2)"
    picked=$(grep -v '^%' example.JNL | tail -1)
    [[ "$picked" =~ ^"$words "$point" "$point" "$point" "$point$ ]] || fail "$words by two clicks journalled '$picked'"
}
view_command "Zoom, In" Down Down Down Down Down Right Return
picked_line "VIEW ZOOM IN" 250,350 550,650
zoom_line=$picked
shot 13-zoomed
if python3 "$here/screen_plot_check.py" same "$(screen 13-zoomed)" "$where" "$(screen 12-superelement-again)" "$where" \
       "$shots/13-zoomed" > "$work/zoom.check" 2>&1; then
    fail "the zoom left the picture as it was"
fi
# A pan, View, Pan, by two clicks.
view_command "Pan" Down Down Return
picked_line "VIEW PAN" 400,400 460,440
pan_line=$picked
# The panned picture once it has stopped changing (two screenshots in a row alike).
same_shots() { python3 "$here/screen_plot_check.py" same "$(screen "$1")" "$where" "$(screen "$2")" "$where" "$3" \
                   > "$work/$1.check" 2>&1; }
settled() { cp "$(screen 14-panned)" "$(screen 14-before)" && sleep 0.5 && shot 14-panned &&
            same_shots 14-panned 14-before "$work/settled"; }
shot 14-panned
wait_for 20 settled || fail "the panned picture did not settle: $(cat "$work/14-panned.check")"
# A pan ended by Escape after its first point: the picture stays, nothing is journalled.
view_command "Pan" Down Down Return
xdotool mousemove --window "$window" 400 400 click 1
drawn || fail "the program ended"
xdotool key Escape
pan_cancelled() { said_since "$lines" "Command cancelled within pick sequence."; }
wait_for 20 pan_cancelled || fail "Escape did not end the pan's pick"
drawn || fail "the program ended"
as_panned() { shot 15-pan-cancelled && same_shots 15-pan-cancelled 14-panned "$shots/15-pan-cancelled"; }
wait_for 20 as_panned || fail "the pan ended by Escape changed the picture: $(cat "$work/15-pan-cancelled.check")"
[[ $(journal_commands example.JNL) -eq $count ]] || fail "the pan ended by Escape journalled: $(grep -v '^%' example.JNL | tail -1)"
# The zoomed view plotted, typed after a click in the message area (the clicks in the
# graphics window took the focus; the message area sends typed keys to the input line).
xdotool mousemove --window "$window" 200 $(($(cut -d, -f4 <<< "$where") - 75)) click 1
drawn || fail "the program ended"
zoomed_plot=("SET PLOT ON './' 'ZOOMED' POSTSCRIPT A4" "PLOT")
type_journalled "${zoomed_plot[@]}"
drawn || fail "the program ended"
# The title bar's close.
close_from_title_bar

# The graphics window against the plots of the same displays. Text boxes (u0,v0,u1,v1
# of the drawing; the title line always): the usage factors' parameter block and two
# elements' labels; the S-N curve's title, legend, parameter block and axis labels.
# The S-N curve's dotted grid is dotted more finely on the screen than on paper: the
# window's ink is looked for on paper within 4 pixels.
check plot "$(screen 09-display-fatigue-check-results)" "$where" "$work/window/USAGE.PS" 1 "$gs" \
    "$shots/09-usage-factors" 0.80,0.85,1,0.96 0.735,0.53,0.79,0.565 0.44,0.335,0.50,0.365
check plot --near-on-paper=4 "$(screen 10-display-sn-curve)" "$where" "$work/window/SNCURVE.PS" 1 "$gs" \
    "$shots/10-sn-curve" 0.445,0.9,0.55,0.93 0.74,0.84,0.86,0.87 0.74,0.615,0.95,0.82 0,0,0.75,0.05 0,0.06,0.07,0.9

# The same run in line mode, ended by the exit command.
cd "$work/line"
printf '%s\n' "${commands[@]}" "$zoom_line" "$pan_line" "${zoomed_plot[@]}" "FILE EXIT" | "$tarvik" -L "/PREFIX=$work/line/" /NAME=example /STATUS=New \
    /COMMAND-FILE=smoke.cmd "/MENUFILE=$menu" > output.txt 2>&1
status=$?
[[ $status -eq 0 ]] || fail "the line-mode run ended with status $status"

# Dates and the elapsed times of the run's progress lines are masked. The window's
# journal holds line mode's lines and, before its closing lines, the exit command of
# the close (line mode's typed exit is journalled by no command).
mask() { sed -E -e 's/[0-9]{2}-[A-Z]{3}-[0-9]{4} +[0-9]{2}:[0-9]{2}:[0-9]{2}/<date>/g' \
                -e 's/[0-9]+:[0-9]{2}:[0-9]{2}\.[0-9]/<time>/g' -e 's/DATE: [0-9]{2}-[A-Z]{3}-[0-9]{4}/DATE: <date>/g' -e 's/TIME: [0-9]{2}:[0-9]{2}:[0-9]{2}/TIME: <time>/g' "$1"; }
if ! diff <(mask "$work/line/example.JNL" | head -n -3; echo "FILE EXIT"; mask "$work/line/example.JNL" | tail -n 3) \
          <(mask "$work/window/example.JNL") > "$work/journal.diff"; then
    echo "FAILED: the journals differ (line mode and the close's exit <, window >):"
    cat "$work/journal.diff"
    exit 1
fi

# The window's journal replayed in line mode ends through the exit, as the session did.
cd "$work/replay"
cp "$work/window/example.JNL" replay.jnl
"$tarvik" -L "/PREFIX=$work/replay/" /NAME=example /STATUS=New /COMMAND-FILE=replay.jnl "/MENUFILE=$menu" \
    > output.txt 2>&1 < /dev/null
status=$?
[[ $status -eq 0 ]] || fail "the replay of the window's journal ended with status $status"
if grep -q "END OF INPUT" output.txt; then fail "the replay of the window's journal ended by the end of its input"; fi
if ! diff <(mask "$work/window/example.LIS") <(mask "$work/replay/example.LIS") > "$work/print.diff"; then
    echo "FAILED: the replay's print file differs from the window run's (window <, replay >):"
    head -20 "$work/print.diff"
    exit 1
fi
# The plots of the zoomed view, compared whole but for the dates PostScript's comments
# and the page give.
mask_plot() { sed -E -e 's/^%%CreationDate:.*/%%CreationDate: <date>/' \
                     -e 's/[0-9]{2}-[A-Z]{3}-[0-9]{4} +[0-9]{2}:[0-9]{2}(:[0-9]{2})?/<date>/g' "$1"; }
[[ -s "$work/window/ZOOMED.PS" ]] || fail "the window run wrote no plot of the zoomed view"
for run in line replay; do
    diff <(mask_plot "$work/window/ZOOMED.PS") <(mask_plot "$work/$run/ZOOMED.PS") > "$work/zoomed-$run.diff" ||
        fail "the $run run's plot of the zoomed view differs from the window's: $(head -5 "$work/zoomed-$run.diff")"
done

# The same mistakes in a command-file run end it with the input-file error.
cd "$work/mistakes"
for i in "${!mistakes[@]}"; do
    printf '%s\nFILE EXIT\n' "${mistakes[$i]}" > mistake.cmd
    rm -f example.MOD example.JNL
    "$tarvik" -L "/PREFIX=$work/mistakes/" /NAME=example /STATUS=New /COMMAND-FILE=mistake.cmd "/MENUFILE=$menu" \
        > output.txt 2>&1 < /dev/null
    status=$?
    [[ $status -eq 1 ]] || fail "the command file with '${mistakes[$i]}' ended with status $status"
    grep -q "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM" output.txt ||
        fail "the command file with '${mistakes[$i]}' did not end with the input-file error"
done

# The start dialog itself: a run without the start arguments shows it over the main
# window; Escape leaves it, which ends the program in order.
mkdir -p "$work/start"
cd "$work/start"
"$tarvik" /INTERFACE=WINDOWS "/MENUFILE=$menu" > output.txt 2>&1 < /dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
start_shown() { [[ $(xdotool search --onlyvisible --name "^TARVIK " 2>/dev/null | wc -l) -ge 2 ]]; }
wait_for 20 start_shown || fail "the start dialog did not open"
start=$(xdotool search --onlyvisible --name "^TARVIK " | tail -1)
expose "$start"
sleep 0.5
shot 11-start-dialog
xdotool windowfocus --sync "$start"
xdotool key Escape
wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "Escape in the start dialog did not end the program"
wait "$pid"
status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "leaving the start dialog ended the program with status $status"

echo "passed: $(wc -l < "$work/window/example.JNL") journal lines alike; screenshots in $shots"
