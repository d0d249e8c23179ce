#!/usr/bin/env python3
"""Graphs with fixed axis limits far from their data, drawn into PostScript files.

A hatched spreading-function bar far taller than a fixed y axis (0..1E-8), bars and a
curve that reach past x -20..20 and y 0.2..0.34, and bars near far limits (x 1E-20 to
2E-20, and x +-1E20 with y +-1E-20): each display ends (a run that made hatch lines
for the whole bar, most of them outside the window, took minutes and more), the
program ends with status 0, and each file, read whole as plot_check.py reads a
PostScript file (gs without -q, ps2pdf, the box), holds one drawing whose bars are
hatched as the rectangles they show inside the axes' box.

Usage: fixed_axes_check.py TARVIK GS WORK
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plot_check import ink, postscript_renders, write_png  # noqa: E402

# (file, x axis limits, y axis limits, probes); None: the axis as the data gives it.
# A probe (what, u, v, least, most) looks at the ink share of a window of 17 pixels
# at (u, v) of the drawing (0..1 across and up); the limits were set after a person
# had looked at the renders (written beside the files as NAME.png): the hatch fills
# about a fifth of a window, the dotted grid alone a twentieth.
HATCH = (0.08, 0.5)
EMPTY = (0.0, 0.06)
CASES = [
    ("TALLBAR", None, ("0", "1e-8"), [("hatch in the middle", 0.5, 0.5) + HATCH,
                                      ("hatch below the axes' top", 0.3, 0.75) + HATCH]),
    ("PASTAXES", ("-20", "20"), ("0.2", "0.34"), [("hatch in the middle", 0.5, 0.5) + HATCH,
                                                 ("hatch of the next bar", 0.3, 0.75) + HATCH]),
    ("NEARFAR", ("1e-20", "2e-20"), ("0.30", "0.34"), [("hatch in the middle", 0.5, 0.5) + HATCH,
                                                      ("above the bar's top", 0.3, 0.75) + EMPTY]),
    # The bars are a 1E-19th of the x axis wide: the middle one is a line from y = 0 up.
    ("FARFAR", ("-1e20", "1e20"), ("-1e-20", "1e-20"), [("the thin bar's line", 0.53, 0.75, 0.05, 0.3),
                                                       ("left of it", 0.3, 0.75) + EMPTY,
                                                       ("below y = 0", 0.53, 0.3) + EMPTY]),
]


def command_file():
    lines = ["CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2",
             "SET DISPLAY ON DUMMY FILE 60 120 40 100"]
    for name, x, y, _ in CASES:
        lines.append("SET PLOT OFF './' '%s' POSTSCRIPT A4" % name)
        for axis, limits in (("XAXIS", x), ("YAXIS", y)):
            if limits:
                lines.append("SET GRAPH %s-ATTRIBUTES GENERAL FIXED %s %s LINEAR DEFAULT" % (axis, limits[0], limits[1]))
            else:
                lines.append("SET GRAPH %s-ATTRIBUTES GENERAL FREE LINEAR DEFAULT" % axis)
        lines.append("DISPLAY WAVE-SPREADING-FUNCTION COS2 30")
    lines.append("FILE EXIT")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    tarvik, gs, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "fixed.cmd"), "w") as f:
        f.write(command_file())
    failed = 0
    try:
        # A limit that only a hang meets: the displays take well under a second.
        run = subprocess.run([tarvik, "-L", "/PREFIX=" + work + "/", "/NAME=FIXED", "/STATUS=New",
                              "/COMMAND-FILE=fixed.cmd"], cwd=work, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        print("the displays did not end within 120 s: FAILED")
        return 1
    print("exit status %d" % run.returncode)
    failed += run.returncode != 0
    for name, _, _, probes in CASES:
        plot = os.path.join(work, name + ".PS")
        with tempfile.TemporaryDirectory() as tmp:
            bad, drawings, _ = postscript_renders(plot, gs, tmp)
        failed += bad
        if len(drawings) != 1:
            print("%s: %d drawings: FAILED" % (name, len(drawings)))
            failed += 1
            continue
        write_png(os.path.join(work, name + ".png"), drawings[0])
        for what, u, v, least, most in probes:
            share = ink(drawings[0], u, v, 8)
            good = least <= share <= most
            print("%s: %s, ink %.3f (%.2f..%.2f) %s" % (name, what, share, least, most, "ok" if good else "FAILED"))
            failed += not good
    print("%d checks failed" % failed)
    if failed:
        print(run.stdout)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
