#!/usr/bin/env python3
"""The long-term response example with and without the K-factors.

Runs examples/plate-fatigue/long-term-response.cmd as it is shipped ("SCF-NO") and
with "SCF-YES", each in a folder of its own, then opens each model again, changes
the long-term stress definition to the other SCF choice and prints the long-term
response file once more and the long-term values of the stored run to a VTF file.

Checks, reading every file whole:
- both runs and both reopened sessions end with exit status 0;
- the reprint after the changed definition is the run's print line for line (the
  run date aside): the header says what the run's numbers carry;
- the SCF-YES files differ from the SCF-NO files by the K-factor (1.5 on every
  element of the example) in every stress-valued number and agree in the rest:
  the header's SCF line says "Applied" against "Not applied", every other line is
  the same but for its numbers, a stress-valued number is K times the other within
  the printed digits, any other number is the same within them.

Usage: long_term_factors_check.py TARVIK MODELGEN EXAMPLE_FOLDER WORK_FOLDER
"""
import pathlib
import re
import shutil
import subprocess
import sys

K = 1.5
# Relative tolerance: five significant digits printed on both sides.
TOLERANCE = 1.2e-4

LTR_STRESS_ROWS = {"MaxStress", "MinStress", "StrAmplitude", "WeibullScale", "StaticStress"}
# Columns of the original-amplitude table after the point and heading: StressAmpl,
# Exceedance, -log(Q), ReturnPrd, and with Weibull parameters WeibScale, WeibShape.
LTR_SECOND_TABLE_STRESS = {0, 4}
VTF_STRESS_PARAMETERS = ("MAX STRESS", "MIN STRESS", "STRESS AMPLITUDE", "WEIBULL SCALE", "STATIC STRESS")

NUMBER = re.compile(r"[-+]?\d+\.\d+E[-+]\d+|[-+]?\d+\.\d+|[-+]?\d+")


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def run(tarvik, folder, status, command_file):
    result = subprocess.run([tarvik, "-L", "/PREFIX=%s/" % folder, "/NAME=example", "/STATUS=" + status,
                             "/COMMAND-FILE=" + command_file], cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        fail("%s in %s ended with exit status %d:\n%s" % (command_file, folder, result.returncode, result.stdout))


def session(tarvik, modelgen, example, folder, scf):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    subprocess.run([modelgen, "convert", str(example / "plate6x6.BXF"), str(folder / "example.BXN")], check=True,
                   capture_output=True)
    job = (example / "long-term-response.cmd").read_text()
    if job.count("SCF-NO") != 1:
        fail("the example no longer defines its long-term stresses with SCF-NO once")
    (folder / "job.cmd").write_text(job.replace("SCF-NO", "SCF-" + scf))
    run(tarvik, folder, "New", "job.cmd")
    other = "NO" if scf == "YES" else "YES"
    (folder / "again.cmd").write_text(
        "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 Sxx ) SCF-%s LOCAL STATIC-NO\n" % other +
        "PRINT LONG-TERM-RESPONSE 'reprint' NEW ( PLATE ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) "
        "( ONLY Sp1 Sxx ) ( ONLY 'Max Stress' 'Stress Amplitude' 'Weibull Shape' )\n"
        "PRINT FATIGUE-RESULTS-VTF-FILE ( PLATE ) 'example-ltr' NEW LONG-TERM-RESPONSE ELEMENT-FATIGUE-POINT-RESULTS "
        "PROBABILITY-EXPONENT 4.0 ( ONLY Sp1 Sxx ) ( ALL ) ( 'Max Stress' 'Weibull Scale' 'Weibull Shape' )\n"
        "FILE EXIT\n")
    run(tarvik, folder, "Old", "again.cmd")
    lines = {}
    for name in ("example-ltr.lis", "reprint.lis", "example-ltr.vtf"):
        path = folder / name
        if not path.exists():
            fail("%s was not written in %s" % (name, folder))
        lines[name] = [re.sub(r"Run date( *): .*", r"Run date\1: (masked)", l)
                       for l in path.read_text().split("\n")]
    if lines["reprint.lis"] != lines["example-ltr.lis"]:
        fail("the reprint of %s after SCF-%s differs from the run's print" % (folder.name, other))
    return lines


def compare_numbers(where, no, yes, stress):
    """The numbers of two lines whose texts around them are the same."""
    if NUMBER.sub("#", no) != NUMBER.sub("#", yes):
        fail("%s: the lines differ in more than their numbers:\n  %s\n  %s" % (where, no, yes))
    a = [float(x) for x in NUMBER.findall(no)]
    b = [float(x) for x in NUMBER.findall(yes)]
    for i, (x, y) in enumerate(zip(a, b)):
        want = K * x if stress(i) else x
        if abs(y - want) > TOLERANCE * abs(want) + 1e-30:
            fail("%s: number %d is %r, wanted %r (%s)\n  %s\n  %s" %
                 (where, i + 1, y, want, "times the K-factor" if stress(i) else "the same", no, yes))


def compare_ltr(no, yes):
    if len(no) != len(yes):
        fail("the long-term response files have %d and %d lines" % (len(no), len(yes)))
    table = 0
    stress_values = 0
    for n, (a, b) in enumerate(zip(no, yes), 1):
        where = "example-ltr.lis line %d" % n
        if a.startswith("# SCF factors"):
            if a != "# SCF factors           : Not applied" or b != "# SCF factors           : Applied":
                fail("%s: the SCF lines are %r and %r" % (where, a, b))
            continue
        if a.startswith("Parameter   Pnt Heading"):
            table = 1
        elif a.startswith("Pnt Heading"):
            table = 2
        elif a.startswith("ELEMENT:"):
            table = 0
        if a.startswith("#") or table == 0 or a.startswith(("Parameter", "Pnt Heading", "Original", "-")):
            if a != b:
                fail("%s differs:\n  %s\n  %s" % (where, a, b))
            continue
        # The point and the heading in degrees ("All" is no number) come first.
        if table == 1:
            label = a[:12].strip()
            first = 1 if a[16:23].strip() == "All" else 2
            compare_numbers(where, a, b, lambda i: label in LTR_STRESS_ROWS and i >= first)
            stress_values += label in LTR_STRESS_ROWS
        else:
            first = 1 if a[4:11].strip() == "All" else 2
            compare_numbers(where, a, b, lambda i: i - first in LTR_SECOND_TABLE_STRESS)
            stress_values += 1
    if stress_values == 0:
        fail("the long-term response file holds no stress-valued rows")


def compare_vtf(no, yes):
    if len(no) != len(yes):
        fail("the VTF files have %d and %d lines" % (len(no), len(yes)))
    parameter = None
    in_results = False
    values = 0
    for n, (a, b) in enumerate(zip(no, yes), 1):
        where = "example-ltr.vtf line %d" % n
        if a.startswith("# SCF factors"):
            if not a.endswith(": Not applied") or not b.endswith(": Applied"):
                fail("%s: the SCF lines are %r and %r" % (where, a, b))
            continue
        if a.startswith("# Parameter printed"):
            parameter = a.split(":", 1)[1].strip()
        if a.startswith("*"):
            in_results = a.startswith("*RESULTS")
        if not in_results or a.startswith(("*", "%")):
            if a != b:
                fail("%s differs:\n  %s\n  %s" % (where, a, b))
            continue
        stress = parameter is not None and parameter.startswith(VTF_STRESS_PARAMETERS)
        compare_numbers(where, a, b, lambda i: stress)
        values += stress
    if values == 0:
        fail("the VTF file holds no stress-valued results")


def main():
    if len(sys.argv) != 5:
        fail(__doc__)
    tarvik, modelgen = sys.argv[1], sys.argv[2]
    example, work = pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    no = session(tarvik, modelgen, example, work / "scf_no", "NO")
    yes = session(tarvik, modelgen, example, work / "scf_yes", "YES")
    compare_ltr(no["example-ltr.lis"], yes["example-ltr.lis"])
    compare_vtf(no["example-ltr.vtf"], yes["example-ltr.vtf"])
    print("The SCF-YES files are the SCF-NO files with every stress-valued number times %g." % K)


if __name__ == "__main__":
    main()
