#!/usr/bin/env python3
"""Renders the test sheet of a device and checks it by pixel probes.

The sheet is drawn by the testsheet program, turned into SVG by neutral2svg (for the
neutral plot file) and rendered by rsvg-convert; the probes look for ink (or its
absence) in small windows at places of the sheet whose content is known, so that a
driver or kernel change that moves, loses or smears a primitive fails. The reference
was looked at by a person once; the probes are never regenerated from a new render.

Usage: sheet_probe.py TESTSHEET NEUTRAL2SVG [RSVG-CONVERT]
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SCALE = 10            # pixels per paper unit; the paper is 80 units, the sheet 100
PIXELS = 80 * SCALE


def read_png(path):
    """Grey levels (0 black .. 255 white) of an 8-bit RGB or RGBA PNG, row by row."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG: " + path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit("unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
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
        prev = line
        grey = []
        for x in range(width):
            px = line[x * channels:x * channels + 3]
            alpha = line[x * channels + 3] if channels == 4 else 255
            level = (px[0] + px[1] + px[2]) // 3
            grey.append(255 - (255 - level) * alpha // 255)
        rows.append(grey)
    return rows


def ink(rows, x, y, half=3):
    """Fraction of dark pixels in the window about sheet point (x, y) (0..100)."""
    cx, cy = int(x * 0.8 * SCALE), int(PIXELS - y * 0.8 * SCALE)
    dark = total = 0
    for yy in range(max(cy - half, 0), min(cy + half + 1, PIXELS)):
        for xx in range(max(cx - half, 0), min(cx + half + 1, PIXELS)):
            total += 1
            dark += rows[yy][xx] < 220  # thin anti-aliased lines of any colour count
    return dark / max(total, 1)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    testsheet, neutral2svg = sys.argv[1], sys.argv[2]
    rsvg = sys.argv[3] if len(sys.argv) > 3 else "rsvg-convert"
    with tempfile.TemporaryDirectory() as tmp:
        neu, svg, png = (os.path.join(tmp, "sheet." + e) for e in ("neu", "svg", "png"))
        subprocess.run([testsheet, "--device", "13", "--output", neu], check=True)
        subprocess.run([neutral2svg, neu, svg, "--scale", str(SCALE), "--paper"], check=True)
        subprocess.run([rsvg, svg, "-o", png], check=True)
        rows = read_png(png)
    if len(rows) != PIXELS or len(rows[0]) != PIXELS:
        raise SystemExit("unexpected size %dx%d" % (len(rows[0]), len(rows)))
    # (what, x, y, least ink, most ink) in sheet units.
    probes = [
        ("title", 8.0, 95.8, 0.05, 1.0),
        ("solid line type 1", 25.0, 85.5, 0.10, 1.0),
        ("no line above it", 25.0, 87.0, 0.0, 0.0),
        ("colour 4 line", 85.0, 81.0, 0.10, 1.0),
        ("marker 5 (square) edge", 31.6, 71.0, 0.05, 1.0),
        ("marker 5 centre", 31.0, 71.0, 0.0, 0.0),
        ("fixed-pitch text", 20.0, 57.8, 0.03, 1.0),
        ("outline square edge", 4.0, 17.0, 0.10, 1.0),
        ("outline square inside", 7.0, 17.0, 0.0, 0.0),
        ("hatched square (0 degrees)", 44.0, 17.0, 0.05, 0.7),
        ("hatched comb tooth", 25.3, 4.0, 0.05, 0.8),
        ("clipped hatched area", 80.0, 5.0, 0.05, 0.8),
        ("between the areas", 58.0, 8.0, 0.0, 0.0),
        ("empty right of the styles", 92.0, 30.0, 0.0, 0.0),
    ]
    failed = 0
    for what, x, y, low, high in probes:
        value = ink(rows, x, y)
        good = low <= value <= high
        failed += not good
        print("%-32s %5.2f %s" % (what, value, "ok" if good else "OUT OF %.2f..%.2f" % (low, high)))
    print("%d passed, %d failed" % (len(probes) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
