#!/usr/bin/env python3
"""Independent check of the polygon hatching with Shapely.

Reads cases written by the hatching test: "P n x y ..." (the outer ring), "H n x y ..."
(a hole), "A angle spacing rx ry" (the hatch family) and "S x1 y1 x2 y2" (each hatch
segment drawn), "E" ending a case. Every segment must equal, within 1e-5, a piece of
the intersection of its scan line with the polygon, and the drawn length must match
the total length of the intersections of all scan lines of the family.

Usage: hatch_check.py CASES
"""
import math
import sys

from shapely.geometry import LineString, Polygon


def pieces(geometry):
    if geometry.is_empty:
        return []
    if geometry.geom_type == "LineString":
        return [geometry]
    if geometry.geom_type in ("MultiLineString", "GeometryCollection"):
        return [g for g in geometry.geoms if g.geom_type == "LineString"]
    return []


def check(case):
    poly = Polygon(case["outer"], case["holes"])
    angle, spacing, rx, ry = case["family"]
    ux, uy = math.cos(angle), math.sin(angle)      # along the hatch lines
    nx, ny = -uy, ux                                # across them
    far = 10.0
    minx, miny, maxx, maxy = poly.bounds
    corners = [(minx, miny), (minx, maxy), (maxx, miny), (maxx, maxy)]
    offsets = [(x - rx) * nx + (y - ry) * ny for x, y in corners]
    j0, j1 = math.ceil(min(offsets) / spacing) - 1, math.floor(max(offsets) / spacing) + 1
    total = 0.0
    for j in range(j0, j1 + 1):
        cx, cy = rx + j * spacing * nx, ry + j * spacing * ny
        line = LineString([(cx - far * ux, cy - far * uy), (cx + far * ux, cy + far * uy)])
        total += sum(p.length for p in pieces(poly.intersection(line)))
    drawn = 0.0
    for (x1, y1, x2, y2) in case["segments"]:
        drawn += math.hypot(x2 - x1, y2 - y1)
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        line = LineString([(mx - far * ux, my - far * uy), (mx + far * ux, my + far * uy)])
        found = False
        for p in pieces(poly.intersection(line)):
            (ax, ay), (bx, by) = p.coords[0], p.coords[-1]
            if (math.hypot(ax - x1, ay - y1) < 1e-5 and math.hypot(bx - x2, by - y2) < 1e-5) or \
               (math.hypot(ax - x2, ay - y2) < 1e-5 and math.hypot(bx - x1, by - y1) < 1e-5):
                found = True
                break
        if not found:
            return "segment (%.6f %.6f)-(%.6f %.6f) is no piece of its scan line" % (x1, y1, x2, y2)
    if abs(drawn - total) > 1e-4 * max(total, 1e-3):
        return "drawn length %.7f, expected %.7f" % (drawn, total)
    return None


def main():
    cases, case = [], None
    for line in open(sys.argv[1]):
        w = line.split()
        if not w:
            continue
        if w[0] == "P":
            case = {"outer": [], "holes": [], "segments": []}
            v = list(map(float, w[2:]))
            case["outer"] = list(zip(v[0::2], v[1::2]))
        elif w[0] == "H":
            v = list(map(float, w[2:]))
            case["holes"].append(list(zip(v[0::2], v[1::2])))
        elif w[0] == "A":
            case["family"] = tuple(map(float, w[1:5]))
        elif w[0] == "S":
            case["segments"].append(tuple(map(float, w[1:5])))
        elif w[0] == "E":
            cases.append(case)
    failed = 0
    for i, c in enumerate(cases):
        problem = check(c)
        if problem:
            failed += 1
            print("case %d: %s" % (i, problem))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
