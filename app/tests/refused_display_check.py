#!/usr/bin/env python3
# app/tests/refused_display_check.py
#
# End-to-end: a refused display changes nothing, its plot file included. The command
# file holds good displays and, between them, refused ones, each after a line
# "% Refused: " with the start of its message. The session is run three times on a
# generated vessel, in folders of their own:
#   - as it is: each refused command says its message, the run ends with status 1;
#   - without the refused commands: the run ends with status 0;
#   - without the good displays and PLOT, in a folder that holds the plot file of
#     the second run: the plot file stays as it was and no other file appears beside
#     it.
# The plot files of the first two runs agree byte for byte, their creation dates
# masked: a refused display adds no page, and the good displays and PLOT after it
# draw as they would have. The whole is done for the PostScript file and, with the
# plot device changed, for the neutral plot file (a unit file, kept as ".bak" when
# it is opened anew).
#
#   refused_display_check.py TARVIK MODELGEN MENUFILE WORK COMMAND-FILE
#
# WORK is made afresh and removed when every check holds.
import os
import re
import shutil
import subprocess
import sys

MARK = "% Refused: "
# The commands that draw: the good displays and PLOT.
DRAWING = ("DISPLAY ", "PLOT", "RESPONSE DISPLAY ", "RESPONSE PLOT")
DEVICES = [("POSTSCRIPT", ".PS"), ("BREXO-NEUTRAL", ".PLO")]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def session(work, lines):
    """Runs the command lines on a fresh vessel model in WORK: exit status, output."""
    os.makedirs(work, exist_ok=True)
    if not os.path.exists(os.path.join(work, "vessel.BXF")):
        subprocess.run([sys.argv[2], "hydro", "--names", "Vessel", "--speeds", "0", "--diagonal-matrices",
                        "--second-order-grid", "vessel.BXF"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    for name in os.listdir(work):
        if name.startswith("vessel.") and name != "vessel.BXF":
            os.remove(os.path.join(work, name))
    with open(os.path.join(work, "session.cmd"), "w") as f:
        f.write("\n".join(lines) + "\n")
    r = subprocess.run([sys.argv[1], "-L", "/PREFIX=" + work + "/", "/NAME=vessel", "/STATUS=New",
                        "/COMMAND-FILE=session.cmd", "/MENUFILE=" + sys.argv[3]], cwd=work,
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                       timeout=300)
    return r.returncode, r.stdout


def split(lines):
    """The lines without the refused commands, the lines without the good displays, and
    the refused commands with their messages."""
    kept, undrawn, refused, expect = [], [], [], None
    for line in lines:
        if line.startswith(MARK):
            expect = line[len(MARK):].strip()
            continue
        if expect is not None:
            refused.append((line, expect))
            undrawn.append(line)
            expect = None
            continue
        kept.append(line)
        if not line.startswith(DRAWING):
            undrawn.append(line)
    return kept, undrawn, refused


def masked(path):
    """The file's bytes with its creation date masked."""
    with open(path, "rb") as f:
        data = f.read()
    return re.sub(rb"(?m)^%%CreationDate:.*$", b"%%CreationDate: <masked>", data)


def said_after(output, command, message):
    """Whether the output echoes the command and says the message before the next command."""
    at = output.find(" " + command)
    if at < 0:
        return False
    return message in output[at:at + 2000]


def main():
    if len(sys.argv) != 6:
        raise SystemExit("usage: refused_display_check.py TARVIK MODELGEN MENUFILE WORK COMMAND-FILE")
    work = sys.argv[4]
    shutil.rmtree(work, ignore_errors=True)
    with open(sys.argv[5]) as f:
        source = f.read().splitlines()
    for device, extension in DEVICES:
        lines = [line.replace("POSTSCRIPT A4", device + " A4") for line in source]
        kept, undrawn, refused = split(lines)
        check(refused, "no refused commands in the command file")
        plot = "REFUSED" + extension
        full, clean, alone = (os.path.join(work, device.lower(), k) for k in ("full", "clean", "alone"))

        status, output = session(full, lines)
        check(status == 1, "%s: the run with refused displays ended with status %d, not 1" % (device, status))
        for command, message in refused:
            check(said_after(output, command, message), "%s: %r did not say %r" % (device, command, message))
        status, _ = session(clean, kept)
        check(status == 0, "%s: the run without refused displays ended with status %d" % (device, status))
        if check(os.path.exists(os.path.join(full, plot)) and os.path.exists(os.path.join(clean, plot)),
                 "%s: %s missing" % (device, plot)):
            check(masked(os.path.join(full, plot)) == masked(os.path.join(clean, plot)),
                  "%s: %s of the run with refused displays differs from the one without" % (device, plot))

        # The refused displays alone, beside the plot file of an earlier session.
        os.makedirs(alone, exist_ok=True)
        shutil.copy(os.path.join(clean, "vessel.BXF"), alone)
        shutil.copy(os.path.join(clean, plot), alone)
        before = sorted(os.listdir(alone))
        status, output = session(alone, undrawn)
        check(status == 1, "%s: the run of refused displays alone ended with status %d" % (device, status))
        with open(os.path.join(clean, plot), "rb") as a, open(os.path.join(alone, plot), "rb") as b:
            check(a.read() == b.read(), "%s: refused displays alone changed the earlier %s" % (device, plot))
        left = sorted(n for n in os.listdir(alone) if not n.startswith("vessel.") and n != "session.cmd")
        check(left == [n for n in before if not n.startswith("vessel.")],
              "%s: refused displays alone left %s" % (device, left))

    for f in failures:
        print("FAILED: " + f)
    if failures:
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("%d displays refused on each device; their plot files are as they were" % len(refused))
    return 0


if __name__ == "__main__":
    sys.exit(main())
