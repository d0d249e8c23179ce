#!/usr/bin/env python3
"""Draws the program's tool-bar bitmaps and icons as small PNG files.

Each tool-bar button has a normal picture (name ending in U) and a pressed one
(ending in D: the same drawing moved one pixel down and right on a darker, sunken
face). The icons are the program's (TARVIK) and the print window's (PRINTWIN). The
PNG files are committed; run this again only to change a picture:
    python3 resources/bitmaps/make_bitmaps.py resources/bitmaps
"""
import struct
import sys
import zlib
from pathlib import Path

W, H = 24, 22
FACE, FACE_DOWN = (212, 212, 212), (184, 184, 184)
LIGHT, DARK, INK = (250, 250, 250), (110, 110, 110), (20, 20, 20)
BLUE, RED, PAPER = (30, 70, 170), (180, 30, 30), (255, 255, 245)


def png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height, face, dx=0, dy=0):
        self.w, self.h, self.dx, self.dy = width, height, dx, dy
        self.p = [[face for _ in range(width)] for _ in range(height)]

    def dot(self, x, y, c):
        x, y = x + self.dx, y + self.dy
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def rect(self, x0, y0, x1, y1, c, fill=None):
        if fill:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.dot(x, y, fill)
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def ring(self, cx, cy, r, c):
        for y in range(-r, r + 1):
            for x in range(-r, r + 1):
                if abs(x * x + y * y - r * r) <= r:
                    self.dot(cx + x, cy + y, c)

    def bevel(self, down):
        # Raised face: light top-left, dark bottom-right; sunken: the other way.
        top, bottom = (DARK, LIGHT) if down else (LIGHT, DARK)
        for x in range(self.w):
            self.p[0][x], self.p[self.h - 1][x] = top, bottom
        for y in range(self.h):
            self.p[y][0], self.p[y][self.w - 1] = top, bottom


def terminal(c):  # a prompt and a cursor on a screen
    c.rect(3, 3, 20, 16, INK, fill=(235, 240, 250))
    c.line(6, 7, 9, 10, BLUE)
    c.line(9, 10, 6, 13, BLUE)
    c.line(11, 13, 16, 13, INK)
    c.line(8, 18, 15, 18, INK)


def status(c):  # a list of rows with marks
    c.rect(4, 3, 19, 18, INK, fill=PAPER)
    for y in (6, 10, 14):
        c.rect(6, y, 7, y + 1, BLUE, fill=BLUE)
        c.line(9, y, 17, y, INK)


def page(c):
    c.rect(5, 2, 16, 18, INK, fill=PAPER)
    for y in (6, 9, 12):
        c.line(7, y, 14, y, DARK)


def journal_open(c):  # a page with an arrow leading in
    page(c)
    c.line(12, 15, 20, 15, BLUE)
    c.line(12, 15, 15, 12, BLUE)
    c.line(12, 15, 15, 18, BLUE)


def journal_close(c):  # a page crossed out
    page(c)
    c.line(13, 12, 20, 19, RED)
    c.line(13, 19, 20, 12, RED)
    c.line(14, 12, 21, 19, RED)
    c.line(14, 19, 21, 12, RED)


def cut(c):  # scissors: two blades crossing above two rings
    c.line(8, 3, 14, 13, INK)
    c.line(15, 3, 9, 13, INK)
    c.ring(8, 16, 3, RED)
    c.ring(15, 16, 3, RED)


def copy(c):  # two pages, one over the other
    c.rect(4, 3, 13, 14, INK, fill=PAPER)
    c.rect(9, 7, 18, 18, INK, fill=PAPER)
    for y in (10, 13, 16):
        c.line(11, y, 16, y, DARK)


def paste(c):  # a clipboard with a page on it
    c.rect(4, 4, 17, 19, INK, fill=(170, 120, 60))
    c.rect(8, 2, 13, 5, INK, fill=DARK)
    c.rect(7, 7, 15, 17, INK, fill=PAPER)
    for y in (10, 13):
        c.line(9, y, 13, y, DARK)


BUTTONS = {"TTYINP": terminal, "STATUS": status, "JNLO": journal_open, "JNLC": journal_close,
           "CUT": cut, "COPY": copy, "PASTE": paste}


def icon(draw):
    c = Canvas(32, 32, (40, 90, 150))
    draw(c)
    return c.p


def tarvik_icon(c):  # a welded plate on a wave
    c.rect(6, 8, 25, 17, INK, fill=(200, 200, 210))
    c.line(15, 8, 15, 17, RED)
    for x in range(2, 30):
        y = 24 + round(2 * (((x // 4) % 2) * 2 - 1) * ((x % 4) - 2) / 2)
        c.dot(x, y, (230, 240, 255))
        c.dot(x, y + 1, (230, 240, 255))


def print_icon(c):  # a printer with a page coming out
    c.rect(9, 3, 22, 12, INK, fill=PAPER)
    c.rect(4, 12, 27, 22, INK, fill=(190, 190, 190))
    c.rect(9, 20, 22, 29, INK, fill=PAPER)
    c.line(11, 24, 20, 24, DARK)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    for name, draw in BUTTONS.items():
        for suffix, down in (("U", False), ("D", True)):
            c = Canvas(W, H, FACE_DOWN if down else FACE, 1 if down else 0, 1 if down else 0)
            draw(c)
            c.bevel(down)
            png(out / f"{name}{suffix}.png", c.p)
    png(out / "TARVIK.png", icon(tarvik_icon))
    png(out / "PRINTWIN.png", icon(print_icon))


if __name__ == "__main__":
    main()
