#!/usr/bin/env python3
"""Gives the items of the dialogs of a menu definition their places in the window.

The definition's dialogs were written for line mode, where an item needs no place;
in the window interface an item without `PosLab` stands at (1, 1), so the controls
of a dialog would lie on top of each other. This tool stacks the items of every
dialog box from the top, one below the other in definition order (line mode's
prompt order stays as it is), and writes each item's `PosLab` (and, for fields and
option menus, a `PosInp` that lines their inputs up in one column per group):

- a group (a `Label` with children, the alternatives of a radio box or an option
  menu) is indented by two columns; the children of the alternatives of one box
  share one area, since only the current alternative's children are shown;
- a fragment copied into dialogs by `RefCopy` (a radio box defined on its own) is
  placed once, at the lowest row of its uses, and the dialogs leave room for it;
- an item that already has a `PosLab` keeps its place, so running the tool again
  changes nothing.

Usage: lay_out_dialogs.py [--check] FILE...
  --check  changes no file; exits with status 1 and names each file that is not
           laid out.
The row heights follow the sizes the window interface gives the controls (in rows
of the layout units: an input field one row, a list 0.85 for its label and 0.6 a
visible row, a radio button 0.95, ...).
"""
import re
import sys

FIELDS = {"Real", "Integer", "Double", "Text", "Name", "Filename", "Dirname"}
LISTS = {"ListBox", "MListBox", "PFListBox"}
REFERENCE = re.compile(r"^\s*([A-Za-z0-9_]+):\s*\{\s*$")
QUOTED = re.compile(r'"([^"]*)"')


class Node:
    def __init__(self, line, keyword, text):
        self.line = line          # index of the item's line
        self.keyword = keyword
        self.text = text          # the line without its indentation
        self.children = []
        self.reference = None     # the name of a reference definition

    def label(self):
        m = QUOTED.search(self.text)
        return m.group(1) if m else ""

    def labels(self):
        head = self.text.split(")", 1)[0] if self.text[len(self.keyword):].lstrip().startswith("(") else ""
        return QUOTED.findall(head) if head else [self.label()]

    def has(self, word):
        return re.search(r"(^|\s)" + word + r"(\s|$|\()", QUOTED.sub('""', self.text)) is not None

    def number(self, word, default):
        m = re.search(r"(^|\s)" + word + r"\s+(\d+)", QUOTED.sub('""', self.text))
        return int(m.group(2)) if m else default


def parse(lines):
    """The items of the text as a tree; the roots are the top-level items."""
    root = Node(-1, "", "")
    stack = [root]
    for i, raw in enumerate(lines):
        s = raw.strip()
        if not s or s.startswith("%"):
            continue
        if s == "}":
            if len(stack) > 1:
                stack.pop()
            continue
        m = REFERENCE.match(raw)
        if m:
            node = Node(i, "", "")
            node.reference = m.group(1)
            stack[-1].children.append(node)
            stack.append(node)
            continue
        keyword = s.split()[0].split("(")[0]
        node = Node(i, keyword, s)
        stack[-1].children.append(node)
        if s.endswith("{"):
            stack.append(node)
    return root


def fmt(v):
    t = f"{v:.2f}".rstrip("0").rstrip(".")
    return t if t else "0"


class Layout:
    def __init__(self, references):
        self.references = references   # name -> reference node
        self.places = {}               # line -> (x, y, input column or None)
        self.fragment_rows = {}        # reference name -> row it is placed at
        self.uses = {}                 # reference name -> rows of its uses

    def given(self, node):
        m = re.search(r"PosLab\s*\(\s*([-\d.]+)\s*,\s*([-\d.]+)\s*\)", node.text)
        return (float(m.group(1)), float(m.group(2))) if m else None

    def place(self, node, x, y, column=None):
        if self.given(node) is None:
            self.places[node.line] = (x, y, column)

    def column(self, siblings, x):
        # The inputs of the fields and option menus of one group stand in one column.
        widths = [len(n.label()) for n in siblings if n.keyword in FIELDS or n.keyword == "OptionMenu"]
        return x + max(widths) + 3 if widths else None

    def body(self, nodes, x, y):
        """Lays the items out from row y; returns the row below the last."""
        column = self.column(nodes, x)
        for n in nodes:
            at = self.given(n)
            if at is not None:
                y = max(y, at[1])
            y = self.item(n, x, y, column)
        return y

    def alternatives(self, node, x, y):
        # The children of the alternatives share one area below the box.
        bottom = y
        for alt in node.children:
            for c in alt.children:
                if c.keyword in ("DialogBox", "AttDialogBox"):
                    self.item(c, x, y, None)
            inner = [c for c in alt.children if c.keyword not in ("DialogBox", "AttDialogBox")]
            if inner:
                bottom = max(bottom, self.body(inner, x + 2, y))
        return bottom

    def item(self, n, x, y, column):
        k = n.keyword
        if k in ("DialogBox", "AttDialogBox"):
            self.body(n.children, 1, 1)      # a dialog of its own
            return y
        if k == "RefCopy":
            words = n.text.split()
            name = words[2] if len(words) > 2 else ""
            ref = self.references.get(name)
            if ref is None or not ref.children or ref.children[0].keyword in ("DialogBox", "AttDialogBox"):
                return y
            y = max(y, self.fragment_rows.get(name, y))
            self.uses.setdefault(name, []).append(y)
            # The fragment's height, measured by a layout of its own.
            probe = Layout(self.references)
            return probe.body(ref.children, x, y)
        if k in FIELDS:
            self.place(n, x, y, column)
            return y + 1.0
        if k in ("ToggleButton", "Label") and not n.children:
            self.place(n, x, y)
            return y + 1.0
        if k == "Label":
            self.place(n, x, y)
            return self.body(n.children, x + 2, y + 1.0)
        if k == "PushButton":
            self.place(n, x, y)
            for c in n.children:
                if c.keyword in ("DialogBox", "AttDialogBox"):
                    self.item(c, x, y, None)
            return y + 1.25
        if k == "RadioBox":
            self.place(n, x, y)
            count = sum(1 for c in n.children if c.keyword == "RadioButton")
            return self.alternatives(n, x + 2, y + 1.0 + 0.95 * count + 0.15)
        if k == "OptionMenu":
            self.place(n, x, y, column)
            return self.alternatives(n, x + 2, y + 1.25)
        if k in LISTS:
            self.place(n, x, y)
            top = 0.0 if n.has("NoLabel") else 0.85
            rows = n.number("Height", 6)
            extra = 1.25 if k == "PFListBox" else 0.0
            return y + top + rows * 0.6 + 0.3 + 0.35 + extra
        if k == "Matrix":
            self.place(n, x, y)
            rows = n.number("Height", 6)
            columns = max(len(n.labels()) - 1, 1)
            top = 0.0 if n.has("NoLabel") else 0.6
            return y + rows * 0.6 + columns + 0.5 + top + 1.1 + 1.35
        if k == "Selection":
            self.place(n, x, y)
            return y + 2.35
        if k == "TextEdit":
            self.place(n, x, y)
            return y + 0.85 + n.number("Height", 5) * 0.6 + 0.65
        if k == "FinalButtons":
            self.place(n, 1, y)
            return y + 1.45
        if k == "Separator":
            return y + 0.5
        return y


def walk_dialogs(layout, nodes):
    for n in nodes:
        if n.keyword in ("DialogBox", "AttDialogBox"):
            layout.item(n, 1, 1, None)
        else:
            walk_dialogs(layout, n.children)


def lay_out(lines):
    root = parse(lines)
    references = {n.reference: n for n in root.children if n.reference}
    fragments = {}
    layout = Layout(references)
    for _ in range(4):   # the rows of the fragments settle in a few rounds
        layout = Layout(references)
        layout.fragment_rows = dict(fragments)
        walk_dialogs(layout, root.children)
        settled = {name: max(rows) for name, rows in layout.uses.items()}
        if settled == fragments:
            break
        fragments = settled
    for name, row in fragments.items():
        layout.body(references[name].children, 1, row)
    out = list(lines)
    for line, (x, y, column) in layout.places.items():
        text = out[line].rstrip()
        added = f" PosLab ({fmt(x)},{fmt(y)})"
        if column is not None:
            added += f" PosInp ({fmt(column)},{fmt(y)})"
        if text.endswith("{"):
            out[line] = text[:-1].rstrip() + added + " {"
        else:
            out[line] = text + added
    return out


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"]
    if not files:
        print(__doc__)
        return 2
    failed = False
    for path in files:
        with open(path, encoding="latin-1") as f:
            lines = f.read().split("\n")
        laid = lay_out(lines)
        if laid == lines:
            continue
        if check:
            print(f"{path}: dialog items without places; run tools/dialog_layout/lay_out_dialogs.py on it")
            failed = True
        else:
            with open(path, "w", encoding="latin-1") as f:
                f.write("\n".join(laid))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
