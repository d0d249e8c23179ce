# app/tests/window_common.sh
#
# What the end-to-end scripts of the window interface share, sourced by each after it
# has set here (this folder), work (its run folder) and shots (the screenshot folder),
# and optionally shot_prefix (the prefix of its screenshots' names) and wait_poll (the
# seconds between two looks of wait_for, 0.2 by default).

# Skips the script (status 77, as CTest's SKIP_RETURN_CODE) without a display or
# without the tools that type, click and take screenshots; the program runs on X.
window_requirements() {
    if [[ -z "${DISPLAY:-}" ]]; then echo "skipped: no display (DISPLAY is not set)"; exit 77; fi
    local tool
    for tool in xdotool xwd; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
    export QT_QPA_PLATFORM=xcb
}

# A screenshot of the whole screen: kept as X window dump for the checks and as PNG
# for a person.
shot() { xwd -root -silent > "$work/screens/$1.xwd" &&
         python3 "$here/xwd_to_png.py" "$work/screens/$1.xwd" "$shots/${shot_prefix:-}$1.png"; }

# wait_for SECONDS COMMAND...: runs the command until it succeeds; status 1 when it
# has not within the seconds.
wait_for() {
    local seconds=$1; shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep "${wait_poll:-0.2}"
    done
}

# The number of command lines of a journal (its comment lines left out).
journal_commands() { grep -v '^%' "$1" | grep -c .; }
# Types a line into the focused window and ends it with Return.
type_line() { xdotool type --delay 10 "$1"; xdotool key Return; }
# The program started as $pid is still running.
running() { kill -0 "$pid" 2>/dev/null; }
# The main window of the program (its title begins with "TARVIK "), and whether it is open.
main_window() { xdotool search --name "^TARVIK " 2>/dev/null | head -1; }
main_window_open() { [[ -n "$(main_window)" ]]; }

# Closes the main window $window from its title bar (as a window manager sends the
# close) and waits for the program $pid to end: it must end with status 0. The
# script's exit trap, which would kill the program, is dropped once it has ended.
close_from_title_bar() {
    python3 "$here/wm_close.py" "$window" || fail "the close could not be sent"
    wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "the close did not end the program"
    local status=0
    wait "$pid" || status=$?
    trap - EXIT
    [[ $status -eq 0 ]] || fail "the window run ended with status $status"
}

# Types each command into the focused window and waits until the journal example.JNL
# of the current folder has gained a line for it (fail names the command otherwise).
type_journalled() {
    local command lines
    for command in "$@"; do
        lines=$(journal_commands example.JNL)
        type_line "$command"
        wait_for 30 bash -c "(( \$(grep -v '^%' example.JNL | grep -c .) > $lines ))" ||
            fail "'$command' was not journalled"
    done
}
# Opens View (the ninth title of the main window $window's menu bar) by a click and
# presses the keys given, one after the other (its entries from the top: Frame, Pan,
# Rotate, Position, Zoom).
view_menu() {
    local key
    xdotool mousemove --window "$window" 440 8 click 1
    sleep 0.5
    for key in "$@"; do xdotool key "$key"; sleep 0.15; done
}
# Switches command mode on in the main window $window: its toggle is the first tool-bar
# button after the status-list button.
command_mode_on() {
    local bw bh
    read -r bw bh < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
        "$here/../../resources/bitmaps/TTYINPU.png")
    xdotool mousemove --window "$window" $((7 + bw + 7 + bw / 2)) $((22 + 7 + bh / 2)) click 1
}
# A print file with its dates and times masked, for comparing two runs' prints.
mask_dates() { sed -E -e 's/[0-9]{2}-[A-Z]{3}-[0-9]{4} +[0-9]{2}:[0-9]{2}:[0-9]{2}/<date>/g' \
                      -e 's/DATE: [0-9]{2}-[A-Z]{3}-[0-9]{4}/DATE: <date>/g' -e 's/TIME: [0-9]{2}:[0-9]{2}:[0-9]{2}/TIME: <time>/g' "$1"; }
