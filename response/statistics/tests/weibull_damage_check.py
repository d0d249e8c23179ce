#!/usr/bin/env python3
"""The damage per unit time of a Weibull distribution of stress ranges against an
S-N curve, by numerical integration of the density over the curve (SciPy).

Each line of the input file holds: cycles A B m1 S1 log10a1 m2 log10a2 kind, kind one
of "one", "tail" (no damage below S1) or "two" (slope m2 below S1). One damage is
printed per line."""
import math
import sys

from scipy import integrate


def damage(cycles, a, b, m1, s1, la1, m2, la2, kind):
    def density(s):
        return (b / a) * (s / a) ** (b - 1.0) * math.exp(-((s / a) ** b))

    def upper(s):
        return density(s) * math.exp(m1 * math.log(s) - la1 * math.log(10.0))

    def lower(s):
        return density(s) * math.exp(m2 * math.log(s) - la2 * math.log(10.0))

    top = a * 60.0 ** (1.0 / b)
    if kind == "one":
        d, _ = integrate.quad(upper, 0.0, top, points=[a], limit=500, epsabs=0.0, epsrel=1e-11)
    else:
        d, _ = integrate.quad(upper, s1, max(top, 2 * s1), limit=500, epsabs=0.0, epsrel=1e-11)
        if kind == "two" and s1 > 0.0:
            e, _ = integrate.quad(lower, 0.0, s1, limit=500, epsabs=0.0, epsrel=1e-11)
            d += e
    return cycles * d


with open(sys.argv[1]) as cases:
    for line in cases:
        w = line.split()
        if not w:
            continue
        values = [float(v) for v in w[:8]]
        print("%.15e" % damage(*values, w[8]))
