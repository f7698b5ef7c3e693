#!/usr/bin/env python3
"""Builds the card art under assets/arte/cartas/: the frame (a nine-patch with 8-px corners,
drawn light so that a tint colours it), the title band and picture window (4-px corners), the
value star (7 px wide), the shine band and the card back (44 x 60). Maps for the star and the
back's emblem come from assets/arte/cartas/src/cartas.txt."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, hex_rgba, read_blocks  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
FOLDER = os.path.join(ROOT, "assets", "arte", "cartas")
SOURCE = os.path.join(FOLDER, "src", "cartas.txt")
PICTURES = os.path.join(FOLDER, "src", "ilustraciones.txt")

PICTURE_LEGEND = {k: hex_rgba(v) for k, v in {
    "g": "4cc25a", "h": "9cf07a", "G": "2a8a45", "r": "f04050", "p": "ff9a9a", "R": "b8213a",
    "y": "ffd23f", "a": "fff1a8", "Y": "f2a03a", "c": "2ac3de", "k": "9ff6ff", "C": "135a78",
    "w": "ffffff", "l": "dcdcec", "s": "aeadc8", "d": "7c7a9c", "b": "b5652b", "B": "6e3a1f",
    "v": "a982e6", "V": "5a2f9e", "m": "e0369e", "q": "ff8ad8", "M": "7a1a6a", "#": "0d0a1f",
}.items()}

C = {name: hex_rgba(v) for name, v in {
    "noche": "0d0a1f", "blanco_4": "ffffff", "blanco_3": "dcdcec", "blanco_2": "aeadc8",
    "blanco_1": "7c7a9c", "metal_0": "1d1838", "metal_1": "312a5c", "metal_2": "4d4685",
    "morado_0": "1a1033", "morado_1": "2a1752", "morado_2": "3e2178", "morado_3": "5a2f9e",
    "magenta_0": "7a1a6a", "magenta_1": "e0369e", "magenta_2": "ff8ad8", "cian_0": "135a78",
    "cian_1": "2ac3de", "cian_2": "9ff6ff", "amarillo_claro": "fff1a8", "amarillo": "ffd23f",
    "ambar": "f2a03a",
}.items()}

LEGEND = {"#": C["noche"], "a": C["amarillo_claro"], "y": C["amarillo"], "o": C["ambar"],
          "c": C["cian_2"], "C": C["cian_1"], "k": C["cian_0"], "m": C["magenta_1"],
          "l": hex_rgba("a982e6")}


def read_maps(path):
    return {b.name: b.rows for b in read_blocks(path, "mapa ", end="blank", comment=()).blocks}


def rounded(w, h, x, y, cut):
    """Distance of a pixel from the edge of a w x h box whose corners are cut by `cut` px."""
    d = min(x, y, w - 1 - x, h - 1 - y)
    cx = min(x, w - 1 - x)
    cy = min(y, h - 1 - y)
    if cx + cy < cut:
        return -1
    return min(d, cx + cy - cut)


def frame():
    """24 x 24, 8-px corners: night outline, a bevel of three light tones, a dark inner line
    and a dark body, all greys so that the frame colour shows through the multiply."""
    w = h = 24
    img = Image(w, h)
    body = (0x5a, 0x56, 0x70, 255)
    for y in range(h):
        for x in range(w):
            d = rounded(w, h, x, y, 2)
            if d < 0:
                continue
            if d == 0:
                px = C["noche"]
            elif d == 1:
                if y <= 1 or x <= 1:
                    px = C["blanco_4"]
                else:
                    px = C["blanco_2"]
            elif d == 2:
                px = C["blanco_3"]
            elif d == 3:
                px = (0x2a, 0x26, 0x40, 255)
            else:
                px = body
            img.set(x, y, px)
    # A dotted rivet in each corner.
    for (x, y) in ((5, 5), (w - 6, 5), (5, h - 6), (w - 6, h - 6)):
        img.set(x, y, C["blanco_3"])
    return img


def panel(w, h, fill, light, dark):
    """A small dark panel with a night outline, cut corners and a one-pixel bevel."""
    img = Image(w, h)
    for y in range(h):
        for x in range(w):
            d = rounded(w, h, x, y, 1)
            if d < 0:
                continue
            if d == 0:
                px = C["noche"]
            elif d == 1:
                px = light if (y == 1 or x == 1) else dark
            else:
                px = fill
            img.set(x, y, px)
    return img


def band():
    return panel(12, 12, C["metal_0"], C["metal_2"], C["noche"])


def window():
    # Sunken: dark on top and left, light below and right.
    img = panel(12, 12, C["morado_1"], C["noche"], C["metal_2"])
    for x in range(2, 10):
        img.set(x, 2, C["morado_0"])
    return img


def shine():
    """A slanted white streak, strong in the middle and fading to both sides."""
    w, h = 24, 64
    img = Image(w, h)
    for y in range(h):
        centre = w / 2 + (h / 2 - y) * 0.18
        for x in range(w):
            t = abs(x + 0.5 - centre) / 6.0
            a = max(0.0, 1.0 - t * t)
            if a > 0:
                img.set(x, y, (255, 255, 255, int(round(a * 150))))
    return img


def back(emblem):
    w, h = 44, 60
    img = Image(w, h)
    for y in range(h):
        for x in range(w):
            d = rounded(w, h, x, y, 2)
            if d < 0:
                continue
            if d == 0:
                px = C["noche"]
            elif d == 1:
                px = C["magenta_2"] if (y <= 1 or x <= 1) else C["magenta_0"]
            elif d == 2:
                px = C["magenta_1"]
            elif d == 3:
                px = C["noche"]
            else:
                # A diagonal lattice, brighter toward the middle.
                on = (x + y) % 6 == 0 or (x - y) % 6 == 0
                px = C["morado_2"] if on else C["morado_1"]
                if on and abs(x - w / 2) + abs(y - h / 2) < 18:
                    px = C["morado_3"]
            img.set(x, y, px)
    # Circuit traces from the emblem to the corners.
    for i in range(6):
        for (sx, sy) in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            x = w // 2 + sx * (10 + i)
            y = h // 2 + sy * (10 + i)
            img.set(x if sx > 0 else x - 1, y if sy > 0 else y - 1, C["cian_0"])
    for (x, y) in ((6, 6), (w - 7, 6), (6, h - 7), (w - 7, h - 7)):
        img.set(x, y, C["cian_1"])
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img.set(x + dx, y + dy, C["cian_0"])
    paint_map(img, emblem, (w - len(emblem[0])) // 2, (h - len(emblem)) // 2)
    return img


def paint_map(img, rows, ox=0, oy=0):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in LEGEND:
                img.set(ox + x, oy + y, LEGEND[ch])
            elif ch != ".":
                raise ValueError(f"unknown character {ch!r}")


def from_map(rows):
    img = Image(len(rows[0]), len(rows))
    paint_map(img, rows)
    return img


def read_pictures(path):
    return {b.name: b.rows
            for b in read_blocks(path, "ilustracion ", comments_in_rows=True).blocks}


def picture(name, rows):
    """A card picture: the map's colours, then a night outline around every filled pixel. Short
    rows are padded with empty pixels to the picture's width (its longest row)."""
    w, h = max(len(r) for r in rows), len(rows)
    rows = [r.ljust(w, ".") for r in rows]
    img = Image(w, h)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in PICTURE_LEGEND:
                img.set(x, y, PICTURE_LEGEND[ch])
            elif ch != ".":
                raise ValueError(f"{name}: unknown character {ch!r}")
    for y in range(h):
        for x in range(w):
            if rows[y][x] != ".":
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and rows[ny][nx] != ".":
                    img.set(x, y, C["noche"])
                    break
    return img


def main():
    pixel_png.begin()
    maps = read_maps(SOURCE)
    folder = os.path.join(FOLDER, "ilustraciones")
    os.makedirs(folder, exist_ok=True)
    pictures = read_pictures(PICTURES)
    for name, rows in sorted(pictures.items()):
        picture(name, rows).save(os.path.join(folder, name + ".png"))
    print(f"make_cards: {len(pictures)} card pictures in {folder}")
    out = {
        "carta_marco.png": frame(),
        "carta_banda.png": band(),
        "carta_ventana.png": window(),
        "carta_estrella.png": from_map(maps["estrella"]),
        "carta_brillo.png": shine(),
        "carta_dorso.png": back(maps["emblema"]),
    }
    for name, img in out.items():
        img.save(os.path.join(FOLDER, name))
    print(f"make_cards: {len(out)} pictures in {FOLDER}")
    return pixel_png.finish("make_cards")


if __name__ == "__main__":
    sys.exit(main())
