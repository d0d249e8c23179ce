#!/usr/bin/env python3
"""The test sheet through POSTSCRIPT and HPGL-2 (or SVG), rasterised at one scale, agrees in ink.

The testsheet program draws its page on the PostScript device (portrait, 215 mm square
paper with 10 mm margins: the sheet's 100 units are 2304 drawing units, 552.96 points)
and on the HP-GL/2 device (bare HP-GL/2, the sheet's 100 units are 7800 plotter units,
195 mm). Ghostscript rasterises the first and hp2xx the second at 100 dots per inch;
both rasters are sampled at the same points of the sheet. What one draws in ink the
other must draw within two pixels, outside the texts in device characters (the fonts
differ: PostScript's and hp2xx's own) and the hatched and patterned areas (the kernel
fills them by device patterns on PostScript and by software hatching on HP-GL/2). The
threshold was fixed once after a person had looked at both rasters; it is never
regenerated from a new render.

With --svg the PostScript raster is compared in the same way with the SVG sheet
(device 95, the sheet's 100 units across the whole document) rendered by rsvg-convert
at the same scale, outside the same texts and filled areas.

Usage: sheet_overlap.py TESTSHEET GS HP2XX [--keep FOLDER]
       sheet_overlap.py TESTSHEET GS --svg RSVG-CONVERT [--keep FOLDER]
"""
import os
import struct
import subprocess
import sys
import tempfile

DPI = 100
THRESHOLD = 0.90          # share of the ink of each raster found in the other
PS_ORIGIN = 28.0          # points from the page's corner to the sheet's
PS_UNIT = 2304 * 0.24     # points of the sheet's 100 units
PS_PAGE = 609             # points of the square paper
HP_UNIT = 7800 * 0.025 / 25.4 * 72  # points of the sheet's 100 units (195 mm)

# Rectangles of the sheet (x0, y0, x1, y1) left out: device-character texts and the
# filled areas, which the two devices draw by different means.
EXCLUDED = [
    (0, 93, 100, 100),      # title
    (0, 73, 10, 91),        # line-type labels
    (0, 64, 60, 69.5),      # marker numbers
    (0, 59, 60, 63.5),      # device characters
    (19, 0, 100, 21),       # hatched and patterned squares, the clipped area
    (0, 0, 60, 12.5),       # the hatched concave outline and the comb
]


def read_pnm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < (3 if data[:2] == b"P4" else 4):
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    magic, width, height = fields[0], int(fields[1]), int(fields[2])
    if magic == b"P4":
        stride = (width + 7) // 8

        def dark(x, y):
            if x < 0 or y < 0 or x >= width or y >= height:
                return False
            return (data[pos + y * stride + x // 8] >> (7 - x % 8)) & 1 == 1
    else:
        channels = 3 if magic == b"P6" else 1

        def dark(x, y):
            if x < 0 or y < 0 or x >= width or y >= height:
                return False
            at = pos + (y * width + x) * channels
            return sum(data[at:at + channels]) < 230 * channels
    return width, height, dark


def near(dark, x, y, r=2):
    return any(dark(x + i, y + j) for j in range(-r, r + 1) for i in range(-r, r + 1))


def excluded(sx, sy):
    return any(x0 <= sx <= x1 and y0 <= sy <= y1 for x0, y0, x1, y1 in EXCLUDED)


def read_png_dark(path):
    """The ink of an 8-bit RGB or RGBA PNG as rsvg-convert writes it, like read_pnm's."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from sheet_probe import read_png
    rows = read_png(path)
    height, width = len(rows), len(rows[0])

    def dark(x, y):
        return 0 <= x < width and 0 <= y < height and rows[y][x] < 230
    return width, height, dark


def render_postscript(testsheet, gs, tmp, keep):
    eps = os.path.join(tmp, "sheet.eps")
    # Each page ends with showpage (initialisation option 2); the file is rendered as it is.
    subprocess.run([testsheet, "--device", "90", "--output", eps, "--options", "1,0,1,0,215,215,10,10"],
                   check=True)
    ppm = os.path.join(tmp, "ps.ppm")
    size = ["-dDEVICEWIDTHPOINTS=%d" % PS_PAGE, "-dDEVICEHEIGHTPOINTS=%d" % PS_PAGE, "-dFIXEDMEDIA"]
    run = subprocess.run([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r%d" % DPI] + size +
                         ["-sOutputFile=" + ppm, eps], capture_output=True)
    if run.returncode != 0 or run.stderr:
        raise SystemExit("ghostscript: %s %s" % (run.stdout, run.stderr))
    if keep:
        subprocess.run([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r%d" % DPI] + size +
                       ["-sOutputFile=" + os.path.join(keep, "sheet_ps.png"), eps], check=True,
                       stdout=subprocess.DEVNULL)
    _, height, dark = read_pnm(ppm)
    k = DPI / 72.0

    def pixel(sx, sy):
        return (int((PS_ORIGIN + sx / 100 * PS_UNIT) * k), int(height - (PS_ORIGIN + sy / 100 * PS_UNIT) * k))
    return dark, pixel


def render_hpgl2(testsheet, hp2xx, tmp, keep):
    hgl, pbm = os.path.join(tmp, "sheet.hgl"), os.path.join(tmp, "hp.pbm")
    subprocess.run([testsheet, "--device", "93", "--output", hgl, "--options", "0,1,0,0"], check=True)
    subprocess.run([hp2xx, "-q", "-m", "pbm", "-x", "0", "-X", "7800", "-y", "0", "-Y", "7800",
                    "-w", "195", "-h", "195", "-d", str(DPI), "-f", pbm, hgl], check=True)
    if keep:
        subprocess.run([hp2xx, "-q", "-m", "png", "-x", "0", "-X", "7800", "-y", "0", "-Y", "7800", "-w", "195",
                        "-h", "195", "-d", str(DPI), "-f", os.path.join(keep, "sheet_hp.png"), hgl], check=True)
    _, height, dark = read_pnm(pbm)
    k = DPI / 72.0

    def pixel(sx, sy):
        return int(sx / 100 * HP_UNIT * k), int(height - sy / 100 * HP_UNIT * k)
    return dark, pixel


def render_svg(testsheet, rsvg, tmp, keep):
    svg, png = os.path.join(tmp, "sheet.svg"), os.path.join(tmp, "svg.png")
    subprocess.run([testsheet, "--device", "95", "--output", svg], check=True)
    side = int(round(PS_UNIT * DPI / 72.0))
    subprocess.run([rsvg, "-w", str(side), "-h", str(side), "-b", "white", svg, "-o", png], check=True)
    if keep:
        subprocess.run([rsvg, "-w", str(side), "-h", str(side), "-b", "white", svg, "-o",
                        os.path.join(keep, "sheet_svg.png")], check=True)
    _, height, dark = read_png_dark(png)

    def pixel(sx, sy):
        return int(sx / 100 * side), int(height - sy / 100 * side)
    return dark, pixel


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    testsheet, gs = sys.argv[1:3]
    keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None
    svg = sys.argv[3] == "--svg"
    if svg and len(sys.argv) < 5:
        raise SystemExit(__doc__)
    other_name = "SVG" if svg else "HP-GL/2"
    with tempfile.TemporaryDirectory() as tmp:
        ps_dark, ps_pixel = render_postscript(testsheet, gs, tmp, keep)
        if svg:
            other_dark, other_pixel = render_svg(testsheet, sys.argv[4], tmp, keep)
        else:
            other_dark, other_pixel = render_hpgl2(testsheet, sys.argv[3], tmp, keep)

    ps_ink = ps_found = other_ink = other_found = 0
    steps = 400
    for j in range(steps + 1):
        for i in range(steps + 1):
            sx, sy = 100.0 * i / steps, 100.0 * j / steps
            if excluded(sx, sy):
                continue
            px, py = ps_pixel(sx, sy)
            ox, oy = other_pixel(sx, sy)
            if ps_dark(px, py):
                ps_ink += 1
                ps_found += near(other_dark, ox, oy)
            if other_dark(ox, oy):
                other_ink += 1
                other_found += near(ps_dark, px, py)
    ps_share = ps_found / max(ps_ink, 1)
    other_share = other_found / max(other_ink, 1)
    print("PostScript ink %d, found in %s %.3f; %s ink %d, found in PostScript %.3f (at least %.2f)"
          % (ps_ink, other_name, ps_share, other_name, other_ink, other_share, THRESHOLD))
    if ps_ink < 1000 or other_ink < 1000:
        print("too little ink: a sheet is missing")
        return 1
    return 0 if ps_share >= THRESHOLD and other_share >= THRESHOLD else 1


if __name__ == "__main__":
    sys.exit(main())
