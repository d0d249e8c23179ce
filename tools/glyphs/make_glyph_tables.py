#!/usr/bin/env python3
"""Generates graphics/kernel/glyph_tables.cpp, the stroke-character data of the
graphics package, from

  * the Hershey glyph sets of Debian's hershey-fonts-data (.jhf files, public
    domain; only this generator and its check need the package, never the build),
  * tools/glyphs/latin1_signs.jhf: the Latin-1 signs that are not composed from a
    letter and the accent parts, authored in the .jhf notation,
  * tools/glyphs/fixed_pitch.txt: the fixed-pitch characters on the 4 x 6 grid.

Proportional styles (the style, its .jhf file and the code mapping):
  1 rowmans.jhf  simplex Roman      32..127 as in the file; 160..255 composed
  2 timesr.jhf   complex Roman      32..127 as in the file; 160..255 composed
  3 timesi.jhf   complex italic     32..127 as in the file; 160..255 composed
  4 rowmand.jhf  duplex Roman       32..127 as in the file; 160..255 composed
  5 greeks.jhf   simplex Greek      32..127 as in the file (Latin letters give Greek)
  6 timesr.jhf + cyrillic.jhf       32..127 complex Roman; 128..175 and 224..241 the
                                    Cyrillic letters in the arrangement of code page
                                    866, taken from the Cyrillic file (which holds
                                    them on Latin and punctuation codes); the capital
                                    short I, Io and io are composed
  7 mathlow.jhf  mathematical signs 32..127; capitals give the same glyphs as the
                                    small letters (the file's signs); the five tall
                                    signs that do not fit the element grid (q..u)
                                    are left without a glyph (width 0)

Layout of the output (the kernel's lookup rules bind it):
  * 1122 directory indexes (start element and advance width per code and style);
    the twelve national positions of styles 1..4 hold -k and are resolved in the
    national tables (12 positions x 11 sets x 4 styles);
  * one pool of 13,824 stroke elements shared by all styles: every style counts its
    starts from element 1 (the first-element column is emitted), identical glyphs
    are stored once, and the glyphs that composed letters call lie within the first
    4096 elements (a call holds 12 bits);
  * glyphs are shifted so the left edge is x = 0 and the baseline y = 0, the advance
    is right minus left bound, and a stroke that starts where the previous stroke
    started is joined to it by reversing the previous one.
The generator fails when the pool exceeds 13,824 elements, a glyph has more than 68
points, or the fixed-pitch bytes exceed the 4096 positions that a call reaches.

Usage: make_glyph_tables.py [--fonts DIR] [--output FILE]
"""
import argparse
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

POOL_SIZE = 13824
MAX_POINTS = 68
FIXED_LIMIT = 4096  # a call reaches 12 bits of byte positions
DIRECTORY = 1122
FIRST_ENTRY = [1, 193, 385, 577, 769, 865, 1027]
ENTRIES = [192, 192, 192, 192, 96, 162, 96]
NATIONAL_CODES = [35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126]
# Replacement codes of the national character sets 1..11 (set 1 replaces nothing).
NATIONAL_SETS = {
    1: NATIONAL_CODES,
    2: [35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175],
    3: [35, 164, 64, 196, 214, 197, 94, 96, 228, 246, 229, 175],
    4: [35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223],
    5: [163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168],
    6: [163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 175],
    7: [163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236],
    8: [163, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126],
    9: [35, 36, 167, 195, 199, 213, 94, 96, 227, 231, 245, 176],
    10: [167, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126],
    11: [35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252],
}
# Cyrillic letters of code page 866 (128..175, 224..239) and the code of the
# Cyrillic file that holds each; None: composed.
CYRILLIC_CAPITALS = "A B V G D [ H Z I * K L M N O P R S T Y F X ` J Q W ] $ _ C U ^"
CYRILLIC_SMALLS = "a b v g d { h z i e k l m n o p r s t y f x % j q w | & ~ c u }"
ACCENT_WORDS = {"GRAVE": "grave", "ACUTE": "acute", "CIRCUMFLEX": "circumflex", "TILDE": "tilde",
                "DIAERESIS": "diaeresis", "RING ABOVE": "ring", "CEDILLA": "cedilla"}


def fail(text):
    sys.exit("make_glyph_tables: " + text)


# --- .jhf reading ----------------------------------------------------------------

def parse_jhf_line(line):
    """(number, strokes, advance): strokes as lists of (x, y) with the left edge at
    x = 0 and the baseline at y = 0, y upward."""
    number = int(line[0:5])
    count = int(line[5:8])
    body = line[8:]
    if len(body) < 2 * count:
        fail("short glyph line: " + line)
    left = ord(body[0]) - 82
    right = ord(body[1]) - 82
    strokes, current = [], []
    for i in range(1, count):
        pair = body[2 * i:2 * i + 2]
        if pair == " R":
            if current:
                strokes.append(current)
            current = []
            continue
        current.append((ord(pair[0]) - 82 - left, 9 - (ord(pair[1]) - 82)))
    if current:
        strokes.append(current)
    return number, strokes, right - left


def read_jhf(path):
    glyphs = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            glyphs.append(parse_jhf_line(line))
    return glyphs


def read_signs(path):
    """Signs by code and accent parts by name from latin1_signs.jhf."""
    signs, accents = {}, {}
    pending = None
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#accent "):
                pending = line.split()[1]
                continue
            if not line.strip() or line.startswith("#"):
                continue
            number, strokes, advance = parse_jhf_line(line)
            if pending:
                accents[pending] = strokes
                pending = None
            else:
                signs[number] = (strokes, advance)
    return signs, accents


def join_strokes(strokes):
    """Joins a stroke that starts where the previous one started (by reversing the
    previous one) or where it ended."""
    out, single = [], False
    for stroke in strokes:
        if out and single and stroke[0] == out[-1][0]:
            out[-1] = list(reversed(out[-1])) + stroke[1:]
            single = False
        elif out and stroke[0] == out[-1][-1]:
            out[-1] = out[-1] + stroke[1:]
            single = False
        else:
            out.append(list(stroke))
            single = True
    return out


# --- proportional glyphs -----------------------------------------------------------

class Glyph:
    """A glyph of the pool: its points (x, y, pen) or a call followed by points."""

    def __init__(self, strokes, advance, call=None):
        self.strokes = join_strokes(strokes) if strokes else []
        self.advance = advance
        self.call = call  # a Glyph called first, or None

    def points(self):
        pts = []
        for stroke in self.strokes:
            pts.append((stroke[0][0], stroke[0][1], 0))
            pts.extend((x, y, 1) for x, y in stroke[1:])
        return pts

    def all_points(self):
        return (self.call.all_points() if self.call else []) + self.points()

    def key(self):
        return (id(self.call) if self.call else None, tuple(self.points()))

    def bounds(self):
        pts = self.all_points()
        if not pts:
            return 0, 0, 0, 0
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), max(xs), min(ys), max(ys)


def encode_point(x, y, pen):
    if not (-10 <= x <= 53 and -11 <= y <= 52):
        fail("point outside the element grid: %r" % ((x, y),))
    return (2 if pen else 3) * 4096 + (x + 10) * 64 + (y + 11)


def place_accent(base, accent_strokes, name):
    x0, x1, y0, y1 = base.bounds()
    centre = (x0 + x1) // 2
    if name == "cedilla":
        dy = 0
    else:
        dy = y1 + 2
    return [[(x + centre, y + dy) for x, y in stroke] for stroke in accent_strokes]


def compose_latin1(style_glyphs, signs, accents):
    """Glyphs of codes 160..255 of one Latin style."""
    out = {}
    for code in range(160, 256):
        ch = bytes([code]).decode("latin-1")
        if code in signs:
            strokes, advance = signs[code]
            out[code] = Glyph(strokes, advance)
            continue
        name = unicodedata.name(ch)
        parts = unicodedata.decomposition(ch).split()
        if len(parts) == 2 and not parts[0].startswith("<"):
            base = style_glyphs[int(parts[0], 16)]
            accent = [v for k, v in ACCENT_WORDS.items() if k in name][0]
            out[code] = Glyph(place_accent(base, accents[accent], accent), base.advance, call=base)
            continue
        base_code = {208: 68, 216: 79, 248: 111}.get(code)
        if base_code is None:
            fail("no glyph for Latin-1 code %d" % code)
        base = style_glyphs[base_code]
        x0, x1, y0, y1 = base.bounds()
        if code == 208:
            extra = [[(x0 - 2, (y0 + y1) // 2), (x0 + 6, (y0 + y1) // 2)]]
        else:
            extra = [[(x0 - 1, y0 - 1), (x1 + 1, y1 + 1)]]
        out[code] = Glyph(extra, base.advance, call=base)
    return out


def build_proportional(fonts, signs, accents):
    def file_glyphs(name):
        rows = read_jhf(os.path.join(fonts, name))
        if len(rows) != 96:
            fail("%s holds %d glyphs, not 96" % (name, len(rows)))
        return {32 + i: Glyph(strokes, advance) for i, (_, strokes, advance) in enumerate(rows)}

    styles = {}
    for style, name in ((1, "rowmans.jhf"), (2, "timesr.jhf"), (3, "timesi.jhf"), (4, "rowmand.jhf")):
        g = file_glyphs(name)
        g.update(compose_latin1(g, signs, accents))
        styles[style] = g
    styles[5] = file_glyphs("greeks.jhf")
    cyr = file_glyphs("cyrillic.jhf")
    six = dict(styles[2])
    six = {c: six[c] for c in range(32, 128)}
    capitals = CYRILLIC_CAPITALS.split()
    smalls = CYRILLIC_SMALLS.split()
    for i, key in enumerate(capitals):
        if key == "*":  # short I: I with a breve
            base = cyr[ord("I")]
            six[128 + i] = Glyph(place_accent(base, accents["breve"], "breve"), base.advance, call=base)
        else:
            six[128 + i] = cyr[ord(key)]
    for i, key in enumerate(smalls):
        six[(160 + i) if i < 16 else (224 + i - 16)] = cyr[ord(key)]
    for code, base_key in ((240, "["), (241, "{")):
        base = cyr[ord(base_key)]
        six[code] = Glyph(place_accent(base, accents["diaeresis"], "diaeresis"), base.advance, call=base)
    styles[6] = six
    maths = file_glyphs("mathlow.jhf")
    for c, glyph in maths.items():
        # The five tall signs (braces, parentheses and brackets of three lines) reach
        # beyond the element grid (y -11..52): those codes have no glyph.
        if any(not (-11 <= y <= 52) for x, y, _ in glyph.points()):
            maths[c] = Glyph([], 0)
    for c in range(65, 91):
        maths[c] = maths[c + 32]
    styles[7] = maths
    return styles


def directory_entry(style, code):
    """Directory entry (1-based within the style) of a code, as the kernel finds it."""
    highest = [255, 255, 255, 255, 127, 241, 127][style - 1]
    if code < 32 or code > highest:
        return 1
    if style == 6:
        return code - 79 if code > 175 else code - 31
    return code - 63 if code > 127 else code - 31


def lay_out_pool(styles):
    """Places every distinct glyph in the pool: element 1 is the blank (an end), then
    the glyphs that composed glyphs call, then the rest. Returns the pool (1-based
    list, index 0 unused) and the start element of each glyph by id."""
    pool = [0, 0]  # [0] unused, [1] the shared end
    start_of = {}
    by_key = {}

    def emit(glyph):
        if id(glyph) in start_of:
            return start_of[id(glyph)]
        if glyph.call is not None:
            emit(glyph.call)
        key = glyph.key()
        if not glyph.points() and glyph.call is None:
            start_of[id(glyph)] = 1
            return 1
        if key in by_key:
            start_of[id(glyph)] = by_key[key]
            return by_key[key]
        start = len(pool)
        if glyph.call is not None:
            target = start_of[id(glyph.call)] - 1
            if target > 4095:
                fail("a called glyph lies beyond element 4096")
            pool.append(1 * 4096 + target)
        for x, y, pen in glyph.points():
            pool.append(encode_point(x, y, pen))
        pool.append(0)
        start_of[id(glyph)] = start
        by_key[key] = start
        return start

    called = [g.call for s in sorted(styles) for g in styles[s].values() if g.call is not None]
    for g in called:
        emit(g)
    for s in sorted(styles):
        for code in sorted(styles[s]):
            emit(styles[s][code])
    return pool, start_of


def build_directory(styles, start_of):
    starts = [0] * (DIRECTORY + 1)
    widths = [0] * (DIRECTORY + 1)
    nat_start = [[[0] * 12 for _ in range(11)] for _ in range(4)]
    nat_width = [[[0] * 12 for _ in range(11)] for _ in range(4)]
    for s in range(1, 8):
        glyphs = styles[s]
        for code, glyph in glyphs.items():
            if len(glyph.all_points()) > MAX_POINTS:
                fail("style %d code %d has %d points" % (s, code, len(glyph.all_points())))
            index = FIRST_ENTRY[s - 1] + directory_entry(s, code) - 1
            if s <= 4 and code in NATIONAL_CODES:
                k = NATIONAL_CODES.index(code) + 1
                starts[index] = -k
                widths[index] = -k
                continue
            starts[index] = start_of[id(glyph)] - 1
            widths[index] = glyph.advance
        if s <= 4:
            for variant in range(1, 12):
                for k, code in enumerate(NATIONAL_SETS[variant]):
                    glyph = glyphs[code]
                    nat_start[s - 1][variant - 1][k] = start_of[id(glyph)] - 1
                    nat_width[s - 1][variant - 1][k] = glyph.advance
    for s in range(1, 8):
        if directory_entry(s, 32) != 1:
            fail("the blank is not entry 1")
    return starts, widths, nat_start, nat_width


# --- fixed-pitch characters ------------------------------------------------------------

def read_fixed(path):
    parts, chars = [], {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split(None, 2)  # "<code> <char>:" or "part <name>:", then the steps
            tokens = fields[2].split() if len(fields) > 2 else []
            program = []
            i = 0
            while i < len(tokens):
                op = tokens[i]
                arg = tokens[i + 1]
                if op in ("M", "D"):
                    x, y = (int(v) for v in arg.split(","))
                    if not (-5 <= x <= 10 and -5 <= y <= 10):
                        fail("fixed-pitch point outside the grid: " + line)
                    program.append((op, x, y))
                elif op == "C":
                    program.append(("C", arg))
                else:
                    fail("unknown step %r in %s" % (op, line))
                i += 2
            if fields[0] == "part":
                parts.append((fields[1].rstrip(":"), program))
            else:
                chars[int(fields[0])] = program
    return parts, chars


def grid_value(v):
    return v if v >= 0 else 10 - v


def compile_fixed(parts, chars):
    """Returns the byte string and the start of each character code."""
    data = bytearray([0])  # position 0: an immediate end (the blank)
    start = {}
    end_state = {}

    def name_of(ref):
        return ("code", int(ref)) if ref.isdigit() else ("part", ref)

    def assemble(key, program):
        pos = len(data)
        start[key] = pos
        x = y = 0
        for step in program:
            if step[0] == "C":
                target = name_of(step[1])
                if target not in start:
                    fail("call of %s before it is defined" % step[1])
                t = start[target]
                if t > 4095:
                    fail("fixed-pitch call target beyond 4095")
                data.extend([128 + (t >> 8), t & 255])
                x, y = end_state[target](x, y)
                continue
            op, nx, ny = step
            pen = 16 if op == "D" else 0
            if op == "M" and (nx, ny) == (x, y):
                continue
            if nx != x and ny != y:
                data.extend([96 + pen + grid_value(ny), grid_value(nx)])
            elif nx != x:
                data.append(32 + pen + grid_value(nx))
            elif ny != y:
                data.append(64 + pen + grid_value(ny))
            else:
                data.append(64 + pen + grid_value(ny))  # a dot: a y step to the same place
            x, y = nx, ny
        data.append(0)
        last = (x, y)
        moved = any(s[0] != "C" for s in program)
        if moved:
            end_state[key] = lambda _x, _y, last=last: last
        else:
            calls = [name_of(s[1]) for s in program]
            def follow(_x, _y, calls=calls):
                for c in calls:
                    _x, _y = end_state[c](_x, _y)
                return _x, _y
            end_state[key] = follow

    programs = {("part", name): program for name, program in parts}
    programs.update({("code", code): program for code, program in chars.items()})

    def ensure(key, depth=0):
        # Characters and parts that a glyph calls are placed before it.
        if key in start:
            return
        if key not in programs or depth > 3:
            fail("unknown or too deeply nested call target %r" % (key,))
        for step in programs[key]:
            if step[0] == "C":
                ensure(name_of(step[1]), depth + 1)
        assemble(key, programs[key])

    for name, _ in parts:
        ensure(("part", name))
    for code in sorted(chars):
        ensure(("code", code))
    if len(data) > FIXED_LIMIT:
        fail("the fixed-pitch characters take %d bytes, more than %d" % (len(data), FIXED_LIMIT))
    if len(data) % 2:
        data.append(0)
    index = []
    for code in list(range(32, 128)) + list(range(160, 256)):
        if code in NATIONAL_CODES:
            index.append(-(NATIONAL_CODES.index(code) + 1))
        else:
            index.append(start.get(("code", code), 0))
    national = []
    for variant in range(1, 12):
        national.append([start.get(("code", c), 0) for c in NATIONAL_SETS[variant]])
    return data, index, national


# --- output ----------------------------------------------------------------------------

def rows_of(values, per_line=16):
    out = []
    for i in range(0, len(values), per_line):
        out.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(out)


def write_cpp(path, fixed, prop):
    data, index, national = fixed
    pool, starts, widths, nat_start, nat_width = prop
    entries = [(data[2 * i] << 8) | data[2 * i + 1] for i in range(len(data) // 2)]
    elements = pool[1:] + [0] * (POOL_SIZE - (len(pool) - 1))
    lines = [
        "// graphics/kernel/glyph_tables.cpp",
        "//",
        "// Generated by tools/glyphs/make_glyph_tables.py from the Hershey glyph sets",
        "// (public domain) and the sources in tools/glyphs/; do not edit by hand.",
        "// Layout and lookup rules: graphics/kernel/glyph_tables.hpp.",
        '#include "graphics/kernel/glyph_tables.hpp"',
        "",
        "namespace graphics::glyphs {",
        "",
        "const std::array<std::int32_t, 192> kFixedIndex = {",
        rows_of(index),
        "};",
        "",
        "const std::array<std::array<std::int32_t, 12>, 11> kFixedNational = {{",
        "\n".join("    {" + ", ".join(str(v) for v in row) + "}," for row in national),
        "}};",
        "",
        "namespace {",
        "const std::array<std::uint16_t, %d> kFixedStrokeData = {" % (len(data) // 2),
        rows_of(entries),
        "};",
        "}  // namespace",
        "const std::span<const std::uint16_t> kFixedStrokes(kFixedStrokeData);",
        "",
        "const std::array<std::int32_t, 7> kStyleFirstEntry = {%s};" % ", ".join(str(v) for v in FIRST_ENTRY),
        "const std::array<std::int32_t, 7> kStyleFirstElement = {1, 1, 1, 1, 1, 1, 1};",
        "",
        "const std::array<std::int16_t, %d> kDirectoryStart = {" % (DIRECTORY + 1),
        rows_of(starts),
        "};",
        "",
        "const std::array<std::int16_t, %d> kDirectoryWidth = {" % (DIRECTORY + 1),
        rows_of(widths),
        "};",
        "",
    ]
    for label, table in (("kNationalStart", nat_start), ("kNationalWidth", nat_width)):
        lines.append("const std::array<std::array<std::array<std::int16_t, 12>, 11>, 4> %s = {{" % label)
        for block in table:
            lines.append("    {{")
            for row in block:
                lines.append("        {" + ", ".join(str(v) for v in row) + "},")
            lines.append("    }},")
        lines.append("}};")
        lines.append("")
    lines += [
        "const std::array<std::int16_t, %d> kElements = {" % (POOL_SIZE + 1),
        rows_of([0] + elements),
        "};",
        "",
        "}  // namespace graphics::glyphs",
        "",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", default="/usr/share/hershey-fonts")
    parser.add_argument("--output", default=os.path.join(ROOT, "graphics", "kernel", "glyph_tables.cpp"))
    args = parser.parse_args()
    signs, accents = read_signs(os.path.join(HERE, "latin1_signs.jhf"))
    styles = build_proportional(args.fonts, signs, accents)
    pool, start_of = lay_out_pool(styles)
    used = len(pool) - 1
    if used > POOL_SIZE:
        fail("the glyphs take %d stroke elements, more than %d" % (used, POOL_SIZE))
    starts, widths, nat_start, nat_width = build_directory(styles, start_of)
    parts, chars = read_fixed(os.path.join(HERE, "fixed_pitch.txt"))
    fixed = compile_fixed(parts, chars)
    write_cpp(args.output, fixed, (pool, starts, widths, nat_start, nat_width))
    print("stroke elements used: %d of %d; fixed-pitch bytes: %d" % (used, POOL_SIZE, len(fixed[0])))


if __name__ == "__main__":
    main()
