#!/usr/bin/env python3
"""Looks at the main window's message area in a screenshot: how many lines it shows,
and whether its newest lines are marked ones: a word of one letter repeated, as a
mistake typed in the command panel leaves it (the typed line echoed, then the message
"Input: WORD does not match alternative list"), or the row of dots of the last line
a display writes ("Number of Nodes......... :").

The message area is the widest framed rectangle of the main window: the main
window's controls are framed by lines of the frame grey, and of the long frame lines
across the window, the two farthest apart with none between them and the window's
grey between them (the graphics area is black inside) bound it. Its text rows are
the runs of pixel rows with ink (pixels darker than the window's grey). The line
pitch is the step between the tops of rows that follow each other, per line; the
lines the area shows are those of that pitch that fit from its first row to its inner
bottom (the blank line after the newest included). The fixed-pitch font draws a
letter the same wherever it stands, so a word of one letter repeated is a run of
pixel columns that repeats at the character width; its letters are counted from the
run's length.

Checks: the area shows at least LEAST lines; with COUNTS, a count or two separated by
a comma, the lowest text row (the newest line) holds a word of the first count of
equal letters, and with a second count the row above it (the echo of the typed line)
one of that count (each one more or less, as the letters' blank side columns join
the run). The row of dots of a display's last line counts as a word of 9 letters.

Usage: message_area_check.py SHOT X,Y,W,H LEAST COUNTS   (the main window's client
rectangle on the screen)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_plot_check import read_screenshot  # noqa: E402

FRAME_GREY = (148, 148, 148)
WINDOW_GREY = (192, 192, 192)
INK_BELOW = 160          # a channel below this is ink on the window's grey (192)
LEAST_FRAME_SHARE = 0.6  # a frame line across the window is at least this long
SCROLL_BAR = 24          # pixels at the area's right left out: its scroll bar


def frame_lines(shot, x0, y0, w, h):
    """The rows of the window that hold a long run of the frame grey."""
    rows = []
    for y in range(y0, y0 + h):
        run = best = 0
        for x in range(x0, x0 + w):
            run = run + 1 if shot.pixel(x, y) == FRAME_GREY else 0
            best = max(best, run)
        if best >= LEAST_FRAME_SHARE * w:
            rows.append(y)
    return rows


def message_area(shot, x0, y0, w, h):
    rows = frame_lines(shot, x0, y0, w, h)
    # The graphics area is framed too, but it is black inside.
    def grey_inside(a, b):
        mid = (a + b) // 2
        return sum(shot.pixel(x, mid) == WINDOW_GREY for x in range(x0, x0 + w)) >= w // 2
    pairs = [(b - a, a, b) for a, b in zip(rows, rows[1:]) if b - a > 2 and grey_inside(a, b)]
    if not pairs:
        sys.exit("FAILED: no framed message area in the main window")
    _, top, bottom = max(pairs)
    # Its left and right frame columns on the middle row.
    mid = (top + bottom) // 2
    frame_x = [x for x in range(x0, x0 + w) if shot.pixel(x, mid) == FRAME_GREY]
    left = frame_x[0] if frame_x else x0
    right = frame_x[-1] if len(frame_x) > 1 else x0 + w - 1
    return left + 1, top + 1, right - 1, bottom - 1


def is_ink(p):
    return min(p) < INK_BELOW


def text_rows(shot, left, top, right, bottom):
    """(top, bottom) of each run of rows with ink, inside the area."""
    rows, start = [], None
    for y in range(top, bottom + 1):
        inked = any(is_ink(shot.pixel(x, y)) for x in range(left + 1, right - SCROLL_BAR))
        if inked and start is None:
            start = y
        if not inked and start is not None:
            rows.append((start, y - 1))
            start = None
    if start is not None:
        rows.append((start, bottom))
    return rows


def repeated_letters(shot, row, left, right):
    """The longest word of one letter repeated in the row: its letter count (0 if none)."""
    t, b = row
    cols = [tuple(shot.pixel(x, y) for y in range(t, b + 1)) for x in range(left + 1, right - SCROLL_BAR)]
    inked = [any(is_ink(p) for p in c) for c in cols]
    best = 0
    for pitch in range(4, 17):
        run = 0
        ink_in_run = 0
        for x in range(len(cols) - pitch):
            if cols[x] == cols[x + pitch]:
                run += 1
                ink_in_run += inked[x]
            else:
                run = ink_in_run = 0
            # A run of blank columns is no word: the letters' ink fills a good part.
            if run >= 3 * pitch and ink_in_run * 4 >= run:
                best = max(best, round(run / pitch) + 1)
    return best


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    shot = read_screenshot(sys.argv[1])
    x0, y0, w, h = (int(v) for v in sys.argv[2].split(","))
    x0, y0 = max(x0, 0), max(y0, 0)
    w, h = min(w, shot.width - x0), min(h, shot.height - y0)
    least, counts = int(sys.argv[3]), [int(v) for v in sys.argv[4].split(",")]
    left, top, right, bottom = message_area(shot, x0, y0, w, h)
    rows = text_rows(shot, left, top, right, bottom)
    print("message area %d,%d to %d,%d; text rows %s" % (left, top, right, bottom, rows))
    failed = []
    if not rows:
        failed.append("the message area shows no text")
    else:
        # A row's top is its tallest letter's: the tops of rows one line apart differ
        # by the pitch give or take a pixel, rows with blank lines between by a multiple.
        steps = [b[0] - a[0] for a, b in zip(rows, rows[1:])]
        pitch = rows[0][1] - rows[0][0] + 1
        if steps:
            least_step = min(steps)
            per_line = sorted(s / max(round(s / least_step), 1) for s in steps)
            pitch = round(per_line[len(per_line) // 2])
        height = max(r[1] - r[0] + 1 for r in rows)
        shown = (bottom - rows[0][0] - height) // pitch + 1 if pitch > 0 else 1
        print("line pitch %d pixels; the area shows %d lines" % (pitch, shown))
        if shown < least:
            failed.append("the message area shows %d lines, fewer than %d" % (shown, least))
        words = [repeated_letters(shot, r, left, right) for r in rows]
        print("letters of the repeated word in each row: %s" % words)
        for name, k, count in zip(("the newest line", "the line above it"), (-1, -2), counts):
            if len(words) < -k or abs(words[k] - count) > 1:
                failed.append("%s does not show the marked word of %d letters" % (name, count))
    for f in failed:
        print("FAILED: " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
