#!/usr/bin/env python3
"""Compares the usage factors of a PRINT FATIGUE-CHECK-RESULTS print file with the
figures of the independent check (fatigue_check.py).

For each element named, the element's row of the print (usage factor, worst check
point, fatigue life) must agree with the figures file's line of that element in the
list of all elements: the check point exactly, the usage factor within the relative
tolerance, or within half a unit of the printed last digit where the print is coarser;
the life likewise. Exit status 0 when all agree, 1 otherwise (each difference is
written), 2 on a usage error.

    compare_print.py PRINT_FILE FIGURES_FILE --elements 5035,5034 [--tolerance 1e-4]
"""
import argparse
import re
import sys

# The check point's number may run into its side mark ("10(+z)"); the life and the
# cycles may be followed by the check point's coordinates.
ROW = re.compile(r"^ (\d+)\s+(\*FAIL|PASS)\s+([0-9.]+E[+-]\d+)\s+(\d+)[ (].*?\s([0-9.]+E[+-]\d+)\s+[0-9.]+E[+-]\d+"
                 r"(?:\s+-?[0-9.]+E[+-]\d+){0,3}\s*$")
FIGURE = re.compile(r"^#\s+(\d+)\s+(\d+)\s+([0-9.]+e[+-]\d+)\s+([0-9.]+e[+-]\d+)\s*$")


def half_unit(printed):
    """Half a unit of the last digit of a number printed as d.dddE+xx."""
    mantissa, exponent = printed.split("E")
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    return 0.5 * 10.0 ** (int(exponent) - decimals)


def agrees(printed, expected, tolerance):
    value = float(printed)
    allowed = max(tolerance * abs(expected), half_unit(printed) * (1 + 1e-9))
    return abs(value - expected) <= allowed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("print_file")
    parser.add_argument("figures_file")
    parser.add_argument("--elements", required=True)
    parser.add_argument("--tolerance", type=float, default=1e-4)
    args = parser.parse_args()
    rows = {}
    with open(args.print_file, encoding="latin-1") as f:
        for line in f:
            m = ROW.match(line.rstrip("\n"))
            if m:
                rows.setdefault(int(m.group(1)), (m.group(2), m.group(3), int(m.group(4)), m.group(5)))
    figures = {}
    with open(args.figures_file, encoding="latin-1") as f:
        for line in f:
            m = FIGURE.match(line.rstrip("\n"))
            if m:
                figures[int(m.group(1))] = (int(m.group(2)), float(m.group(3)), float(m.group(4)))
    failures = []
    for text in args.elements.split(","):
        element = int(text)
        if element not in rows:
            failures.append(f"element {element}: no row in the print file")
            continue
        if element not in figures:
            failures.append(f"element {element}: not in the figures file")
            continue
        status, usage, point, life = rows[element]
        f_point, f_usage, f_life = figures[element]
        if point != f_point:
            failures.append(f"element {element}: check point {point}, independent {f_point}")
        if not agrees(usage, f_usage, args.tolerance):
            failures.append(f"element {element}: usage factor {usage}, independent {f_usage:.7e}")
        if not agrees(life, f_life, args.tolerance):
            failures.append(f"element {element}: fatigue life {life}, independent {f_life:.7e}")
        if (status == "*FAIL") != (f_usage > 1.0):
            failures.append(f"element {element}: status {status}, independent usage factor {f_usage:.7e}")
        if not failures or not failures[-1].startswith(f"element {element}"):
            print(f"element {element}: usage factor {usage} (independent {f_usage:.7e}), "
                  f"check point {point}, life {life} (independent {f_life:.7e})")
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
