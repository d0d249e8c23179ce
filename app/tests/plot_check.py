#!/usr/bin/env python3
"""Checks the plot file of an end-to-end run by rendering it and probing the renders.

PostScript plot file (postscript), read as its users' tools read it, the whole file
as it is: its header holds the bounding box, the same as its trailer's (an EPS reader
reads the header's only); Ghostscript's bbox device finds the ink of every page inside
it, touching it within 1 point on every side; one Ghostscript run (no -q, as a user
runs it) renders every page, ends with status 0 and says nothing on its error stream;
so does one run with -dEPSCrop, whose page is the declared box, for a file of one
drawing, the only kind whose first line says EPSF; ps2pdf turns
the file into a PDF of the same number of pages, rendered by pdftoppm, a landscape
page turned upright. Each drawing, cut out by the box (the landscape drawing turned
upright from the paper, where its up is the paper's left), is written as a PNG beside
the plot file (page1.png ..., and pdf-page1.png ... from the PDF) and probed, from both
renderers, like the neutral renders below, against the reviewed renders in
REFERENCE-DIR/postscript: a page too many or too few fails.

The neutral plot file is turned into SVG by neutral2svg (one page per frame, side by
side, each the part of the paper the drawings take: A4 is 25.35 x 19.5 units); the
drawing of each frame lies in the square in the middle of its page, as high as the
page (the device viewport of the neutral plot file, 195 mm of paper on A4). Each
drawing is rendered alone by rsvg-convert
and written as a PNG beside the plot file (for a person to look at), and the
probes look for ink, or its absence, in small windows at places whose content is
known: the curves, the axes, a label, the frame and its title line, the legend and
the parameter block. The probes are checked on the committed reference renders too,
which a person looked at once, so they describe what was looked at; the references
are never regenerated from a new render.

The same drawings on another plot device (overlap): the whole HP-GL/2 file rendered by
hp2xx (a page of each picture), or the binary CGM file imported by
LibreOffice (headless conversion to PDF, pdftoppm to PNG), agrees with the PostScript
renders in ink: each drawing must lie whole on its page (its frame square and clear
of the page's edges), each raster is fitted to its own ink's box (the drawing frame)
and what one inks the other must ink within two pixels, outside the texts (each device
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
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "testsheet"))
from sheet_probe import read_png  # noqa: E402
from sheet_overlap import near, read_pnm  # noqa: E402

SCALE = 20                 # pixels per paper unit
SQUARE = 19.5              # paper units of the drawing's square on A4
SIDE = int(round(SQUARE * SCALE))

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
    (2, "stochastic-mean curve", 0.390, 0.500, 0.45, 1.0),
    (2, "deterministic curve", 0.383, 0.468, 0.45, 1.0),
    (2, "y axis", 0.081, 0.486, 0.20, 1.0),
    # The X title under the tilted labels raises the X axis.
    (2, "x axis", 0.386, 0.093, 0.20, 1.0),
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
    # The axes leave room round the points: each marker lies whole inside them.
    (1, "marker of P1 at (5, 12)", 0.878, 0.765, 0.15, 1.0),
    (1, "marker of P2 at (-4, 2)", 0.224, 0.244, 0.15, 1.0),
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
    (1, "lowest curves near 10^-2", 0.123, 0.136, 0.03, 1.0, 4),  # 9 x 9: the dotted curve's dots lie apart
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
    (1, "x axis", 0.506, 0.131, 0.15, 1.0, 4),  # the axis line and the tops of its labels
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
    (5, "speed-reduction line", 0.470, 0.535, 0.07, 1.0),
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

# Dotted and dash-dotted curves leave one pixel or two in a probe's window, as the
# pixel grid of the page falls on them: the least ink of those probes is one pixel.
VESSEL_LONG_TERM_PS_LEAST = {
    (1, "highest curve at 10^-10"): 0.02,
    (1, "lowest curves near 10^-2"): 0.01,  # one pixel of its 9 x 9 window
}
SPECTRUM_GRAPH_PS_LEAST = {
    (2, "pitch spectrum"): 0.02,
}

# The least ink of the PostScript probes, by probe table.
PS_LEAST_TABLES = {"sn_curve_plot": PS_LEAST, "vessel_long_term": VESSEL_LONG_TERM_PS_LEAST,
                   "spectrum_graphs": SPECTRUM_GRAPH_PS_LEAST}

# The axis titles of every graph page, by probe table: each title's text fills its
# box (u0, v0, u1, v1), which lies whole inside the drawing. A "text" probe measures
# the share of the box's columns that hold ink (of its rows, for a title that reads
# upwards): 0.7 and more for a line of text, about half for tilted labels that merely
# cross the box, 0 for a title clipped away. The titles of the surface (page 6 of the spectrum
# graphs) run slanted along the 3-D axes: their probes look for ink on the words.
def _title(page, what, u0, v0, u1, v1, least=0.65):
    return (page, what, u0, v0, least, 1.0, u1, v1, "text")


def _same_titles(titles, pages):
    """The titles of one page again on other pages that repeat its layout (PLOT)."""
    return [(page,) + t[1:] for page in pages for t in titles]


_SN_TITLES = [
    _title(1, "x title Number of cycles", 0.792, 0.087, 0.949, 0.100),
    _title(1, "y title Stress", 0.028, 0.810, 0.039, 0.866),
    # Under the tilted labels of the single curve (it was once clipped away).
    _title(2, "x title Number of cycles", 0.473, 0.008, 0.630, 0.021),
    _title(2, "y title Stress", 0.028, 0.810, 0.039, 0.866),
    _title(3, "x title Relative wave direction", 0.663, 0.008, 0.949, 0.021),
    _title(3, "y title Weight", 0.028, 0.787, 0.044, 0.841),
]
_ANGULAR_FREQUENCY = "x title Angular Frequency (rad/s)"
_ENERGY_DENSITY = "y title Energy density"
_SPECTRUM_TITLES = [
    _title(1, _ANGULAR_FREQUENCY, 0.704, 0.087, 0.949, 0.100),
    _title(1, _ENERGY_DENSITY, 0.028, 0.620, 0.044, 0.866),
    _title(2, _ANGULAR_FREQUENCY, 0.704, 0.206, 0.949, 0.221),
    _title(2, _ENERGY_DENSITY, 0.028, 0.620, 0.044, 0.866),
    _title(3, _ANGULAR_FREQUENCY, 0.702, 0.167, 0.949, 0.180),
    _title(3, _ENERGY_DENSITY, 0.028, 0.620, 0.044, 0.866),
    _title(4, "x title Zero upcrossing period (s)", 0.694, 0.087, 0.949, 0.100),
    _title(4, "y title Significant response", 0.028, 0.530, 0.044, 0.866),
    # The titles the example gives the speed-reduction curve, whose own are blank.
    _title(5, "x title Significant wave height (m)", 0.684, 0.067, 0.949, 0.080),
    _title(5, "y title Froude number", 0.028, 0.740, 0.039, 0.866),
    (6, "surface: x title on its axis", 0.368, 0.182, 0.20, 1.0),
    (6, "surface: y title on its axis", 0.730, 0.230, 0.20, 1.0),
    _title(6, "surface: z title Amplitude", 0.136, 0.483, 0.147, 0.550),
    _title(7, "x title Angular Frequency (rad/s)", 0.704, 0.008, 0.949, 0.021),
    _title(7, "y title Angular Frequency (rad/s)", 0.028, 0.596, 0.044, 0.841),
] + _same_titles([
    _title(8, "x title Angular Frequency for second direction", 0.494, 0.087, 0.951, 0.100),
    _title(8, "y title Amplitude", 0.028, 0.756, 0.044, 0.843),
], [8, 9])
_AMPLITUDE_TITLES = [
    _title(1, _ANGULAR_FREQUENCY, 0.704, 0.126, 0.949, 0.141),
    _title(1, "y title Amplitude", 0.028, 0.781, 0.044, 0.866),
]
_SECTIONAL_TITLES = [
    _title(3, "x title Section number", 0.812, 0.129, 0.949, 0.139),
    _title(3, "y title Bending moment about Y axis", 0.028, 0.576, 0.039, 0.841),
]
_RESPONSE_TITLES = _AMPLITUDE_TITLES + [
    _title(2, _ANGULAR_FREQUENCY, 0.704, 0.126, 0.949, 0.141),
    _title(2, "y title Mass", 0.028, 0.830, 0.039, 0.866),
] + _same_titles(_SECTIONAL_TITLES, [3, 4])
_RESPONSE_REOPENED_TITLES = _same_titles(_SECTIONAL_TITLES, [1]) + [
    _title(2, _ANGULAR_FREQUENCY, 0.702, 0.067, 0.949, 0.080),
    _title(2, "y title Amplitude", 0.028, 0.781, 0.044, 0.866),
]
_DIRECTION_TITLES = [
    _title(2, "x title Wave Direction", 0.812, 0.090, 0.951, 0.100),
    _title(2, "y title Response", 0.028, 0.766, 0.044, 0.843),
]
_VESSEL_TITLES = [
    _title(1, "x title -Log10(Prob)", 0.594, 0.008, 0.707, 0.021),
    _title(1, "y title Response", 0.028, 0.792, 0.044, 0.866),
] + _same_titles(_DIRECTION_TITLES, [2, 3])
_VESSEL_REOPENED_TITLES = _same_titles(_DIRECTION_TITLES, [1]) + [
    _title(2, "x title -Log10(Prob)", 0.833, 0.147, 0.949, 0.159),
    _title(2, "y title Response", 0.028, 0.792, 0.044, 0.866),
]
_SPECIFIC_POINT_TITLES = [
    _title(1, "x title X", 0.943, 0.087, 0.951, 0.100),
    _title(1, "y title Z", 0.028, 0.861, 0.041, 0.869),
] + _same_titles([
    _title(2, "x title X", 0.943, 0.108, 0.951, 0.121),
    _title(2, "y title Y", 0.028, 0.835, 0.041, 0.846),
], [2, 3])
AXIS_TITLE_PROBES = {"sn_curve_plot": _SN_TITLES, "spectrum_graphs": _SPECTRUM_TITLES,
                     "response_graphs": _RESPONSE_TITLES, "response_graphs_reopened": _RESPONSE_REOPENED_TITLES,
                     "vessel_long_term": _VESSEL_TITLES, "vessel_long_term_reopened": _VESSEL_REOPENED_TITLES,
                     "specific_point_plot": _SPECIFIC_POINT_TITLES}
for _name, _titles in AXIS_TITLE_PROBES.items():
    PROBE_TABLES[_name] += _titles


def text_share(rows, u0, v0, u1, v1):
    """The share of the box's columns that hold ink, or of its rows when it is taller than wide."""
    x0, x1 = int(round(u0 * (SIDE - 1))), int(round(u1 * (SIDE - 1)))
    y0, y1 = int(round((1.0 - v1) * (SIDE - 1))), int(round((1.0 - v0) * (SIDE - 1)))
    if x1 - x0 >= y1 - y0:
        inked = [any(rows[y][x] < 200 for y in range(y0, y1 + 1)) for x in range(x0, x1 + 1)]
    else:
        inked = [any(rows[y][x] < 200 for x in range(x0, x1 + 1)) for y in range(y0, y1 + 1)]
    return sum(inked) / len(inked)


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
    pages = svg_text.count("<g transform=")
    width, side = float(box.group(1)) / max(pages, 1), float(box.group(2))
    out = []
    for p in range(pages):
        x0, y0 = p * width + (width - side) / 2.0, 0.0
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
        if p[-1] == "text":
            value = text_share(pages[page - 1], u, v, *p[6:8])
        elif p[7:] == ("level",):
            value = level(pages[page - 1], u, v, *p[6:7])
        else:
            value = ink(pages[page - 1], u, v, *p[6:])
        good = low <= value <= high
        failed += not good
        print("%-9s %d %-36s %5.2f %s" % (label, page, what, value, "ok" if good else "OUT OF %.2f..%.2f" % (low, high)))
    return failed


def run_tool(command):
    """Runs a tool as a user runs it: its exit status, standard output and error."""
    run = subprocess.run(command, capture_output=True)
    return run.returncode, run.stdout.decode("latin-1"), run.stderr.decode("latin-1")


def tool_path(gs, name):
    """A tool of the PostScript checks: beside Ghostscript (ps2pdf), else on the path."""
    beside = os.path.join(os.path.dirname(gs), name)
    found = beside if os.access(beside, os.X_OK) else shutil.which(name)
    if not found:
        raise SystemExit("plot_check: %s is not installed" % name)
    return found


def numbers(line):
    return [float(v) for v in line.split()]


def declared_box(data):
    """The box of the file's header and of its trailer, and whether the page is landscape.

    The header must hold the box itself (a file on disk is rewritten in place at its
    close), the same as the trailer's, since EPS readers read the header's only."""
    boxes = re.findall(rb"(?m)^%%BoundingBox: *(.*?) *$", data)
    comments = data[:data.find(b"%%EndComments")]
    landscape = b"\n%%Orientation: Landscape\n" in comments
    if len(boxes) != 2 or not re.fullmatch(rb"-?[0-9]+( -?[0-9]+){3}", boxes[0]) or boxes[0] != boxes[1]:
        print("bounding boxes of header and trailer: %s: NOT THE SAME NUMBERS" % boxes)
        return None, landscape
    box = numbers(boxes[0].decode())
    print("bounding box in the header and the trailer: %s%s" % (box, ", landscape" if landscape else ""))
    return box, landscape


def bounding_box_check(gs, plot, box):
    """The ink of every page, found by Ghostscript's bbox device, within the declared box
    and touching it within 1 point on every side: 0 or 1 failure."""
    status, _, said = run_tool([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", plot])
    found = [numbers(v) for v in re.findall(r"(?m)^%%HiResBoundingBox: *([-0-9. ]+)$", said)]
    other = [line for line in said.splitlines() if not line.startswith(("%%BoundingBox:", "%%HiResBoundingBox:"))]
    if status != 0 or other or not found:
        print("ghostscript bbox on %s: status %d, %s" % (plot, status, said))
        return 1
    ink = [min(b[0] for b in found), min(b[1] for b in found), max(b[2] for b in found), max(b[3] for b in found)]
    worst = max(abs(a - b) for a, b in zip(box, ink))
    print("ink of the %d pages %s, %.2f pt from the box %s"
          % (len(found), ["%.2f" % v for v in ink], worst, "ok" if worst <= 1.0 else "MORE THAN 1 PT"))
    return 1 if worst > 1.0 else 0


def read_ppm(path):
    """The rows of a binary PGM or PPM file (grey levels, or RGB triples)."""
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
    n = 3 if fields[0] == b"P6" else 1
    width, height = int(fields[1]), int(fields[2])
    return [data[pos + y * width * n:pos + (y + 1) * width * n] for y in range(height)]


def numbered(folder, prefix):
    """The files of the folder named prefix + number + extension, in page order."""
    names = [f for f in os.listdir(folder) if re.fullmatch(re.escape(prefix) + r"-?[0-9]+\.p[gpn]m", f)]
    return [os.path.join(folder, f) for f in sorted(names, key=lambda f: int(re.findall(r"[0-9]+", f)[-1]))]


def drawing_rows(raster, n, row0, col0, turned):
    """The drawing's square of SIDE pixels, upright, from a page raster (n values a pixel):
    its top-left corner at the raster's row0, col0. Turned: the drawing lies on the
    paper a quarter turn counter-clockwise (its up the paper's left), so its row r is the
    paper's column col0 + r and its column c the paper's row row0 + SIDE - 1 - c."""
    top, width = len(raster), len(raster[0]) // n
    rows = []
    for r in range(SIDE):
        if turned:
            x = min(max(col0 + r, 0), width - 1)
            rows.append(b"".join(bytes(raster[min(max(row0 + SIDE - 1 - c, 0), top - 1)][n * x:n * x + n])
                                 for c in range(SIDE)))
        else:
            line = raster[min(max(row0 + r, 0), top - 1)]
            rows.append(b"".join(bytes(line[n * min(max(col0 + c, 0), width - 1):][:n]) for c in range(SIDE)))
    return rows


def first_inked(raster, n, start):
    """The first raster column holding ink within two pixels of start: the frame line of
    a landscape drawing, whose pixel the rounding of the box's edge may miss by one."""
    height, width = len(raster), len(raster[0]) // n
    for p in sorted(range(start - 2, start + 3), key=lambda q: (abs(q - start), q)):
        if 0 <= p < width and any(raster[y][n * p] < 200 for y in range(0, height, 2)):
            return p
    return start


def gs_pages(gs, plot, box, landscape, tmp, colour):
    """Every page of the file as it is, rendered by one Ghostscript run (no -q, as a user
    runs it), which must end with status 0 and say nothing on its error stream; the
    drawing of each cut out by the declared box. Answers the failures and the drawings."""
    # A landscape drawing is cut out from its frame's first inked column and rendered a
    # pixel smaller than SIDE, so that the frame's partly inked pixels at both ends fit.
    dpi = (SIDE - (0.75 if landscape else 0.0)) * 72.0 / (box[2] - box[0])
    status, _, said = run_tool([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + ("ppmraw" if colour else "pgmraw"),
                                "-r%.4f" % dpi, "-sOutputFile=" + os.path.join(tmp, "gs-%d.pnm"), plot])
    if status != 0 or said:
        print("ghostscript on %s: status %d, error stream: %s" % (plot, status, said))
        return 1, []
    n, k = (3 if colour else 1), dpi / 72.0
    pages = []
    for path in numbered(tmp, "gs"):
        raster = read_ppm(path)
        top = len(raster) - int(round(box[3] * k))
        left = int(round(box[0] * k))
        pages.append(drawing_rows(raster, n, top, first_inked(raster, n, left) if landscape else left, landscape))
    print("ghostscript: status 0, no error, %d pages" % len(pages))
    return 0, pages


def version_check(data, pages):
    """The first line: a file of one drawing says it is an EPS file, one of several must
    not (a document program would place all its drawings over each other). Answers the
    failures."""
    first = data.split(b"\n", 1)[0].rstrip()
    eps = b" EPSF-" in first
    good = first.startswith(b"%!PS-Adobe-") and eps == (pages == 1)
    print("first line %r for %d drawing%s: %s" % (first.decode(errors="replace"), pages, "" if pages == 1 else "s",
                                                 "ok" if good else "WRONG"))
    return 0 if good else 1


def eps_crop_check(gs, plot, box, pages):
    """The file placed as an EPS by Ghostscript with -dEPSCrop: status 0, nothing on the
    error stream, every page the declared box (at 72 dots per inch, one pixel a point).
    Only a file of one drawing is an EPS file; one of several keeps its paper. Answers
    the failures."""
    if pages != 1:
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        status, _, said = run_tool([gs, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pgmraw", "-r72",
                                    "-sOutputFile=" + os.path.join(tmp, "crop-%d.pgm"), plot])
        sizes = [(len(r[0]), len(r)) for r in map(read_ppm, numbered(tmp, "crop"))]
    want = (round(box[2] - box[0]), round(box[3] - box[1]))
    good = status == 0 and not said and len(sizes) == pages and all(size == want for size in sizes)
    print("ghostscript -dEPSCrop: status %d, error stream %r, pages of %s points (the box %s) %s"
          % (status, said, sizes, want, "ok" if good else "FAILED"))
    return 0 if good else 1


def pdf_pages(gs, plot, box, landscape, tmp, colour):
    """The file turned into PDF by ps2pdf as it is, its pages rendered by pdftoppm (a
    landscape page must come out turned upright); the drawing of each cut out by the
    declared box. Answers the failures and the drawings."""
    pdf = os.path.join(tmp, "plot.pdf")
    status, _, said = run_tool([tool_path(gs, "ps2pdf"), plot, pdf])
    if status != 0 or said:
        print("ps2pdf on %s: status %d, error stream: %s" % (plot, status, said))
        return 1, []
    k = SIDE / (box[2] - box[0])
    status, _, said = run_tool([tool_path(gs, "pdftoppm"), "-r", "%.4f" % (72.0 * k), "-aa", "no", "-aaVector", "no"] +
                               ([] if colour else ["-gray"]) + [pdf, os.path.join(tmp, "pdf")])
    if status != 0:
        print("pdftoppm on the PDF of %s: status %d, %s" % (plot, status, said))
        return 1, []
    n = 3 if colour else 1
    failed, pages = 0, []
    for number, path in enumerate(numbered(tmp, "pdf")):
        raster = read_ppm(path)
        wide = len(raster[0]) // n > len(raster)
        if wide != landscape:
            print("PDF page %d is %s" % (number + 1, "wide" if wide else "tall") + ", the drawing is not upright")
            failed += 1
        # A page turned for the landscape drawing shows the paper's x down and its y across.
        if landscape:
            pages.append(drawing_rows(raster, n, int(round(box[0] * k)), int(round(box[1] * k)), False))
        else:
            pages.append(drawing_rows(raster, n, len(raster) - int(round(box[3] * k)), int(round(box[0] * k)), False))
    print("ps2pdf and pdftoppm: %d pages" % len(pages))
    return failed, pages


def postscript_renders(plot, gs, tmp, colour=False):
    """The checks of a PostScript plot file as its users' tools read it: its box in the
    header, the ink within it, the pages rendered by Ghostscript and by ps2pdf, the same
    number of them, and placed by Ghostscript with -dEPSCrop on pages of the box. Answers
    the failures and the two lists of drawings."""
    data = open(plot, "rb").read()
    box, landscape = declared_box(data)
    if box is None:
        return 1, [], []
    failed = bounding_box_check(gs, plot, box)
    bad, drawings = gs_pages(gs, plot, box, landscape, tmp, colour)
    failed += bad + eps_crop_check(gs, plot, box, len(drawings)) + version_check(data, len(drawings))
    bad, pdf = pdf_pages(gs, plot, box, landscape, tmp, colour)
    failed += bad
    stated = re.findall(rb"(?m)^%%Pages: ([0-9]+)$", data)
    if len(pdf) != len(drawings) or not stated or int(stated[-1]) != len(drawings):
        print("pages: %d by Ghostscript, %d by ps2pdf, %s stated" % (len(drawings), len(pdf), stated))
        failed += 1
    return failed, drawings, pdf


def postscript(plot, gs, reference, table="sn_curve_plot"):
    with tempfile.TemporaryDirectory() as tmp:
        failed, pages, pdf = postscript_renders(plot, gs, tmp)
    references = os.path.join(reference, "postscript")
    failed += compare_renders(plot, pages, references, PROBE_TABLES[table], PS_LEAST_TABLES.get(table))
    if pdf:
        failed += compare_renders(plot, pdf, references, PROBE_TABLES[table], PS_LEAST_TABLES.get(table), "pdf")
    return failed


def canvas_check(svg, rsvg, tmp):
    """The SVG opened whole, as its viewer opens it: the drawings fill its canvas, the
    ink of its first page reaching within 2 % of the canvas's top and bottom and of the
    first page's left edge (its square drawing centred on its page). Failures."""
    png = os.path.join(tmp, "whole.png")
    subprocess.run([rsvg, svg, "-b", "white", "-o", png], check=True)
    rows = read_png(png)
    height, width = len(rows), len(rows[0])
    pages = max(open(svg).read().count("<g transform="), 1)
    page = width // pages
    box = ink_box(lambda x, y: rows[y][x] < 200, page, height)
    if box is None:
        print("the SVG is blank: FAILED")
        return 1
    x0, y0, x1, y1 = box
    margin_x = (page - (y1 - y0)) / 2.0  # the square's margin on each side of its page
    good = y0 <= 0.02 * height and y1 >= 0.98 * (height - 1) and abs(x0 - margin_x) <= 0.02 * page
    print("SVG canvas %d x %d, %d pages; ink of page 1 from (%d, %d) to (%d, %d) %s"
          % (width, height, pages, x0, y0, x1, y1, "ok" if good else "FAILED"))
    return 0 if good else 1


def neutral(plot, neutral2svg, rsvg, reference, table="sn_curve_plot"):
    probes = PROBE_TABLES[table]
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "plot.svg")
        subprocess.run([neutral2svg, plot, svg, "--scale", str(SCALE)], check=True)
        failed = canvas_check(svg, rsvg, tmp)
        with open(svg) as f:
            pages = render_drawings(f.read(), rsvg, tmp)
    return failed + compare_renders(plot, pages, reference, probes)


def compare_renders(plot, pages, reference, probes, least=None, label="render"):
    """The renders written beside the plot file (page1.png, or pdf-page1.png for those of
    the PDF), probed, and the references probed: failures."""
    folder = os.path.dirname(os.path.abspath(plot))
    prefix = "" if label == "render" else label + "-"
    for k, page in enumerate(pages):
        write_png(os.path.join(folder, "%spage%d.png" % (prefix, k + 1)), page)
    failed = probe(pages, label, probes, least)
    if label != "render":
        print("%d probes failed" % failed)
        return failed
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
        (0.0, 0.0, 1.0, 0.09),       # the slanted x labels and the x title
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


def fitted(dark, width, height, page=True):
    """The raster as (dark, pixel of (u, v), inside, whole) fitted to its ink's box (the
    drawing frame), or None when blank. Whole: the drawing lies on the raster entire,
    square and, on a page (not a drawing already cut out by its box), clear of its
    edges, so that a viewer that cut off part of it fails the check."""
    box = ink_box(dark, width, height)
    if box is None:
        return None
    x0, y0, x1, y1 = box
    side_x, side_y = x1 - x0, y1 - y0
    clear = x0 > 0 and y0 > 0 and x1 < width - 1 and y1 < height - 1
    whole = (clear or not page) and abs(side_x - side_y) <= 0.015 * max(side_x, side_y)
    if not whole:
        print("the drawing is cut: its ink spans %d x %d pixels from (%d, %d) on a raster of %d x %d"
              % (side_x, side_y, x0, y0, width, height))

    def pixel(u, v):
        return int(round(x0 + u * side_x)), int(round(y1 - v * side_y))

    def inside(x, y):
        return 0 <= x < width and 0 <= y < height
    return dark, pixel, inside, whole


def rows_dark(rows):
    height, width = len(rows), len(rows[0])
    return (lambda x, y: 0 <= x < width and 0 <= y < height and rows[y][x] < 230), width, height


def in_text(page, u, v):
    return any(u0 <= u <= u1 and v0 <= v <= v1 for u0, v0, u1, v1 in TEXTS.get(page, []))


def overlap_page(page, a, b, steps=SIDE):
    """The shares of a's ink found in b and of b's found in a, sampled over the drawing."""
    (a_dark, a_pixel, a_inside, _), (b_dark, b_pixel, b_inside, _) = a, b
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
    """The pages of the HP-GL/2 file as hp2xx renders the whole file, as a user runs it:
    it finds the pictures by their page advances (PG) and writes one raster of each
    (NAME.pbm, NAME.1.pbm, ...)."""
    side = SIDE * 25.4 / 100.0
    pbm = os.path.join(tmp, "hpgl2.pbm")
    subprocess.run([hp2xx, "-q", "-m", "pbm", "-d", "100", "-w", "%.2f" % side, "-h", "%.2f" % side,
                    "-f", pbm, plot], check=True)
    names = [f for f in os.listdir(tmp) if re.fullmatch(r"hpgl2(\.[0-9]+)?\.pbm", f)]
    names.sort(key=lambda f: int(f.split(".")[1]) if f.count(".") == 2 else 0)
    pages = []
    for name in names:
        width, height, dark = read_pnm(os.path.join(tmp, name))
        pages.append(fitted(dark, width, height))
    return pages


def cgm_pages(plot, soffice, pdftoppm, tmp):
    """The pictures of the binary CGM file as LibreOffice imports them, one per PDF page
    (LibreOffice headless, with a profile of its own so that runs side by side do not
    meet)."""
    cgm = os.path.join(tmp, "plot.cgm")
    with open(cgm, "wb") as out:
        out.write(open(plot, "rb").read())
    profile = "file://" + os.path.join(tmp, "profile")
    subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                    "--outdir", tmp, cgm], check=True, env=dict(os.environ, HOME=tmp),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    pdf = os.path.join(tmp, "plot.pdf")
    if not os.path.exists(pdf):
        raise SystemExit("plot_check: LibreOffice did not import " + plot)
    subprocess.run([pdftoppm, "-r", "100", "-gray", pdf, os.path.join(tmp, "cgm")], check=True)
    pages = []
    for path in numbered(tmp, "cgm"):
        width, height, dark = read_pnm(path)
        pages.append(fitted(dark, width, height))
    return pages


# The decimal points of the eight values of page 2's parameter block (u, v of the
# drawing), measured once on a reviewed hp2xx render; the fine renders of the dot
# check have about 1500 pixels across the drawing, where a dot is 3 pixels wide and
# the nearest digit 10 pixels off.
DOTS_PAGE = 2
DOTS = [(0.8338, 0.7612), (0.8138, 0.7411), (0.8338, 0.7211), (0.8338, 0.7011),
        (0.8338, 0.6812), (0.8138, 0.6612), (0.8338, 0.6413), (0.8338, 0.6213)]
FINE = 130.0  # millimetres of the hp2xx render at 300 dots per inch


def fine_pages(ps_plot, gs, kind, plot, tools, tmp):
    """Page DOTS_PAGE of the PostScript file (ps2pdf, pdftoppm) and of the other device's
    whole file, rendered fine and fitted to their frames."""
    pdf = os.path.join(tmp, "fine.pdf")
    subprocess.run([tool_path(gs, "ps2pdf"), ps_plot, pdf], check=True)
    subprocess.run([tool_path(gs, "pdftoppm"), "-r", "200", "-gray", "-f", str(DOTS_PAGE), "-l", str(DOTS_PAGE),
                    pdf, os.path.join(tmp, "fineps")], check=True)
    width, height, dark = read_pnm(numbered(tmp, "fineps")[0])
    ps = fitted(dark, width, height)
    if kind == "hpgl2":
        pbm = os.path.join(tmp, "fine.pbm")
        subprocess.run([tools[0], "-q", "-m", "pbm", "-d", "300", "-w", "%.1f" % FINE, "-h", "%.1f" % FINE,
                        "-f", pbm, plot], check=True, stderr=subprocess.DEVNULL)
        width, height, dark = read_pnm(os.path.join(tmp, "fine.%d.pbm" % (DOTS_PAGE - 1)))
    else:
        soffice, pdftoppm = tools
        cgm = os.path.join(tmp, "fine.cgm")
        with open(cgm, "wb") as out:
            out.write(open(plot, "rb").read())
        subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(tmp, "profile"), "--headless",
                        "--convert-to", "pdf", "--outdir", tmp, cgm], check=True, env=dict(os.environ, HOME=tmp),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        subprocess.run([pdftoppm, "-r", "300", "-gray", "-f", str(DOTS_PAGE), "-l", str(DOTS_PAGE),
                        os.path.join(tmp, "fine.pdf"), os.path.join(tmp, "finecgm")], check=True)
        width, height, dark = read_pnm(numbered(tmp, "finecgm")[0])
    return ps, fitted(dark, width, height)


def dots_check(ps_plot, gs, kind, plot, tools):
    """Every decimal point of the parameter block has ink at its place in the fine
    PostScript render and in the other device's: failures."""
    with tempfile.TemporaryDirectory() as tmp:
        ps, other = fine_pages(ps_plot, gs, kind, plot, tools, tmp)
    if ps is None or other is None:
        print("dots: a blank fine render")
        return 1
    shown = [sum(1 for u, v in DOTS if near(page[0], *page[1](u, v))) for page in (ps, other)]
    good = shown == [len(DOTS), len(DOTS)]
    print("page %d: decimal points of the parameter block: %d of %d in PostScript, %d in %s %s"
          % (DOTS_PAGE, shown[0], len(DOTS), shown[1], kind, "ok" if good else "FAILED"))
    return 0 if good else 1


def overlap(ps_plot, gs, kind, plot, *tools):
    with tempfile.TemporaryDirectory() as tmp:
        failed, ps_pages, _ = postscript_renders(ps_plot, gs, tmp)
        ps = [fitted(*rows_dark(rows), page=False) for rows in ps_pages]
        other = hpgl2_pages(plot, *tools, tmp) if kind == "hpgl2" else cgm_pages(plot, *tools, tmp)
    if len(other) != len(ps):
        print("%s pages: %d, PostScript pages: %d" % (kind, len(other), len(ps)))
        failed += 1
    for k, (a, b) in enumerate(zip(ps, other)):
        if a is None or b is None:
            print("page %d: a blank raster" % (k + 1))
            failed += 1
            continue
        a_ink, a_share, b_ink, b_share = overlap_page(k + 1, a, b)
        good = a[3] and b[3] and a_ink >= 1000 and b_ink >= 1000 and a_share >= OVERLAP and b_share >= OVERLAP
        failed += not good
        print("page %d: PostScript ink %d, found in %s %.3f; %s ink %d, found in PostScript %.3f (at least %.2f)%s %s"
              % (k + 1, a_ink, kind, a_share, kind, b_ink, b_share, OVERLAP, "" if a[3] and b[3] else ", CUT",
                 "ok" if good else "FAILED"))
    return failed + dots_check(ps_plot, gs, kind, plot, tools)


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
