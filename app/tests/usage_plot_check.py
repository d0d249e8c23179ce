#!/usr/bin/env python3
"""Checks the colour PostScript file of the model-and-usage plot by rendering and probing it.

The file is read as its users' tools read it (plot_check.py's checks): its header holds
the bounding box, Ghostscript's bbox device finds the ink of every page within 1 point
of it, one Ghostscript run with -dEPSCrop renders every page (status 0, nothing on its
error stream, each page the box) and ps2pdf with pdftoppm renders the same pages. Each
drawing, in colour and turned upright, is written as a PNG beside the plot file
(page1.png ..., pdf-page1.png ...). The probes of both renderers look in small windows
at places whose content is known: ink of any colour (the frame, the monitor box, the
plate's lines) or its absence, and the colour of an element's edges (red, yellow or
green) on the view from straight above, at the middle of an edge of the element,
shrunk to 0.95 about its centre, where no other element's edge comes within the
window. The same probes run on the committed reference renders, which a person looked
at once; they are never regenerated from a new render.

Usage: usage_plot_check.py PLOT GS REFERENCE-DIR
"""
import os
import struct
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plot_check import SIDE, postscript_renders, write_png  # noqa: E402

# The plate of 6 x 6 elements of unit size seen from straight above on page 3: its
# corners (0, 0) and (6, 6) in the drawing's 0..1 coordinates (measured once on the
# reviewed render), and the element whose lower-left corner is (i, j) numbered
# 5001 + 6 j + i.
PLATE = (0.1566, 0.1411, 0.8434, 0.8280)


def element_edge(number, side):
    """The middle of one edge of the element, shrunk to 0.95 about its centre."""
    i, j = (number - 5001) % 6, (number - 5001) // 6
    dx, dy = {"bottom": (0.0, -0.475), "top": (0.0, 0.475), "left": (-0.475, 0.0), "right": (0.475, 0.0)}[side]
    u = PLATE[0] + (i + 0.5 + dx) / 6.0 * (PLATE[2] - PLATE[0])
    v = PLATE[1] + (j + 0.5 + dy) / 6.0 * (PLATE[3] - PLATE[1])
    return u, v


# (page, what, u, v, kind, least share) with kind "ink", "none" (at most 2 % ink) or
# a colour name (and no other of the three colours in the window).
PROBES = [
    (1, "frame border, left", 0.0, 0.50, "ink", 0.15),
    (1, "monitor box: model name", 0.86, 0.945, "ink", 0.10),
    (1, "monitor box of two lines only", 0.86, 0.875, "none", 0.0),
    (1, "empty above the plate", 0.50, 0.70, "none", 0.0),
    (2, "frame border, right", 1.0, 0.50, "ink", 0.15),
    (2, "monitor box: parameter line", 0.86, 0.895, "ink", 0.10),
    (2, "monitor box: limit line", 0.86, 0.875, "ink", 0.10),
    (2, "empty above the plate", 0.50, 0.75, "none", 0.0),
    (3, "frame border, top", 0.50, 1.0, "ink", 0.15),
    (3, "monitor box: limit line", 0.86, 0.875, "ink", 0.10),
    (3, "left of the plate", 0.08, 0.50, "none", 0.0),
    (3, "right of the plate", 0.92, 0.50, "none", 0.0),
]
# The colours of page 3 on the plate's outer edges, where no other element's edge
# comes near: the failed elements (usage factor above 1) red, those of 0.8 and more
# yellow, the others green.
ELEMENTS = [
    (5035, "RED", "top"), (5005, "RED", "bottom"), (5012, "RED", "right"),
    (5032, "YELLOW", "top"), (5013, "YELLOW", "left"), (5018, "YELLOW", "right"), (5024, "YELLOW", "right"),
    (5001, "GREEN", "bottom"), (5001, "GREEN", "left"), (5036, "GREEN", "top"), (5006, "GREEN", "right"),
    (5031, "GREEN", "top"),
]
for number, colour, side in ELEMENTS:
    u, v = element_edge(number, side)
    PROBES.append((3, "element %d, %s edge" % (number, side), u, v, colour, 0.05))

COLOURS = {
    "RED": lambda r, g, b: r > 180 and g < 90 and b < 90,
    "YELLOW": lambda r, g, b: r > 180 and g > 180 and b < 90,
    "GREEN": lambda r, g, b: r < 90 and g > 150 and b < 90,
}


def read_png(path):
    """The RGB rows of an 8-bit RGB PNG (any filter)."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                raise SystemExit("unexpected PNG format: " + path)
        elif kind == b"IDAT":
            idat += body
    raw, stride = zlib.decompress(idat), width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], (prev[i - 3] if i >= 3 else 0)
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def share(rows, u, v, test, half=4):
    cx, cy = int(u * (SIDE - 1)), int((1.0 - v) * (SIDE - 1))
    hit = total = 0
    for y in range(max(cy - half, 0), min(cy + half + 1, SIDE)):
        for x in range(max(cx - half, 0), min(cx + half + 1, SIDE)):
            r, g, b = rows[y][3 * x:3 * x + 3]
            total += 1
            hit += test(r, g, b)
    return hit / max(total, 1)


def probe(pages, label):
    failed = 0
    for page, what, u, v, kind, least in PROBES:
        if page > len(pages):
            print("%s page %d missing" % (label, page))
            failed += 1
            continue
        rows = pages[page - 1]
        if kind in ("ink", "none"):
            value = share(rows, u, v, lambda r, g, b: min(r, g, b) < 200)
            good = value >= least if kind == "ink" else value <= 0.02
        else:
            value = share(rows, u, v, COLOURS[kind])
            others = [share(rows, u, v, t) for name, t in COLOURS.items() if name != kind]
            good = value >= least and max(others) == 0.0
        failed += not good
        print("%-9s %d %-36s %-6s %5.2f %s" % (label, page, what, kind, value, "ok" if good else "WRONG"))
    return failed


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    plot, gs, reference = sys.argv[1:]
    with tempfile.TemporaryDirectory() as tmp:
        failed, pages, pdf = postscript_renders(plot, gs, tmp, colour=True)
    folder = os.path.dirname(os.path.abspath(plot))
    for prefix, renders in (("", pages), ("pdf-", pdf)):
        for k, page in enumerate(renders):
            write_png(os.path.join(folder, "%spage%d.png" % (prefix, k + 1)), page, colour=True)
    failed += probe(pages, "render") + probe(pdf, "pdf")
    refs = [os.path.join(reference, "page%d.png" % (k + 1)) for k in range(len(pages))]
    if len(pages) != 3 or not all(os.path.exists(r) for r in refs):
        print("pages: %d, reference renders: %s" % (len(pages), [os.path.exists(r) for r in refs]))
        failed += 1
    else:
        failed += probe([read_png(r) for r in refs], "reference")
    print("%d probes failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
