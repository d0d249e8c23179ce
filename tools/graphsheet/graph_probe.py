#!/usr/bin/env python3
"""Renders the review pages of the graph module and checks them by pixel probes.

Each page is drawn by the graphsheet program on the neutral plot file, turned into
SVG by neutral2svg and rendered by rsvg-convert; the probes look for ink (or its
absence) in small windows at places of the page whose content is known: an axis, a
grid line, a curve, a marker, a bar, a hatched or cut-out area, a pie's leader, the
surface in its box, a contour label's gap, the mark's panel. The pages were looked at
by a person once; the probes are never regenerated from a new render.

Usage: graph_probe.py GRAPHSHEET NEUTRAL2SVG [RSVG-CONVERT]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testsheet"))
from sheet_probe import read_png  # noqa: E402

SCALE = 10             # pixels per paper unit; the page (window 0..1) is 80 paper units
PIXELS = 80 * SCALE

# (page, what, x, y, least ink, most ink[, half window in pixels]) in page units 0..1.
PROBES = [
    ("axes", "x axis line", 0.45, 0.15, 0.10, 1.0),
    ("axes", "grid line at x = 4", 0.41, 0.40, 0.10, 1.0),
    ("axes", "decade grid line at 10", 0.72, 0.475, 0.10, 1.0),
    ("axes", "no grid line between 10 and 20", 0.72, 0.525, 0.0, 0.0),
    ("axes", "decaying curve", 0.345, 0.57, 0.05, 1.0),
    ("axes", "label 10 of the y axis", 0.125, 0.475, 0.05, 1.0),
    ("axes", "empty right of the graph", 0.92, 0.50, 0.0, 0.0),
    ("bars", "hatched bar 5", 0.50, 0.55, 0.20, 1.0),
    ("bars", "inside the outlined bar 4", 0.43, 0.40, 0.0, 0.0),
    ("bars", "inside bar 7, below the base", 0.64, 0.25, 0.0, 0.0),
    ("bars", "lower edge of bar 7", 0.64, 0.206, 0.05, 1.0),
    ("bars", "hatched legend box", 0.245, 0.749, 0.10, 1.0),
    ("markers", "filled square 45", 0.545, 0.5227, 0.50, 1.0),
    ("markers", "inside the open square 5", 0.545, 0.8136, 0.0, 0.0),
    ("markers", "filled triangle 41", 0.185, 0.5227, 0.30, 1.0),
    ("pie", "hatched segment 1", 0.60, 0.65, 0.20, 1.0),
    ("pie", "label box cut out of segment 1", 0.5875, 0.612, 0.0, 0.0, 2),
    ("pie", "gap of the exploded segment", 0.393, 0.577, 0.0, 0.0),
    ("pie", "inside the filled segment 4", 0.50, 0.25, 0.0, 0.0),
    ("pie", "cross-hatched segment 5", 0.72, 0.435, 0.20, 1.0),
    ("surface", "dense mesh on the front slope", 0.55, 0.40, 0.15, 1.0),
    ("surface", "back wall grid line", 0.7825, 0.525, 0.03, 1.0, 2),
    ("surface", "above the box", 0.50, 0.90, 0.0, 0.0),
    ("contour", "frame of the map", 0.50, 0.85, 0.10, 1.0),
    ("contour", "contour 0.8 round the right peak", 0.539, 0.5025, 0.02, 1.0, 2),
    ("contour", "empty corner of the map", 0.20, 0.20, 0.0, 0.0),
    ("mark", "panel edge", 0.245, 0.50, 0.10, 1.0),
    ("mark", "inside the panel", 0.40, 0.60, 0.0, 0.0),
    ("mark", "web of the beam", 0.468, 0.50, 0.05, 1.0),
]


def ink(rows, x, y, half=3):
    cx, cy = int(x * PIXELS), int(PIXELS - y * PIXELS)
    dark = total = 0
    for yy in range(max(cy - half, 0), min(cy + half + 1, PIXELS)):
        for xx in range(max(cx - half, 0), min(cx + half + 1, PIXELS)):
            total += 1
            dark += rows[yy][xx] < 220
    return dark / max(total, 1)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    graphsheet, neutral2svg = sys.argv[1], sys.argv[2]
    rsvg = sys.argv[3] if len(sys.argv) > 3 else "rsvg-convert"
    pages = {}
    with tempfile.TemporaryDirectory() as tmp:
        for page in sorted({p[0] for p in PROBES}):
            neu, svg, png = (os.path.join(tmp, page + "." + e) for e in ("neu", "svg", "png"))
            subprocess.run([graphsheet, "--page", page, "--device", "13", "--output", neu], check=True)
            subprocess.run([neutral2svg, neu, svg, "--scale", str(SCALE)], check=True)
            subprocess.run([rsvg, svg, "-b", "white", "-o", png], check=True)
            pages[page] = read_png(png)
    failed = 0
    for probe in PROBES:
        page, what, x, y, low, high = probe[:6]
        value = ink(pages[page], x, y, *probe[6:])
        good = low <= value <= high
        failed += not good
        print("%-8s %-36s %5.2f %s" % (page, what, value, "ok" if good else "OUT OF %.2f..%.2f" % (low, high)))
    print("%d passed, %d failed" % (len(PROBES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
