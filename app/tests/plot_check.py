#!/usr/bin/env python3
"""Checks the plot file of an end-to-end run by rendering it and probing the renders.

The neutral plot file is turned into SVG by neutral2svg (one 80 x 80 page per frame,
side by side); the drawing of each frame lies in the square of the device viewport of
the neutral plot file (A4: 195 mm of the 80 units of paper, from 0.0365625 to
0.2803125 across and 0 to 0.24375 up). Each drawing is rendered alone by rsvg-convert
and written as a PNG beside the plot file (for a person to look at), and the
probes look for ink, or its absence, in small windows at places whose content is
known: the curves, the axes, a label, the frame and its title line, the legend and
the parameter block. The probes are checked on the committed reference renders too,
which a person looked at once, so they describe what was looked at; the references
are never regenerated from a new render.

Usage: plot_check.py neutral PLOT NEUTRAL2SVG RSVG-CONVERT REFERENCE-DIR [PROBES]

PROBES names the probe table of the example (default: sn_curve_plot).
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "testsheet"))
from sheet_probe import read_png  # noqa: E402

SCALE = 20                 # pixels per paper unit
PAGE = 80 * SCALE          # pixels of one page
VIEW = (0.0365625, 0.2803125, 0.0, 0.24375)  # the drawing's square on the page (fractions)
SIDE = int(round((VIEW[1] - VIEW[0]) * PAGE))

# (page, what, u, v, least ink, most ink[, half window]) with u, v in 0..1 of the
# drawing (the reserved display's window, 0..1 across and up).
PROBES = [
    # Two library curves: log-log axes, their legend below the graph.
    (1, "frame border, left", 0.0, 0.50, 0.15, 1.0),
    (1, "frame border, right", 1.0, 0.50, 0.15, 1.0),
    (1, "frame border, top", 0.50, 1.0, 0.15, 1.0),
    (1, "frame border, bottom", 0.50, 0.0, 0.15, 1.0),
    (1, "line under the title line", 0.50, 0.970, 0.15, 1.0),
    (1, "title line: program and version", 0.077, 0.987, 0.05, 1.0),
    (1, "date at the right", 0.925, 0.987, 0.05, 1.0),
    (1, "page title", 0.50, 0.915, 0.05, 1.0),
    (1, "x axis", 0.514, 0.140, 0.20, 1.0),
    (1, "y axis", 0.081, 0.486, 0.20, 1.0),
    (1, "curve ZRVC-I", 0.257, 0.694, 0.45, 1.0),
    (1, "curve ZRVC-II", 0.643, 0.347, 0.45, 1.0),
    (1, "legend text", 0.077, 0.062, 0.30, 1.0),
    (1, "empty right of the legend", 0.514, 0.049, 0.0, 0.02),
    # A stochastic curve alone: legend and parameter block at the right.
    (2, "legend box at the right", 0.771, 0.816, 0.15, 1.0),
    (2, "right edge of the parameter block", 0.862, 0.691, 0.15, 1.0),
    (2, "stochastic-mean curve", 0.386, 0.486, 0.45, 1.0),
    (2, "deterministic curve", 0.386, 0.450, 0.45, 1.0),
    (2, "y axis", 0.081, 0.486, 0.20, 1.0),
    (2, "x axis", 0.386, 0.058, 0.20, 1.0),
    # The spreading function: hatched sector weights under the cosine-squared points.
    (3, "hatched bar at 0 degrees", 0.514, 0.486, 0.35, 1.0),
    (3, "hatched bar at -60 degrees", 0.334, 0.229, 0.35, 1.0),
    (3, "no bar left of -105 degrees", 0.154, 0.486, 0.0, 0.05),
    (3, "no bar right of 105 degrees", 0.848, 0.486, 0.0, 0.05),
    (3, "page title", 0.514, 0.915, 0.05, 1.0),
    (3, "the function's description", 0.514, 0.884, 0.05, 1.0),
]


# The model display of the shipped plate (examples/model-plot.jnl): page 1 the wire
# frame with element and node numbers in the first view, page 2 turned without
# labels, page 3 seen from straight above.
MODEL_PROBES = [
    (1, "frame border, left", 0.0, 0.50, 0.15, 1.0),
    (1, "title line: program and version", 0.077, 0.987, 0.05, 1.0),
    (1, "monitor box: model name", 0.87, 0.948, 0.15, 1.0),
    (1, "node number 1001 at the left corner", 0.03, 0.44, 0.15, 1.0),
    (1, "element number beside it", 0.11, 0.445, 0.15, 1.0),
    (1, "empty above the plate", 0.50, 0.70, 0.0, 0.02),
    (1, "empty below the plate", 0.50, 0.20, 0.0, 0.02),
    (2, "a grid line of the turned plate", 0.50, 0.50, 0.15, 1.0),
    (2, "empty corner below the plate", 0.08, 0.10, 0.0, 0.02),
    (2, "monitor box", 0.87, 0.948, 0.15, 1.0),
    (3, "middle grid line", 0.50, 0.54, 0.15, 1.0),
    (3, "left edge of the plate", 0.154, 0.50, 0.15, 1.0),
    (3, "right edge of the plate", 0.846, 0.50, 0.15, 1.0),
    (3, "top edge of the plate", 0.50, 0.828, 0.15, 1.0),
    (3, "bottom edge of the plate", 0.50, 0.141, 0.15, 1.0),
    (3, "inside an element, no labels", 0.442, 0.54, 0.0, 0.02),
    (3, "left of the plate", 0.08, 0.50, 0.0, 0.02),
    (3, "right of the plate", 0.92, 0.50, 0.0, 0.02),
    (3, "monitor box: second line", 0.87, 0.928, 0.15, 1.0),
    (3, "frame border, right", 1.0, 0.50, 0.15, 1.0),
]

PROBE_TABLES = {"sn_curve_plot": PROBES, "model_plot": MODEL_PROBES}


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for g in r for v in (g, g, g)) for r in rows)

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render_drawings(svg_text, rsvg, tmp):
    """The drawing of each page, rendered alone: the SVG's view is set to its square."""
    head_end = svg_text.index(">") + 1
    head = svg_text[:head_end]
    box = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', head)
    if not box:
        raise SystemExit("plot_check: unexpected SVG head: " + head)
    pages = int(round(float(box.group(1)) / 80.0))
    side = (VIEW[1] - VIEW[0]) * 80.0
    out = []
    for p in range(pages):
        x0, y0 = p * 80.0 + VIEW[0] * 80.0, 80.0 - side
        page_head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">' % (
            SIDE, SIDE, x0, y0, side, side)
        svg, png = os.path.join(tmp, "page%d.svg" % p), os.path.join(tmp, "page%d.png" % p)
        with open(svg, "w") as f:
            f.write(page_head + svg_text[head_end:])
        subprocess.run([rsvg, svg, "-b", "white", "-o", png], check=True)
        out.append(read_png(png))
    return out


def ink(rows, u, v, half=3):
    cx, cy = int(u * (SIDE - 1)), int((1.0 - v) * (SIDE - 1))
    dark = total = 0
    for yy in range(max(cy - half, 0), min(cy + half + 1, SIDE)):
        for xx in range(max(cx - half, 0), min(cx + half + 1, SIDE)):
            total += 1
            dark += rows[yy][xx] < 200
    return dark / max(total, 1)


def probe(pages, label, probes):
    failed = 0
    for p in probes:
        page, what, u, v, low, high = p[:6]
        if page > len(pages):
            print("%s page %d missing" % (label, page))
            failed += 1
            continue
        value = ink(pages[page - 1], u, v, *p[6:])
        good = low <= value <= high
        failed += not good
        print("%-9s %d %-36s %5.2f %s" % (label, page, what, value, "ok" if good else "OUT OF %.2f..%.2f" % (low, high)))
    return failed


def neutral(plot, neutral2svg, rsvg, reference, table="sn_curve_plot"):
    probes = PROBE_TABLES[table]
    folder = os.path.dirname(os.path.abspath(plot))
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "plot.svg")
        subprocess.run([neutral2svg, plot, svg, "--scale", str(SCALE)], check=True)
        with open(svg) as f:
            pages = render_drawings(f.read(), rsvg, tmp)
    for k, page in enumerate(pages):
        write_png(os.path.join(folder, "page%d.png" % (k + 1)), page)
    failed = probe(pages, "render", probes)
    refs = []
    for k in range(len(pages)):
        path = os.path.join(reference, "page%d.png" % (k + 1))
        if os.path.exists(path):
            refs.append(read_png(path))
    if len(refs) != len(pages):
        print("reference renders: %d of %d pages" % (len(refs), len(pages)))
        failed += 1
    else:
        failed += probe(refs, "reference", probes)
    print("%d probes failed" % failed)
    return 1 if failed else 0


def main():
    if len(sys.argv) < 2 or sys.argv[1] != "neutral" or len(sys.argv) not in (6, 7):
        raise SystemExit(__doc__)
    return neutral(*sys.argv[2:])


if __name__ == "__main__":
    sys.exit(main())
