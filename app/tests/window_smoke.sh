#!/usr/bin/env bash
# The real program in the window interface on the shipped plate example, driven from
# outside on the X display named by DISPLAY: it starts with the start dialog answered
# by the arguments, runs the main job's command file (without its FILE EXIT), opens a
# dialog from the menu bar (Print, Fatigue Check Results) and closes it with Escape,
# and then, typed into the command panel, a wave-statistics print to the screen (it
# appears in the print window), DISPLAY SUPERELEMENT, DISPLAY FATIGUE-CHECK-RESULTS
# and FILE EXIT. The journal must hold the same lines as the same run in line mode
# (dates masked). A second, short run shows the start dialog itself and is left with
# Escape, which ends the program. Screenshots of each step are kept in the folder
# named in the output, for a person to look at; they are never compared with stored
# images. Skips (status 77) without a display or without xdotool and xwd.
#
# Usage: window_smoke.sh TARVIK MODELGEN MENUFILE EXAMPLE_DIR WORK_DIR SHOTS_DIR
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 example=$4 work=$5 shots=$6
here="$(cd "$(dirname "$0")" && pwd)"

if [[ -z "${DISPLAY:-}" ]]; then echo "skipped: no display (DISPLAY is not set)"; exit 77; fi
for tool in xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
export QT_QPA_PLATFORM=xcb

fail() { echo "FAILED: $*"; [[ -f "$work/window/output.txt" ]] && tail -40 "$work/window/output.txt"; exit 1; }

rm -rf "$work" "$shots"
mkdir -p "$work/window" "$work/line" "$shots"
echo "screenshots: $shots"
for run in window line; do
    "$modelgen" convert "$example/plate6x6.BXF" "$work/$run/example.BXN" >/dev/null || fail "modelgen"
    sed '/^FILE EXIT/d' "$example/fatigue.cmd" > "$work/$run/smoke.cmd"
done
commands=("SET PRINT SCREEN 60 24 './' 'example' LANDSCAPE" "PRINT WAVE-STATISTICS ZRV-NA" "DISPLAY SUPERELEMENT"
          "DISPLAY FATIGUE-CHECK-RESULTS PLATE MAX-USAGE-FACTOR ABOVE 0.8 : : :" "FILE EXIT")
# How each command's line begins in the journal (it writes the words and defaults the
# command took), and the screenshot taken after it ("" for none).
journalled=("SET PRINT SCREEN 60" "PRINT WAVE-STATISTICS" "DISPLAY SUPERELEMENT"
            "DISPLAY FATIGUE-CHECK-RESULTS PLATE MAX-USAGE-FACTOR" "")
after_shots=("" "04-print-window" "05-display-superelement" "06-display-fatigue-check-results" "")

shot() { xwd -root -silent > "$shots/$1.xwd" && python3 "$here/xwd_to_png.py" "$shots/$1.xwd" "$shots/$1.png" &&
         rm -f "$shots/$1.xwd"; }
# The first paint of a window mapped without a window manager can be lost on the
# virtual display: the window is moved to a free place below the main window, which
# makes the server expose it again.
expose() { xdotool windowmove "$1" 300 420; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Waits (at most the seconds given) until the command succeeds.
wait_for() {
    local seconds=$1; shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

# The window run.
cd "$work/window"
"$tarvik" /INTERFACE=WINDOWS "/PREFIX=$work/window/" /NAME=example /STATUS=New /COMMAND-FILE=smoke.cmd \
    "/MENUFILE=$menu" > output.txt 2>&1 < /dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
main_window() { xdotool search --name "^TARVIK " 2>/dev/null | head -1; }
main_window_open() { [[ -n "$(main_window)" ]]; }
wait_for 20 main_window_open || fail "the main window did not open"
window=$(main_window)
# The command file has run once its last command is in the journal.
wait_for 30 grep -q "^PRINT RUN" example.JNL || fail "the command file did not run"
shot 01-main-window

# A dialog from the menu bar: the File pull-down opens with a click (its entries are
# made as it opens), the keys move on to Print, nine pull-downs to the right, and its
# second entry opens the dialog of the fatigue check results. Escape closes it again;
# the journal gets nothing from either.
dialog_title="Print Fatigue Check Results"
xdotool mousemove --window "$window" 20 8 click 1
sleep 0.5
for _ in $(seq 9); do xdotool key Right; sleep 0.1; done
xdotool key Down Return
dialog_open() { [[ -n "$(visible "^$dialog_title\$")" ]]; }
wait_for 20 dialog_open || fail "the dialog '$dialog_title' did not open from the menu"
dialog=$(visible "^$dialog_title\$")
expose "$dialog"
sleep 0.5
shot 02-menu-dialog
xdotool windowfocus --sync "$dialog"
xdotool key Escape
dialog_closed() { ! dialog_open; }
wait_for 10 dialog_closed || fail "Escape did not close the dialog '$dialog_title'"

# Command mode: the command-mode toggle is the first button after the status-list
# button and a gap (buttons as large as their bitmaps, margins of 7 pixels).
read -r bw bh < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
    "$here/../../resources/bitmaps/TTYINPU.png")
xdotool mousemove --window "$window" $((7 + bw + 7 + bw / 2)) $((22 + 7 + bh / 2)) click 1
sleep 0.5
shot 03-command-mode
# The main window's title; the print window has the same caption.
print_window_shown() { [[ $(xdotool search --onlyvisible --name "^TARVIK " 2>/dev/null | wc -l) -ge 2 ]]; }
for i in "${!commands[@]}"; do
    command=${commands[$i]}
    xdotool type --delay 10 "$command"
    xdotool key Return
    if [[ "$command" == "FILE EXIT" ]]; then break; fi
    wait_for 20 grep -q "^${journalled[$i]}" example.JNL || fail "'$command' was not journalled"
    if [[ "$command" == PRINT* ]]; then
        wait_for 20 print_window_shown || fail "the print to the screen did not show the print window"
    fi
    sleep 0.5
    [[ -n "${after_shots[$i]}" ]] && shot "${after_shots[$i]}"
done
wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "FILE EXIT did not end the program"
wait "$pid"
status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "the window run ended with status $status"

# The same run in line mode.
cd "$work/line"
printf '%s\n' "${commands[@]}" | "$tarvik" -L "/PREFIX=$work/line/" /NAME=example /STATUS=New \
    /COMMAND-FILE=smoke.cmd "/MENUFILE=$menu" > output.txt 2>&1
status=$?
[[ $status -eq 0 ]] || fail "the line-mode run ended with status $status"

# Dates and the elapsed times of the run's progress lines are masked.
mask() { sed -E -e 's/[0-9]{2}-[A-Z]{3}-[0-9]{4} +[0-9]{2}:[0-9]{2}:[0-9]{2}/<date>/g' \
                -e 's/[0-9]+:[0-9]{2}:[0-9]{2}\.[0-9]/<time>/g' "$1"; }
if ! diff <(mask "$work/line/example.JNL") <(mask "$work/window/example.JNL") > "$work/journal.diff"; then
    echo "FAILED: the journals differ (line mode <, window >):"
    cat "$work/journal.diff"
    exit 1
fi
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
shot 07-start-dialog
xdotool windowfocus --sync "$start"
xdotool key Escape
wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "Escape in the start dialog did not end the program"
wait "$pid"
status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "leaving the start dialog ended the program with status $status"

echo "passed: $(wc -l < "$work/window/example.JNL") journal lines alike; screenshots in $shots"
