#!/usr/bin/env python3
"""Print and plot files chosen again in a session, and pages too short for a print.

On the main job's model (its run PLATE saved), each session from a command file and
the same lines typed at the prompt of a pseudo-terminal:

1. SET PRINT FILE P, P0, P, P0, P with a different print after each (PRINT SN-CURVE,
   PRINT RUN, PRINT FATIGUE-CHECK-RESULTS, PRINT RUN-OVERVIEW RUNS, PRINT
   WAVE-STATISTICS): P.LIS holds its three prints in order after one header page, its
   pages numbered 1, 2, ... without a restart, P0.LIS its two; no ".bak" is made. SET
   PLOT P, Q, P with an S-N curve drawn after each: the first P.PS is kept as P-1.PS
   (said), and P-1.PS, Q.PS and P.PS each open in Ghostscript with their one page.
   Exit status 0; the typed session writes the same files (dates masked).
2. SET PRINT FILE with page heights 5, 8, 9, 14 and 15, then the element results
   print, PRINT SN-CURVE and PRINT RUN: a print whose headings and one row do not fit
   is refused alone, naming the least height (15 for the element results, 9 for the
   S-N curve and the run), is not journalled, and the session goes on to FILE EXIT
   (exit status 1 from a command file); the prints that fit are made, each page within
   its height.

Usage: print_files_check.py TARVIK MODELGEN GS PLATE-BXF MAIN-JOB-CMD WORK
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import prompt_session  # noqa: E402

REOPENED = [
    "SET PRINT FILE 60 24 './' 'P' LANDSCAPE",
    "PRINT SN-CURVE ZRVC-I",
    "SET PRINT FILE 60 24 './' 'P0' LANDSCAPE",
    "PRINT RUN",
    "SET PRINT FILE 60 24 './' 'P' LANDSCAPE",
    "PRINT FATIGUE-CHECK-RESULTS PLATE ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :",
    "SET PRINT FILE 60 24 './' 'P0' LANDSCAPE",
    "PRINT RUN-OVERVIEW RUNS",
    "SET PRINT FILE 60 24 './' 'P' LANDSCAPE",
    "PRINT WAVE-STATISTICS ZRV-NA",
    "SET DISPLAY ON DUMMY FILE 60 120 40 100",
    "SET PLOT OFF './' 'P' POSTSCRIPT A4",
    "DISPLAY SN-CURVE ( ONLY ZRVC-I )",
    "SET PLOT OFF './' 'Q' POSTSCRIPT A4",
    "DISPLAY SN-CURVE ( ONLY ZRVC-II )",
    "SET PLOT OFF './' 'P' POSTSCRIPT A4",
    "DISPLAY SN-CURVE ( ONLY ZRVC-III )",
    "FILE EXIT",
]
# Each print's first sub heading line, in the print file's order.
P_PRINTS = ["SN Curve", "ELEMENT fatigue check results", "Print of scatter diagram: ZRV-NA"]
P0_PRINTS = ["Print of runs", "Overview of current selection of:"]

# Page height: (the element results print fits, the S-N curve and the run fit).
HEIGHTS = {5: (False, False), 8: (False, False), 9: (False, True), 14: (False, True), 15: (True, True)}
SHORT_PAGE = [
    "SET PRINT FILE %d 24 './' 'H' LANDSCAPE",
    "PRINT FATIGUE-CHECK-RESULTS PLATE ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :",
    "PRINT SN-CURVE ZRVC-I",
    "PRINT RUN",
    "FILE EXIT",
]


def start(tarvik, folder):
    return [tarvik, "-L", "/PREFIX=%s/" % folder, "/NAME=example", "/STATUS=Old"]


def from_command_file(tarvik, folder, lines):
    with open(os.path.join(folder, "case.cmd"), "w") as f:
        f.write("\n".join(lines) + "\n")
    r = subprocess.run(start(tarvik, folder) + ["/COMMAND-FILE=case.cmd"], cwd=folder, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True)
    return r.returncode, r.stdout


def main_job_model(tarvik, modelgen, plate, main_job, work):
    folder = os.path.join(work, "model")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([modelgen, "convert", plate, os.path.join(folder, "example.BXN")], check=True,
                   stdout=subprocess.DEVNULL)
    shutil.copy(main_job, os.path.join(folder, "fatigue.cmd"))
    r = subprocess.run([tarvik, "-L", "/PREFIX=%s/" % folder, "/NAME=example", "/STATUS=New",
                        "/COMMAND-FILE=fatigue.cmd"], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True)
    if r.returncode != 0:
        raise SystemExit("the main job failed: %d" % r.returncode)
    return folder


def copy_of(model, work, name):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for f in ("example.MOD", "example.BXN"):
        shutil.copy(os.path.join(model, f), folder)
    return folder


def pages_of(path):
    """The pages of a print file after its header page: lists of lines."""
    text = open(path, errors="replace").read()
    return [p.split("\n") for p in text.split("\f")[1:]]


def masked(path):
    data = open(path, "rb").read() if os.path.exists(path) else b""
    data = re.sub(rb"DATE: \S+ TIME: \S+", b"DATE TIME", data)
    data = re.sub(rb"Access time  : [^\n]*", b"", data)
    return re.sub(rb"%%CreationDate: [^\n]*", b"", data)


def check_reopened(folder, status, output, gs, failures, label):
    if status != 0:
        failures.append("%s: exit status %d\n%s" % (label, status, output[-3000:]))
    for name, prints in (("P.LIS", P_PRINTS), ("P0.LIS", P0_PRINTS)):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            failures.append("%s: no %s" % (label, name))
            continue
        text = open(path, errors="replace").read()
        headers = text.count("Postprocessor for stochastic fatigue")
        if headers != 1:
            failures.append("%s: %s has %d header pages" % (label, name, headers))
        numbers, found = [], []
        for page in pages_of(path):
            for line in page:
                m = re.search(r"PAGE:\s+(\d+)\s*$", line)
                if m and "SUB PAGE" not in line:
                    numbers.append(int(m.group(1)))
        # A print's first page: its sub page number 1, its first sub heading line.
        for page in pages_of(path):
            sub = [line for line in page if re.search(r"SUB PAGE:\s+1\s*$", line)]
            if sub:
                heading = [line.strip() for line in page if line.startswith(" " * 30) and line.strip()]
                found.append(next((p for p in prints if any(p in h for h in heading)), heading[:1]))
        if numbers != list(range(1, len(numbers) + 1)):
            failures.append("%s: %s page numbers %s" % (label, name, numbers))
        if found != prints:
            failures.append("%s: %s holds the prints %s, not %s" % (label, name, found, prints))
    for leftover in ("P.LIS.bak", "P0.LIS.bak", "P.PS.bak", "P-2.PS", "Q-1.PS"):
        if os.path.exists(os.path.join(folder, leftover)):
            failures.append("%s: %s was made" % (label, leftover))
    said = " ".join(output.split())
    if ("The plot file ./P.PS of this session is kept as ./P-1.PS; the drawings from now on go to a new ./P.PS."
            not in said):
        failures.append("%s: the kept plot file is not said" % label)
    for name in ("P-1.PS", "Q.PS", "P.PS"):
        path = os.path.join(folder, name)
        r = subprocess.run([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=bbox", path],
                           capture_output=True, text=True)
        pages = [line for line in r.stderr.splitlines() if line.startswith("%%BoundingBox:")]
        if r.returncode != 0 or len(pages) != 1:
            failures.append("%s: %s in Ghostscript: status %d, %d pages" % (label, name, r.returncode, len(pages)))


def check_short_page(folder, height, status, output, journal, failures, label, typed=False):
    results, others = HEIGHTS[height]
    refusal = "A page of %d lines cannot hold the headings of this print and a row of it:" % height
    said = output.count(refusal)
    expected = (0 if results else 1) + (0 if others else 2)
    if said != expected:
        failures.append("%s: refused %d prints, not %d" % (label, said, expected))
    for least, fits, count in ((15, results, 1), (9, others, 2)):
        text = "SET PRINT with a page height of at least %d lines prints it." % least
        if output.count(text) != (0 if fits else count):
            failures.append("%s: the least height %d said %d times" % (label, least, output.count(text)))
    # A refused command fails a command-file run (exit status 1); at a terminal the
    # session goes on and ends in order.
    if status != (0 if (results and others) or typed else 1):
        failures.append("%s: exit status %d" % (label, status))
    if "Your TARVIK session is terminated" not in output or "ILLEGAL USE" in output:
        failures.append("%s: the session did not go on to its end\n%s" % (label, output[-2000:]))
    commands = [line for line in journal.splitlines() if line and not line.startswith("%")]
    for word, fits in (("PRINT FATIGUE-CHECK-RESULTS", results), ("PRINT SN-CURVE", others), ("PRINT RUN", others)):
        if any(c.startswith(word) for c in commands) != fits:
            failures.append("%s: %s %s journalled" % (label, word, "not" if fits else "is"))
    path = os.path.join(folder, "H.LIS")
    if (results or others) != os.path.exists(path):
        failures.append("%s: the print file %s" % (label, "is missing" if results or others else "was made"))
    if os.path.exists(path):
        for k, page in enumerate(pages_of(path)):
            # The page's lines after the page change's own record (the split leaves its
            # rest, and the line end before the next page, as empty pieces).
            lines = len(page) - 2
            if lines > height:
                failures.append("%s: page %d has %d lines" % (label, k + 1, lines))
                break


def main():
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    tarvik, modelgen, gs, plate, main_job, work = sys.argv[1:7]
    failures = []
    model = main_job_model(tarvik, modelgen, plate, main_job, work)

    by_file = copy_of(model, work, "reopened")
    status, output = from_command_file(tarvik, by_file, REOPENED)
    check_reopened(by_file, status, output, gs, failures, "command file")
    typed = copy_of(model, work, "reopened-typed")
    status, output = prompt_session.typed(start(tarvik, typed), typed, REOPENED)
    check_reopened(typed, status, output, gs, failures, "at the prompt")
    for name in ("P.LIS", "P0.LIS", "P-1.PS", "Q.PS", "P.PS"):
        if masked(os.path.join(by_file, name)) != masked(os.path.join(typed, name)):
            failures.append("%s typed at the prompt differs from the command file's" % name)

    for height in HEIGHTS:
        lines = [SHORT_PAGE[0] % height] + SHORT_PAGE[1:]
        folder = copy_of(model, work, "height-%d" % height)
        status, output = from_command_file(tarvik, folder, lines)
        journal = open(os.path.join(folder, "example.JNL"), errors="replace").read()
        check_short_page(folder, height, status, output, journal, failures, "height %d" % height)
        if height == 8:
            folder = copy_of(model, work, "height-8-typed")
            status, output = prompt_session.typed(start(tarvik, folder), folder, lines)
            journal = open(os.path.join(folder, "example.JNL"), errors="replace").read()
            check_short_page(folder, height, status, output, journal, failures, "height 8 at the prompt", True)
    for f in failures:
        print("FAILED:", f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
