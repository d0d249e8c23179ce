#!/usr/bin/python3
"""The short-term phase of the long-term benchmark (bench/long_term_bench.cpp) as a vectorised numpy
program: the floor that a user who writes the same sums himself gets, to run beside the benchmark.

The same scene: 36 wave directions 10 degrees apart, each with a scatter diagram of 625 cells in 25
period classes (Tz 3 to 15 s) of one Hs-independent Pierson-Moskowitz shape, short-crested with cos^2
spreading over the 36 headings of the transfer function; the heave of a damped oscillator given at 60
frequencies (0.1 to 2.46 rad/s) at each heading; the spectra on the data set's grid of 201 frequencies
from 0.1 to 2.5 rad/s; forward speed 0. Per direction, period class and heading: |H|^2 interpolated onto
the grid, times the unit spectrum, the trapezoid moments m0, m1, m2, summed over the headings with the
spreading weights; then per cell the significant response 4 sqrt(m0) and the non-dimensional period
sqrt(g / L) 2 pi sqrt(m0 / m2), as the short-term tables hold them. Two forms: per period class, as
the program sums (the cells of a class share their unit spectrum), and per cell (each cell's own
spectrum, Hs^2 times its class's), the sums of the same cells done cell by cell.

Usage: long_term_numpy.py [--repeat 20]   (OPENBLAS_NUM_THREADS=1 for one thread, as the program runs)
Prints one JSON line: the sizes and the seconds of each form (best of --repeat) with a check sum.
Needs python3-numpy (Debian).
"""
import argparse, json, time
import numpy as np

G, L = 9.81, 100.0


def scene():
    headings = np.radians(10.0 * np.arange(36))
    f = 0.1 + 0.04 * np.arange(60)
    r = f / 0.8
    den = (1 - r * r) ** 2 + 0.01 * r * r
    c = 1.0 + 0.3 * np.cos(headings)[:, None]
    h = c * np.hypot((1 - r * r) / den, 0.1 * r / den)          # |H| per heading and frequency
    grid = np.linspace(0.1, 2.5, 201)
    tz = 3.0 + 0.5 * np.arange(25)
    wp = 4.46106148 / tz[:, None]
    s = 0.3125 / wp * (grid[None, :] / wp) ** -5 * np.exp(-1.25 * (grid[None, :] / wp) ** -4)
    # cos^2 spreading: the weight of heading k for main direction d, normalised per direction.
    rel = np.angle(np.exp(1j * (headings[None, :] - headings[:, None])))
    w = np.where(np.abs(rel) <= np.pi / 2, np.cos(rel) ** 2, 0.0)
    w /= w.sum(axis=1, keepdims=True)
    return f, h, grid, s, w


def trapezoid(grid):
    step = np.diff(grid)
    trap = np.zeros_like(grid)
    trap[:-1] += step / 2
    trap[1:] += step / 2
    return trap


def short_term_tables(f, h, grid, s, w):
    """Per period class, as the program sums (the cells of a class share one unit spectrum)."""
    h2 = np.stack([np.interp(grid, f, row) for row in h]) ** 2        # (headings, grid)
    trap = trapezoid(grid)
    m = [np.einsum("dk,pw,kw,w->dp", w, s, h2, trap * grid ** n, optimize=True) for n in (0, 1, 2)]
    rs = 4.0 * np.sqrt(m[0])
    period = np.sqrt(G / L) * 2 * np.pi * np.sqrt(m[0] / m[2])
    # Each period class holds 25 cells of the same statistics.
    return np.repeat(rs, 25, axis=1), np.repeat(period, 25, axis=1)


def short_term_cells(f, h, grid, s, w):
    """Per cell: each of the 625 cells its own spectrum (Hs^2 times its class's unit spectrum)."""
    h2 = np.stack([np.interp(grid, f, row) for row in h]) ** 2
    trap = trapezoid(grid)
    hs = 0.5 + 0.5 * np.arange(25)
    cells = (hs[None, :, None] ** 2 * s[:, None, :]).reshape(625, -1)  # (cells, grid)
    m = []
    for n in (0, 1, 2):
        per_heading = (cells * (trap * grid ** n)[None, :]) @ h2.T       # (cells, headings)
        m.append(w @ per_heading.T)                                      # (directions, cells)
    rs = 4.0 * np.sqrt(m[0]) / np.repeat(hs[None, :], 25, axis=0).reshape(1, 625)
    period = np.sqrt(G / L) * 2 * np.pi * np.sqrt(m[0] / m[2])
    return rs, period


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=20)
    a = ap.parse_args()
    data = scene()
    out = {"directions": 36, "cells": 625, "headings": 36, "grid": 201}
    for label, sums in (("per_class_s", short_term_tables), ("per_cell_s", short_term_cells)):
        best = float("inf")
        for _ in range(a.repeat):
            t = time.perf_counter()
            rs, period = sums(*data)
            best = min(best, time.perf_counter() - t)
        out[label] = best
        out[label.replace("_s", "_check")] = float(rs.sum() + period.sum())
    print(json.dumps(out))


if __name__ == "__main__":
    main()
