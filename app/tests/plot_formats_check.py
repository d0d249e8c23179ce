#!/usr/bin/env python3
"""Opens each plot file of examples/plot-formats.cmd whole, in its viewer, as a user does.

- figure.PS: one Ghostscript run (no -q) ends with status 0 and says nothing on its
  error stream, renders one page with ink; its first line says EPSF (one drawing).
- figure.HPG2 (HP-GL/2 in PCL 5) and pen.HP70 (HP-GL): hp2xx renders one page with ink.
- figure.PLO: neutral2svg, then rsvg-convert, renders one page with ink.
- figure.CGM: a binary metafile (BEGIN METAFILE first after no-ops, END METAFILE last); with
  SOFFICE and PDFTOPPM (the viewer step) LibreOffice imports it as one page with ink.

Usage: plot_formats_check.py WORK GS HP2XX NEUTRAL2SVG RSVG-CONVERT [SOFFICE PDFTOPPM]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "testsheet"))
from sheet_overlap import read_pnm  # noqa: E402

failures = 0


def check(good, what):
    global failures
    print("%s: %s" % (what, "ok" if good else "FAILED"))
    failures += not good


def inked(path):
    width, height, dark = read_pnm(path)
    return sum(1 for y in range(0, height, 2) for x in range(0, width, 2) if dark(x, y)) > 500


def pages(folder, prefix):
    return sorted(f for f in os.listdir(folder) if f.startswith(prefix))


def main():
    if len(sys.argv) not in (6, 8):
        raise SystemExit(__doc__)
    work, gs, hp2xx, neutral2svg, rsvg = sys.argv[1:6]
    with tempfile.TemporaryDirectory() as tmp:
        ps = os.path.join(work, "figure.PS")
        r = subprocess.run([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r50",
                            "-sOutputFile=" + os.path.join(tmp, "ps-%d.pbm"), ps], capture_output=True, text=True)
        made = pages(tmp, "ps-")
        check(r.returncode == 0 and not r.stderr and len(made) == 1 and inked(os.path.join(tmp, made[0])),
              "figure.PS in gs: status %d, error stream %r, %d page" % (r.returncode, r.stderr, len(made)))
        first = open(ps, "rb").readline()
        check(first.startswith(b"%!PS-Adobe-") and b" EPSF-" in first, "figure.PS first line %r" % first)
        for name in ("figure.HPG2", "pen.HP70"):
            prefix = name.replace(".", "-")
            subprocess.run([hp2xx, "-q", "-m", "pbm", "-d", "75", "-f", os.path.join(tmp, prefix + ".pbm"),
                            os.path.join(work, name)], check=True, stderr=subprocess.DEVNULL)
            made = pages(tmp, prefix)
            check(len(made) == 1 and inked(os.path.join(tmp, made[0])), "%s in hp2xx: %d page" % (name, len(made)))
        svg, png = os.path.join(tmp, "plo.svg"), os.path.join(tmp, "plo.png")
        subprocess.run([neutral2svg, os.path.join(work, "figure.PLO"), svg], check=True)
        subprocess.run([rsvg, svg, "-b", "white", "-o", png], check=True)
        with open(svg) as f:
            frames = f.read().count("<g transform=")
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from sheet_probe import read_png
        rows = read_png(png)
        ink = sum(1 for row in rows[::2] for v in row[::2] if v < 200)
        check(frames == 1 and ink > 500, "figure.PLO by neutral2svg and rsvg-convert: %d frame, ink %d" % (frames, ink))
        cgm = open(os.path.join(work, "figure.CGM"), "rb").read()
        at = 0
        while cgm[at:at + 2] == b"\x00\x00":  # NO-OP elements
            at += 2
        begin = len(cgm) >= at + 2 and (cgm[at] << 8 | cgm[at + 1]) >> 5 == 1
        end = len(cgm) >= 2 and cgm[-2:] in (b"\x00\x40", b"\x00\x41")
        check(begin and end, "figure.CGM: BEGIN METAFILE first %s, END METAFILE last %s" % (begin, end))
        if len(sys.argv) == 8:
            soffice, pdftoppm = sys.argv[6:8]
            copy = os.path.join(tmp, "figure.cgm")
            with open(copy, "wb") as out:
                out.write(cgm)
            subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(tmp, "profile"), "--headless",
                            "--convert-to", "pdf", "--outdir", tmp, copy], check=True, env=dict(os.environ, HOME=tmp),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            subprocess.run([pdftoppm, "-r", "50", "-mono", os.path.join(tmp, "figure.pdf"), os.path.join(tmp, "cgm")],
                           check=True)
            made = pages(tmp, "cgm-")
            check(len(made) == 1 and inked(os.path.join(tmp, made[0])), "figure.CGM in LibreOffice: %d page" % len(made))
    print("%d checks failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
