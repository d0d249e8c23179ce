#!/usr/bin/env python3
"""Checks two screenshots of the main window taken a moment apart while a run goes on,
after the window was made larger: the window shows something new in the second (the
run's progress lines written meanwhile), and the area it gained is painted (the
screen behind it, black on the virtual display, shows in less than a tenth of it).

Usage: window_run_check.py FIRST SECOND X,Y,W,H OLD_W,OLD_H   (the window's rectangle on
the screen now, and its size before it was made larger)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_plot_check import read_screenshot  # noqa: E402


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    first, second = read_screenshot(sys.argv[1]), read_screenshot(sys.argv[2])
    x0, y0, w, h = (int(v) for v in sys.argv[3].split(","))
    old_w, old_h = (int(v) for v in sys.argv[4].split(","))
    w, h = min(w, first.width - x0), min(h, first.height - y0)
    failed = []
    changed = sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if first.pixel(x, y) != second.pixel(x, y))
    print("pixels of the window changed between the looks: %d" % changed)
    if changed < 20:
        failed.append("the window showed nothing new while the run went on")
    gained = [(x, y) for y in range(y0, y0 + h) for x in range(x0 + old_w, x0 + w)]
    gained += [(x, y) for y in range(y0 + old_h, y0 + h) for x in range(x0, x0 + min(old_w, w))]
    black = sum(1 for x, y in gained if second.pixel(x, y) == (0, 0, 0))
    print("pixels of the gained area: %d, unpainted (black) %d" % (len(gained), black))
    if not gained or black > len(gained) // 10:
        failed.append("the area the window gained was not painted")
    for f in failed:
        print("FAILED: " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
