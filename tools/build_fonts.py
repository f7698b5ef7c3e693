#!/usr/bin/env python3
"""Builds the game's pixel fonts from their bitmap glyph source.

Reads assets/fonts/src/pixel_glyphs.txt and writes assets/fonts/PixelOperatorJuego.ttf and
PixelOperatorJuego-Bold.ttf (the bold face thickens every stroke by one cell to the right).
Each cell becomes a square of CELL font units; the em is ten cells, so the font is exactly one
screen pixel per cell at 10 px and stays sharp at 20, 30, ... A small TrueType writer of our own
does the packing, so no font tool is needed. Run it after editing the glyph source and commit
the TTF files it writes.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixel_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "fonts", "src", "pixel_glyphs.txt")
OUT_DIR = os.path.join(ROOT, "assets", "fonts")
FAMILY = "PixelOperatorJuego"
CELL = 100
EM = 1000
CAP_ROWS = 7          # rows 0..6 stand on the baseline
ASCENT = 9 * CELL     # two rows above the capitals for accents
DESCENT = 2 * CELL


def parse(path):
    glyphs, marks, composes, space = {}, {}, [], 3
    current, target = None, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("# ") or line == "#" and current is None:
                continue
            if not line.strip():
                current = None
                continue
            words = line.split()
            if words[0] == "space":
                space = int(words[1])
            elif words[0] in ("glyph", "mark"):
                name = words[1]
                if words[0] == "glyph" and name.startswith("U+"):
                    name = chr(int(name[2:], 16))
                current = {"top": 0, "rows": []}
                target = glyphs if words[0] == "glyph" else marks
                target[name] = current
            elif words[0] == "compose":
                composes.append((words[1], words[2], words[3]))
            elif words[0] == "top" and current is not None:
                current["top"] = int(words[1])
            elif current is not None:
                current["rows"].append(line)
            else:
                sys.exit(f"build_fonts: stray line {line!r}")
    for ch, base, mark in composes:
        b, m = glyphs[base], marks[mark]
        wb, wm = len(b["rows"][0]), len(m["rows"][0])
        w = max(wb, wm)
        cells = set()
        for g, off in ((b, (w - wb) // 2), (m, (w - wm) // 2)):
            for r, row in enumerate(g["rows"]):
                for c, cell in enumerate(row):
                    if cell == "#":
                        cells.add((c + off, g["top"] + r))
        top = min(r for _, r in cells)
        bottom = max(r for _, r in cells)
        rows = ["".join("#" if (c, r) in cells else "." for c in range(w))
                for r in range(top, bottom + 1)]
        glyphs[ch] = {"top": top, "rows": rows}
    return glyphs, space


def cells_of(glyph, bold):
    cells = set()
    for r, row in enumerate(glyph["rows"]):
        for c, cell in enumerate(row):
            if cell == "#":
                cells.add((c, glyph["top"] + r))
                if bold:
                    cells.add((c + 1, glyph["top"] + r))
    width = len(glyph["rows"][0]) + (1 if bold else 0)
    return cells, width


def rectangles(cells):
    """Merges lit cells into rectangles: runs along each row, then equal runs down the rows."""
    runs = {}
    for r in sorted({r for _, r in cells}):
        cols = sorted(c for c, rr in cells if rr == r)
        start = prev = None
        for c in cols + [None]:
            if start is None:
                start = prev = c
            elif c is not None and c == prev + 1:
                prev = c
            else:
                runs.setdefault(r, []).append((start, prev + 1))
                start = prev = c
    rects, open_ = [], {}
    for r in sorted(runs):
        now = {}
        for run in runs[r]:
            if run in open_ and open_[run][1] == r:
                top = open_[run][0]
            else:
                top = r
            now[run] = (top, r + 1)
        for run, (top, end) in open_.items():
            if run not in now or now[run][0] != top:
                rects.append((run[0], top, run[1], end))
        open_ = now
    for run, (top, end) in open_.items():
        rects.append((run[0], top, run[1], end))
    return rects


def glyph_data(rects):
    """A simple TrueType glyph: one clockwise square contour per rectangle."""
    if not rects:
        return b"", (0, 0, 0, 0), 0, 0
    points = []
    for c0, r0, c1, r1 in rects:
        x0, x1 = c0 * CELL, c1 * CELL
        y_top, y_bottom = (CAP_ROWS - r0) * CELL, (CAP_ROWS - r1) * CELL
        points.append([(x0, y_bottom), (x0, y_top), (x1, y_top), (x1, y_bottom)])
    xs = [p[0] for c in points for p in c]
    ys = [p[1] for c in points for p in c]
    box = (min(xs), min(ys), max(xs), max(ys))
    out = struct.pack(">hhhhh", len(points), *box)
    end = -1
    for c in points:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    flat = [p for c in points for p in c]
    out += bytes([1] * len(flat))  # every point on the curve, two-byte deltas
    px = py = 0
    for x, _ in flat:
        out += struct.pack(">h", x - px)
        px = x
    for _, y in flat:
        out += struct.pack(">h", y - py)
        py = y
    return out, box, len(flat), len(points)


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def name_table(subfamily):
    names = {1: FAMILY, 2: subfamily, 3: f"{FAMILY}-{subfamily}", 4: f"{FAMILY} {subfamily}",
             5: "Version 1.0", 6: f"{FAMILY}-{subfamily}"}
    records, strings = b"", b""
    for nid, text in names.items():
        data = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, nid, len(data), len(strings))
        strings += data
    return struct.pack(">HHH", 0, len(names), 6 + 12 * len(names)) + records + strings


def cmap_table(char_to_glyph):
    codes = sorted(c for c in char_to_glyph if c < 0xFFFF)
    segments = []
    for c in codes:
        if segments and c == segments[-1][1] + 1 and \
                char_to_glyph[c] == char_to_glyph[segments[-1][1]] + 1:
            segments[-1][1] = c
        else:
            segments.append([c, c])
    segments.append([0xFFFF, 0xFFFF])
    n = len(segments)
    ends = b"".join(struct.pack(">H", e) for _, e in segments)
    starts = b"".join(struct.pack(">H", s) for s, _ in segments)
    deltas = b"".join(struct.pack(">h", ((char_to_glyph[s] - s) + 0x8000) % 0x10000 - 0x8000
                                  if s != 0xFFFF else 1) for s, _ in segments)
    offsets = b"\0\0" * n
    search = 2 ** (n.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 4, 0, 0, 2 * n, 2 * search, search.bit_length() - 1,
                      2 * n - 2 * search)
    sub += ends + b"\0\0" + starts + deltas + offsets
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def build(glyphs, space, bold):
    order = sorted(glyphs, key=ord)
    entries = [(None, b"", (0, 0, 0, 0), 5 * CELL, 0, 0), (" ", b"", (0, 0, 0, 0),
               (space + 1) * CELL, 0, 0)]
    for ch in order:
        cells, width = cells_of(glyphs[ch], bold)
        data, box, npts, ncont = glyph_data(rectangles(cells))
        entries.append((ch, data, box, (width + 1) * CELL, npts, ncont))
    glyf, loca = b"", []
    for _, data, *_ in entries:
        loca.append(len(glyf))
        glyf += data + b"\0" * (-len(data) % 4)
    loca.append(len(glyf))
    n = len(entries)
    boxes = [e[2] for e in entries if e[1]]
    xmin, ymin = min(b[0] for b in boxes), min(b[1] for b in boxes)
    xmax, ymax = max(b[2] for b in boxes), max(b[3] for b in boxes)
    adv_max = max(e[3] for e in entries)
    char_to_glyph = {ord(e[0]): i for i, e in enumerate(entries) if e[0]}
    weight = 700 if bold else 400
    tables = {}
    tables[b"head"] = struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5,
                                  0x000B, EM, 0, 0, xmin, ymin, xmax, ymax, 1 if bold else 0,
                                  8, 2, 1, 0)
    tables[b"hhea"] = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, -DESCENT, 0,
                                  adv_max, 0, 0, xmax, 1, 0, 0, 0, 0, 0, 0, 0, n)
    tables[b"maxp"] = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n,
                                  max(e[4] for e in entries), max(e[5] for e in entries),
                                  0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    avg = sum(e[3] for e in entries) // n
    os2 = struct.pack(">HhHHHhhhhhhhhhhh", 4, avg, weight, 5, 0, 650, 700, 0, 140, 650, 700, 0,
                      480, 50, 300, 0)
    os2 += bytes([2, 0, 6, 9, 0, 0, 0, 0, 0, 0])  # panose: a plain sans face
    os2 += struct.pack(">IIII", 0x00000003, 0, 0, 0) + b"ZNTV"
    os2 += struct.pack(">HHHhhhHHII", 0x20 if bold else 0x40, 0x20,
                       max(c for c in char_to_glyph if c < 0xFFFF), ASCENT, -DESCENT, 0, ASCENT,
                       DESCENT, 0x00000001, 0)
    os2 += struct.pack(">hhHHH", 5 * CELL, 7 * CELL, 0, 0x20, 1)
    tables[b"OS/2"] = os2
    tables[b"hmtx"] = b"".join(struct.pack(">Hh", e[3], e[2][0]) for e in entries)
    tables[b"cmap"] = cmap_table(char_to_glyph)
    tables[b"loca"] = b"".join(struct.pack(">I", o) for o in loca)
    tables[b"glyf"] = glyf
    tables[b"name"] = name_table("Bold" if bold else "Regular")
    tables[b"post"] = struct.pack(">IIhhIIIII", 0x00030000, 0, -CELL, CELL // 2, 0, 0, 0, 0, 0)

    tags = sorted(tables)
    count = len(tags)
    search = 2 ** (count.bit_length() - 1)
    header = struct.pack(">IHHHH", 0x00010000, count, search * 16, search.bit_length() - 1,
                         count * 16 - search * 16)
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4)
                           for t in tags[:tags.index(b"head")])
    adjust = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[head_at + 8:head_at + 12] = struct.pack(">I", adjust)
    return bytes(font)


def main():
    pixel_png.begin()
    glyphs, space = parse(SOURCE)
    for bold, name in ((False, f"{FAMILY}.ttf"), (True, f"{FAMILY}-Bold.ttf")):
        path = os.path.join(OUT_DIR, name)
        pixel_png.write_bytes(path, build(glyphs, space, bold))
        if not pixel_png.checking():
            print(f"build_fonts: wrote {os.path.relpath(path, ROOT)} ({len(glyphs) + 1} glyphs)")
    return pixel_png.finish("build_fonts")


if __name__ == "__main__":
    sys.exit(main())
