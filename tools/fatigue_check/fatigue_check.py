#!/usr/bin/env python3
# tools/fatigue_check/fatigue_check.py
#
# An independent spectral fatigue check of an element run, for comparing the
# program's printed usage factors with figures computed another way. It reads a
# formatted results interface file (".BXF") made by the project's model generator,
# takes the stresses of every wave case at the element check points, applies the
# K-factors, finds the fatigue stress transfer function (largest principal stress,
# maximised over the phase-search grid), integrates the response moments against
# Pierson-Moskowitz spectra of the North Atlantic scatter diagram, and sums the
# closed-form Rayleigh damage of every sea state over the two-segment S-N curve.
#
# Written from textbook spectral fatigue and the documented rules of the run; it
# shares no code with the program. Python 3 standard library only. The README next
# to this file gives the formulas, the readings taken and how to run it.
import argparse
import math
import struct
import sys

# ---------------------------------------------------------------------------
# Numbers as the program stores them

def f32(x):
    """The value rounded to single precision (the program's stored reals)."""
    return struct.unpack('<f', struct.pack('<f', x))[0]


SECONDS_PER_YEAR = 3.1536e7
EPS = 2.0 ** -23  # single-precision relative spacing
# The cap of a sea state's m0 and m2 (single precision 1e18).
M02_CAP = f32(1.0e18)

# ---------------------------------------------------------------------------
# Wave statistics "ZRV-NA": occurrences per 100000 sea states, Hs (m) down,
# Tz (s) across; "-" marks a cell that is not stored.

ZRV_NA_TZ = [3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5, 16.5, 17.5, 18.5]
ZRV_NA_ROWS = """
0.5   1.3 133.7 865.6 1186.0 634.2 186.3 36.9 5.6 0.7 0.1 - - - - - -
1.5   - 29.3 986.0 4976.0 7738.0 5569.7 2375.7 703.5 160.7 30.5 5.1 0.8 0.1 - - -
2.5   - 2.2 197.5 2158.8 6230.0 7449.5 4860.4 2066.0 644.5 160.2 33.7 6.3 1.1 0.2 - -
3.5   - 0.2 34.9 695.5 3226.5 5675.0 5099.1 2838.0 1114.4 337.7 84.3 18.2 3.5 0.6 0.1 -
4.5   - - 6.0 196.1 1354.3 3288.5 3857.5 2685.5 1275.2 455.1 130.9 31.9 6.9 1.3 0.2 -
5.5   - - 1.0 51.0 498.4 1602.9 2372.7 2008.3 1126.0 463.6 150.9 41.0 9.7 2.1 0.4 0.1
6.5   - - 0.2 12.6 167.0 690.3 1257.9 1268.6 825.9 386.8 140.8 42.2 10.9 2.5 0.5 0.1
7.5   - - - 3.0 52.1 270.1 594.4 703.2 524.9 276.7 111.7 36.7 10.2 2.5 0.6 0.1
8.5   - - - 0.7 15.4 97.9 255.9 350.6 296.9 174.6 77.6 27.7 8.4 2.2 0.5 0.1
9.5   - - - 0.2 4.3 33.2 101.9 159.9 152.2 99.2 48.3 18.7 6.1 1.7 0.4 0.1
10.5  - - - - 1.2 10.7 37.9 67.5 71.7 51.5 27.3 11.4 4.0 1.2 0.3 0.1
11.5  - - - - 0.3 3.3 13.3 26.6 31.4 24.7 14.2 6.4 2.4 0.7 0.2 0.1
12.5  - - - - 0.1 1.0 4.4 9.9 12.8 11.0 6.8 3.3 1.3 0.4 0.1 -
13.5  - - - - - 0.3 1.4 3.5 5.0 4.6 3.1 1.6 0.7 0.2 0.1 -
14.5  - - - - - 0.1 0.4 1.2 1.8 1.8 1.3 0.7 0.3 0.1 - -
15.5  - - - - - - 0.1 0.4 0.6 0.7 0.5 0.3 0.1 0.1 - -
16.5  - - - - - - - 0.1 0.2 0.2 0.2 0.1 0.1 - - -
"""


def zrv_na_cells():
    """The cells (Hs, Tz, probability) in stored order: ascending Tz, then Hs."""
    table = {}
    for line in ZRV_NA_ROWS.strip().splitlines():
        words = line.split()
        hs = float(words[0])
        if len(words) != 1 + len(ZRV_NA_TZ):
            raise ValueError('scatter row %s has %d entries' % (words[0], len(words) - 1))
        for tz, w in zip(ZRV_NA_TZ, words[1:]):
            if w != '-':
                table[(tz, hs)] = float(w)
    cells = []
    for tz, hs in sorted(table):
        # Stored as single-precision probabilities (occurrences / 100000).
        cells.append((hs, tz, f32(table[(tz, hs)] / 100000.0)))
    return cells


# ---------------------------------------------------------------------------
# S-N curve "ZRVC-I" (welded joint, air or cathodic protection), stresses in
# N/m^2: two slopes, m1 = 3 with log10 a1 = 12.65 in MPa units and 10^7 cycles at
# the knee, m2 = 5 with log10 a2 = 16.42 in MPa units, no thickness correction.

ZRVC_I = dict(m1=3.0, log_n1=7.0, log_a1_mpa=12.65, m2=5.0, log_a2_mpa=16.42, library=True,
              thickness=(0.0, 0.0, 0.0))


def sn_parameters(curve, young):
    """The ten-value segment vector of the curve as the run uses it: stored from the
    MPa constants, then (a library curve, defined for steel) rescaled by E / 2.1e11,
    which also re-derives log a1 from the knee and log a2 from continuity at S1."""
    m1, m2 = curve['m1'], curve['m2']
    log_a1 = curve['log_a1_mpa'] + 6.0 * m1
    log_a2 = curve['log_a2_mpa'] + 6.0 * m2
    s1 = 10.0 ** ((log_a1 - curve['log_n1']) / m1)
    par = [m1, f32(s1), curve['log_n1'], f32(log_a1), m2, 0.0, f32(log_a2), f32(log_a2), 0.0, 0.0]
    if curve['library']:
        f = f32(young) / 2.1e11
        if f > 0:
            par[1] = f32(par[1] * f)
            par[3] = f32(par[2] + par[0] * math.log10(par[1]))
            if par[4] > 0 and par[1] > 0:
                par[5] = f32(par[5] * f)
                par[7] = f32(par[3] + (par[4] - par[0]) * math.log10(par[1]))
            if par[8] > 0 and par[5] > 0:
                par[9] = f32(par[7] + (par[8] - par[4]) * math.log10(par[5]))
    return par


# ---------------------------------------------------------------------------
# Special functions

def _gamma_series(a, x):
    """Lower incomplete gamma function gamma(a, x) by its power series."""
    term = 1.0 / a
    total = term
    n = a
    for _ in range(10000):
        n += 1.0
        term *= x / n
        total += term
        if abs(term) < abs(total) * 1e-17:
            break
    return total * math.exp(-x + a * math.log(x))


def _gamma_fraction(a, x):
    """Upper incomplete gamma function Gamma(a, x) by its continued fraction."""
    tiny = 1e-300
    b = x + 1.0 - a
    c = 1.0 / tiny
    d = 1.0 / b
    h = d
    for i in range(1, 10000):
        an = -i * (i - a)
        b += 2.0
        d = an * d + b
        if abs(d) < tiny:
            d = tiny
        c = b + an / c
        if abs(c) < tiny:
            c = tiny
        d = 1.0 / d
        delta = d * c
        h *= delta
        if abs(delta - 1.0) < 1e-16:
            break
    return math.exp(-x + a * math.log(x)) * h


def gamma_lower(a, x):
    """Lower incomplete gamma function gamma(a, x) for a > 0, x >= 0."""
    if x <= 0:
        return 0.0
    if x < a + 1.0:
        return _gamma_series(a, x)
    return math.gamma(a) - _gamma_fraction(a, x)


def gamma_upper(a, x):
    """Upper incomplete gamma function Gamma(a, x) for a > 0, x >= 0."""
    if x <= 0:
        return math.gamma(a)
    if x < a + 1.0:
        return math.gamma(a) - _gamma_series(a, x)
    return _gamma_fraction(a, x)


def gauss_legendre(n):
    """Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1]."""
    nodes, weights = [], []
    for i in range(1, n + 1):
        x = math.cos(math.pi * (i - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for k in range(2, n + 1):
                p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
            dp = n * (x * p1 - p0) / (x * x - 1.0)
            dx = p1 / dp
            x -= dx
            if abs(dx) < 1e-16:
                break
        nodes.append(x)
        weights.append(2.0 / ((1.0 - x * x) * dp * dp))
    return nodes, weights


def integrate(f, a, b, rule, panels):
    """Composite Gauss-Legendre integral of f over [a, b]."""
    nodes, weights = rule
    total = 0.0
    h = (b - a) / panels
    for p in range(panels):
        lo = a + p * h
        mid, half = lo + 0.5 * h, 0.5 * h
        total += half * sum(w * f(mid + half * t) for t, w in zip(nodes, weights))
    return total


# ---------------------------------------------------------------------------
# Pierson-Moskowitz spectrum of unit significant wave height and zero up-crossing
# period Tz, written in the gamma form S(w) = A w^-5 exp(-B w^-4): m0 = 1/16 and
# Tz = 2 pi sqrt(m0 / m2).

def pm_coefficients(tz):
    wz = 2.0 * math.pi / tz
    b = wz ** 4 / math.pi
    a = wz ** 4 / (4.0 * math.pi)
    return a, b


class SpectrumBasis:
    """Integrals of w^p S(w) over each interval between transfer-function frequencies
    (w0 = 0), and of w^K u^j S(w), u = w^-4, beyond the last frequency, for one
    Pierson-Moskowitz row. They depend on the frequencies and the row only; the
    moments of any interpolated |H|^2 are sums of coefficients times these."""

    def __init__(self, tz, freqs, rule, panels):
        self.a, self.b = pm_coefficients(tz)
        a, b = self.a, self.b
        w = [0.0] + list(freqs)
        self.interval = []
        for i in range(1, len(w)):
            lo, hi = w[i - 1], w[i]
            row = []
            for p in range(7):
                row.append(integrate(lambda x, p=p: (x ** (p - 5) * math.exp(-b / x ** 4)) if x > 0 else 0.0,
                                     lo, hi, rule, panels) * a)
            self.interval.append(row)
        # Tail in v = 1/w: w^K u^j S dw = A v^(3 - K + 4j) exp(-B v^4) dv, v in (0, 1/wN].
        vmax = 1.0 / w[-1]
        self.tail = {}
        for k in (0, 1, 2, 3, 4):
            for j in (1, 2):
                self.tail[(k, j)] = a * integrate(lambda v, e=3 - k + 4 * j: v ** e * math.exp(-b * v ** 4),
                                                  0.0, vmax, rule, panels)


# ---------------------------------------------------------------------------
# Interpolation of the squared transfer function over frequency

def lagrange_quadratic(pts):
    """Coefficients (c0, c1, c2) of the quadratic through three points (w, y)."""
    (xa, ya), (xb, yb), (xc, yc) = pts
    ta = ya / ((xa - xb) * (xa - xc))
    tb = yb / ((xb - xa) * (xb - xc))
    tc = yc / ((xc - xa) * (xc - xb))
    c2 = ta + tb + tc
    c1 = -(ta * (xb + xc) + tb * (xa + xc) + tc * (xa + xb))
    c0 = ta * xb * xc + tb * xa * xc + tc * xa * xb
    return c0, c1, c2


def interpolation(freqs, ysq, order):
    """Polynomial per interval (coefficients of w^0, w^1, w^2) and tail polynomial
    (coefficients of u^1, u^2 with u = w^-4), through the origin and the points
    (w_i, |H_i|^2): linear polynomials, or quadratics (interval 1 through the origin and
    the first two points, interior intervals the mean of the two quadratics of which
    they are the right and the left half, the last interval the last three points),
    and beyond the last frequency a function of u through (0, 0) and the last one or
    two points."""
    n = len(freqs)
    w = [0.0] + list(freqs)
    y = [0.0] + list(ysq)
    polys = []
    if order == 1:
        for i in range(1, n + 1):
            c1 = (y[i - 1] - y[i]) / (w[i - 1] - w[i])
            c0 = (w[i - 1] * y[i] - y[i - 1] * w[i]) / (w[i - 1] - w[i])
            polys.append((c0, c1, 0.0))
        tail = (y[n] * w[n] ** 4, 0.0)
        return polys, tail
    pt = list(zip(w, y))
    for i in range(1, n + 1):
        if i == 1:
            polys.append(lagrange_quadratic(pt[0:3]))
        elif i == n:
            polys.append(lagrange_quadratic(pt[n - 2:n + 1]))
        else:
            left = lagrange_quadratic(pt[i - 2:i + 1])
            right = lagrange_quadratic(pt[i - 1:i + 2])
            polys.append(tuple(0.5 * (l + r) for l, r in zip(left, right)))
    u1, u2 = 1.0 / w[n - 1] ** 4, 1.0 / w[n] ** 4
    # q(u) = d1 u + d2 u^2 through (u1, y[n-1]) and (u2, y[n]).
    det = u1 * u2 * u2 - u2 * u1 * u1
    d1 = (y[n - 1] * u2 * u2 - y[n] * u1 * u1) / det
    d2 = (u1 * y[n] - u2 * y[n - 1]) / det
    return polys, (d1, d2)


def response_moments(basis, freqs, amplitudes):
    """Moments m0, m1, m2, m4 of |H|^2 S over 0..infinity (stored as single-precision
    values, never negative): quadratic interpolation, and linear when a quadratic
    pass gives any negative moment. Returns the moments and the order used."""
    ysq = [f32(f32(a) * f32(a)) for a in amplitudes]
    for order in (2, 1):
        polys, tail = interpolation(freqs, ysq, order)
        moments = {}
        for k in (0, 1, 2, 4):
            m = 0.0
            for i, (c0, c1, c2) in enumerate(polys):
                row = basis.interval[i]
                m += c0 * row[k] + c1 * row[k + 1] + c2 * row[k + 2]
            m += tail[0] * basis.tail[(k, 1)] + tail[1] * basis.tail[(k, 2)]
            moments[k] = m
        if order == 1 or all(m >= 0 for m in moments.values()):
            return {k: f32(max(0.0, m)) for k, m in moments.items()}, order
    raise AssertionError('unreachable')


# ---------------------------------------------------------------------------
# The fatigue stress: largest principal stress of the complex tensor, maximised
# over the phase-search grid

PHASE_LEVELS = [(5, 1.2566371), (3, 0.41887903), (3, 0.13962634), (4, 0.034906585), (1, 0.034906585)]


def largest_principal(s):
    """Algebraically largest principal stress of (sxx, syy, szz, sxy, szx, syz)."""
    sxx, syy, szz, sxy, szx, syz = s
    if szx == 0.0 and syz == 0.0:
        centre = 0.5 * (sxx + syy)
        radius = math.hypot(0.5 * (sxx - syy), sxy)
        return max(centre + radius, centre - radius, szz)
    return max(jacobi_eigenvalues([[sxx, sxy, szx], [sxy, syy, syz], [szx, syz, szz]]))


def jacobi_eigenvalues(m):
    a = [row[:] for row in m]
    for _ in range(100):
        off = abs(a[0][1]) + abs(a[0][2]) + abs(a[1][2])
        scale = abs(a[0][0]) + abs(a[1][1]) + abs(a[2][2]) + off
        if off <= 1e-17 * scale:
            break
        for p, q in ((0, 1), (0, 2), (1, 2)):
            if a[p][q] == 0.0:
                continue
            theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q])
            t = math.copysign(1.0, theta) / (abs(theta) + math.sqrt(theta * theta + 1.0))
            c = 1.0 / math.sqrt(t * t + 1.0)
            sn = t * c
            for k in range(3):
                akp, akq = a[k][p], a[k][q]
                a[k][p], a[k][q] = c * akp - sn * akq, sn * akp + c * akq
            for k in range(3):
                apk, aqk = a[p][k], a[q][k]
                a[p][k], a[q][k] = c * apk - sn * aqk, sn * apk + c * aqk
    return [a[0][0], a[1][1], a[2][2]]


def stress_at_phase(tensor, phi):
    c, s = math.cos(phi), math.sin(phi)
    return tuple(re * c - im * s for re, im in tensor)


def phase_value(tensor, phi):
    """|sigma1| of the tensor at phase phi."""
    return abs(largest_principal(stress_at_phase(tensor, phi)))


def golden_maximum(tensor, lo, hi):
    """The maximum of |sigma1| over phases in [lo, hi] around a single peak, by golden
    sections."""
    for _ in range(90):
        m1, m2 = lo + (hi - lo) * 0.381966, lo + (hi - lo) * 0.618034
        if phase_value(tensor, m1) < phase_value(tensor, m2):
            lo = m1
        else:
            hi = m2
    return phase_value(tensor, 0.5 * (lo + hi))


def continuous_fatigue_stress(tensor):
    """Largest |sigma1| over all phases (a scan in half degrees refined by golden
    sections): the value the phase-search grid approaches, for judging the grid."""
    step = 2 * math.pi / 720
    best = max((phase_value(tensor, i * step), i * step) for i in range(720))
    return max(golden_maximum(tensor, best[1] - step, best[1] + step), best[0])


def fatigue_stress(tensor, stats=None):
    """Largest |sigma1| over the phase-search grid: level 1 tries counts(1) phases
    (c - 1) h(1); each later level tries counts + 1 phases from the best phase so
    far minus half the previous step, in steps of its own step; the first maximum
    is kept on ties. Returns the value and its phase."""
    value, phase = -1.0, 0.0
    evaluated = []
    previous_step = None
    for level, (count, step) in enumerate(PHASE_LEVELS):
        if level == 0:
            phases = [f32((c - 1) * f32(step)) for c in range(1, count + 1)]
        else:
            start = f32(phase - f32(previous_step) / 2.0)
            phases = [f32(start + m * f32(step)) for m in range(count + 1)]
        for phi in phases:
            v = phase_value(tensor, phi)
            evaluated.append((v, phi))
            if v > value:
                value, phase = v, phi
        if stats is not None and stats.get('diagnose') and level < len(PHASE_LEVELS) - 1 and value > 0:
            # How close another phase came to the one that steers the next level.
            rivals = [v for v, phi in evaluated if abs(phi - phase) > 1e-6]
            if rivals:
                gap = (value - max(rivals)) / value
                stats['min_gap'] = min(stats.get('min_gap', 1.0), gap)
        previous_step = step
    if stats is not None and stats.get('diagnose') and value > 0:
        # Continuous maximum near the grid's best phase and half a period away (the
        # two lobes of a tensor whose components are in phase), for the grid's effect.
        best = max(value, golden_maximum(tensor, phase - 0.6, phase + 0.6),
                   golden_maximum(tensor, phase + math.pi - 0.6, phase + math.pi + 0.6))
        stats['min_ratio'] = min(stats.get('min_ratio', 1.0), value / best)
    return value, phase


# ---------------------------------------------------------------------------
# Closed-form damage of one sea state

def sea_state_damage(years, m0, m2, m4, par):
    """Damage over the exposure time of a narrow-band Gaussian stress process with
    Rayleigh ranges of scale s = 2 sqrt(2 m0) (P(S > x) = exp(-(x/s)^2)), cycle rate
    sqrt(m2/m0) / 2 pi, on an S-N curve of up to three segments N = a_k S^-m_k."""
    if m0 <= 10 * EPS:
        return 0.0
    m = [par[0], par[4], par[8]]
    knee = [par[1], par[5]]
    ln_a = [2.302585092994046 * par[3], 2.302585092994046 * par[7], 2.302585092994046 * par[9]]
    t = f32(SECONDS_PER_YEAR * years)
    s = f32(2.0 * math.sqrt(f32(2.0 * m0)))
    ln_s = math.log(s)
    # Segments that count, and whether the last one ends at its lower knee (a curve
    # without a further segment but with a knee stress has no damage below it).
    if m[1] < 1e-10:
        count, cutoff = 1, knee[0] != 0
    elif m[2] < 1e-10:
        count, cutoff = 2, knee[1] != 0
    else:
        count, cutoff = 3, False
    x = [(knee[0] / s) ** 2, (knee[1] / s) ** 2]

    # Segment k covers the ranges from its lower knee (zero stress for the lowest
    # segment of a curve without cut-off) up to its upper knee (none for the first);
    # with x = (S/s)^2 exponentially distributed, the mean of S^m / a over that band
    # is s^m / a times the incomplete gamma function of 1 + m/2 over the x band.
    d = 0.0
    for k in range(count):
        a = 1.0 + m[k] / 2.0
        to_zero = k == count - 1 and not cutoff
        if k == 0:
            band = math.gamma(a) if to_zero else gamma_upper(a, x[0])
        elif to_zero:
            band = gamma_lower(a, x[k - 1])
        else:
            band = gamma_upper(a, x[k]) - gamma_upper(a, x[k - 1])
        d += band * math.exp(m[k] * ln_s - ln_a[k])
    rate = f32(math.sqrt(f32(m2 / m0)))
    return f32((1.0 / (2.0 * math.pi)) * rate * t * d)


# ---------------------------------------------------------------------------
# The formatted results interface file

def read_bxf(path):
    """The data cards of a formatted interface file: (name, values)."""
    cards = []
    width = 16
    with open(path, 'r', encoding='ascii') as f:
        for raw in f:
            line = raw.rstrip('\n')
            name = line[:8].strip()
            if name in ('IEND', 'FORMAT16', 'FORMAT24'):
                if name == 'FORMAT24':
                    width = 24
                elif name == 'FORMAT16':
                    width = 16
                cards.append((name, []))
                continue
            body = line[8:]
            values = []
            for i in range(0, len(body), width):
                field = body[i:i + width].strip()
                if field:
                    values.append(float(field.replace('D', 'E')))
            if name:
                cards.append((name, values))
            elif cards:
                cards[-1][1].extend(values)
    return cards


class Model:
    def __init__(self, path):
        self.elements = {}      # internal number -> dict
        self.points = {}        # internal element -> (number of points, grid list)
        self.definitions = {}   # reference -> component codes
        self.cases = {}         # reference -> dict
        self.stresses = {}      # (case reference, internal element) -> (definition, values)
        self.young = None
        self.thickness = None
        for name, v in read_bxf(path):
            if not v:
                continue
            if name == 'MISOSEL':
                self.young = v[1]
            elif name == 'GELTH':
                self.thickness = v[1]
            elif name == 'GELMNT1':
                self.elements[int(v[1])] = dict(external=int(v[0]), type=int(v[2]))
            elif name == 'RDPOINTS' and v[0] > 0:
                self.points[int(v[2])] = int(v[5])
            elif name == 'RDSTRESS' and v[0] > 0:
                n = int(v[2])
                self.definitions[int(v[1])] = [int(c) for c in v[3:3 + n]]
            elif name == 'RDRESREF' and v[0] > 0:
                case = dict(reference=int(v[1]), external=int(v[3]), type=int(v[4]), complex=int(v[5]))
                attributes = {}
                if len(v) > 6:
                    k = 7
                    for _ in range(int(v[6])):
                        attributes[int(v[k])] = (int(v[k + 1]), v[k + 2])
                        k += 3
                case['attributes'] = attributes
                self.cases[case['reference']] = case
            elif name == 'RVSTRESS' and v[0] > 0:
                nw = int(v[0])
                self.stresses[(int(v[1]), int(v[2]))] = (int(v[4]), v[5:nw])


# ---------------------------------------------------------------------------
# Check points of an element for the stress-point kind on both shell sides

FULL_LAYOUT = {20: [1, 2, 3, 4, 5, 6, 7, 8], 21: [1, 2, 3, 4, 5, 6, 7, 8], 24: [1, 2, 4, 5, 6, 7, 9, 10],
               25: [1, 2, 4, 5, 6, 8], 26: [1, 2, 3, 4, 5, 6], 28: [1, 2, 3, 4, 5, 6, 7, 8],
               30: [1, 2, 4, 5, 6, 8], 31: [1, 2, 3, 4], 32: [1, 2, 4, 5, 6, 8], 33: [1, 2, 3, 4]}


def point_tensor(values, codes, point, complex_case, scale):
    """The six complex components at stress point `point` (1-based) of a stress record,
    or None when the record has no such point."""
    per = len(codes) * (2 if complex_case else 1)
    start = (point - 1) * per
    if start + per > len(values):
        return None
    t = [(0.0, 0.0)] * 6
    for k, code in enumerate(codes):
        if 1 <= code <= 6:
            if complex_case:
                re, im = values[start + 2 * k], values[start + 2 * k + 1]
            else:
                re, im = values[start + k], 0.0
            t[code - 1] = (f32(re * scale), f32(im * scale))
    return t


# ---------------------------------------------------------------------------
# The run

class Run:
    def __init__(self, model, probabilities, years, kfactor, stress_scale, rule, panels, exact_phase=False):
        self.model = model
        self.exact_phase = exact_phase
        self.years = years
        self.kfactor = kfactor
        self.stress_scale = stress_scale
        # Wave directions in order of first appearance, frequencies ascending.
        self.directions = []     # angle (radians) per direction
        by_direction = {}
        for ref in sorted(model.cases):
            case = model.cases[ref]
            if case['type'] != 2 or 5 not in case['attributes'] or 7 not in case['attributes']:
                continue
            angle = case['attributes'][5][1]
            index = None
            for i, a in enumerate(self.directions):
                if abs(a - angle) < math.radians(0.01):
                    index = i
            if index is None:
                self.directions.append(angle)
                index = len(self.directions) - 1
            by_direction.setdefault(index, []).append((case['attributes'][7][1], ref))
        self.freqs = [w for w, _ in sorted(by_direction[0])]
        self.case_of = {}
        for d, lst in by_direction.items():
            lst.sort()
            if [w for w, _ in lst] != self.freqs:
                raise ValueError('the wave directions have different frequencies')
            for i, (_, ref) in enumerate(lst):
                self.case_of[(d, i)] = ref
        self.prob = []
        for angle in self.directions:
            deg = math.degrees(angle) % 360.0
            given = [p for a, p in probabilities.items() if abs((a - deg + 180.0) % 360.0 - 180.0) < 0.01]
            if not given:
                raise ValueError('no probability given for the wave direction %g degrees' % deg)
            self.prob.append(f32(given[0]))
        self.active = [d for d, p in enumerate(self.prob) if p >= EPS]
        self.cells = zrv_na_cells()
        self.rows = sorted({tz for _, tz, _ in self.cells})
        self.basis = {tz: SpectrumBasis(tz, self.freqs, rule, panels) for tz in self.rows}
        self.sn = sn_parameters(ZRVC_I, model.young)
        # Thickness correction of the S-N curve: (max(t, tmin) / tref)^k, none when
        # the curve has no reference thickness; it scales the stresses, so the
        # moments go with its square.
        tref, tmin, k = ZRVC_I['thickness']
        t = model.thickness or 0.0
        self.thickness_factor = f32((max(t, tmin) / tref) ** k) if tref > EPS and t > EPS else 1.0
        self.stats = {'linear_rows': 0}

    def verify_transfer_functions(self, omega_n=0.8, zeta=0.05):
        """Largest deviation, relative to the stress magnitude, of the file's stresses
        from base x H(theta, omega) with the generator's single-degree-of-freedom
        function H = (1 + 0.5 cos theta) / (1 - r^2 + 2 i zeta r), r = omega / omega_n,
        the base values taken from the first wave case."""
        def h(ref):
            att = self.model.cases[ref]['attributes']
            r = att[7][1] / omega_n
            return (1 + 0.5 * math.cos(att[5][1])) / complex(1 - r * r, 2 * zeta * r)

        first = self.case_of[(0, 0)]
        worst = 0.0
        for element in self.model.elements:
            _, v0 = self.model.stresses[(first, element)]
            base = [complex(v0[i], v0[i + 1]) / h(first) for i in range(0, len(v0), 2)]
            for (d, i), ref in self.case_of.items():
                _, v = self.model.stresses[(ref, element)]
                top = max(abs(b) for b in base) * abs(h(ref))
                for k, b in enumerate(base):
                    worst = max(worst, abs(complex(v[2 * k], v[2 * k + 1]) - b * h(ref)) / top)
        return worst

    def transfer_function(self, element, point):
        """Fatigue stress amplitude per active direction and frequency at a stress
        point, or None when the element has no such stress point."""
        tf = {}
        for d in self.active:
            amps = []
            for i in range(len(self.freqs)):
                ref = self.case_of[(d, i)]
                definition, values = self.model.stresses[(ref, element)]
                codes = self.model.definitions[definition]
                tensor = point_tensor(values, codes, point, self.model.cases[ref]['complex'] != 0,
                                      self.stress_scale)
                if tensor is None:
                    return None
                # Equal K-factors scale every component alike.
                tensor = [(f32(re * self.kfactor), f32(im * self.kfactor)) for re, im in tensor]
                if self.exact_phase:
                    value = continuous_fatigue_stress(tensor)
                else:
                    value, _ = fatigue_stress(tensor, self.stats)
                amps.append(value)
            tf[d] = amps
        return tf

    def point_damage(self, tf):
        """Damage over the design life summed over all sea states of all directions."""
        moments = {}
        for d in self.active:
            for tz in self.rows:
                m, order = response_moments(self.basis[tz], self.freqs, tf[d])
                if order == 1:
                    self.stats['linear_rows'] += 1
                moments[(d, tz)] = m
        total = 0.0
        f2 = f32(self.thickness_factor * self.thickness_factor)
        for d in self.active:
            for hs, tz, p in self.cells:
                g = f32(hs * hs)
                m = moments[(d, tz)]
                m0, m2, m4 = (f32(f32(m[k] * g) * f2) for k in (0, 2, 4))
                # The run caps m0 and m2 of a sea state at 1e18 (N/m^2)^2 (a standard
                # deviation of 1000 MPa) so that its square roots and ratios stay
                # finite; m4 is not capped.
                m0, m2 = min(m0, M02_CAP), min(m2, M02_CAP)
                damage = sea_state_damage(self.years, m0, m2, m4, self.sn)
                total += damage * f32(self.prob[d] * p)
        return total

    def element(self, internal):
        etype = self.model.elements[internal]['type']
        layout = FULL_LAYOUT[etype]
        results = []
        for label in layout:
            tf = self.transfer_function(internal, label)
            if tf is None:
                results.append(dict(label=label, damage=None))
                continue
            results.append(dict(label=label, damage=self.point_damage(tf)))
        # Worst position: the first strictly larger damage; position 1 when all agree.
        dmax, kmax = 0.0, 0
        for k, r in enumerate(results):
            if r['damage'] is not None and r['damage'] > dmax:
                dmax, kmax = r['damage'], k
        if dmax > 0 and all(r['damage'] is not None and abs(1 - r['damage'] / dmax) <= 1e-7 for r in results):
            kmax = 0
        return results, kmax


# ---------------------------------------------------------------------------
# Self-test of the numerics against closed forms

def self_test(rule, panels):
    failures = []

    def check(name, got, want, tol):
        if abs(got - want) > tol * max(abs(want), 1e-300):
            failures.append('%s: %.15g, expected %.15g' % (name, got, want))

    # Gamma functions.
    check('Gamma(2.5, 0)', gamma_upper(2.5, 0.0), math.gamma(2.5), 1e-15)
    check('Gamma(1, 3)', gamma_upper(1.0, 3.0), math.exp(-3.0), 1e-14)
    check('Gamma(2, 0.5)', gamma_upper(2.0, 0.5), 1.5 * math.exp(-0.5), 1e-14)
    check('Gamma(2, 7)', gamma_upper(2.0, 7.0), 8.0 * math.exp(-7.0), 1e-14)
    check('Gamma(0.5, 2)', gamma_upper(0.5, 2.0), math.sqrt(math.pi) * math.erfc(math.sqrt(2.0)), 1e-13)
    # Spectrum basis: the intervals and the range beyond the last frequency add up to
    # the closed-form moments of the spectrum (m0 = 1/16, m1, m2 = wz^2 / 16).
    freqs = [0.2 + 0.1 * i for i in range(15)]
    for tz in (3.5, 8.5, 18.5):
        basis = SpectrumBasis(tz, freqs, rule, panels)
        a, b = pm_coefficients(tz)
        wz = 2 * math.pi / tz
        exact = {0: 1.0 / 16.0, 1: a / 4 * b ** -0.75 * math.gamma(0.75), 2: wz * wz / 16.0}
        for k, want in exact.items():
            beyond = a * integrate(lambda v, e=3 - k: v ** e * math.exp(-b * v ** 4), 0.0, 1.0 / freqs[-1],
                                   rule, panels)
            got = sum(row[k] for row in basis.interval) + beyond
            check('PM m%d Tz=%g' % (k, tz), got, want, 1e-12)
        # The moments of an interpolated |H|^2 against a direct integration of the
        # interpolant over the whole axis.
        amps = [1.0 / abs(complex(1 - (w / 0.8) ** 2, 0.1 * w / 0.8)) for w in freqs]
        m, order = response_moments(basis, freqs, amps)
        ysq = [f32(f32(x) * f32(x)) for x in amps]
        polys, tail = interpolation(freqs, ysq, order)
        grid = [0.0] + freqs

        def interpolant(x):
            if x >= grid[-1]:
                u = x ** -4
                return tail[0] * u + tail[1] * u * u
            i = max(j for j in range(len(grid) - 1) if grid[j] <= x)
            c0, c1, c2 = polys[i]
            return c0 + c1 * x + c2 * x * x

        for k in (0, 1, 2, 4):
            direct = 0.0
            for i in range(len(grid) - 1):
                direct += integrate(lambda x: x ** k * interpolant(x) * a * x ** -5 * math.exp(-b / x ** 4)
                                    if x > 0 else 0.0, grid[i], grid[i + 1], rule, 3 * panels)
            direct += a * integrate(lambda v: v ** (3 - k) * interpolant(1.0 / v) * math.exp(-b * v ** 4)
                                    if v > 0 else 0.0, 0.0, 1.0 / grid[-1], rule, 3 * panels)
            check('interpolated m%d Tz=%g' % (k, tz), m[k], f32(direct), 1e-6)
        # Basis against the same integrals with twice the panels (relative to the
        # largest entry of each power; the lowest intervals of short periods are some
        # hundred orders of magnitude below it).
        finer = SpectrumBasis(tz, freqs, rule, 2 * panels)
        for p in range(7):
            top = max(abs(r[p]) for r in finer.interval)
            for i, (r1, r2) in enumerate(zip(basis.interval, finer.interval)):
                if abs(r1[p] - r2[p]) > 1e-13 * top:
                    failures.append('basis Tz=%g interval %d power %d: %.15g, finer %.15g'
                                    % (tz, i + 1, p, r1[p], r2[p]))
        for key in basis.tail:
            check('tail Tz=%g %s' % (tz, key), basis.tail[key], finer.tail[key], 1e-13)
    # Quadratic interpolation reproduces a quadratic through the origin.
    polys, tail = interpolation([0.5, 1.0, 1.5, 2.0], [0.5 * w * w + w for w in (0.5, 1.0, 1.5, 2.0)], 2)
    for c0, c1, c2 in polys:
        check('quadratic c0', c0 + 1.0, 1.0, 1e-12)
        check('quadratic c1', c1, 1.0, 1e-12)
        check('quadratic c2', c2, 0.5, 1e-12)
    # The rule of each interval, at points where the candidate quadratics differ:
    # (values at w = 1, 2, 3, 4; order; evaluation point; expected value).
    def evaluate(ws, ys, order, x):
        polys, tail = interpolation(ws, ys, order)
        if x > ws[-1]:
            u = x ** -4
            return tail[0] * u + tail[1] * u * u
        i = sum(1 for w in ws if w < x)
        c0, c1, c2 = polys[i]
        return c0 + c1 * x + c2 * x * x

    u3, u4 = 3.0 ** -4, 4.0 ** -4
    cases = [
        ([1, 0, 0, 0], 2, 0.5, 0.75),       # interval 1: through the origin, 1 and 2
        ([0, 0, 1, 0], 2, 2.5, 0.5625),     # interior: mean of the quadratics 1-2-3 and 2-3-4
        ([0, 0, 1, 0], 2, 3.5, 0.75),       # last interval: through 2, 3 and 4
        ([0, 0, 1, 0], 2, 5.0, 5.0 ** -4 * (5.0 ** -4 - u4) / (u3 * (u3 - u4))),  # tail through 3 and 4
        ([0, 0, 0, 2], 1, 5.0, 2.0 * (4.0 / 5.0) ** 4),    # linear tail
        ([2, 0, 0, 0], 1, 0.5, 1.0),        # linear first interval from the origin
    ]
    for ys, order, x, want in cases:
        check('interpolation %s order %d at %g' % (ys, order, x),
              evaluate([1.0, 2.0, 3.0, 4.0], [float(y) for y in ys], order, x) + 1.0, want + 1.0, 1e-12)
    # Every interval polynomial passes through the points at its two ends (the interpolant is
    # continuous), for a peaked |H|^2 as well.
    ws = [0.2 + 0.1 * i for i in range(15)]
    ys = [1.0 / abs(complex(1 - (w / 0.8) ** 2, 0.1 * w / 0.8)) ** 2 for w in ws]
    for order in (1, 2):
        polys, tail = interpolation(ws, ys, order)
        ends = [(0.0, 0.0)] + list(zip(ws, ys))
        for i, (c0, c1, c2) in enumerate(polys):
            for x, yv in (ends[i], ends[i + 1]):
                check('order %d interval %d at %g' % (order, i + 1, x), c0 + c1 * x + c2 * x * x + 1.0, yv + 1.0, 1e-12)
        u = ws[-1] ** -4
        check('order %d tail' % order, tail[0] * u + tail[1] * u * u, ys[-1], 1e-12)
    # Damage: one-slope curve against the closed form, two-slope curve against a
    # direct integration over the Rayleigh distribution of ranges.
    m0, m2 = 4.0e14, 2.0e14
    one = [3.0, 0.0, 0.0, 12.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]
    nu = math.sqrt(m2 / m0) / (2 * math.pi)
    want = nu * f32(SECONDS_PER_YEAR * 20) * (2 * math.sqrt(2 * m0)) ** 3 * math.gamma(2.5) / 1e12
    check('one-slope damage', sea_state_damage(20.0, m0, m2, 0.0, one), want, 1e-6)
    par = sn_parameters(ZRVC_I, 2.1e11)
    s = 2 * math.sqrt(2 * m0)

    def integrand(x):
        if x <= 0:
            return 0.0
        n = 10 ** (par[3] - par[0] * math.log10(x)) if x >= par[1] else 10 ** (par[7] - par[4] * math.log10(x))
        return 2 * x / s ** 2 * math.exp(-(x / s) ** 2) / n

    direct = integrate(integrand, 0.0, par[1], rule, 64) + integrate(integrand, par[1], 12 * s, rule, 64)
    direct *= nu * f32(SECONDS_PER_YEAR * 20)
    check('two-slope damage', sea_state_damage(20.0, m0, m2, 0.0, par), direct, 1e-6)
    # A two-slope curve cut off at its lower knee: no damage from ranges below it.
    cut = list(par)
    cut[5] = f32(par[1] / 3.0)

    def integrand_cut(x):
        return integrand(x) if x >= cut[5] else 0.0

    direct = integrate(integrand_cut, cut[5], par[1], rule, 64) + integrate(integrand, par[1], 12 * s, rule, 64)
    direct *= nu * f32(SECONDS_PER_YEAR * 20)
    check('two-slope damage with cut-off', sea_state_damage(20.0, m0, m2, 0.0, cut), direct, 1e-6)
    # Phase search: a real uniaxial stress, and one a quarter period out of phase.
    check('phase search real', fatigue_stress([(100.0, 0.0)] + [(0.0, 0.0)] * 5)[0], 100.0, 1e-12)
    check('phase search 90 degrees', fatigue_stress([(0.0, 100.0)] + [(0.0, 0.0)] * 5)[0], 100.0, 1e-6)
    # Principal stresses: pure shear, and a general tensor against its invariants.
    check('pure shear', largest_principal((0, 0, 0, 1.0, 0, 0)), 1.0, 1e-15)
    ev = jacobi_eigenvalues([[3.0, 1.0, 0.5], [1.0, -2.0, 0.25], [0.5, 0.25, 1.0]])
    check('trace', sum(ev), 2.0, 1e-14)
    # Scatter diagram: 197 cells adding up to 100000.3 occurrences.
    cells = zrv_na_cells()
    check('ZRV-NA cells', len(cells), 197, 0)
    check('ZRV-NA total', sum(p for _, _, p in cells), 1.000003, 1e-6)
    for f in failures:
        print('FAIL', f)
    print('self-test: %d failure(s)' % len(failures))
    return not failures


# ---------------------------------------------------------------------------

def figures_settings(path):
    """The run settings written in the header of a figures file."""
    settings = {}
    with open(path, 'r', encoding='ascii') as f:
        for line in f:
            if line.startswith('# directions (degrees:probability):'):
                settings['probabilities'] = ','.join(line.split('):', 1)[1].split())
            elif line.startswith('# check points:'):
                words = line.replace(';', ' ').split()
                settings['kfactor'] = float(words[words.index('K-factors') + 1])
                settings['stress_scale'] = float(words[words.index('scale') + 1])
            elif line.startswith('# wave statistics'):
                words = line.split()
                settings['life'] = float(words[words.index('life') + 1])
    return settings


def compare_figures(path, details, summary, tol=1e-6):
    """Compares the figures of a file written by this tool with those just computed."""
    expected = []
    with open(path, 'r', encoding='ascii') as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] != '#':
                expected.append(('point', int(words[0]), int(words[1]),
                                 None if words[2] == 'no-stress-point' else float(words[2])))
            elif len(words) == 5 and words[1].isdigit():
                expected.append(('element', int(words[1]), int(words[2]), float(words[3])))
    got_element = {ext: (label, u) for u, ext, label in summary}
    bad = 0
    for kind, ext, label, value in expected:
        if kind == 'point':
            results, _ = details[ext]
            got = [r['damage'] for r in results if r['label'] == label]
            if not got or (got[0] is None) != (value is None) or \
                    (value is not None and abs(got[0] - value) > tol * abs(value)):
                print('element %d check point %d: expected %s, computed %s' % (ext, label, value, got))
                bad += 1
        else:
            glabel, gu = got_element[ext]
            if glabel != label or abs(gu - value) > tol * abs(value):
                print('element %d: expected %d %.7e, computed %d %.7e' % (ext, label, value, glabel, gu))
                bad += 1
    print('%d figure(s) compared, %d different' % (len(expected), bad))
    return 1 if bad or not expected else 0


def parse_probabilities(text):
    out = {}
    for item in text.split(','):
        angle, p = item.split(':')
        out[float(angle) % 360.0] = float(p)
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('bxf', nargs='?', help='formatted results interface file (.BXF)')
    ap.add_argument('--probabilities', help='wave direction probabilities, ANGLE:P,... (degrees)')
    ap.add_argument('--life', type=float, default=20.0, help='design fatigue life in years (20)')
    ap.add_argument('--kfactor', type=float, default=1.5, help='K-factor on every component (1.5)')
    ap.add_argument('--stress-scale', type=float, default=1.0, help='factor on every stress read (1)')
    ap.add_argument('--elements', help='external numbers of the elements to detail (default: worst and least)')
    ap.add_argument('--output', help='file for the figures (default: standard output)')
    ap.add_argument('--nodes', type=int, default=24, help='Gauss-Legendre nodes per panel (24)')
    ap.add_argument('--panels', type=int, default=4, help='panels per interval (4)')
    ap.add_argument('--exact-phase', action='store_true',
                    help='maximise over all phases instead of the phase-search grid (diagnosis only)')
    ap.add_argument('--diagnose', action='store_true',
                    help='report how close the phase search came to ties and to the continuous maximum')
    ap.add_argument('--check', metavar='FIGURES',
                    help='recompute and compare with a figures file written by this tool; exit 1 on a difference')
    ap.add_argument('--self-test', action='store_true', help='check the numerics against closed forms and stop')
    args = ap.parse_args(argv)
    rule = gauss_legendre(args.nodes)
    if args.self_test:
        return 0 if self_test(rule, args.panels) else 1
    if args.check:
        # The run settings of a figures file are read from its header.
        settings = figures_settings(args.check)
        args.probabilities = args.probabilities or settings.get('probabilities')
        args.kfactor = settings.get('kfactor', args.kfactor)
        args.stress_scale = settings.get('stress_scale', args.stress_scale)
        args.life = settings.get('life', args.life)
    if not args.bxf or not args.probabilities:
        ap.error('a .BXF file and --probabilities are needed')
    model = Model(args.bxf)
    run = Run(model, parse_probabilities(args.probabilities), f32(args.life), f32(args.kfactor),
              f32(args.stress_scale), rule, args.panels, args.exact_phase)
    run.stats['diagnose'] = args.diagnose
    deviation = run.verify_transfer_functions()
    summary = []
    details = {}
    for internal in sorted(model.elements):
        results, k = run.element(internal)
        ext = model.elements[internal]['external']
        details[ext] = (results, k)
        summary.append((results[k]['damage'] or 0.0, ext, results[k]['label']))
    summary.sort(key=lambda t: (-t[0], t[1]))
    if args.check:
        return compare_figures(args.check, details, summary)
    if args.elements:
        chosen = [int(e) for e in args.elements.split(',')]
        unknown = [e for e in chosen if e not in details]
        if unknown:
            ap.error('no element %s in the file' % ', '.join(str(e) for e in unknown))
    else:
        chosen = [summary[0][1], summary[-1][1]]
    out = open(args.output, 'w', encoding='ascii') if args.output else sys.stdout
    w = out.write
    w('# Independent fatigue check (tools/fatigue_check/fatigue_check.py)\n')
    w('# model %s\n' % args.bxf.split('/')[-1])
    w('# check points: stress points on both shell sides; K-factors %g; stress scale %g\n'
      % (args.kfactor, args.stress_scale))
    w('# S-N curve ZRVC-I: m1 %g S1 %.8g log a1 %.8g m2 %g log a2 %.8g\n'
      % (run.sn[0], run.sn[1], run.sn[3], run.sn[4], run.sn[7]))
    w('# wave statistics ZRV-NA on every direction, spectrum PDPM1, no spreading; design life %g years\n'
      % args.life)
    w('# directions (degrees:probability): %s\n'
      % ' '.join('%g:%g' % (round(math.degrees(a), 4), p) for a, p in zip(run.directions, run.prob)))
    w('# frequencies (rad/s): %s\n' % ' '.join('%.7g' % f for f in run.freqs))
    w('# stresses of the file = base x H(theta, omega) of the single-degree-of-freedom shape '
      '(omega_n 0.8, zeta 0.05) within %.1e\n' % deviation)
    w('# fatigue stress: largest principal stress maximised over the %s\n'
      % ('continuum of phases (diagnosis, not the run)' if args.exact_phase else 'phase-search grid'))
    w('# "no-stress-point": the check point lies beyond the stress points of the element in the file\n')
    w('#\n# element  check-point  damage  usage-factor  life(years)\n')
    for ext in chosen:
        results, k = details[ext]
        for i, r in enumerate(results):
            if r['damage'] is None:
                w('%8d %4d  no-stress-point\n' % (ext, r['label']))
                continue
            worst = ' worst' if i == k else ''
            w('%8d %4d  %.7e %.7e %.7e%s\n' % (ext, r['label'], r['damage'], r['damage'],
                                               args.life / r['damage'] if r['damage'] > 0 else float('inf'),
                                               worst))
    w('#\n# all elements by falling usage factor: element, worst check point, usage factor, life(years)\n')
    for u, ext, label in summary:
        w('# %8d %4d  %.7e %.7e\n' % (ext, label, u, args.life / u if u > 0 else float('inf')))
    if args.diagnose:
        w('#\n# phase search: smallest relative margin of a phase that steers the next level %.3g;\n'
          '# grid value / continuous maximum >= %.8f\n'
          % (run.stats.get('min_gap', 1.0), run.stats.get('min_ratio', 1.0)))
    w('# rows and directions moved to linear interpolation: %d\n' % run.stats['linear_rows'])
    if out is not sys.stdout:
        out.close()
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
