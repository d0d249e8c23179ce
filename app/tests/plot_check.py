#!/usr/bin/env python3
"""Checks the plot file of an end-to-end run by rendering it and probing the renders.

PostScript plot file (postscript): Ghostscript's nullpage device runs the whole file
without a word, its bbox device finds the ink inside the file's %%BoundingBox and
touching it within 1 point on every side; each page (the prolog, the page and the
trailer) is rendered by Ghostscript, cut to the bounding box, which is the drawing's
square, and turned upright (the landscape drawing lies rotated on the paper), then
written as a PNG beside the plot file and probed like the neutral renders below,
against the reviewed renders in REFERENCE-DIR/postscript.

The neutral plot file is turned into SVG by neutral2svg (one 80 x 80 page per frame,
side by side); the drawing of each frame lies in the square of the device viewport of
the neutral plot file (A4: 195 mm of the 80 units of paper, from 0.0365625 to
0.2803125 across and 0 to 0.24375 up). Each drawing is rendered alone by rsvg-convert
and written as a PNG beside the plot file (for a person to look at), and the
probes look for ink, or its absence, in small windows at places whose content is
known: the curves, the axes, a label, the frame and its title line, the legend and
the parameter block. The probes are checked on the committed reference renders too,
which a person looked at once, so they describe what was looked at; the references
are never regenerated from a new render.

The same drawings on another plot device (overlap): the HP-GL/2 file, its PCL wrapper
taken off, rendered page by page by hp2xx, or the binary CGM file imported by
LibreOffice (headless conversion to PDF, pdftoppm to PNG), agrees with the PostScript
renders in ink: each raster is fitted to its own ink's box (the drawing frame) and
what one inks the other must ink within two pixels, outside the texts (each device
draws them in its own characters). The least share was fixed once after a person had
looked at the rasters of both devices; it is never regenerated from a new render.

Usage: plot_check.py neutral PLOT NEUTRAL2SVG RSVG-CONVERT REFERENCE-DIR [PROBES]
       plot_check.py postscript PLOT GS REFERENCE-DIR [PROBES]
       plot_check.py overlap PS-PLOT GS hpgl2 HPGL-PLOT HP2XX
       plot_check.py overlap PS-PLOT GS cgm CGM-PLOT SOFFICE PDFTOPPM

PROBES names the probe table of the example (default: sn_curve_plot).
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "testsheet"))
sys.path.insert(0, os.path.join(TOOLS, "graphsheet"))
from sheet_probe import read_png  # noqa: E402
from graph_probe import read_pgm  # noqa: E402
from sheet_overlap import near, read_pnm  # noqa: E402

SCALE = 20                 # pixels per paper unit
PAGE = 80 * SCALE          # pixels of one page
VIEW = (0.0365625, 0.2803125, 0.0, 0.24375)  # the drawing's square on the page (fractions)
SIDE = int(round((VIEW[1] - VIEW[0]) * PAGE))

# (page, what, u, v, least ink, most ink[, half window]) with u, v in 0..1 of the
# drawing (the reserved display's window, 0..1 across and up).
PROBES = [
    # Two library curves: log-log axes, their legend below the graph.
    (1, "frame border, left", 0.0, 0.50, 0.15, 1.0),
    (1, "frame border, right", 1.0, 0.50, 0.15, 1.0),
    (1, "frame border, top", 0.50, 1.0, 0.15, 1.0),
    (1, "frame border, bottom", 0.50, 0.0, 0.15, 1.0),
    (1, "line under the title line", 0.50, 0.970, 0.15, 1.0),
    (1, "title line: program and version", 0.077, 0.987, 0.05, 1.0),
    (1, "date at the right", 0.925, 0.987, 0.05, 1.0),
    (1, "page title", 0.50, 0.915, 0.05, 1.0),
    (1, "x axis", 0.514, 0.140, 0.20, 1.0),
    (1, "y axis", 0.081, 0.486, 0.20, 1.0),
    (1, "curve ZRVC-I", 0.257, 0.694, 0.45, 1.0),
    (1, "curve ZRVC-II", 0.643, 0.347, 0.45, 1.0),
    (1, "legend text", 0.077, 0.062, 0.30, 1.0),
    (1, "empty right of the legend", 0.514, 0.049, 0.0, 0.02),
    # A stochastic curve alone: legend and parameter block at the right.
    (2, "legend box at the right", 0.771, 0.816, 0.15, 1.0),
    (2, "right edge of the parameter block", 0.862, 0.691, 0.15, 1.0),
    (2, "stochastic-mean curve", 0.386, 0.486, 0.45, 1.0),
    (2, "deterministic curve", 0.386, 0.450, 0.45, 1.0),
    (2, "y axis", 0.081, 0.486, 0.20, 1.0),
    (2, "x axis", 0.386, 0.058, 0.20, 1.0),
    # The spreading function: hatched sector weights under the cosine-squared points.
    (3, "hatched bar at 0 degrees", 0.514, 0.486, 0.35, 1.0),
    (3, "hatched bar at -60 degrees", 0.334, 0.229, 0.35, 1.0),
    (3, "no bar left of -105 degrees", 0.154, 0.486, 0.0, 0.05),
    (3, "no bar right of 105 degrees", 0.848, 0.486, 0.0, 0.05),
    (3, "page title", 0.514, 0.915, 0.05, 1.0),
    (3, "the function's description", 0.514, 0.884, 0.05, 1.0),
]

# The least ink of the probes that differ on PostScript, by page and what: Ghostscript
# draws the driver's thin lines one pixel wide at this scale (a seventh of a probe's
# window, where the neutral render strokes them wider), and the dotted grid alone
# inks up to a tenth of a window, so a curve over the grid asks for more than that.
PS_LEAST = {
    (1, "line under the title line"): 0.10,
    (1, "x axis"): 0.10,
    (1, "y axis"): 0.10,
    (1, "curve ZRVC-I"): 0.15,
    (1, "curve ZRVC-II"): 0.15,
    (2, "right edge of the parameter block"): 0.10,
    (2, "stochastic-mean curve"): 0.13,
    (2, "deterministic curve"): 0.13,
    (2, "y axis"): 0.10,
    (2, "x axis"): 0.10,
    (3, "hatched bar at 0 degrees"): 0.10,
    (3, "hatched bar at -60 degrees"): 0.10,
}


# The model display of the shipped plate (examples/model-plot.jnl): page 1 the wire
# frame with element and node numbers in the first view, page 2 turned without
# labels, page 3 seen from straight above.
# The specific-point plot (examples/specific-point-plot.jnl): page 1 the points P1 at
# (5, -3, 12) and P2 at (-4, 1, 2) in the XZ plane, page 2 P1 alone in the XY plane,
# page 3 the same drawn again by PLOT.
SPECIFIC_POINT_PROBES = [
    (1, "frame border, left", 0.0, 0.50, 0.15, 1.0),
    (1, "title line: program and version", 0.08, 0.97, 0.15, 1.0),
    (1, "page title", 0.50, 0.915, 0.05, 1.0),
    (1, "marker of P1 at the top right corner", 0.875, 0.87, 0.15, 1.0),
    (1, "no marker in the middle of the plane", 0.50, 0.50, 0.0, 0.02),
    (1, "no description line for two points", 0.50, 0.885, 0.0, 0.02),
    (1, "legend row P1", 0.05, 0.055, 0.30, 1.0),
    (1, "legend row P2", 0.05, 0.035, 0.30, 1.0),
    (1, "no coordinate block for two points", 0.86, 0.05, 0.0, 0.02),
    (2, "marker of P1 at (5, -3)", 0.523, 0.497, 0.20, 1.0),
    (2, "only the dotted grid away from it", 0.30, 0.30, 0.0, 0.12),
    (2, "the point's description under the title", 0.50, 0.885, 0.30, 1.0),
    (2, "legend row P1", 0.05, 0.075, 0.30, 1.0),
    (2, "no second legend row", 0.05, 0.035, 0.0, 0.02),
    (2, "coordinate block: names", 0.78, 0.07, 0.20, 1.0),
    (2, "coordinate block: values", 0.94, 0.07, 0.20, 1.0),
    (2, "frame border, right", 1.0, 0.50, 0.15, 1.0),
    # PLOT draws the last display again.
    (3, "marker of P1 at (5, -3)", 0.523, 0.497, 0.20, 1.0),
    (3, "coordinate block: values", 0.94, 0.07, 0.20, 1.0),
    (3, "no second legend row", 0.05, 0.035, 0.0, 0.02),
]


MODEL_PROBES = [
    (1, "frame border, left", 0.0, 0.50, 0.15, 1.0),
    (1, "title line: program and version", 0.077, 0.987, 0.05, 1.0),
    (1, "monitor box: model name", 0.87, 0.948, 0.15, 1.0),
    (1, "node number 1001 at the left corner", 0.03, 0.44, 0.15, 1.0),
    (1, "element number beside it", 0.11, 0.445, 0.15, 1.0),
    (1, "empty above the plate", 0.50, 0.70, 0.0, 0.02),
    (1, "empty below the plate", 0.50, 0.20, 0.0, 0.02),
    (2, "a grid line of the turned plate", 0.50, 0.50, 0.15, 1.0),
    (2, "empty corner below the plate", 0.08, 0.10, 0.0, 0.02),
    (2, "monitor box", 0.87, 0.948, 0.15, 1.0),
    (3, "middle grid line", 0.50, 0.54, 0.15, 1.0),
    (3, "left edge of the plate", 0.154, 0.50, 0.15, 1.0),
    (3, "right edge of the plate", 0.846, 0.50, 0.15, 1.0),
    (3, "top edge of the plate", 0.50, 0.828, 0.15, 1.0),
    (3, "bottom edge of the plate", 0.50, 0.141, 0.15, 1.0),
    (3, "inside an element, no labels", 0.442, 0.54, 0.0, 0.02),
    (3, "left of the plate", 0.08, 0.50, 0.0, 0.02),
    (3, "right of the plate", 0.92, 0.50, 0.0, 0.02),
    (3, "monitor box: second line", 0.87, 0.928, 0.15, 1.0),
    (3, "frame border, right", 1.0, 0.50, 0.15, 1.0),
]

# The response graphs (examples/response-graphs.jnl), on PostScript: page 1 the
# amplitudes of HEAVE and PITCH at 0 and 90 degrees, page 2 three terms of the added
# mass against frequency, page 3 a sectional force diagram of three frequencies, page
# 4 the same drawn again by PLOT.
RESPONSE_GRAPH_PROBES = [
    (1, "frame border, left", 0.0, 0.50, 0.15, 1.0),
    (1, "frame border, right", 1.0, 0.50, 0.15, 1.0),
    (1, "page title", 0.50, 0.915, 0.05, 1.0),
    (1, "x axis", 0.66, 0.185, 0.10, 1.0),
    (1, "y axis", 0.082, 0.42, 0.10, 1.0),
    (1, "PITCH at 0 degrees: its peak", 0.513, 0.826, 0.20, 1.0),
    (1, "HEAVE at 0 degrees: its peak", 0.513, 0.569, 0.15, 1.0),
    (1, "nothing above the peaks", 0.58, 0.75, 0.0, 0.02),
    (1, "legend row HEAVE Dir=0.0", 0.06, 0.085, 0.08, 1.0),
    (1, "legend row PITCH Dir=90.0", 0.06, 0.022, 0.08, 1.0),
    (2, "page title", 0.50, 0.915, 0.05, 1.0),
    (2, "term (5,5) at 1.4 rad/s", 0.95, 0.85, 0.20, 1.0),
    (2, "term (1,1) at 0.2 rad/s", 0.082, 0.29, 0.20, 1.0),
    (2, "nothing at the upper left", 0.20, 0.75, 0.0, 0.02),
    (2, "legend title", 0.06, 0.11, 0.08, 1.0),
    (2, "legend row (5,5)", 0.06, 0.03, 0.08, 1.0),
    (2, "y title of the units", 0.05, 0.86, 0.05, 1.0),
    (3, "page title", 0.50, 0.915, 0.05, 1.0),
    (3, "the component and direction line", 0.35, 0.885, 0.03, 1.0),
    (3, "section 1", 0.082, 0.19, 0.20, 1.0),
    (3, "section 2", 0.515, 0.45, 0.20, 1.0),
    (3, "section 3", 0.95, 0.715, 0.20, 1.0),
    (3, "only the dotted grid away from the curve", 0.30, 0.70, 0.0, 0.12),
    (3, "y title of the component", 0.03, 0.60, 0.08, 1.0),
    (3, "legend row Freq=1.400", 0.06, 0.03, 0.08, 1.0),
    # PLOT draws the last display again.
    (4, "section 3", 0.95, 0.715, 0.20, 1.0),
    (4, "page title", 0.50, 0.915, 0.05, 1.0),
]

# The same model reopened (tests/data/response_graphs_reopened.cmd): page 1 the stored
# sectional force diagram drawn by PLOT, page 2 the amplitude of ROLL at 90 degrees.
RESPONSE_REOPENED_PROBES = [
    (1, "page title", 0.50, 0.915, 0.05, 1.0),
    (1, "section 1", 0.082, 0.19, 0.20, 1.0),
    (1, "section 3", 0.95, 0.715, 0.20, 1.0),
    (1, "only the dotted grid away from the curve", 0.30, 0.70, 0.0, 0.12),
    (2, "page title", 0.50, 0.915, 0.05, 1.0),
    (2, "ROLL at 90 degrees: its peak", 0.515, 0.859, 0.20, 1.0),
    (2, "ROLL at 0.2 rad/s", 0.082, 0.20, 0.20, 1.0),
    (2, "nothing beside the peak", 0.75, 0.75, 0.0, 0.02),
    (2, "legend row ROLL Dir=90.0", 0.06, 0.03, 0.08, 1.0),
]

# The long-term response example (examples/long-term-vessel.jnl, PostScript): page 1
# HEAVE and PITCH against the probability level in three directions and all of them,
# page 2 HEAVE at 10^-8 against the wave direction, page 3 the same again by PLOT.
VESSEL_LONG_TERM_PROBES = [
    (1, "frame border, left", 0.0, 0.50, 0.15, 1.0),
    (1, "page title", 0.50, 0.915, 0.05, 1.0),
    (1, "highest curve at 10^-10", 0.708, 0.808, 0.03, 1.0),
    (1, "highest curve at 10^-6", 0.462, 0.659, 0.15, 1.0),
    (1, "lowest curves near 10^-2", 0.123, 0.136, 0.03, 1.0),
    (1, "legend rows at the right", 0.846, 0.77, 0.08, 1.0),
    (1, "nothing above the curves", 0.31, 0.77, 0.0, 0.02),
    (2, "page title", 0.50, 0.915, 0.05, 1.0),
    (2, "probability level line", 0.50, 0.892, 0.05, 1.0),
    (2, "HEAVE from head seas", 0.097, 0.815, 0.03, 1.0),
    (2, "HEAVE in beam seas", 0.472, 0.533, 0.15, 1.0),
    (2, "HEAVE towards following seas", 0.836, 0.185, 0.03, 1.0),
    (2, "nothing above the line", 0.77, 0.74, 0.0, 0.02),
    (2, "legend row HEAVE", 0.10, 0.03, 0.08, 1.0),
    # PLOT draws the last display again.
    (3, "probability level line", 0.50, 0.892, 0.05, 1.0),
    (3, "HEAVE in beam seas", 0.472, 0.533, 0.15, 1.0),
    (3, "nothing above the line", 0.77, 0.74, 0.0, 0.02),
]

# The same model reopened (tests/data/vessel_long_term_reopened.cmd): page 1 the
# stored display drawn by PLOT, page 2 PITCH against the probability level.
VESSEL_LONG_TERM_REOPENED_PROBES = [
    (1, "probability level line", 0.50, 0.892, 0.05, 1.0),
    (1, "HEAVE in beam seas", 0.472, 0.533, 0.15, 1.0),
    (1, "nothing above the line", 0.77, 0.74, 0.0, 0.02),
    (2, "page title", 0.50, 0.915, 0.05, 1.0),
    (2, "PITCH in head seas at 10^-6", 0.513, 0.667, 0.03, 1.0),
    (2, "PITCH in following seas at 10^-10", 0.95, 0.33, 0.03, 1.0),
    (2, "nothing above the curves", 0.25, 0.80, 0.0, 0.02),
    (2, "legend rows below the graph", 0.10, 0.06, 0.08, 1.0),
]

# The hidden-surface display of the plate (examples/model-hidden-plot.jnl, PostScript):
# page 1 the turned plate in grey shades with element numbers, page 2 the same view
# as a wire frame. Probes with "level" measure the mean grey of their window (0
# black, 1 white) instead of the share of ink.
MODEL_HIDDEN_PROBES = [
    (1, "frame border, left", 0.0, 0.49, 0.15, 1.0),
    (1, "title line: program and version", 0.077, 0.987, 0.05, 1.0),
    (1, "monitor box: model name", 0.87, 0.948, 0.15, 1.0),
    (1, "shaded face at the back, grey", 0.308, 0.64, 0.45, 0.75, 3, "level"),
    (1, "shaded face at the right, grey", 0.771, 0.692, 0.45, 0.75, 3, "level"),
    (1, "shaded face at the front, grey", 0.668, 0.332, 0.45, 0.75, 3, "level"),
    (1, "element number 5001 over its face", 0.221, 0.285, 0.0, 0.45, 4, "level"),
    (1, "element number 5036 over its face", 0.789, 0.206, 0.0, 0.45, 4, "level"),
    (1, "empty above the plate", 0.514, 0.923, 0.0, 0.02),
    (1, "empty below the plate", 0.514, 0.049, 0.0, 0.02),
    (1, "empty left of the plate", 0.077, 0.486, 0.0, 0.02),
    (2, "wire frame: inside an element, white", 0.308, 0.64, 0.0, 0.02),
    (2, "wire frame: inside another, white", 0.668, 0.332, 0.0, 0.02),
    (2, "no element number", 0.221, 0.285, 0.0, 0.02),
    (2, "a grid line", 0.386, 0.396, 0.15, 1.0),
    (2, "monitor box: model name", 0.87, 0.948, 0.15, 1.0),
    (2, "frame border, right", 1.0, 0.49, 0.15, 1.0),
]

# The spectrum, short-term, speed-reduction and second-order graphs
# (examples/spectrum-graphs.jnl) on PostScript: page 1 two heave spectra with the
# block of the parameters they share, page 2 one pitch spectrum with all its
# parameters, page 3 a co-spectrum, page 4 two short-term responses, page 5 a
# speed-reduction curve, pages 6 and 7 a second-order force as a surface and as
# contours, page 8 two cut curves, page 9 the same drawn by PLOT.
SPECTRUM_GRAPH_PROBES = [
    (1, "frame border, left", 0.0, 0.50, 0.10, 1.0),
    (1, "title line: program and version", 0.08, 0.979, 0.15, 1.0),
    (1, "page title", 0.50, 0.915, 0.04, 1.0),
    (1, "x axis", 0.506, 0.131, 0.15, 1.0),
    (1, "peak of heave in the JONSWAP sea", 0.455, 0.820, 0.12, 1.0),
    (1, "nothing right of the peaks", 0.761, 0.753, 0.0, 0.05),
    (1, "parameter block: identical parameters", 0.871, 0.054, 0.12, 1.0),
    (2, "parameter block: names", 0.838, 0.167, 0.12, 1.0),
    (2, "parameter block: values", 0.961, 0.118, 0.20, 1.0),
    (2, "pitch spectrum", 0.514, 0.774, 0.06, 1.0),
    (3, "co-spectrum at its peak", 0.506, 0.843, 0.15, 1.0),
    (3, "parameter block: names", 0.838, 0.136, 0.20, 1.0),
    (3, "parameter block: values", 0.938, 0.118, 0.25, 1.0),
    (4, "pitch at its highest", 0.450, 0.820, 0.12, 1.0),
    (4, "heave at its highest", 0.458, 0.378, 0.12, 1.0),
    (4, "nothing between the curves", 0.607, 0.625, 0.0, 0.05),
    (5, "speed-reduction line", 0.470, 0.506, 0.07, 1.0),
    (5, "no parameter block", 0.871, 0.054, 0.0, 0.02),
    (6, "surface mesh", 0.522, 0.527, 0.12, 1.0),
    (6, "nothing above the surface", 0.144, 0.856, 0.0, 0.02),
    (7, "contour line", 0.298, 0.450, 0.12, 1.0),
    (7, "no contour at the top right", 0.761, 0.753, 0.0, 0.05),
    (8, "sum force at 1.0 rad/s", 0.943, 0.820, 0.12, 1.0),
    (8, "difference force", 0.514, 0.221, 0.15, 1.0),
    # PLOT draws the last display again.
    (9, "sum force at 1.0 rad/s", 0.943, 0.820, 0.12, 1.0),
    (9, "difference force", 0.514, 0.221, 0.15, 1.0),
]

PROBE_TABLES = {"sn_curve_plot": PROBES, "model_plot": MODEL_PROBES, "model_hidden_plot": MODEL_HIDDEN_PROBES,
                "specific_point_plot": SPECIFIC_POINT_PROBES, "response_graphs": RESPONSE_GRAPH_PROBES,
                "response_graphs_reopened": RESPONSE_REOPENED_PROBES, "spectrum_graphs": SPECTRUM_GRAPH_PROBES,
                "vessel_long_term": VESSEL_LONG_TERM_PROBES,
                "vessel_long_term_reopened": VESSEL_LONG_TERM_REOPENED_PROBES}

# The least ink of the PostScript probes, by probe table.
PS_LEAST_TABLES = {"sn_curve_plot": PS_LEAST}


def write_png(path, rows, colour=False):
    """Writes rows of grey levels, or of RGB triples when colour, as an RGB PNG."""
    h, w = len(rows), len(rows[0]) // (3 if colour else 1)
    raw = b"".join(b"\x00" + (bytes(r) if colour else bytes(v for g in r for v in (g, g, g))) for r in rows)

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render_drawings(svg_text, rsvg, tmp):
    """The drawing of each page, rendered alone: the SVG's view is set to its square."""
    head_end = svg_text.index(">") + 1
    head = svg_text[:head_end]
    box = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', head)
    if not box:
        raise SystemExit("plot_check: unexpected SVG head: " + head)
    pages = int(round(float(box.group(1)) / 80.0))
    side = (VIEW[1] - VIEW[0]) * 80.0
    out = []
    for p in range(pages):
        x0, y0 = p * 80.0 + VIEW[0] * 80.0, 80.0 - side
        page_head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">' % (
            SIDE, SIDE, x0, y0, side, side)
        svg, png = os.path.join(tmp, "page%d.svg" % p), os.path.join(tmp, "page%d.png" % p)
        with open(svg, "w") as f:
            f.write(page_head + svg_text[head_end:])
        subprocess.run([rsvg, svg, "-b", "white", "-o", png], check=True)
        out.append(read_png(png))
    return out


def ink(rows, u, v, half=3):
    cx, cy = int(u * (SIDE - 1)), int((1.0 - v) * (SIDE - 1))
    dark = total = 0
    for yy in range(max(cy - half, 0), min(cy + half + 1, SIDE)):
        for xx in range(max(cx - half, 0), min(cx + half + 1, SIDE)):
            total += 1
            dark += rows[yy][xx] < 200
    return dark / max(total, 1)


def level(rows, u, v, half=3):
    """The mean grey of the window around (u, v): 0 black, 1 white."""
    cx, cy = int(u * (SIDE - 1)), int((1.0 - v) * (SIDE - 1))
    values = [rows[yy][xx] for yy in range(max(cy - half, 0), min(cy + half + 1, SIDE))
              for xx in range(max(cx - half, 0), min(cx + half + 1, SIDE))]
    return sum(values) / (255.0 * max(len(values), 1))


def probe(pages, label, probes, least=None):
    failed = 0
    for p in probes:
        page, what, u, v, low, high = p[:6]
        low = (least or {}).get((page, what), low)
        if page > len(pages):
            print("%s page %d missing" % (label, page))
            failed += 1
            continue
        value = level(pages[page - 1], u, v, *p[6:7]) if p[7:] == ("level",) else ink(pages[page - 1], u, v, *p[6:])
        good = low <= value <= high
        failed += not good
        print("%-9s %d %-36s %5.2f %s" % (label, page, what, value, "ok" if good else "OUT OF %.2f..%.2f" % (low, high)))
    return failed


def ghostscript(gs, device, path, *options):
    """Ghostscript's output on stdout and stderr of one run; any failure ends the check."""
    run = subprocess.run([gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device] + list(options) +
                         [path], capture_output=True)
    if run.returncode != 0:
        raise SystemExit("ghostscript %s on %s failed (%d): %s %s" % (device, path, run.returncode,
                                                                     run.stdout, run.stderr))
    return (run.stdout + run.stderr).decode("latin-1")


def bounding_box_check(gs, plot, data):
    """The file's %%BoundingBox against the ink found by the bbox device: 0 or 1 failure."""
    stated = re.findall(rb"(?m)^%%BoundingBox: *([-0-9. ]+)$", data)
    if not stated:
        print("no %%BoundingBox with numbers in " + plot)
        return 1, None
    box = [float(v) for v in stated[-1].split()]
    found = re.search(r"%%HiResBoundingBox: *([-0-9. ]+)", ghostscript(gs, "bbox", plot))
    if len(box) != 4 or not found:
        print("bounding box: stated %s, found %s" % (box, found and found.group(1)))
        return 1, None
    ink = [float(v) for v in found.group(1).split()]
    worst = max(abs(a - b) for a, b in zip(box, ink))
    print("bounding box: stated %s, ink %s, %.2f pt apart %s"
          % (box, ["%.2f" % v for v in ink], worst, "ok" if worst <= 1.0 else "MORE THAN 1 PT"))
    return (1 if worst > 1.0 else 0), box


def read_ppm(path):
    """The RGB rows of a binary PPM file."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    return [data[pos + y * width * 3:pos + (y + 1) * width * 3] for y in range(height)]


def postscript_pages(gs, data, box, tmp, colour=False):
    """Each page rendered alone, cut to the bounding box and turned upright, as rows of
    grey levels, or of RGB triples when colour."""
    first, trailer = data.find(b"\n%%Page:"), data.find(b"\n%%Trailer")
    if first < 0 or trailer < first:
        raise SystemExit("plot_check: no pages or no trailer in the PostScript file")
    parts = [p for p in re.split(rb"(?m)^(?=%%Page:)", data[first + 1:trailer + 1]) if p.strip()]
    dpi = SIDE * 72.0 / (box[2] - box[0])
    n = 3 if colour else 1
    pages = []
    for k, part in enumerate(parts):
        ps, image = os.path.join(tmp, "page%d.ps" % k), os.path.join(tmp, "page%d.pnm" % k)
        with open(ps, "wb") as out:
            out.write(data[:first + 1] + part + data[trailer + 1:] + b"\nshowpage\n")
        said = ghostscript(gs, "ppmraw" if colour else "pgmraw", ps, "-r%.4f" % dpi,
                           "-dDEVICEWIDTHPOINTS=%d" % (box[2] + 36), "-dDEVICEHEIGHTPOINTS=%d" % (box[3] + 36),
                           "-dFIXEDMEDIA", "-sOutputFile=" + image)
        if said:
            raise SystemExit("ghostscript on page %d: %s" % (k + 1, said))
        raster = read_ppm(image) if colour else read_pgm(image)
        k0, top, width = dpi / 72.0, len(raster), len(raster[0]) // n
        x0, y0 = int(round(box[0] * k0)), top - int(round(box[3] * k0))
        # The drawing's up is the paper's right: its row r is the paper's column
        # x0 + SIDE - 1 - r, its column c the paper's row y0 + c.
        rows = []
        for r in range(SIDE):
            x = min(x0 + SIDE - 1 - r, width - 1)
            rows.append(b"".join(bytes(raster[min(y0 + c, top - 1)][n * x:n * x + n]) for c in range(SIDE)))
        pages.append(rows)
    return pages


def postscript(plot, gs, reference, table="sn_curve_plot"):
    data = open(plot, "rb").read()
    said = ghostscript(gs, "nullpage", plot)
    failed = 0
    if said:
        print("ghostscript nullpage said: " + said)
        failed += 1
    else:
        print("ghostscript nullpage: no error")
    bad, box = bounding_box_check(gs, plot, data)
    failed += bad
    if box is None:
        return failed
    with tempfile.TemporaryDirectory() as tmp:
        pages = postscript_pages(gs, data, box, tmp)
    return failed + compare_renders(plot, pages, os.path.join(reference, "postscript"), PROBE_TABLES[table],
                                    PS_LEAST_TABLES.get(table))


def neutral(plot, neutral2svg, rsvg, reference, table="sn_curve_plot"):
    probes = PROBE_TABLES[table]
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "plot.svg")
        subprocess.run([neutral2svg, plot, svg, "--scale", str(SCALE)], check=True)
        with open(svg) as f:
            pages = render_drawings(f.read(), rsvg, tmp)
    return compare_renders(plot, pages, reference, probes)


def compare_renders(plot, pages, reference, probes, least=None):
    """The renders written beside the plot file, probed, and the references probed: failures."""
    folder = os.path.dirname(os.path.abspath(plot))
    for k, page in enumerate(pages):
        write_png(os.path.join(folder, "page%d.png" % (k + 1)), page)
    failed = probe(pages, "render", probes, least)
    refs = []
    for k in range(len(pages)):
        path = os.path.join(reference, "page%d.png" % (k + 1))
        if os.path.exists(path):
            refs.append(read_png(path))
    if len(refs) != len(pages):
        print("reference renders: %d of %d pages" % (len(refs), len(pages)))
        failed += 1
    else:
        failed += probe(refs, "reference", probes, least)
    print("%d probes failed" % failed)
    return failed


# The texts of each page, left out of the overlap: (u0, v0, u1, v1) in the drawing.
TEXTS = {
    1: [(0.0, 0.955, 1.0, 1.0),      # title line
        (0.30, 0.88, 0.70, 0.94),    # page title
        (0.0, 0.0, 0.075, 1.0),      # y labels and title
        (0.0, 0.0, 1.0, 0.132),      # x labels, x title, legend
        (0.0, 0.93, 0.15, 0.955)],   # "Stress"
    2: [(0.0, 0.955, 1.0, 1.0),
        (0.30, 0.88, 0.70, 0.94),
        (0.0, 0.0, 0.075, 1.0),
        (0.0, 0.0, 1.0, 0.05),       # the slanted x labels
        (0.0, 0.93, 0.15, 0.955),
        (0.62, 0.60, 0.90, 0.87)],   # legend and parameter block
    3: [(0.0, 0.955, 1.0, 1.0),
        (0.20, 0.86, 0.80, 0.94),    # page title and the function's description
        (0.0, 0.0, 0.075, 1.0),
        (0.0, 0.0, 1.0, 0.05),       # x labels and title
        (0.0, 0.93, 0.15, 0.955)],
}
OVERLAP = 0.90


def ink_box(dark, width, height):
    """The box (x0, y0, x1, y1) of a raster's ink: the drawing frame."""
    xs, ys = [], []
    for y in range(height):
        for x in range(width):
            if dark(x, y):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def fitted(dark, width, height):
    """The raster as (dark, pixel of (u, v), inside) fitted to its ink's box, or None when blank.

    The drawing is square: its width is the ink's, and it hangs from the ink's top, so a
    viewer that cuts the page's foot (LibreOffice puts the square on a wide, low page)
    keeps the rest of the drawing in place; what lies off the raster is not compared.
    """
    box = ink_box(dark, width, height)
    if box is None:
        return None
    x0, y0, x1, _ = box
    side = x1 - x0

    def pixel(u, v):
        return int(round(x0 + u * side)), int(round(y0 + (1.0 - v) * side))

    def inside(x, y):
        return 0 <= x < width and 0 <= y < height
    return dark, pixel, inside


def rows_dark(rows):
    height, width = len(rows), len(rows[0])
    return (lambda x, y: 0 <= x < width and 0 <= y < height and rows[y][x] < 230), width, height


def in_text(page, u, v):
    return any(u0 <= u <= u1 and v0 <= v <= v1 for u0, v0, u1, v1 in TEXTS.get(page, []))


def overlap_page(page, a, b, steps=SIDE):
    """The shares of a's ink found in b and of b's found in a, sampled over the drawing."""
    (a_dark, a_pixel, a_inside), (b_dark, b_pixel, b_inside) = a, b
    a_ink = a_found = b_ink = b_found = 0
    for j in range(steps + 1):
        for i in range(steps + 1):
            u, v = i / steps, j / steps
            if in_text(page, u, v):
                continue
            ax, ay = a_pixel(u, v)
            bx, by = b_pixel(u, v)
            if not (a_inside(ax, ay) and b_inside(bx, by)):
                continue
            if a_dark(ax, ay):
                a_ink += 1
                a_found += near(b_dark, bx, by)
            if b_dark(bx, by):
                b_ink += 1
                b_found += near(a_dark, ax, ay)
    return a_ink, a_found / max(a_ink, 1), b_ink, b_found / max(b_ink, 1)


def hpgl2_pages(plot, hp2xx, tmp):
    """Each page of the HP-GL/2 file, its PCL wrapper off, rendered by hp2xx."""
    data = open(plot, "rb").read()
    parts = re.findall(rb"\x1b%0B(.*?)\x1b%0A", data, re.S)
    if not parts or b"SP" not in parts[0]:
        raise SystemExit("plot_check: no HP-GL/2 pages in " + plot)
    # The first page sets the plotter up; a page rendered alone needs that too.
    start = parts[0][:parts[0].index(b"SP")]
    pages = []
    for k, part in enumerate(parts):
        hgl, pbm = os.path.join(tmp, "page%d.hgl" % k), os.path.join(tmp, "page%d.pbm" % k)
        with open(hgl, "wb") as out:
            out.write(part if k == 0 else start + part)
        side = SIDE * 25.4 / 100.0
        subprocess.run([hp2xx, "-q", "-m", "pbm", "-d", "100", "-w", "%.2f" % side, "-h", "%.2f" % side,
                        "-f", pbm, hgl], check=True)
        width, height, dark = read_pnm(pbm)
        pages.append(fitted(dark, width, height))
    return pages


def cgm_pages(plot, soffice, pdftoppm, tmp):
    """The pictures of the binary CGM file as LibreOffice imports them, one per PDF page."""
    cgm = os.path.join(tmp, "plot.cgm")
    with open(cgm, "wb") as out:
        out.write(open(plot, "rb").read())
    env = dict(os.environ, HOME=tmp)  # a profile of its own
    subprocess.run([soffice, "--headless", "--convert-to", "pdf", "--outdir", tmp, cgm], check=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    pdf = os.path.join(tmp, "plot.pdf")
    if not os.path.exists(pdf):
        raise SystemExit("plot_check: LibreOffice did not import " + plot)
    subprocess.run([pdftoppm, "-r", "100", "-gray", pdf, os.path.join(tmp, "cgm")], check=True)
    pages = []
    for name in sorted(f for f in os.listdir(tmp) if f.startswith("cgm") and f.endswith(".pgm")):
        width, height, dark = read_pnm(os.path.join(tmp, name))
        pages.append(fitted(dark, width, height))
    return pages


def overlap(ps_plot, gs, kind, plot, *tools):
    data = open(ps_plot, "rb").read()
    bad, box = bounding_box_check(gs, ps_plot, data)
    if box is None:
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        ps = [fitted(*rows_dark(rows)) for rows in postscript_pages(gs, data, box, tmp)]
        other = hpgl2_pages(plot, *tools, tmp) if kind == "hpgl2" else cgm_pages(plot, *tools, tmp)
    failed = 0
    if len(other) != len(ps):
        print("%s pages: %d, PostScript pages: %d" % (kind, len(other), len(ps)))
        failed += 1
    for k, (a, b) in enumerate(zip(ps, other)):
        if a is None or b is None:
            print("page %d: a blank raster" % (k + 1))
            failed += 1
            continue
        a_ink, a_share, b_ink, b_share = overlap_page(k + 1, a, b)
        good = a_ink >= 1000 and b_ink >= 1000 and a_share >= OVERLAP and b_share >= OVERLAP
        failed += not good
        print("page %d: PostScript ink %d, found in %s %.3f; %s ink %d, found in PostScript %.3f (at least %.2f) %s"
              % (k + 1, a_ink, kind, a_share, kind, b_ink, b_share, OVERLAP, "ok" if good else "FAILED"))
    return failed


def main():
    if len(sys.argv) >= 7 and sys.argv[1] == "overlap":
        failed = overlap(*sys.argv[2:])
        print("%d checks failed" % failed)
        return 1 if failed else 0
    if len(sys.argv) in (6, 7) and sys.argv[1] == "neutral":
        return 1 if neutral(*sys.argv[2:]) else 0
    if len(sys.argv) in (5, 6) and sys.argv[1] == "postscript":
        failed = postscript(*sys.argv[2:])
        print("%d checks failed" % failed)
        return 1 if failed else 0
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
