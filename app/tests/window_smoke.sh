#!/usr/bin/env bash
# The real program in the window interface on the shipped plate example, driven from
# outside on the X display named by DISPLAY: it starts with the start dialog answered
# by the arguments, runs the main job's command file (without its FILE EXIT), and
# then, typed into the command panel, DISPLAY SUPERELEMENT, DISPLAY
# FATIGUE-CHECK-RESULTS and FILE EXIT. The journal must hold the same lines as the
# same run in line mode (dates masked). Screenshots of each step are kept in the
# folder named in the output, for a person to look at; they are never compared with
# stored images. Skips (status 77) without a display or without xdotool and xwd.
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
commands=("DISPLAY SUPERELEMENT" "DISPLAY FATIGUE-CHECK-RESULTS PLATE MAX-USAGE-FACTOR ABOVE 0.8 : : :" "FILE EXIT")

shot() { xwd -root -silent > "$shots/$1.xwd" && python3 "$here/xwd_to_png.py" "$shots/$1.xwd" "$shots/$1.png" &&
         rm -f "$shots/$1.xwd"; }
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

# A pull-down of the menu bar opens (its entries made as it opens), and closes again.
xdotool mousemove --window "$window" 20 8 click 1
sleep 0.5
shot 02-file-menu
xdotool key Escape
sleep 0.2

# Command mode: the command-mode toggle is the first button after the status-list
# button and a gap (buttons as large as their bitmaps, margins of 7 pixels).
read -r bw bh < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
    "$here/../../resources/bitmaps/TTYINPU.png")
xdotool mousemove --window "$window" $((7 + bw + 7 + bw / 2)) $((22 + 7 + bh / 2)) click 1
sleep 0.5
step=3
for command in "${commands[@]}"; do
    xdotool type --delay 10 "$command"
    xdotool key Return
    if [[ "$command" == "FILE EXIT" ]]; then break; fi
    # The journal writes the defaults chosen by ":", so its line begins alike.
    head_words=$(echo "$command" | cut -d' ' -f1-4)
    wait_for 20 grep -q "^$head_words" example.JNL || fail "'$command' was not journalled"
    sleep 0.5
    shot "0$step-$(echo "$command" | cut -d' ' -f1-2 | tr ' A-Z' '-a-z')"
    step=$((step + 1))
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
echo "passed: $(wc -l < "$work/window/example.JNL") journal lines alike; screenshots in $shots"
