"""The demo's pictures against the places the screens draw them at: buttons shown together
never overlap (a click would take two), a caption's letters stay off the buttons around it,
and what belongs on a panel stays inside it. Usage: demo_layout.py INVENTORY DATA_DIR.
Places come from the inventory's POS column, sizes from its SIZE and CELLS (a button is one
cell); a few places the screens compute are given here. A caption is measured by its
letters: the opaque part of its alpha file (DATA_DIR/obj/NAME.alp, one byte a pixel)."""
import os
import re
import sys

rows = {}
rows_of = {}
for line in open(sys.argv[1], encoding="utf-8"):
    fields = line.split("#")[0].split() if not line.startswith("#") else []
    if len(fields) < 6 or fields[1] != "picture":
        continue
    w, h = map(int, fields[2].split("x"))
    cols, cells = map(int, fields[3].split("x"))
    pos = tuple(map(int, fields[4].split(","))) if re.fullmatch(r"\d+,\d+", fields[4]) else None
    name = fields[0].split("\\")[1].split(".")[0]
    rows[name] = (pos, w // cols, h // cells)
    rows_of[name] = cells


def rect(name, at=None):
    pos, w, h = rows[name]
    x, y = at or pos
    return (name, x, y, x + w, y + h)


def ink(name, at=None):
    """The box of the opaque pixels of the picture's first cell."""
    pos, w, h = rows[name]
    x, y = at or pos
    alpha = open(os.path.join(sys.argv[2], "obj", name + ".alp"), "rb").read()
    width = len(alpha) // (h * (rows_of[name]))
    seen = [(i % width, i // width) for i in range(width * h) if alpha[i] > 96]
    if not seen:
        return (name, x, y, x, y)
    xs, ys = [p[0] for p in seen], [p[1] for p in seen]
    return (name, x + min(xs), y + min(ys), x + max(xs) + 1, y + max(ys) + 1)


def page(k):  # the extras' page buttons: one sheet, six columns, 28 pixels apart
    _, w, h = rows["e_003_006"]
    return ("page %d" % (k + 1), 504 + 28 * k, 560, 504 + 28 * k + w, 560 + h)


def volume(i):  # the volume panel's minus (even) and plus (odd) buttons
    k = i // 2
    x = 225 * (k % 2) + (261 if i % 2 == 0 else 371)
    return rect("i_004_002" if i % 2 == 0 else "i_004_003", (x, 44 * (k // 2) + 191))


ring = [ink("h_001_%03d" % i) for i in range(7)]
apart = {
    "title, main page": [rect("c_002_%03d" % i) for i in (0, 3, 4, 8, 9)],
    "title, start page": [rect("c_002_001"), rect("c_002_002")],
    "title, extras page": [rect("c_002_%03d" % i) for i in (5, 6, 7)],
    "settings, top bar": [rect("i_000_%03d" % i) for i in range(7)],
    "extras, bottom bar": [rect("e_003_%03d" % i) for i in (1, 2, 3, 4, 5, 11, 12)]
    + [page(k) for k in range(6)] + [rect("d_003_008")],
    "sound room, controls": [rect("g_002_%03d" % i) for i in (0, 2, 3, 4, 5)]
    + [rect("g_002_006", (540 + 12 * i, 536)) for i in (0, 10)],
    "save screen, buttons": [rect("d_003_%03d" % i) for i in range(1, 9)],
}
for i in range(6):
    apart["message window, caption %d" % i] = ring + [ink("h_002_%03d" % i)]
inside = {
    "i_001_000": [rect("i_002_000"), rect("i_002_001")],
    "i_001_001": [rect("i_003_%03d" % i) for i in range(5)],
    "i_001_002": [volume(i) for i in range(14)],
    "i_001_003": [rect("i_005_%03d" % i) for i in range(5)]
    + [rect("i_005_%03d" % i, (x, 228)) for i, x in ((0, 333), (1, 409), (2, 485))],
    "i_001_004": [rect("i_006_%03d" % i) for i in range(7)],
    "i_001_005": [rect("i_007_000"), rect("i_007_001")],
    "e_004_000": [rect("e_005_%03d" % i) for i in (0, 5, 7, 17)],
}

faults = []
for screen, shown in apart.items():
    for i, a in enumerate(shown):
        for b in shown[i + 1:]:
            if a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]:
                faults.append("%s: %s %s overlaps %s %s" % (screen, a[0], a[1:], b[0], b[1:]))
for panel, parts in inside.items():
    p = rect(panel)
    for a in parts:
        if not (p[1] <= a[1] and a[3] <= p[3] and p[2] <= a[2] and a[4] <= p[4]):
            faults.append("%s %s sticks out of %s %s" % (a[0], a[1:], panel, p[1:]))
print("\n".join(faults))
sys.exit(1 if faults else 0)
