#!/usr/bin/env python3
"""Renders the review pages of the graph module and checks them by pixel probes.

Each page is drawn by the graphsheet program on the neutral plot file, turned into
SVG by neutral2svg and rendered by rsvg-convert, or (with --postscript) drawn on the
PostScript device and rendered by Ghostscript; the probes look for ink (or its
absence) in small windows at places of the page whose content is known: an axis, a
grid line, a curve, a marker, a bar, a hatched or cut-out area, a pie's leader, the
surface in its box, a contour label's gap, the mark's panel. The pages of both ways
were looked at by a person once (tools/graphsheet/reference and reference/postscript);
the probes are never regenerated from a new render.

Usage: graph_probe.py GRAPHSHEET NEUTRAL2SVG [RSVG-CONVERT]
       graph_probe.py GRAPHSHEET --postscript GS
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


# The PostScript pages: square paper of 215 mm with 10 mm margins, in colour, each page
# ending with showpage, so that the page (window 0..1) covers 552.96 points from 28
# points off the paper's corner; Ghostscript renders the file as it is at the
# resolution that makes the page PIXELS wide.
PS_OPTIONS = "1,1,1,0,215,215,10,10"
PS_PAPER, PS_ORIGIN, PS_PAGE = 609, 28.0, 2304 * 0.24
PS_DPI = PIXELS * 72.0 / PS_PAGE

# The probes that differ on PostScript, by page and what: the driver paints filled
# areas (the neutral file's viewer draws only their outlines), the kernel hatches by
# the device's own patterns, whose lines lie about ten pixels apart (one or two lines
# cross a probe's window), and the legend box follows the device's character size.
PS_PROBES = {
    ("bars", "hatched bar 5"): ("bars", "hatched bar 5", 0.50, 0.55, 0.08, 0.5),
    ("bars", "hatched legend box"): ("bars", "hatched legend box", 0.225, 0.749, 0.08, 1.0),
    ("pie", "hatched segment 1"): ("pie", "hatched segment 1", 0.60, 0.65, 0.08, 0.5),
    ("pie", "inside the filled segment 4"): ("pie", "inside the filled segment 4", 0.50, 0.25, 0.90, 1.0),
    ("mark", "inside the panel"): ("mark", "inside the panel (filled dark)", 0.40, 0.60, 0.90, 1.0),
}


def read_pgm(path):
    """Grey levels of a binary PGM file, row by row."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P5" or fields[3] != b"255":
        raise SystemExit("not an 8-bit PGM: " + path)
    width, height = int(fields[1]), int(fields[2])
    return [data[pos + y * width:pos + (y + 1) * width] for y in range(height)]


def sheet_pixel(x, y):
    return int(x * PIXELS), int(PIXELS - y * PIXELS)


def postscript_pixel(x, y):
    k = PS_DPI / 72.0
    return int((PS_ORIGIN + x * PS_PAGE) * k), int(PS_PAPER * k - (PS_ORIGIN + y * PS_PAGE) * k)


def render_neutral(graphsheet, neutral2svg, rsvg, page, tmp):
    neu, svg, png = (os.path.join(tmp, page + "." + e) for e in ("neu", "svg", "png"))
    subprocess.run([graphsheet, "--page", page, "--device", "13", "--output", neu], check=True)
    subprocess.run([neutral2svg, neu, svg, "--scale", str(SCALE), "--paper"], check=True)
    subprocess.run([rsvg, svg, "-b", "white", "-o", png], check=True)
    return read_png(png)


def render_postscript(graphsheet, gs, page, tmp):
    eps, pgm = (os.path.join(tmp, page + "." + e) for e in ("eps", "pgm"))
    subprocess.run([graphsheet, "--page", page, "--device", "90", "--output", eps, "--options", PS_OPTIONS],
                   check=True)
    run = subprocess.run([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r%.4f" % PS_DPI,
                          "-dDEVICEWIDTHPOINTS=%d" % PS_PAPER, "-dDEVICEHEIGHTPOINTS=%d" % PS_PAPER, "-dFIXEDMEDIA",
                          "-sOutputFile=" + pgm, eps], capture_output=True)
    if run.returncode != 0 or run.stderr:
        raise SystemExit("ghostscript on page %s: %s %s" % (page, run.stdout, run.stderr))
    return read_pgm(pgm)


def ink(rows, x, y, half=3, to_pixel=sheet_pixel):
    cx, cy = to_pixel(x, y)
    dark = total = 0
    for yy in range(max(cy - half, 0), min(cy + half + 1, len(rows))):
        for xx in range(max(cx - half, 0), min(cx + half + 1, len(rows[0]))):
            total += 1
            dark += rows[yy][xx] < 220
    return dark / max(total, 1)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    graphsheet = sys.argv[1]
    postscript = sys.argv[2] == "--postscript"
    if postscript and len(sys.argv) < 4:
        raise SystemExit(__doc__)
    probes = [PS_PROBES.get(p[:2], p) for p in PROBES] if postscript else PROBES
    to_pixel = postscript_pixel if postscript else sheet_pixel
    pages = {}
    with tempfile.TemporaryDirectory() as tmp:
        for page in sorted({p[0] for p in probes}):
            if postscript:
                pages[page] = render_postscript(graphsheet, sys.argv[3], page, tmp)
            else:
                rsvg = sys.argv[3] if len(sys.argv) > 3 else "rsvg-convert"
                pages[page] = render_neutral(graphsheet, sys.argv[2], rsvg, page, tmp)
    failed = 0
    for probe in probes:
        page, what, x, y, low, high = probe[:6]
        half = probe[6] if len(probe) > 6 else 3
        value = ink(pages[page], x, y, half, to_pixel)
        good = low <= value <= high
        failed += not good
        print("%-8s %-36s %5.2f %s" % (page, what, value, "ok" if good else "OUT OF %.2f..%.2f" % (low, high)))
    print("%d passed, %d failed" % (len(probes) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
