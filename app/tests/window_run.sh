#!/usr/bin/env bash
# Long commands in the window interface (a generated plate of 120 x 120 shells) looked
# at while they work, as a person sees them, on an X server of the script's own with
# openbox (window_common.sh's wm_start):
# - a run of some seconds, made larger half-way and two screenshots taken a moment
#   apart: the window answers a window manager's ping while the run goes on (it paints
#   and takes size changes; typed input waits until the run ends); the message area of
#   the two screenshots differs (the run's progress lines are shown as they are
#   written); the area the window gained is painted in its own background; the run
#   ends with its last progress line;
# - a run that fails at its last element (K-factors of 1E38 make its stresses
#   infinite), whose work is rolled back at once, and the window answers after it;
# - DELETE RUN of the first run, a command that works long without a word: during it
#   the window is made larger and covered by another window and uncovered, and it
#   answers pings, paints the area the cover left and the area it gained, and is laid
#   out in its new size (app/tests/window_paint_check.py), before the command ends;
# - the title bar's close ends the program with status 0, and the journal replayed in
#   line mode gives the same print file.
# Screenshots are kept in the folder named in the output. Skips (status 77) without
# Xvfb, openbox, xdotool, xwd, xprop or xwininfo.
#
# Usage: window_run.sh TARVIK MODELGEN MENUFILE WORK_DIR SHOTS_DIR
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 work=$4 shots=$5
here="$(cd "$(dirname "$0")" && pwd)"

shot_prefix=run-
wait_poll=0.05
# shellcheck source=window_common.sh
source "$here/window_common.sh"

program_output="$work/output.txt" output_lines=20 journal=plate.JNL
fresh_work "run-*.png" replay
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; wm_stop' EXIT
wm_start
window_requirements
cd "$work"
"$modelgen" generate --nx 120 --ny 120 --directions 2 --frequencies 3 --bxn plate.BXN plate.BXF >/dev/null ||
    fail "modelgen"
rm -f plate.BXF
cp plate.BXN replay/
cat > run.cmd <<'EOF'
SET PRINT FILE 60 24 './' 'plate' LANDSCAPE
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

# look_while NAME DONE: a command that works long without a word is looked at before
# the text DONE ends it: the window made larger, answering pings (within 10 seconds, a
# fraction of the command's time), covered by another window and uncovered, then shown
# in a screenshot, all before the command ends.
look_while() {
    local name=$1 done_text=$2 width height x y w h start=$SECONDS
    read -r x y width height < <(client_area "$window")
    xdotool windowsize "$window" $((width + 150)) $((height + 100))
    python3 "$here/wm_ping.py" "$window" 10 > ping.txt 2>&1 || fail "$name: the window did not answer a ping"
    read -r x y w h < <(client_area "$window")
    local cx=$((x + w / 4)) cy=$((y + h / 4)) cw=$((w / 2)) ch=$((h / 3))
    python3 "$here/cover_window.py" "$cx" "$cy" "$cw" "$ch" 1 > cover.txt 2>&1 &
    local cover=$!
    covered() { grep -q covered cover.txt; }
    wait_for 10 covered || fail "$name: the cover was not shown: $(cat cover.txt)"
    shot "$name-covered"
    wait "$cover" || fail "$name: the cover: $(cat cover.txt)"
    # Twice: the second answer comes after the painting the first one's round started.
    python3 "$here/wm_ping.py" "$window" 10 > ping.txt 2>&1 || fail "$name: the window did not answer a ping after the cover"
    sleep 0.3
    python3 "$here/wm_ping.py" "$window" 10 > ping.txt 2>&1 || fail "$name: the window did not answer a ping after the cover"
    shot "$name-uncovered"
    ! grep -qF -- "$done_text" output.txt ||
        fail "$name: the command ended before it was looked at: the window answered only after it, or it was too short (make the model larger)"
    read -r x y w h < <(client_area "$window")
    python3 "$here/window_paint_check.py" "$work/screens/$name-covered.xwd" "$work/screens/$name-uncovered.xwd" \
        "$x,$y,$w,$h" "$width,$height" "$cx,$cy,$cw,$ch" > "$name.txt" 2>&1 || { cat "$name.txt"; fail "$name: window_paint_check.py"; }
    local looked=$((SECONDS - start))
    wait_for 300 grep -qF -- "$done_text" output.txt || fail "$name: the command did not end"
    echo "$name: looked at in $looked s of the $((SECONDS - start)) s it worked after the look began"
    drawn
}

# The commands are typed into the input line (command mode on), clicked first.
command_mode_on
drawn
click_input_line
type_journalled "ASSIGN K-FACTORS 19400 1.0 1E38 1E38 1E38 1.0"
lines=$(wc -l < output.txt)
type_line "RUN FATIGUE-CHECK SECOND 'second' ELEMENT-FATIGUE-CHECK YES ALL"
met() { said_since "$lines" "Error in TVSTOM"; }
wait_for 120 met || fail "the second run did not meet its infinite stresses"
# The failed run is rolled back as one unit of work, in a moment: nothing to look at
# while it works, but the window answers and shows the failure after it.
failed() { said_since "$lines" "Run attempt SECOND failed"; }
wait_for 60 failed || fail "the second run did not fail"
python3 "$here/wm_ping.py" "$window" 10 > ping.txt 2>&1 || fail "the window did not answer after the failed run"
shot 04-failed-run
# DELETE RUN says "Run FIRST deleted" when it has deleted, before it is journalled.
type_line "DELETE RUN FIRST"
look_while 05-delete-run "Run FIRST deleted"
deleted() { [[ "$(grep -v '^%' plate.JNL | tail -1)" =~ ^DELETE\ RUN\ .*FIRST$ ]]; }
wait_for 60 deleted || fail "DELETE RUN FIRST was not journalled"
type_journalled "PRINT RUN-OVERVIEW RUNS"
shot 06-after-deletion
close_from_title_bar
# The journal replayed in line mode: the same print file.
(cd replay && cp ../plate.JNL replay.jnl &&
     "$tarvik" -L "/PREFIX=$work/replay/" /NAME=plate /STATUS=New /COMMAND-FILE=replay.jnl "/MENUFILE=$menu" \
         > output.txt 2>&1 < /dev/null) || { tail -20 replay/output.txt; fail "the replay of the window's journal failed"; }
! grep -q "END OF INPUT" replay/output.txt || fail "the replay of the window's journal ended by the end of its input"
diff <(mask_dates plate.LIS) <(mask_dates replay/plate.LIS) > replay.diff ||
    { head -20 replay.diff; fail "the replay's print file differs from the window run's (window <, replay >)"; }
# The two models of 1.5 GB each are not kept once the test has passed.
rm -f plate.MOD replay/plate.MOD
echo "passed: looked at $at % and $later % of the run, and at the deletion; screenshots in $shots"
