#!/usr/bin/env python3
"""Every paper size of SET PLOT holds its drawings on its own paper.

For each paper SET PLOT offers (A1 to A5) one session on the shipped plate draws, into
a PostScript and an HP-GL/2 plot file of that size, the model display (wire frame and
hidden surface, filled faces), the usage factors of a run and an S-N curve graph, each
by its own command (DISPLAY ... then PLOT, and DISPLAY SN-CURVE straight into the plot
file). The PostScript file is opened whole as its users' tools open it:

- its header's bounding box lies inside every edge of the paper, 20 points or more
  from each (the drivers' margins);
- Ghostscript's bbox device on that paper (-sPAPERSIZE, the media fixed, the page as
  the paper stands) finds the ink of every page inside every edge (a page turned about
  the wrong paper is cut at an edge, where its box then ends);
- ps2pdf on that paper turns each landscape page upright (the landscape orientation of
  the paper) and the ink of every PDF page lies inside every edge of that page.

The HP-GL/2 file's PCL wrapper names the smallest of A5, A4 and A3 that holds the
drawing's picture frame, and the file holds the four pictures (A2 and A1 are larger
than a page printer's A3, which the program says). The A3 session is also typed at the prompt of a pseudo-terminal, one
line after the other: the same plot file (its creation date masked).

Usage: plot_paper_check.py TARVIK MODELGEN GS PLATE-BXF WORK
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import prompt_session  # noqa: E402

# Paper (points, upright: width, height) by SET PLOT's name; Ghostscript's names.
PAPERS = {"A1": (1684, 2384), "A2": (1191, 1684), "A3": (842, 1191), "A4": (595, 842), "A5": (420, 595)}
# The PCL page code the HP-GL/2 wrapper takes for each (0: larger than A3, said).
PCL_PAGE = {"A1": 27, "A2": 27, "A3": 27, "A4": 26, "A5": 25}
MARGIN = 20

SETUP = [
    "FILE OPEN BXN-DIRECT-ACCESS './' 'example'",
    "FILE TRANSFER 1 MODEL LOADS 'None'",
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25",
    "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375",
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.125",
    "ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25",
    "ASSIGN WAVE-STATISTICS 0 ZRV-NA",
    "ASSIGN WAVE-STATISTICS 90 ZRV-NA",
    "ASSIGN WAVE-STATISTICS 180 ZRV-NA",
    "ASSIGN WAVE-STATISTICS 270 ZRV-NA",
    "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.028",
    "SELECT ELEMENTS INCLUDE ALL",
    "RUN FATIGUE-CHECK PLATE 'Plate' ELEMENT-FATIGUE-CHECK YES ALL",
]


def drawings(name, device, size):
    return [
        "SET PLOT ON './' '%s' %s %s" % (name, device, size),
        "DISPLAY SUPERELEMENT",
        "PLOT",
        "DISPLAY PRESENTATION HIDDEN-SURFACE 1.0",
        "DISPLAY SUPERELEMENT",
        "PLOT",
        "DISPLAY PRESENTATION WIREFRAME 1.0",
        "DISPLAY FATIGUE-CHECK-RESULTS PLATE MAX-USAGE-FACTOR ABOVE 0.8 : : :",
        "PLOT",
        "SET DISPLAY ON DUMMY FILE 60 120 40 100",
        "DISPLAY SN-CURVE ( ONLY ZRVC-I ZRVC-II )",
        "SET DISPLAY ON DUMMY SCREEN 60 120 40 100",
    ]


def session(size):
    lines = list(SETUP)
    lines += drawings("P" + size, "POSTSCRIPT", size)
    lines += drawings("H" + size, "HPGL-2", size)
    return lines + ["FILE EXIT"]


def fresh_folder(work, name, modelgen, plate):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([modelgen, "convert", plate, os.path.join(folder, "example.BXN")], check=True,
                   stdout=subprocess.DEVNULL)
    return folder


def start_arguments(tarvik, folder):
    return [tarvik, "-L", "/PREFIX=%s/" % folder, "/NAME=example", "/STATUS=New"]


def run_command_file(tarvik, folder, lines):
    with open(os.path.join(folder, "paper.cmd"), "w") as f:
        f.write("\n".join(lines) + "\n")
    r = subprocess.run(start_arguments(tarvik, folder) + ["/COMMAND-FILE=paper.cmd"], cwd=folder,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return r.returncode, r.stdout


def run_at_the_prompt(tarvik, folder, lines):
    return prompt_session.typed(start_arguments(tarvik, folder), folder, lines)


def numbers(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


def inside(box, paper, margin):
    w, h = paper
    return box[0] >= margin and box[1] >= margin and box[2] <= w - margin and box[3] <= h - margin


def ink_boxes(gs, path, paper_name):
    r = subprocess.run([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=bbox", "-sPAPERSIZE=" + paper_name,
                        "-dFIXEDMEDIA", path], capture_output=True, text=True)
    boxes = [numbers(line)[:4] for line in r.stderr.splitlines() if line.startswith("%%BoundingBox:")]
    return r.returncode, boxes


def pdf_pages(gs, path, paper_name, pdf):
    """ps2pdf as a user runs it on that paper: each PDF page as a viewer shows it
    (width, height, its turn applied) and the ink box of each."""
    ps2pdf = shutil.which("ps2pdf", path=os.path.dirname(gs)) or shutil.which("ps2pdf") or "ps2pdf"
    r = subprocess.run([ps2pdf, "-sPAPERSIZE=" + paper_name, path, pdf], capture_output=True, text=True)
    if r.returncode != 0:
        return None, []
    r = subprocess.run([gs, "-dNODISPLAY", "-dNOSAFER", "-dPDFINFO", "-dBATCH", "-q", pdf], capture_output=True,
                       text=True)
    shown = []
    for m in re.finditer(r"MediaBox: \[([\d. ]+)\]\s+Rotate = (\d+)", r.stdout + r.stderr):
        box = [float(v) for v in m.group(1).split()]
        w, h = round(box[2] - box[0]), round(box[3] - box[1])
        shown.append((h, w) if int(m.group(2)) % 180 == 90 else (w, h))
    r = subprocess.run([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=bbox", pdf],
                       capture_output=True, text=True)
    boxes = [numbers(line)[:4] for line in r.stderr.splitlines() if line.startswith("%%BoundingBox:")]
    return shown, boxes


def check_postscript(gs, folder, size, failures, label=""):
    path = os.path.join(folder, "P%s.PS" % size)
    paper = PAPERS[size]
    what = "%s%s PostScript" % (label, size)
    if not os.path.exists(path):
        failures.append(what + ": no plot file")
        return
    data = open(path, "rb").read()
    header = re.search(rb"%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+)", data)
    pages = int(re.findall(rb"%%Pages: (\d+)", data)[-1])
    if pages != 4:
        failures.append("%s: %d pages, not the 4 drawings" % (what, pages))
    box = [int(v) for v in header.groups()] if header else None
    if not box or not inside(box, paper, MARGIN):
        failures.append("%s: header's box %s not inside the paper %s by %d points" % (what, box, paper, MARGIN))
    status, boxes = ink_boxes(gs, path, size.lower())
    if status != 0 or len(boxes) != pages:
        failures.append("%s: Ghostscript status %d, %d page boxes" % (what, status, len(boxes)))
    for k, b in enumerate(boxes):
        if not inside(b, paper, 1):
            failures.append("%s page %d: ink %s reaches an edge of the paper %s" % (what, k + 1, b, paper))
    media, boxes = pdf_pages(gs, path, size.lower(), os.path.join(folder, "P%s.pdf" % size))
    if not media or len(media) != pages or len(boxes) != pages:
        failures.append("%s: ps2pdf gave %s pages, %d boxes" % (what, media, len(boxes)))
        return
    for k, (m, b) in enumerate(zip(media, boxes)):
        upright = (round(m[0]), round(m[1]))
        if upright != (paper[1], paper[0]):
            failures.append("%s PDF page %d: %s, not the paper turned upright" % (what, k + 1, upright))
        if not inside(b, upright, 1):
            failures.append("%s PDF page %d: ink %s reaches an edge of the page %s" % (what, k + 1, b, upright))


def check_hpgl2(folder, size, output, failures):
    path = os.path.join(folder, "H%s.HPG2" % size)
    what = "%s HP-GL/2" % size
    if not os.path.exists(path):
        failures.append(what + ": no plot file")
        return
    data = open(path, "rb").read()
    page = re.search(rb"\x1b&l(\d+)a1o", data)
    frame = re.search(rb"\x1b\*c(\d+)x(\d+)y0T", data)
    pictures = data.count(b"PG;")
    if not page or int(page.group(1)) != PCL_PAGE[size] or pictures != 4:
        failures.append("%s: wrapper page %s and %d pictures, not code %d and 4" %
                        (what, page.group(1) if page else None, pictures, PCL_PAGE[size]))
        return
    said = "larger than the A3 page of the PCL wrapper" in output
    if said != (size in ("A1", "A2")):
        failures.append("%s: the larger-than-A3 warning %s" % (what, "said" if said else "not said"))
    # Decipoints of each page, landscape (the long side across).
    extent = {25: (5952, 4195), 26: (8418, 5952), 27: (11905, 8418)}[int(page.group(1))]
    x, y = int(frame.group(1)), int(frame.group(2))
    if size not in ("A1", "A2") and (x > extent[0] or y > extent[1]):
        failures.append("%s: picture frame %d x %d is larger than its page %s" % (what, x, y, extent))


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    tarvik, modelgen, gs, plate, work = sys.argv[1:6]
    failures = []
    for size in PAPERS:
        folder = fresh_folder(work, size, modelgen, plate)
        status, output = run_command_file(tarvik, folder, session(size))
        if status != 0:
            failures.append("%s: exit status %d\n%s" % (size, status, output[-2000:]))
        check_postscript(gs, folder, size, failures)
        check_hpgl2(folder, size, output, failures)

    # The A3 session typed at the prompt: the same PostScript file.
    folder = fresh_folder(work, "A3-prompt", modelgen, plate)
    status, output = run_at_the_prompt(tarvik, folder, session("A3"))
    if status != 0:
        failures.append("A3 at the prompt: exit status %d\n%s" % (status, output[-2000:]))
    check_postscript(gs, folder, "A3", failures, "at the prompt: ")

    def masked(path):
        if not os.path.exists(path):
            return b""
        return re.sub(rb"%%CreationDate: [^\n]*", b"", open(path, "rb").read())

    if masked(os.path.join(folder, "PA3.PS")) != masked(os.path.join(work, "A3", "PA3.PS")):
        failures.append("A3: the PostScript file typed at the prompt differs from the command file's")
    for f in failures:
        print("FAILED:", f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
