#!/usr/bin/env python3
"""Renders the test sheet on the SVG and CGM drivers and checks what the renderers drew.

Checks (the references were looked at by a person once; the probes and thresholds
are never regenerated from a new render):
  svg          the SVG sheet is valid against the SVG 1.1 DTD (xmllint, no network)
               and its rsvg-convert rendering passes the pixel probes;
  inkscape     the Inkscape rendering of the same sheet agrees with rsvg-convert's
               in ink overlap (viewer step only);
  libreoffice  the binary CGM sheet imported by LibreOffice (headless conversion to
               PDF, pdftoppm to PNG) passes its pixel probes (viewer step only).

Usage: render_checks.py CHECK TESTSHEET [TOOL...]
  svg TESTSHEET XMLLINT RSVG-CONVERT
  inkscape TESTSHEET RSVG-CONVERT INKSCAPE
  libreoffice TESTSHEET SOFFICE PDFTOPPM
Prints "N passed, M failed" and exits non-zero on any failure.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sheet_probe import read_png  # noqa: E402

PIXELS = 800       # the SVG sheet is rendered 800 x 800
OVERLAP = 0.90     # least share of one renderer's ink found within a pixel of the other's


def ink_at(rows, px, py, half=3):
    """Fraction of dark pixels in the window about pixel (px, py)."""
    height, width = len(rows), len(rows[0])
    dark = total = 0
    for y in range(max(py - half, 0), min(py + half + 1, height)):
        for x in range(max(px - half, 0), min(px + half + 1, width)):
            total += 1
            dark += rows[y][x] < 220
    return dark / max(total, 1)


def run_probes(rows, probes, to_pixel):
    failed = 0
    for what, x, y, low, high in probes:
        px, py = to_pixel(x, y)
        value = ink_at(rows, px, py)
        good = low <= value <= high
        failed += not good
        print("%-34s %5.2f %s" % (what, value, "ok" if good else "OUT OF %.2f..%.2f" % (low, high)))
    return failed


# (what, x, y, least ink, most ink) in sheet units (0..100 each way).
SVG_PROBES = [
    ("title", 8.0, 95.8, 0.05, 1.0),
    ("solid line type 1", 25.0, 85.5, 0.10, 1.0),
    ("no line above it", 25.0, 87.0, 0.0, 0.0),
    ("dashed line type 4 has gaps", 27.0, 78.0, 0.0, 0.6),
    ("widest line", 60.0, 80.5, 0.30, 1.0),
    ("colour 4 line", 85.0, 81.0, 0.10, 1.0),
    ("marker 0 (filled circle)", 6.0, 71.0, 0.30, 1.0),
    ("marker 5 (square) edge", 31.6, 71.0, 0.05, 1.0),
    ("marker 5 centre", 31.0, 71.0, 0.0, 0.0),
    ("fixed-pitch text", 20.0, 57.8, 0.03, 1.0),
    ("solid square", 7.0, 17.0, 0.9, 1.0),
    ("outline square edge", 12.0, 17.0, 0.10, 1.0),
    ("outline square inside", 15.0, 17.0, 0.0, 0.0),
    ("between the areas", 58.0, 8.0, 0.0, 0.0),
    ("empty right of the styles", 92.0, 30.0, 0.0, 0.0),
]

# The CGM sheet on a 28 x 15 cm page: the sheet's square covers 15 x 15 cm from the
# top left. Probes of what the importer draws (it draws no markers and fills
# patterns solid).
CGM_PROBES = [
    ("title", 8.0, 95.8, 0.03, 1.0),
    ("solid line type 1", 25.0, 85.5, 0.05, 1.0),
    ("no line above it", 25.0, 87.0, 0.0, 0.0),
    ("colour 4 line", 85.0, 81.0, 0.05, 1.0),
    ("fixed-pitch text", 20.0, 57.8, 0.03, 1.0),
    ("outline square edge", 12.0, 17.0, 0.05, 1.0),
    ("outline square inside", 15.0, 17.0, 0.0, 0.0),
    ("solid square", 7.0, 17.0, 0.9, 1.0),
    ("between the areas", 58.0, 8.0, 0.0, 0.0),
    ("right of the sheet", 120.0, 50.0, 0.0, 0.0),
]


def render_svg_sheet(testsheet, tmp):
    svg = os.path.join(tmp, "sheet.svg")
    subprocess.run([testsheet, "--device", "95", "--output", svg], check=True)
    return svg


def rsvg_png(rsvg, svg, png):
    subprocess.run([rsvg, "-w", str(PIXELS), "-h", str(PIXELS), "-b", "white", svg, "-o", png], check=True)
    return read_png(png)


def check_svg(testsheet, xmllint, rsvg):
    with tempfile.TemporaryDirectory() as tmp:
        svg = render_svg_sheet(testsheet, tmp)
        valid = subprocess.run([xmllint, "--valid", "--nonet", "--noout", svg]).returncode == 0
        print("%-34s %s" % ("valid against the SVG 1.1 DTD", "ok" if valid else "NOT VALID"))
        rows = rsvg_png(rsvg, svg, os.path.join(tmp, "sheet.png"))
    failed = (not valid) + run_probes(rows, SVG_PROBES,
                                      lambda x, y: (int(x / 100 * PIXELS), int((1 - y / 100) * PIXELS)))
    return len(SVG_PROBES) + 1 - failed, failed


def ink_mask(rows):
    return [[v < 220 for v in row] for row in rows]


def share_near(a, b):
    """Share of the ink pixels of a that have ink of b within one pixel."""
    height, width = len(a), len(a[0])
    found = total = 0
    for y in range(height):
        for x in range(width):
            if not a[y][x]:
                continue
            total += 1
            near = False
            for yy in range(max(y - 1, 0), min(y + 2, height)):
                row = b[yy]
                if row[max(x - 1, 0)] or row[x] or row[min(x + 1, width - 1)]:
                    near = True
                    break
            found += near
    return found / max(total, 1)


def check_inkscape(testsheet, rsvg, inkscape):
    with tempfile.TemporaryDirectory() as tmp:
        svg = render_svg_sheet(testsheet, tmp)
        a = ink_mask(rsvg_png(rsvg, svg, os.path.join(tmp, "rsvg.png")))
        png = os.path.join(tmp, "inkscape.png")
        subprocess.run([inkscape, svg, "--export-type=png", "--export-filename=" + png, "-w", str(PIXELS),
                        "-h", str(PIXELS), "--export-background=white", "--export-background-opacity=1"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        b = ink_mask(read_png(png))
    forward, backward = share_near(a, b), share_near(b, a)
    failed = 0
    for what, value in (("rsvg ink found in Inkscape's", forward), ("Inkscape ink found in rsvg's", backward)):
        good = value >= OVERLAP
        failed += not good
        print("%-34s %5.3f %s" % (what, value, "ok" if good else "BELOW %.2f" % OVERLAP))
    return 2 - failed, failed


def check_libreoffice(testsheet, soffice, pdftoppm):
    dpi = 100
    with tempfile.TemporaryDirectory() as tmp:
        cgm = os.path.join(tmp, "sheet.cgm")
        subprocess.run([testsheet, "--device", "335", "--output", cgm], check=True)
        # A profile of its own, so that runs side by side do not meet.
        profile = "-env:UserInstallation=file://" + os.path.join(tmp, "profile")
        subprocess.run([soffice, profile, "--headless", "--convert-to", "pdf", "--outdir", tmp, cgm], check=True,
                       env=dict(os.environ, HOME=tmp), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        pdf = os.path.join(tmp, "sheet.pdf")
        if not os.path.exists(pdf):
            print("LibreOffice did not import the metafile")
            return 0, 1
        subprocess.run([pdftoppm, "-r", str(dpi), "-png", "-singlefile", pdf, os.path.join(tmp, "page")], check=True)
        rows = read_png(os.path.join(tmp, "page.png"))
    scale = 15.0 / 2.54 * dpi  # pixels across the sheet's 15 cm
    failed = run_probes(rows, CGM_PROBES, lambda x, y: (int(x / 100 * scale), int((1 - y / 100) * scale)))
    return len(CGM_PROBES) - failed, failed


def main():
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    check, testsheet, tools = sys.argv[1], sys.argv[2], sys.argv[3:]
    if check == "svg":
        passed, failed = check_svg(testsheet, *tools)
    elif check == "inkscape":
        passed, failed = check_inkscape(testsheet, *tools)
    elif check == "libreoffice":
        passed, failed = check_libreoffice(testsheet, *tools)
    else:
        raise SystemExit(__doc__)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
