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
    # The checks' Python scripts run from the source tree: no byte code is left there.
    export PYTHONDONTWRITEBYTECODE=1
}

# fail MESSAGE: says the script failed, with the end of the program's screen output
# (${program_output:-$work/window/output.txt}, its last ${output_lines:-30} lines), and
# exits with status 1.
fail() {
    echo "FAILED: $*"
    local output=${program_output:-$work/window/output.txt}
    [[ -f "$output" ]] && tail -"${output_lines:-30}" "$output"
    exit 1
}

# fresh_work PATTERN SUBFOLDER...: makes the run folder $work anew with the sub-folders
# and screens/, and removes from the shared screenshot folder $shots only this script's
# screenshots, those that match PATTERN.
fresh_work() {
    local pattern=$1; shift
    rm -rf "$work"
    # shellcheck disable=SC2086 # the pattern is a glob
    rm -f "$shots"/$pattern
    mkdir -p "${@/#/$work/}" "$work/screens" "$shots"
    echo "screenshots: $shots"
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

# The shown window whose title is the text, if any.
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# open_menu_dialog TITLE KEY...: opens File of the main window $window's menu bar by a
# click (its entries are made as it opens), presses the keys one after the other, and
# waits for the dialog of that title; $dialog is then its window.
open_menu_dialog() {
    local title=$1 key; shift
    xdotool mousemove --window "$window" 20 8 click 1
    sleep 0.5
    for key in "$@"; do xdotool key "$key"; sleep 0.1; done
    dialog_open() { [[ -n "$(visible "$title")" ]]; }
    wait_for 20 dialog_open || fail "the dialog '$title' did not open from the menu"
    dialog=$(visible "$title")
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

# The model made in line mode in $work/line (tarvik, modelgen, example and menu as the
# script has them): the example's shells and wave statistics, no screen device; a copy
# of it goes into each run folder named ($work/NAME), as it is before those runs.
make_line_mode_model() {
    (cd "$work/line" || exit 1
     "$modelgen" convert "$example/plate6x6.BXF" example.BXN >/dev/null || { echo "modelgen"; exit 1; }
     { sed -n '/^FILE OPEN/,/^ASSIGN WAVE-STATISTICS 270/p' "$example/fatigue.cmd"; echo "FILE EXIT"; } > make.cmd
     "$tarvik" -L "/PREFIX=$work/line/" /NAME=example /STATUS=New /COMMAND-FILE=make.cmd "/MENUFILE=$menu" \
         > output.txt 2>&1 < /dev/null || { echo "the line-mode run that makes the model: $(tail -5 output.txt)"; exit 1; }
     local run
     for run in "$@"; do cp example.MOD example.BXN "$work/$run/" || exit 1; done) > "$work/line/made.txt" ||
        fail "$(cat "$work/line/made.txt")"
}
# The program has done what was sent to it and the X server has drawn it: the main
# window $window answers a ping.
drawn() {
    python3 "$here/wm_ping.py" "$window" > "$work/ping.txt" 2>&1 && return 0
    running || fail "the program has ended"
    fail "the program did not answer a ping: $(cat "$work/ping.txt")"
}
# said_since LINES TEXT: the program has written TEXT after the first LINES lines of its
# output (${program_output:-$work/window/output.txt}).
said_since() { tail -n +"$(($1 + 1))" "${program_output:-$work/window/output.txt}" | grep -qF -- "$2"; }
# The window run's journal replayed in line mode in $work/replay, on the copy of the
# model made there before the run: it must end through the exit with status 0.
replay_journal() {
    (cd "$work/replay" || exit 1
     cp "$work/window/example.JNL" replay.jnl || exit 1
     "$tarvik" -L "/PREFIX=$work/replay/" /NAME=example /STATUS=Old /COMMAND-FILE=replay.jnl "/MENUFILE=$menu" \
         > output.txt 2>&1 < /dev/null)
    local status=$?
    [[ $status -eq 0 ]] || { tail -20 "$work/replay/output.txt"; fail "the replay of the window's journal ended with status $status"; }
    ! grep -q "END OF INPUT" "$work/replay/output.txt" || fail "the replay of the window's journal ended by the end of its input"
}

# With command mode on, sets the screen device and displays the superelement by
# typing both commands into the command panel, and waits until the display is
# journalled (in example.JNL of the run folder) and drawn (the script's drawn).
display_superelement_on_screen() {
    type_line "SET DISPLAY ON WINDOWS SCREEN 60 120 40 100"
    drawn
    local before
    before=$(journal_commands example.JNL)
    type_line "DISPLAY SUPERELEMENT"
    display_journalled() { [[ $(journal_commands example.JNL) -gt $before ]]; }
    wait_for 30 display_journalled || fail "DISPLAY SUPERELEMENT was not journalled"
    drawn
}

# start_window_program SECONDS ARGUMENT...: starts the program $tarvik in the window
# interface in this folder with the arguments and the menu file $menu, its screen
# output in output.txt; $pid is then the program and $window its main window, which
# must open within the seconds. Without a trap of the script's own, its exit trap ends
# the program (a trap of the script's own ends the program $pid names, if any).
start_window_program() {
    local seconds=$1; shift
    "$tarvik" /INTERFACE=WINDOWS "$@" "/MENUFILE=$menu" > output.txt 2>&1 < /dev/null &
    pid=$!
    [[ -n "$(trap -p EXIT)" ]] || trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null' EXIT
    wait_for "$seconds" main_window_open || fail "the main window did not open"
    window=$(main_window)
}
# Closes the main window $window from its title bar (as a window manager sends the
# close) and waits for the program $pid to end: it must end with status 0. Once it has
# ended $pid is emptied, so that the script's exit trap kills nothing (and still ends
# what else it ends, such as the script's own X server).
close_from_title_bar() {
    python3 "$here/wm_close.py" "$window" || fail "the close could not be sent"
    wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "the close did not end the program"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [[ $status -eq 0 ]] || fail "the window run ended with status $status"
}

# An X server of the script's own with a window manager on it, for the scripts that
# look at frames, title bars and the stacking of windows: Xvfb (screen
# ${wm_screen:-1280x1024x24}) on the first free display of :40 to :49, openbox there,
# and DISPLAY pointed at it, so that the other window scripts on the shared display
# meet no window manager. Skips (77) without Xvfb, openbox, xprop or xwininfo. wm_stop
# ends both: the script calls it from its exit trap, so that they end however the
# script ends.
wm_start() {
    local tool
    for tool in Xvfb openbox xprop xwininfo; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
    local n
    wm_xvfb_pid="" wm_pid=""
    for ((n = 40; n <= 49; ++n)); do
        [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
        Xvfb ":$n" -screen 0 "${wm_screen:-1280x1024x24}" -dpi 96 -nolisten tcp >/dev/null 2>&1 &
        wm_xvfb_pid=$!
        # Another script may have taken the number meanwhile: then the server ends. The
        # server is up when the display's lock names it and its socket is there.
        xvfb_ours() { [[ "$(tr -d ' \n' 2>/dev/null < "/tmp/.X$n-lock")" == "$wm_xvfb_pid" && -e "/tmp/.X11-unix/X$n" ]]; }
        xvfb_up() { xvfb_ours || ! kill -0 "$wm_xvfb_pid" 2>/dev/null; }
        wait_for 10 xvfb_up
        kill -0 "$wm_xvfb_pid" 2>/dev/null && xvfb_ours && break
        kill "$wm_xvfb_pid" 2>/dev/null; wait "$wm_xvfb_pid" 2>/dev/null
        wm_xvfb_pid=""
    done
    [[ -n "$wm_xvfb_pid" ]] || { echo "FAILED: no X server of its own could be started"; exit 1; }
    export DISPLAY=":$n"
    # The shipped configuration, not a user's own, so that frames and buttons are those
    # the script expects. The window manager runs once it names itself on the root
    # window; one that ended before (a server not yet taking connections, on a loaded
    # machine) is started again, three times at most, and its messages are shown when
    # it never runs.
    local wm_log="${work:-/tmp}/openbox.log" tries
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    wm_settled() { wm_running || ! kill -0 "$wm_pid" 2>/dev/null; }
    for ((tries = 1; tries <= 3; ++tries)); do
        openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >>"$wm_log" 2>&1 &
        wm_pid=$!
        wait_for 60 wm_settled
        wm_running && kill -0 "$wm_pid" 2>/dev/null && break
        kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null
        wm_pid=""
    done
    if [[ -z "$wm_pid" ]]; then
        wm_stop
        echo "FAILED: the window manager did not start"
        [[ -f "$wm_log" ]] && tail -20 "$wm_log"
        exit 1
    fi
    echo "display $DISPLAY with openbox"
}
wm_stop() {
    [[ -n "${wm_pid:-}" ]] && { kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; }
    [[ -n "${wm_xvfb_pid:-}" ]] && { kill "$wm_xvfb_pid" 2>/dev/null; wait "$wm_xvfb_pid" 2>/dev/null; }
    wm_pid="" wm_xvfb_pid=""
}
# The client area of the window on the screen (x y width height) as the server has it.
client_area() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
# The window's frame on the screen as the window manager draws it around the client
# area: left, top, right and bottom edge and the title bar's height; status 1 while
# the window manager reports no frame.
frame_rect() {
    local cx cy cw ch l r t b
    read -r cx cy cw ch < <(client_area "$1")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    [[ -n "${b:-}" ]] || return 1
    echo "$((cx - l)) $((cy - t)) $((cx + cw + r)) $((cy + ch + b)) $t"
}
# The screen's width and height.
screen_size() { xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}'; }
# The managed windows from the lowest to the highest as the window manager stacks
# them, one decimal identifier a line (xdotool's form).
stacking() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ,); do printf '%d\n' "$w"; done
}
# above WINDOW OTHER: the window stands above the other one.
above() {
    local a b
    a=$(stacking | grep -nx "$1" | cut -d: -f1) b=$(stacking | grep -nx "$2" | cut -d: -f1)
    [[ -n "$a" && -n "$b" ]] && ((a > b))
}
# The window that has the keys, as the window manager says (decimal, 0 for none).
active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | cut -d, -f1)"; }
# Clicks the command input line of the main window $window (command mode on), as a
# person does before typing there.
click_input_line() {
    local height
    height=$( (eval "$(xdotool getwindowgeometry --shell "$window")"; echo "$HEIGHT") )
    xdotool mousemove --window "$window" 200 $((height - 19)) click 1
}

# Types each command into the focused window and waits until the journal
# (${journal:-example.JNL} of the current folder) has gained a line for it (fail names
# the command otherwise).
type_journalled() {
    local command lines file=${journal:-example.JNL}
    for command in "$@"; do
        lines=$(journal_commands "$file")
        type_line "$command"
        wait_for 30 bash -c "(( \$(grep -v '^%' '$file' | grep -c .) > $lines ))" ||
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
