#!/usr/bin/env python3
"""Independent check of the bilinear grid interpolation with SciPy.

Reads cases written by the surface-matrix test: "G nx ny mx my xmin xmax ymin ymax",
then a line of the nx x values, one of the ny y values, one of the nx x ny heights
(x fastest) and one of the mx x my results (x fastest). Each result must equal
SciPy's RegularGridInterpolator (linear, extrapolating at the ends) at its node to
1e-5.

Usage: grid_check.py CASES
"""
import sys

import numpy as np
from scipy.interpolate import RegularGridInterpolator


def main():
    lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
    failed = cases = 0
    i = 0
    while i < len(lines):
        head = lines[i]
        nx, ny, mx, my = map(int, head[1:5])
        xmin, xmax, ymin, ymax = map(float, head[5:9])
        x = np.array(list(map(float, lines[i + 1])))
        y = np.array(list(map(float, lines[i + 2])))
        z = np.array(list(map(float, lines[i + 3]))).reshape(ny, nx).T
        got = np.array(list(map(float, lines[i + 4]))).reshape(my, mx).T
        i += 5
        cases += 1
        f = RegularGridInterpolator((x, y), z, method="linear", bounds_error=False, fill_value=None)
        u = xmin + np.arange(mx) * ((xmax - xmin) / (mx - 1))
        v = ymin + np.arange(my) * ((ymax - ymin) / (my - 1))
        uu, vv = np.meshgrid(u, v, indexing="ij")
        want = f(np.stack([uu.ravel(), vv.ravel()], axis=1)).reshape(mx, my)
        worst = float(np.max(np.abs(want - got)))
        if worst > 1e-5:
            failed += 1
            print("case %d: largest difference %.3g" % (cases, worst))
    print("%d passed, %d failed" % (cases - failed, failed))
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
