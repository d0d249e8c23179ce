#!/usr/bin/env bash
# A run of some seconds in the window interface (a generated plate of 120 x 120 shells),
# looked at while it runs as a person sees it: half-way, the main window made larger
# and two screenshots taken a moment apart.
# - the window answers a window manager's ping while the run goes on (it paints and
#   takes size changes; typed input waits until the run ends);
# - the message area of the two screenshots differs: the run's progress lines are
#   shown as they are written;
# - the area the window gained is painted in the window's own background, not left
#   unpainted;
# - the run ends with its last progress line, and the title bar's close ends the
#   program with status 0.
# Screenshots are kept in the folder named in the output. Skips (status 77) without a
# display or without xdotool and xwd.
#
# Usage: window_run.sh TARVIK MODELGEN MENUFILE WORK_DIR SHOTS_DIR
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 work=$4 shots=$5
here="$(cd "$(dirname "$0")" && pwd)"

shot_prefix=run-
wait_poll=0.05
# shellcheck source=window_common.sh
source "$here/window_common.sh"
window_requirements

program_output="$work/output.txt" output_lines=20
fresh_work "run-*.png"
cd "$work"
"$modelgen" generate --nx 120 --ny 120 --directions 2 --frequencies 3 --bxn plate.BXN plate.BXF >/dev/null ||
    fail "modelgen"
rm -f plate.BXF
cat > run.cmd <<'EOF'
FILE OPEN BXN-DIRECT-ACCESS './' 'plate'
FILE TRANSFER 1 MODEL LOADS 'None'
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5
ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5
ASSIGN WAVE-STATISTICS 0 ZRV-NA
ASSIGN WAVE-STATISTICS 180 ZRV-NA
SELECT ELEMENTS INCLUDE ALL
RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL
EOF

# The highest per cent of the run's progress lines so far (0 for none).
progress() { grep -oE '\( *[0-9]+%\)' output.txt | tr -dc '0-9\n' | sort -n | tail -1; }

start_window_program 30 "/PREFIX=$work/" /NAME=plate /STATUS=New /COMMAND-FILE=run.cmd
started() { [[ "$(progress)" -ge 5 ]]; }
wait_for 120 started || fail "the run did not begin"
[[ "$(progress)" -lt 60 ]] || fail "the run went too fast to be looked at: $(progress) % before the first look"

# Half-way: larger, and a ping answered while the run goes on.
read -r width height < <(eval "$(xdotool getwindowgeometry --shell "$window")"; echo "$WIDTH $HEIGHT")
xdotool windowsize "$window" $((width + 200)) $((height + 100))
python3 "$here/wm_ping.py" "$window" 20 > ping.txt 2>&1 || fail "the window did not answer a ping during the run"
at=$(progress)
[[ "$at" -lt 100 ]] || fail "the ping was answered only after the run: $(cat ping.txt)"
shot 01-during-run
sleep 0.5
python3 "$here/wm_ping.py" "$window" 20 > ping.txt 2>&1 || fail "the window did not answer a ping during the run"
later=$(progress)
shot 02-later
[[ "$later" -lt 100 ]] || fail "the run ended before the second look"
[[ "$later" -gt "$at" ]] || fail "the run made no progress between the looks ($at %)"
read -r wx wy ww wh < <(eval "$(xdotool getwindowgeometry --shell "$window")"; echo "$X $Y $WIDTH $HEIGHT")
echo "window: before ${width}x${height}, now $wx,$wy ${ww}x${wh}"
[[ "$ww" -ge $((width + 200)) ]] || fail "the window did not take its new size during the run"

python3 "$here/window_run_check.py" "$work/screens/01-during-run.xwd" "$work/screens/02-later.xwd" \
    "$wx,$wy,$ww,$wh" "$width,$height" || fail "the window during the run: window_run_check.py"

done_run() { grep -q "Run FIRST completed" output.txt; }
wait_for 120 done_run || fail "the run did not complete"
grep -qE '14400/14400 \(100%\)' output.txt || fail "the run's last progress line is missing"
python3 "$here/wm_ping.py" "$window" > ping.txt 2>&1 || fail "the window did not answer after the run"
shot 03-after-run
close_from_title_bar
echo "passed: looked at $at % and $later % of the run; screenshots in $shots"
