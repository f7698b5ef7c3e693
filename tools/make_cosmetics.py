#!/usr/bin/env python3
"""Makes the cosmetic pictures: portrait backgrounds (assets/arte/fondos/fondo_<style>.png, four
30x33 frames side by side), pets (assets/arte/mascotas/<pet>.png) and emotes
(assets/arte/emotes/<emote>.png) from the character maps and colours under each folder's src/.

    python3 tools/make_cosmetics.py            # everything
    python3 tools/make_cosmetics.py fondos     # one kind: fondos, mascotas, emotes
    python3 tools/make_cosmetics.py --check    # exits 1 when a PNG differs from its source
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, hex_rgba  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "assets", "arte")
FRAME_W, FRAME_H, FRAMES = 30, 33, 4


PALETTE = art_palette()


def colour(name, alpha=255):
    if name in PALETTE:
        r, g, b, _ = PALETTE[name]
        return (r, g, b, alpha)
    if re.fullmatch(r"[0-9a-fA-F]{6}", name):
        return hex_rgba(name, alpha)
    raise ValueError(f"unknown colour {name}")


def read_blocks(path):
    """Blocks of a source file: name -> {"legend": {char: rgba}, "rows": [...], "meta": {...}}."""
    blocks = {}
    for block in pixel_png.read_blocks(path, "== ", comments_in_rows=True,
                                       directives=("legend:",)).blocks:
        current = {"legend": {}, "rows": [r.rstrip() for r in block.rows], "meta": {}}
        for _, words in block.directives:
            for pair in words[1:]:
                key, value = pair.split("=")
                if len(key) == 1:
                    current["legend"][key] = colour(value)
                else:
                    current["meta"][key] = value
        blocks[" ".join(block.words[1:])] = current
    return blocks


def sprite(block):
    rows = block["rows"]
    img = Image(max(len(r) for r in rows), len(rows))
    img.paint_rows(rows, block["legend"])
    return img


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


def gradient(img, top, bottom, y0=0, y1=None):
    y1 = img.height if y1 is None else y1
    for y in range(y0, y1):
        c = mix(top, bottom, (y - y0) / max(1, y1 - 1 - y0))
        img.rect(0, y, img.width, 1, c)


def dither_gradient(img, top, bottom, steps):
    """A sky in a few flat bands with a checkered seam, the way pixel art shades."""
    band = img.height / steps
    for y in range(img.height):
        i = min(steps - 1, int(y / band))
        c = mix(top, bottom, i / max(1, steps - 1))
        n = mix(top, bottom, min(1.0, (i + 1) / max(1, steps - 1)))
        seam = (y + 1) % int(band) == 0 if band >= 2 else False
        for x in range(img.width):
            img.set(x, y, n if seam and (x + y) % 2 == 0 else c)


def stamp(img, spr, x, y):
    img.blit(spr, x, y)


def twinkle(img, points, f, light, dim):
    for i, (x, y) in enumerate(points):
        phase = (i + f) % 4
        if phase == 0:
            img.set(x, y, light)
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                img.blend(x + dx, y + dy, light[:3] + (110,))
        elif phase in (1, 3):
            img.set(x, y, dim)


# ---- backgrounds: one painter per style, frame f in 0..3 (the loop lasts four frames) -------

def bg_ciudad(f, m):
    img = Image(FRAME_W, FRAME_H)
    dither_gradient(img, colour("morado_0"), colour("morado_3"), 5)
    twinkle(img, [(3, 3), (12, 2), (25, 5), (19, 9), (7, 10), (27, 14)], f,
            colour("amarillo_claro"), colour("lavanda"))
    # two rows of buildings, the far one lighter
    far = [(0, 20, 5), (5, 17, 4), (9, 22, 5), (14, 15, 4), (18, 19, 6), (24, 16, 6)]
    for x, top, w in far:
        img.rect(x, top, w, FRAME_H - top, colour("metal_1"))
    near = [(0, 24, 7), (7, 21, 6), (13, 26, 4), (17, 22, 7), (24, 25, 6)]
    for i, (x, top, w) in enumerate(near):
        img.rect(x, top, w, FRAME_H - top, colour("metal_0"))
        img.rect(x, top, w, 1, colour("metal_2"))
        for wy in range(top + 2, FRAME_H - 1, 2):
            for wx in range(x + 1, x + w - 1, 2):
                on = (wx * 7 + wy * 3 + i + (f if (wx + wy) % 5 == 0 else 0)) % 4 != 0
                img.set(wx, wy, colour("amarillo") if on else colour("metal_1"))
    # the antenna light blinks
    img.set(16, 14, colour("rojo_3") if f < 2 else colour("rojo_1"))
    img.set(16, 15, colour("metal_2"))
    return img


def bg_nieve(f, m):
    img = Image(FRAME_W, FRAME_H)
    dither_gradient(img, colour("azul_1"), colour("1f3f9a"), 4)
    flake = sprite(m["copo"])
    # flakes fall 3 px a frame on a 12 px repeat: the loop is seamless
    for i, (x, y) in enumerate([(3, 1), (11, 6), (20, 2), (26, 9), (7, 10), (16, 11)]):
        yy = (y + 3 * f) % 12
        for rep in (-12, 0, 12, 24):
            if i % 2 == 0:
                stamp(img, flake, x - 1 + (f + i) % 2, yy + rep)
            else:
                img.set(x + (f // 2 + i) % 2, yy + rep + 1, colour("ffffff"))
    # snowy hills
    for x in range(FRAME_W):
        top = 26 + int(round(1.6 * math.sin(x / 4.0)))
        img.rect(x, top, 1, FRAME_H - top, colour("azul_4"))
        img.set(x, top, colour("ffffff"))
        if x % 3 == 0:
            img.set(x, top + 3, colour("a0b8f0"))
    return img


def bg_corazones(f, m):
    img = Image(FRAME_W, FRAME_H)
    dither_gradient(img, colour("magenta_0"), colour("b0287f"), 4)
    big, small = sprite(m["corazon"]), sprite(m["corazon_chico"])
    # hearts rise 4 px a frame on a 16 px repeat
    for i, (x, y) in enumerate([(1, 4), (21, 0), (12, 9), (24, 12), (4, 14)]):
        yy = (y - 4 * f) % 16
        for rep in (-16, 0, 16, 32):
            stamp(img, big if i % 2 == 0 else small, x + (1 if (f + i) % 4 in (1, 2) else 0),
                  yy + rep)
    return img


def bg_luna(f, m):
    img = Image(FRAME_W, FRAME_H)
    dither_gradient(img, colour("noche"), colour("azul_1"), 4)
    twinkle(img, [(2, 3), (9, 1), (14, 6), (4, 12), (27, 15), (11, 17)], f,
            colour("ffffff"), colour("a6c8ff"))
    moon = sprite(m["luna"])
    # a soft halo, then the moon
    for y in range(-2, 10):
        for x in range(17, 29):
            if (x - 23) ** 2 + (y - 5) ** 2 <= 30:
                img.blend(x, y + 1, colour("a8dcd8", 40))
    stamp(img, moon, 19, 2)
    cloud = sprite(m["nube"])
    # a cloud drifts 2 px a frame across the lower sky and wraps
    cx = (-4 + 2 * f)
    stamp(img, cloud, cx, 22)
    stamp(img, cloud, cx + 22, 26)
    stamp(img, cloud, cx - 22, 26)
    img.rect(0, 30, FRAME_W, 3, colour("metal_1"))
    return img


def bg_codigo(f, m):
    img = Image(FRAME_W, FRAME_H, colour("0a140e"))
    head, mid, tail = colour("c8ffd8"), colour("4cc25a"), colour("17502f")
    # falling code: each column's trail moves 4 px a frame on a 16 px repeat
    for col in range(1, FRAME_W, 3):
        start = (col * 7) % 16
        length = 5 + (col * 5) % 6
        for rep in (-16, 0, 16, 32):
            hy = start + 4 * f + rep
            for i in range(length):
                y = hy - i
                if 0 <= y < FRAME_H and (y * 3 + col) % 4 != 0:
                    img.set(col, y, head if i == 0 else mid if i < length // 2 else tail)
    return img


def bg_circuito(f, m):
    img = Image(FRAME_W, FRAME_H, colour("0c2a30"))
    trace, pad, pulse = colour("168479"), colour("2ec4b6"), colour("a2f2e6")
    for y in range(0, FRAME_H, 2):
        for x in range((y // 2) % 2, FRAME_W, 4):
            img.set(x, y, colour("0f343b"))
    paths = [
        [(0, 6), (8, 6), (8, 14), (20, 14), (20, 4), (29, 4)],
        [(0, 24), (6, 24), (6, 29), (16, 29), (16, 21), (29, 21)],
        [(12, 0), (12, 9), (25, 9), (25, 32)],
    ]
    for path in paths:
        points = []
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            steps = max(abs(x1 - x0), abs(y1 - y0))
            for s in range(steps):
                points.append((x0 + (x1 - x0) * s // steps, y0 + (y1 - y0) * s // steps))
        points.append(path[-1])
        for x, y in points:
            img.set(x, y, trace)
        for x, y in path[1:-1]:
            img.rect(x - 1, y - 1, 3, 3, trace)
            img.set(x, y, pad)
        # pulses run along the trace, four frames per eight pixels
        for i in range(2 * f, len(points), 8):
            img.set(*points[i], pulse)
            if i + 1 < len(points):
                img.set(*points[i + 1], pad)
    return img


def bg_servidores(f, m):
    img = Image(FRAME_W, FRAME_H, colour("100c24"))
    img.rect(0, 30, FRAME_W, 3, colour("1d1838"))
    rack = sprite(m["rack"])
    leds = [colour("4cc25a"), colour("2ac3de"), colour("amarillo"), colour("rojo_3")]
    for r, x in enumerate((0, 10, 20)):
        stamp(img, rack, x + (1 if r == 2 else 0), 10 - 4 * (r % 2) + 4)
        top = 14 - 4 * (r % 2)
        for slot in range(7):
            y = top + 3 + 2 * slot
            for j in range(3):
                on = (slot * 5 + j * 3 + r * 7 + f * (j + 1)) % 4 != 0
                c = leds[(slot + j + r) % 4] if on else colour("312a5c")
                img.set(x + 2 + j * 2 + (1 if r == 2 else 0), y, c)
    return img


def bg_oceano(f, m):
    img = Image(FRAME_W, FRAME_H)
    dither_gradient(img, colour("2ac3de"), colour("1b2a7a"), 5)
    # light rays sway
    for i, x0 in enumerate((4, 14, 23)):
        for y in range(0, 18):
            x = x0 + (y + f + i) // 6
            img.blend(x, y, colour("9ff6ff", 60))
            img.blend(x + 1, y, colour("9ff6ff", 30))
    fish = sprite(m["pez"])
    fx = 30 - ((8 * f + 6) % 40)
    stamp(img, fish, fx, 16)
    stamp(img, fish, fx + 20, 8)
    # bubbles rise 3 px a frame on a 12 px repeat
    for i, (x, y) in enumerate([(5, 3), (9, 8), (24, 1), (19, 6)]):
        for rep in (-12, 0, 12, 24, 36):
            yy = y - 3 * f + rep
            img.set(x + (f + i) % 2, yy, colour("c8f8ff"))
            if i % 2 == 0:
                img.set(x + (f + i) % 2 + 1, yy - 1, colour("9ff6ff"))
    # sand and weed
    for x in range(FRAME_W):
        top = 29 + (1 if x % 7 in (2, 3) else 0)
        img.rect(x, top, 1, FRAME_H - top, colour("caa857"))
    for x0 in (3, 27):
        for y in range(22, 30):
            img.set(x0 + ((y + f) // 2) % 2, y, colour("2a8a45"))
    return img


def bg_synthwave(f, m):
    img = Image(FRAME_W, FRAME_H)
    dither_gradient(img, colour("1a1033"), colour("b0287f"), 5)
    twinkle(img, [(3, 2), (26, 4), (9, 6)], f, colour("ffffff"), colour("ff8ad8"))
    sun = sprite(m["sol"])
    stamp(img, sun, 10, 8)
    horizon = 18
    img.rect(0, horizon, FRAME_W, FRAME_H - horizon, colour("1a1033"))
    img.rect(0, horizon, FRAME_W, 1, colour("ff8ad8"))
    grid = colour("e0369e")
    # the floor lines come towards the viewer, one line a frame
    for i in range(6):
        y = horizon + 1 + int(round(((i + f / 4.0) ** 2) * 0.55))
        if horizon < y < FRAME_H:
            img.rect(0, y, FRAME_W, 1, grid)
    for x0 in range(-27, 60, 9):
        for y in range(horizon + 1, FRAME_H):
            t = (y - horizon) / (FRAME_H - horizon)
            x = int(round(15 + (x0 - 15) * t * 1.6))
            img.set(x, y, grid)
    return img


def bg_firewall(f, m):
    img = Image(FRAME_W, FRAME_H, colour("3a0c14"))
    brick, mortar = colour("6a1424"), colour("2a0610")
    for y in range(FRAME_H):
        row = y // 4
        for x in range(FRAME_W):
            edge = y % 4 == 3 or (x + (row % 2) * 4) % 8 == 7
            img.set(x, y, mortar if edge else brick)
            if not edge and (y % 4 == 0):
                img.set(x, y, colour("8a1c2e"))
    # flames rise from the bottom, their tips flicker
    for x in range(FRAME_W):
        h = 8 + int(round(4 * math.sin(x * 0.9 + f * math.pi / 2) + 2 * math.sin(x * 2.3)))
        for i in range(h):
            y = FRAME_H - 1 - i
            c = (colour("fff1a8") if i < h * 0.3 else colour("amarillo") if i < h * 0.55
                 else colour("f07b28") if i < h * 0.8 else colour("b8213a"))
            img.set(x, y, c)
    # sparks
    for i, (x, y) in enumerate([(4, 14), (15, 10), (24, 16), (10, 6)]):
        yy = y - 3 * f + (12 if y - 3 * f < 2 else 0)
        img.set(x + f % 2, yy, colour("ffb36b"))
    return img


def bg_galaxia(f, m):
    img = Image(FRAME_W, FRAME_H, colour("0d0a1f"))
    for y in range(FRAME_H):
        for x in range(FRAME_W):
            d = math.hypot(x - 15, (y - 16) * 1.1)
            a = math.atan2(y - 16, x - 15)
            arm = math.sin(2 * a + d * 0.45 - f * math.pi / 2)
            if arm > 0.55 and d < 15:
                img.set(x, y, colour("3e2178") if d > 7 else colour("5a2f9e"))
            elif arm > 0.2 and d < 13:
                img.set(x, y, colour("2a1752"))
    img.rect(14, 15, 3, 3, colour("a982e6"))
    img.set(15, 16, colour("ffffff"))
    twinkle(img, [(2, 2), (27, 3), (5, 28), (25, 27), (21, 9), (8, 20), (12, 4), (28, 18)],
            f, colour("ffffff"), colour("9ff6ff"))
    return img


def bg_rayos(f, m):
    img = Image(FRAME_W, FRAME_H)
    flash = f == 1
    dither_gradient(img, colour("312a5c") if flash else colour("1d1838"),
                    colour("4d4685") if flash else colour("2a2246"), 4)
    cloud = sprite(m["nube"])
    for x, y in ((-3, 0), (9, -1), (20, 1)):
        stamp(img, cloud, x + (f % 2), y)
    bolt = sprite(m["rayo"])
    if f in (1, 2):
        stamp(img, bolt, 4, 5)
        stamp(img, bolt, 6, 11)
    if f in (2, 3):
        stamp(img, bolt, 21, 4)
        stamp(img, bolt, 20, 10)
    # rain streaks, 4 px a frame on a 16 px repeat
    for x in range(0, FRAME_W, 3):
        y0 = ((x * x * 7 + x * 3) % 16 + 4 * f) % 16
        for rep in (0, 16, 32):
            img.set(x, y0 + rep - 8, colour("6a78c0"))
            img.set(x, y0 + rep - 7, colour("4a5aa0"))
    return img


BACKGROUNDS = {
    "ciudad": bg_ciudad, "nieve": bg_nieve, "corazones": bg_corazones, "luna": bg_luna,
    "codigo": bg_codigo, "circuito": bg_circuito, "servidores": bg_servidores,
    "oceano": bg_oceano, "synthwave": bg_synthwave, "firewall": bg_firewall,
    "galaxia": bg_galaxia, "rayos": bg_rayos,
}


def make_backgrounds():
    motifs = read_blocks(os.path.join(ART, "fondos", "src", "fondos.txt"))
    for style, painter in BACKGROUNDS.items():
        strip = Image(FRAME_W * FRAMES, FRAME_H)
        for f in range(FRAMES):
            frame = painter(f, motifs)
            for y in range(FRAME_H):
                for x in range(FRAME_W):
                    p = frame.get(x, y)
                    if p[3] != 255:  # backgrounds are opaque: fill any hole with night
                        p = colour("noche")
                    strip.set(f * FRAME_W + x, y, p)
        strip.save(os.path.join(ART, "fondos", f"fondo_{style}.png"))


# ---- pets and emotes: character maps, outlined in "noche" where the map leaves it open -----

def outlined(block, pad):
    """The map painted with its legend, then every empty pixel that touches a painted one
    (4-neighbourhood) is outlined in noche; `pad` px of room on every side."""
    rows = block["rows"]
    w = max(len(r) for r in rows) + 2 * pad
    h = len(rows) + 2 * pad
    img = Image(w, h)
    img.paint_rows(rows, block["legend"], pad, pad)
    if block["meta"].get("outline", "si") == "no":
        return img
    ink = colour("noche")
    filled = [[img.get(x, y)[3] > 0 for x in range(w)] for y in range(h)]
    for y in range(h):
        for x in range(w):
            if filled[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and filled[ny][nx]:
                    img.set(x, y, ink)
                    break
    return img


COMMON_LEGEND_FILE = os.path.join(ART, "mascotas", "src", "leyenda.txt")


def common_legend():
    out = {}
    for line in open(COMMON_LEGEND_FILE, encoding="utf-8").read().splitlines():
        line = line.split("#")[0].strip()
        if not line:
            continue
        key, value = line.split("=")
        out[key.strip()] = colour(value.strip())
    return out


def make_maps(folder, source, size):
    legend = common_legend()
    blocks = read_blocks(os.path.join(ART, folder, "src", source))
    for name, block in blocks.items():
        block["legend"] = {**legend, **block["legend"]}
        rows = block["rows"]
        pad_w = size[0] - max(len(r) for r in rows)
        pad_h = size[1] - len(rows)
        if pad_w < 2 or pad_h < 2:
            raise ValueError(f"{folder}/{name}: map larger than {size[0] - 2}x{size[1] - 2}")
        img = outlined(block, 1)
        out = Image(size[0], size[1])
        # centred horizontally, standing on the bottom edge
        out.blit(img, (size[0] - img.width) // 2, size[1] - img.height)
        out.save(os.path.join(ART, folder, f"{name}.png"))


def main(argv):
    kinds = pixel_png.begin(argv[1:]) or ["fondos", "mascotas", "emotes"]
    if "fondos" in kinds:
        make_backgrounds()
    if "mascotas" in kinds:
        make_maps("mascotas", "mascotas.txt", (16, 16))
    if "emotes" in kinds:
        make_maps("emotes", "emotes.txt", (14, 14))
    return pixel_png.finish("make_cosmetics")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
