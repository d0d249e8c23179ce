#!/usr/bin/env bash
# The window interface started, as from a desktop (no command file), on a model that
# another session has open: the start is refused, and the refusal stays on the screen
# in the main window (its message area holds the messages that say why) until the
# person closes the window from its title bar; the program then ends with status 1,
# and neither the model nor its command journal was changed. A screenshot of the
# refusal is kept for a person to look at. Skips (status 77) without a display or
# without xdotool and xwd.
#
# Usage: window_refused_start.sh TARVIK MODELGEN MENUFILE EXAMPLE_DIR WORK_DIR SHOTS_DIR
set -uo pipefail
tarvik=$1 modelgen=$2 menu=$3 example=$4 work=$5 shots=$6
here="$(cd "$(dirname "$0")" && pwd)"
shot_prefix=refused_start_

# shellcheck source=window_common.sh
source "$here/window_common.sh"
window_requirements
fresh_work 'refused_start_*' window
cd "$work/window" || fail "no run folder"
"$modelgen" convert "$example/plate6x6.BXF" example.BXN > /dev/null || fail "the example could not be converted"
printf 'FILE OPEN BXN-DIRECT-ACCESS %s %s\nFILE TRANSFER 1 MODEL LOADS %s\nFILE EXIT\n' "'./'" "'example'" "'None'" > make.cmd
"$tarvik" -L "/PREFIX=$work/window/" /NAME=example /STATUS=New /COMMAND-FILE=make.cmd "/MENUFILE=$menu" \
    > make.txt 2>&1 < /dev/null || fail "the model could not be made"
model_before=$(md5sum < example.MOD) journal_before=$(md5sum < example.JNL)

# Another session holds the model (its lock, as a session of the program takes it).
python3 - example.MOD > holder.txt <<'EOF' &
import fcntl, os, struct, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.fcntl(fd, fcntl.F_OFD_SETLK if hasattr(fcntl, "F_OFD_SETLK") else 37,
            struct.pack("hhqqi", fcntl.F_WRLCK, 0, 0, 0, 0))
print("held", flush=True)
time.sleep(600)
EOF
holder=$!
trap 'kill "$holder" 2>/dev/null; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null' EXIT
held() { grep -q held holder.txt; }
wait_for 20 held || fail "the model could not be held"

start_window_program 30 "/PREFIX=$work/window/" /NAME=example /STATUS=Old
said() { grep -q "Close this window to end it." output.txt; }
wait_for 30 said || fail "the refusal was not said"
grep -q "is in use by process $holder" output.txt || fail "the refusal does not name the holder"
# The window stays until it is closed.
sleep 2
running || fail "the program ended without a window to show its refusal"
[[ -n "$(xdotool search --onlyvisible --name "^TARVIK " 2>/dev/null | head -1)" ]] || fail "the main window is not shown"
shot refusal
python3 "$here/wm_close.py" "$window" || fail "the close could not be sent"
wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "the close did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 1 ]] || fail "the refused start ended with status $status"
[[ "$(md5sum < example.MOD)" == "$model_before" ]] || fail "the model was changed"
[[ "$(md5sum < example.JNL)" == "$journal_before" ]] || fail "the command journal was changed"
echo "the refused start stayed on the screen until its window was closed"
