#!/usr/bin/env python3
"""Independent check of the contour tracer with Matplotlib's contour (Agg backend).

Reads cases written by the contour test: "F nx ny x0 sx y0 sy" (the grid's page
placement), "Z ..." (the nx x ny heights, x fastest), then per level "L level" and the
traced contours "C n closed x y ...". Every traced point must lie within 1e-4 of a
segment of Matplotlib's contour of the same grid and level, and every vertex of
Matplotlib's contour within 1e-4 of a traced contour.

Usage: contour_check.py CASES
"""
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def seg_distance(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / l2))
    return math.hypot(p[0] - (ax + t * dx), p[1] - (ay + t * dy))


def near(point, polylines, tolerance):
    for line in polylines:
        for a, b in zip(line[:-1], line[1:]):
            if seg_distance(point, a, b) < tolerance:
                return True
        if len(line) == 1 and math.hypot(point[0] - line[0][0], point[1] - line[0][1]) < tolerance:
            return True
    return False


def check(case):
    nx, ny, x0, sx, y0, sy = case["grid"]
    x = x0 + sx * np.arange(nx)
    y = y0 + sy * np.arange(ny)
    z = np.array(case["z"]).reshape(ny, nx)
    problems = []
    for level, ours in case["levels"]:
        cs = plt.contour(x, y, z, levels=[level])
        theirs = [list(map(tuple, s)) for s in cs.allsegs[0] if len(s)]
        plt.close("all")
        for line in ours:
            for p in line:
                if not near(p, theirs, 1e-4):
                    problems.append("level %g: point (%.6f %.6f) is not on Matplotlib's contour" % (level, p[0], p[1]))
                    break
        for line in theirs:
            for p in line:
                if not near(p, ours, 1e-4):
                    problems.append("level %g: Matplotlib's (%.6f %.6f) is not traced" % (level, p[0], p[1]))
                    break
        if not ours and theirs:
            problems.append("level %g: nothing traced" % level)
    return problems


def main():
    cases, case = [], None
    for line in open(sys.argv[1]):
        w = line.split()
        if not w:
            continue
        if w[0] == "F":
            case = {"grid": (int(w[1]), int(w[2])) + tuple(map(float, w[3:7])), "levels": []}
            cases.append(case)
        elif w[0] == "Z":
            case["z"] = list(map(float, w[1:]))
        elif w[0] == "L":
            case["levels"].append((float(w[1]), []))
        elif w[0] == "C":
            v = list(map(float, w[3:]))
            case["levels"][-1][1].append(list(zip(v[0::2], v[1::2])))
    failed = 0
    for i, c in enumerate(cases):
        problems = check(c)
        if problems:
            failed += 1
            print("case %d: %s" % (i, "; ".join(problems[:3])))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
