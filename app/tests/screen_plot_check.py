#!/usr/bin/env python3
"""Compares the graphics window of a screenshot with the plot of the same display, or
with the graphics window of an earlier screenshot.

The screenshot is an X window dump of the whole screen (xwd) and the main window's
rectangle on it is given; the graphics area is the region of the main window that is
not its light-grey background and holds the long black rows of the graphics window's
background. Its ink is every pixel that is not the background.

plot: the PostScript plot file is rendered by Ghostscript as a user would render it
(the whole file, one raster per page, at a resolution that makes the drawing about
as large as on the screen), and the page given is compared. Each raster is fitted to
its own ink's box (the drawing frame); the drawing lies turned on the landscape
paper, so each quarter turn of the paper is tried and the best taken. Ink, texts
included, is compared both ways: what one inks the other must ink within two pixels
over a grid of the whole drawing, and within one pixel over every pixel of the text
boxes given (the title line always); in the text boxes, moreover, every connected
part of the paper's ink (a letter, a decimal point, a colon) must have window ink
that lies within two pixels of it and nearer to it than to any other ink of the
paper, and every part of the window's of three pixels or more such paper ink: a
point or a stroke that one device draws and the other loses fails. The colours
are compared too: the share of each colour among the coloured ink of the window
(red, green, blue, yellow, cyan, magenta) and of the paper; a colour that one shows
and the other does not, or shows much more of, fails.

same: the graphics window of the screenshot shows the same picture as the one of
the earlier screenshot (ink both ways within two pixels, each fitted to its ink's
box), and fills its graphics area as that one did.

Both write what they compared beside OUT (OUT-window.png, OUT-plot.png or
OUT-first.png) for a person to look at. The least shares were fixed once after a
person had looked at the pictures; they are never regenerated from a new run.

Usage: screen_plot_check.py plot [--near-on-paper=PIXELS] SHOT X,Y,W,H PLOT PAGE GS OUT [TEXTBOX...]
       screen_plot_check.py same SHOT X,Y,W,H FIRST X,Y,W,H OUT
TEXTBOX is u0,v0,u1,v1 in the drawing's 0..1 across and up. --near-on-paper widens the
tolerance for the window's ink on paper (a dotted grid, which the screen dots more
finely than the paper).
"""
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plot_check import read_ppm  # noqa: E402
from xwd_to_png import read_xwd, write_png  # noqa: E402

GRID = 400            # samples across the drawing
NEAR = 2              # pixels of tolerance over the drawing
NEAR_TEXT = 1         # and in the text boxes
LEAST_INK = 0.90      # share of each raster's ink found near ink of the other, whole drawing
LEAST_TEXT = 0.90     # the same over every pixel of the text boxes
MOST_COLOUR_GAP = 0.10  # largest difference of a colour's share of the coloured ink
LEAST_SHOWN = 0.02    # a colour counts as shown from this share of the coloured ink
MAIN_GREY = (192, 192, 192)
TITLE_LINE = (0.0, 0.955, 1.0, 1.0)
COLOURS = {"red": (255, 0, 0), "green": (0, 255, 0), "blue": (0, 0, 255), "yellow": (255, 255, 0),
           "cyan": (0, 255, 255), "magenta": (255, 0, 255)}


class Raster:
    """An RGB raster: width, height and rows of bytes."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        row = self.rows[y]
        return row[3 * x], row[3 * x + 1], row[3 * x + 2]

    def crop(self, x0, y0, w, h):
        return Raster(w, h, [bytes(self.rows[y][3 * x0:3 * (x0 + w)]) for y in range(y0, y0 + h)])

    def write(self, path):
        write_png(path, self.width, self.height, self.rows)


def read_screenshot(path):
    """An X window dump of the screen (xwd)."""
    width, height, rows = read_xwd(open(path, "rb").read())
    return Raster(width, height, rows)


def read_render(path):
    """A page rendered by Ghostscript (binary PPM)."""
    rows = read_ppm(path)
    return Raster(len(rows[0]) // 3 if rows else 0, len(rows), rows)


def graphics_area(shot, geometry):
    """The graphics area inside the main window's rectangle of the screenshot."""
    x0, y0, w, h = geometry
    x0, y0 = max(x0, 0), max(y0, 0)
    w, h = min(w, shot.width - x0), min(h, shot.height - y0)
    main = shot.crop(x0, y0, w, h)
    seed = None
    for y in range(h):
        run = 0
        for x in range(w):
            run = run + 1 if main.pixel(x, y) == (0, 0, 0) else 0
            if run >= 100:
                seed = (x - 50, y)
                break
        if seed:
            break
    if seed is None:
        sys.exit("no graphics area in the main window")
    # The region of the seed that is not the main window's grey.
    seen = bytearray(w * h)
    stack = [seed]
    seen[seed[1] * w + seed[0]] = 1
    left, top, right, bottom = seed[0], seed[1], seed[0], seed[1]
    while stack:
        x, y = stack.pop()
        left, right, top, bottom = min(left, x), max(right, x), min(top, y), max(bottom, y)
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < w and 0 <= ny < h and not seen[ny * w + nx]:
                seen[ny * w + nx] = 1
                if main.pixel(nx, ny) != MAIN_GREY:
                    stack.append((nx, ny))
    return main.crop(left, top, right - left + 1, bottom - top + 1)


def background(r):
    counts = {}
    for y in range(0, r.height, 4):
        for x in range(0, r.width, 4):
            p = r.pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
    return max(counts, key=counts.get)


class Ink:
    """Which pixels of a raster are ink, as bit rows, with a near test and its box."""

    def __init__(self, raster, is_ink):
        self.raster = raster
        self.width, self.height = raster.width, raster.height
        self.rows = []
        for y in range(self.height):
            row = raster.rows[y]
            bits = "".join("1" if is_ink(row[3 * x], row[3 * x + 1], row[3 * x + 2]) else "0" for x in range(self.width))
            self.rows.append(int(bits, 2) if bits else 0)
        self.near_rows = {}
        xs = [x for x in (self._first(r) for r in self.rows) if x is not None]
        ys = [y for y, r in enumerate(self.rows) if r]
        if not ys:
            sys.exit("a raster without ink")
        self.box = (min(xs), min(ys), max(self._last(r) for r in self.rows if r), max(ys))

    def _first(self, r):
        return None if r == 0 else self.width - r.bit_length()

    def _last(self, r):
        return self.width - 1 - ((r & -r).bit_length() - 1)

    def dark(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and (self.rows[y] >> (self.width - 1 - x)) & 1 == 1

    def near(self, x, y, radius):
        """Whether ink lies within the radius (a square) of the pixel."""
        if radius not in self.near_rows:
            wide = []
            for r in self.rows:
                v = r
                for d in range(1, radius + 1):
                    v |= (r << d) | (r >> d)
                wide.append(v)
            rows = []
            for y0 in range(self.height):
                v = 0
                for yy in range(max(0, y0 - radius), min(self.height, y0 + radius + 1)):
                    v |= wide[yy]
                rows.append(v)
            self.near_rows[radius] = rows
        return 0 <= x < self.width and 0 <= y < self.height and (self.near_rows[radius][y] >> (self.width - 1 - x)) & 1 == 1


class Fitted:
    """A raster's ink fitted to its box, seen after quarter turns anticlockwise."""

    def __init__(self, ink, turns=0):
        self.ink, self.turns = ink, turns % 4
        x0, y0, x1, y1 = ink.box
        corners = [self._seen(x, y) for x, y in ((x0, y0), (x1, y1))]
        self.x0 = min(c[0] for c in corners)
        self.y0 = min(c[1] for c in corners)
        self.side = max(abs(corners[0][0] - corners[1][0]), abs(corners[0][1] - corners[1][1]))

    def _seen(self, x, y):
        w, h = self.ink.width, self.ink.height
        return [(x, y), (y, w - 1 - x), (w - 1 - x, h - 1 - y), (h - 1 - y, x)][self.turns]

    def _source(self, sx, sy):
        w, h = self.ink.width, self.ink.height
        return [(sx, sy), (w - 1 - sy, sx), (w - 1 - sx, h - 1 - sy), (sy, h - 1 - sx)][self.turns]

    def at(self, u, v):
        """The source pixel of (u, v), 0..1 across and up the drawing."""
        return self._source(int(round(self.x0 + u * self.side)), int(round(self.y0 + (1.0 - v) * self.side)))

    def dark(self, u, v):
        return self.ink.dark(*self.at(u, v))

    def near(self, u, v, radius):
        return self.ink.near(*self.at(u, v), radius)

    def colour(self, u, v):
        x, y = self.at(u, v)
        return self.ink.raster.pixel(x, y)

    def ink_at(self, box, margin, scale):
        """The ink pixels in the box widened by the margin (both in 0..1 of the
        drawing), each with its centre's place in the drawing in pixels of the scale:
        source pixel -> (across, up)."""
        u0, v0, u1, v1 = box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin
        corners = [self.at(u, v) for u in (u0, u1) for v in (v0, v1)]
        xs, ys = [c[0] for c in corners], [c[1] for c in corners]
        out = {}
        for y in range(max(0, min(ys)), min(self.ink.height, max(ys) + 1)):
            for x in range(max(0, min(xs)), min(self.ink.width, max(xs) + 1)):
                if not self.ink.dark(x, y):
                    continue
                sx, sy = self._seen(x, y)
                u, v = (sx - self.x0) / self.side, 1.0 - (sy - self.y0) / self.side
                if u0 <= u <= u1 and v0 <= v <= v1:
                    out[(x, y)] = (u * scale, v * scale)
        return out


def overlap(a, b, box=(0.0, 0.0, 1.0, 1.0), steps=None, radius=NEAR, radius_ab=None):
    """Shares of a's ink near b's ink (within radius_ab, else radius) and of b's near
    a's (within radius), over a grid of the box (or, without steps, over every pixel of
    a inside the box, and of b)."""
    u0, v0, u1, v1 = box
    found, counts = [0, 0], [0, 0]
    for k, (one, other) in enumerate(((a, b), (b, a))):
        near = radius_ab if k == 0 and radius_ab is not None else radius
        n = steps or max(2, int((u1 - u0) * one.side)), steps or max(2, int((v1 - v0) * one.side))
        for j in range(n[1] + 1):
            v = v0 + (v1 - v0) * j / n[1]
            for i in range(n[0] + 1):
                u = u0 + (u1 - u0) * i / n[0]
                if one.dark(u, v):
                    counts[k] += 1
                    found[k] += 1 if other.near(u, v, near) else 0
    return counts, [found[k] / max(counts[k], 1) for k in range(2)]


def missing_parts(one, other, box, least_pixels=1, radius=NEAR):
    """The connected parts of one's ink in the box (eight neighbours; parts of at least
    least_pixels) that the other raster lacks: a decimal point, a colon or a stroke that
    one shows and the other lost.

    Each pixel of the other's ink goes to the part of one's ink nearest to it, if one
    lies within the radius; a part that gets none is missing. The distances are those
    of the pixels' centres in the drawing, not of a grid sampled again: a lone point
    that each device rounds to its own pixels, and that each fit to its ink's box moves
    a little, lies up to the drawing's tolerance from its counterpart, with no stroke
    beside it to meet nearer. The nearest part takes the ink, so that a neighbouring
    letter's ink never stands in for a lost point beside it."""
    scale = one.side
    margin = 2.0 * radius / scale
    mine = one.ink_at(box, margin, scale)
    theirs = other.ink_at(box, margin, scale)
    part, parts = {}, 0
    for start in mine:
        if start in part:
            continue
        part[start], parts = parts, parts + 1
        stack = [start]
        while stack:
            x, y = stack.pop()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    q = (x + dx, y + dy)
                    if q in mine and q not in part:
                        part[q] = part[start]
                        stack.append(q)
    cells = {}
    for pixel, (x, y) in mine.items():
        cells.setdefault((math.floor(x), math.floor(y)), []).append((x, y, part[pixel]))
    reach = int(radius) + 1
    found = set()
    for x, y in theirs.values():
        i0, j0 = math.floor(x), math.floor(y)
        near = [(max(abs(px - x), abs(py - y)), p)
                for i in range(i0 - reach, i0 + reach + 1) for j in range(j0 - reach, j0 + reach + 1)
                for px, py, p in cells.get((i, j), ())]
        near = [(d, p) for d, p in near if d <= radius]
        if near:
            least = min(d for d, _ in near)
            found.update(p for d, p in near if d <= least + 1e-9)
    u0, v0, u1, v1 = box
    sizes, inside = {}, set()
    for pixel, p in part.items():
        sizes[p] = sizes.get(p, 0) + 1
        x, y = mine[pixel]
        if u0 * scale <= x <= u1 * scale and v0 * scale <= y <= v1 * scale:
            inside.add(p)
    return sum(1 for p in inside if p not in found and sizes[p] >= least_pixels)


def colour_shares(fitted, steps=GRID):
    """Each colour's share of the coloured ink over the grid (neutral ink left out)."""
    counts = dict.fromkeys(COLOURS, 0)
    for j in range(steps + 1):
        for i in range(steps + 1):
            u, v = i / steps, j / steps
            if not fitted.dark(u, v):
                continue
            r, g, b = fitted.colour(u, v)
            if max(r, g, b) - min(r, g, b) < 60:
                continue
            name = min(COLOURS, key=lambda c: sum((p - q) ** 2 for p, q in zip(COLOURS[c], (r, g, b))))
            counts[name] += 1
    total = max(sum(counts.values()), 1)
    return {c: counts[c] / total for c in COLOURS}


def geometry(text):
    return tuple(int(v) for v in text.split(","))


def window_ink(shot, where):
    area = graphics_area(shot, where)
    bg = background(area)
    return area, Ink(area, lambda r, g, b: (r, g, b) != bg)


def render(plot, gs, dpi, folder):
    pattern = os.path.join(folder, "page-%d.ppm")
    subprocess.run([gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r%d" % dpi,
                    "-sOutputFile=" + pattern, plot], check=True, stdout=subprocess.DEVNULL)
    return pattern


def paper_ink(raster):
    return Ink(raster, lambda r, g, b: not (r > 240 and g > 240 and b > 240))


def check_plot(args):
    near_on_paper = NEAR
    if args and args[0].startswith("--near-on-paper="):
        near_on_paper = int(args[0].split("=", 1)[1])
        args = args[1:]
    shot, where, plot, page, gs, out = args[0], geometry(args[1]), args[2], int(args[3]), args[4], args[5]
    boxes = [TITLE_LINE] + [tuple(float(v) for v in b.split(",")) for b in args[6:]]
    area, window = window_ink(read_screenshot(shot), where)
    shown = Fitted(window)
    with tempfile.TemporaryDirectory() as folder:
        # A first render finds the drawing's size; the second makes it the window's.
        first = read_render(render(plot, gs, 72, folder) % page)
        side = max(Fitted(paper_ink(first)).side, 1)
        dpi = max(36, int(round(72.0 * shown.side / side)))
        raster = read_render(render(plot, gs, dpi, folder) % page)
    paper = paper_ink(raster)
    area.write(out + "-window.png")
    raster.write(out + "-plot.png")
    best = None
    for turns in range(4):
        fitted = Fitted(paper, turns)
        counts, shares = overlap(shown, fitted, steps=GRID, radius_ab=near_on_paper)
        if best is None or min(shares) > min(best[2]):
            best = (fitted, counts, shares)
    fitted, counts, shares = best
    failed = []
    print("%s page %d: window ink %d found on paper %.3f (within %d pixels), paper ink %d found in the window %.3f"
          " (%d quarter turns, %d dpi)" % (os.path.basename(out), page, counts[0], shares[0], near_on_paper, counts[1],
                                          shares[1], fitted.turns, dpi))
    if min(shares) < LEAST_INK or min(counts) < 500:
        failed.append("the drawing's ink")
    for box in boxes:
        counts, shares = overlap(shown, fitted, box, radius=NEAR_TEXT)
        # Every part of the plot's texts, a lone point too, is in the window; a stray
        # pixel at a stroke's round end is no part of a text.
        lost, added = missing_parts(fitted, shown, box), missing_parts(shown, fitted, box, least_pixels=3)
        name = ",".join("%g" % v for v in box)
        print("  texts in %s: window ink %d found on paper %.3f, paper ink %d found in the window %.3f;"
              " parts of the paper's texts not in the window %d, of the window's (3 pixels or more) not on paper %d"
              % (name, counts[0], shares[0], counts[1], shares[1], lost, added))
        if min(shares) < LEAST_TEXT or min(counts) < 20 or lost or added:
            failed.append("the texts in " + name)
    on_screen, on_paper = colour_shares(shown), colour_shares(fitted)
    print("  colours of the window: " + ", ".join("%s %.3f" % (c, on_screen[c]) for c in COLOURS))
    print("  colours of the paper:  " + ", ".join("%s %.3f" % (c, on_paper[c]) for c in COLOURS))
    for c in COLOURS:
        if (on_screen[c] >= LEAST_SHOWN) != (on_paper[c] >= LEAST_SHOWN) or abs(on_screen[c] - on_paper[c]) > MOST_COLOUR_GAP:
            failed.append("the share of %s (window %.3f, paper %.3f)" % (c, on_screen[c], on_paper[c]))
    return failed


def check_same(args):
    shot, where, first_shot, first_where, out = args[0], geometry(args[1]), args[2], geometry(args[3]), args[4]
    area, now = window_ink(read_screenshot(shot), where)
    first_area, first = window_ink(read_screenshot(first_shot), first_where)
    area.write(out + "-window.png")
    first_area.write(out + "-first.png")
    a, b = Fitted(now), Fitted(first)
    counts, shares = overlap(a, b, steps=GRID)
    fills = (a.side + 1) / max(area.width, area.height), (b.side + 1) / max(first_area.width, first_area.height)
    print("%s: ink %d found in the first picture %.3f, its ink %d found now %.3f; the picture fills %.3f of its area"
          " (the first %.3f); areas %dx%d and %dx%d" % (os.path.basename(out), counts[0], shares[0], counts[1],
                                                         shares[1], fills[0], fills[1], area.width, area.height,
                                                         first_area.width, first_area.height))
    failed = []
    if min(shares) < LEAST_INK or min(counts) < 500:
        failed.append("the picture's ink")
    if abs(fills[0] - fills[1]) > 0.03:
        failed.append("the picture's size in its area")
    return failed


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("plot", "same"):
        sys.exit(__doc__)
    failed = check_plot(sys.argv[2:]) if sys.argv[1] == "plot" else check_same(sys.argv[2:])
    for f in failed:
        print("FAILED: " + f)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
