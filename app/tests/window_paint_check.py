#!/usr/bin/env python3
"""Checks two screenshots of the main window taken while a long command works without
a word (a deletion, a failed run's clean-up), after the window was made larger and
then covered by another window and uncovered again:
- in the first, taken while it was covered, the cover (magenta) is there: the look was
  made as a person sees it;
- in the second, after the cover went, the window shows none of the cover's colour:
  it painted the area the cover left;
- the area the window gained is painted (the screen behind it, black on the virtual
  display, shows in less than a tenth of it);
- the window was laid out in its new size: the frame of its command input line (a row
  of dark pixels across at least half its width) stands within its lowest 60 rows.

Usage: window_paint_check.py COVERED UNCOVERED X,Y,W,H OLD_W,OLD_H CX,CY,CW,CH   (the
window's client area on the screen, its size before it was made larger, and the
rectangle the cover took)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_plot_check import read_screenshot  # noqa: E402

MAGENTA = (255, 0, 255)


def dark(pixel):
    return max(pixel) < 170


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    covered, uncovered = read_screenshot(sys.argv[1]), read_screenshot(sys.argv[2])
    x0, y0, w, h = (int(v) for v in sys.argv[3].split(","))
    old_w, old_h = (int(v) for v in sys.argv[4].split(","))
    cx, cy, cw, ch = (int(v) for v in sys.argv[5].split(","))
    w, h = min(w, uncovered.width - x0), min(h, uncovered.height - y0)
    failed = []
    cover = [(x, y) for y in range(cy, cy + ch) for x in range(cx, cx + cw)]
    shown = sum(1 for x, y in cover if covered.pixel(x, y) == MAGENTA)
    print("cover pixels shown while covered: %d of %d" % (shown, len(cover)))
    if shown < len(cover) * 9 // 10:
        failed.append("the cover was not shown over the window")
    left = sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if uncovered.pixel(x, y) == MAGENTA)
    print("cover pixels left in the window after it went: %d" % left)
    if left > 0:
        failed.append("the window did not paint the area the cover left")
    gained = [(x, y) for y in range(y0, y0 + h) for x in range(x0 + old_w, x0 + w)]
    gained += [(x, y) for y in range(y0 + old_h, y0 + h) for x in range(x0, x0 + min(old_w, w))]
    black = sum(1 for x, y in gained if uncovered.pixel(x, y) == (0, 0, 0))
    print("pixels of the gained area: %d, unpainted (black) %d" % (len(gained), black))
    if not gained or black > len(gained) // 10:
        failed.append("the area the window gained was not painted")
    rows = [y for y in range(max(y0, y0 + h - 60), y0 + h)
            if sum(1 for x in range(x0, x0 + w) if dark(uncovered.pixel(x, y))) * 2 >= w]
    print("rows of dark pixels across the window in its lowest 60: %s" % rows)
    if not rows:
        failed.append("the window was not laid out in its new size (no input line at its bottom)")
    for f in failed:
        print("FAILED: " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
