#!/usr/bin/env python3
"""Markers of any size keep to the axes' box of their graph.

The S-N curve graph of the environment example (two library curves, their markers
on), drawn into one PostScript file with the marker size of SET GRAPH LINE-OPTIONS at
2 (the default), 100 and 1E30, and once with the markers off. The file, read whole as
plot_check.py reads a PostScript file (gs without -q, ps2pdf, the box), holds the four
drawings; the large markers draw inside the axes' box (their drawings differ from the
one without markers there), while the header line, the page title and the y axis's
labels and title (the bands above the axes and left of them) are the same pixels as
in the drawing without markers: a marker no longer runs over them.

Usage: marker_size_check.py TARVIK MODELGEN GS WORK
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plot_check import postscript_renders, write_png  # noqa: E402

SIZES = ["OFF 1 STAR 2", "ON 1 STAR 2", "ON 1 STAR 100", "ON 1 STAR 1E30"]
# Bands of the drawing (u0, v0, u1, v1, 0..1 across and up) outside the axes' box: the
# header line and page title above, the y labels and title to the left.
BANDS = [("header and title", 0.0, 0.88, 1.0, 1.0), ("y labels and title", 0.0, 0.13, 0.07, 0.88)]
INSIDE = (0.1, 0.15, 0.9, 0.85)


def command_file():
    lines = ["FILE OPEN BXN-DIRECT-ACCESS './' 'plate'", "FILE TRANSFER 1 MODEL LOADS 'None'",
             "SET PLOT OFF './' 'MARKERS' POSTSCRIPT A4", "SET DISPLAY ON DUMMY FILE 60 120 40 100"]
    for size in SIZES:
        lines.append("SET GRAPH LINE-OPTIONS 1 DASHED %s" % size)
        lines.append("DISPLAY SN-CURVE ( ONLY ZRVC-I ZRVC-II )")
    return "\n".join(lines + ["FILE EXIT"]) + "\n"


def differing(a, b, box):
    """Pixels of the box (fractions of the drawing) whose grey differs."""
    side = len(a)
    u0, v0, u1, v1 = box
    n = 0
    for y in range(int((1.0 - v1) * (side - 1)), int((1.0 - v0) * (side - 1)) + 1):
        for x in range(int(u0 * (side - 1)), int(u1 * (side - 1)) + 1):
            n += abs(a[y][x] - b[y][x]) > 40
    return n


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    tarvik, modelgen, gs, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([modelgen, "generate", "--directions", "4", "--frequencies", "3", "--sets", "--bxn",
                    os.path.join(work, "plate.BXN"), os.path.join(work, "plate.BXF")], check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(work, "markers.cmd"), "w") as f:
        f.write(command_file())
    run = subprocess.run([tarvik, "-L", "/PREFIX=" + work + "/", "/NAME=MARKERS", "/STATUS=New",
                          "/COMMAND-FILE=markers.cmd"], cwd=work, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    failed = run.returncode != 0
    print("exit status %d" % run.returncode)
    with tempfile.TemporaryDirectory() as tmp:
        bad, drawings, _ = postscript_renders(os.path.join(work, "MARKERS.PS"), gs, tmp)
    failed += bad
    if len(drawings) != len(SIZES):
        print("%d drawings, not %d: FAILED" % (len(drawings), len(SIZES)))
        return 1
    for k, d in enumerate(drawings):
        write_png(os.path.join(work, "markers%d.png" % (k + 1)), d)
    plain = drawings[0]
    for size, d in zip(SIZES[1:], drawings[1:]):
        inside = differing(plain, d, INSIDE)
        good = inside > 20
        print("markers %s: %d pixels of markers in the axes' box %s" % (size, inside, "ok" if good else "FAILED"))
        failed += not good
        for what, *band in BANDS:
            n = differing(plain, d, band)
            print("markers %s: %s, %d pixels differ %s" % (size, what, n, "ok" if n == 0 else "FAILED"))
            failed += n != 0
    print("%d checks failed" % failed)
    if failed:
        print(run.stdout)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
