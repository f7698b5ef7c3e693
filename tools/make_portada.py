#!/usr/bin/env python3
"""Draws the sign-in cover's pictures from assets/arte/escenarios/src/portada.txt.

    python3 tools/make_portada.py            # writes assets/arte/escenarios/portada_*.png
    python3 tools/make_portada.py --check    # writes nothing, fails on a stale picture

The cover logo assets/arte/ui/logo_portada.png is the game's wordmark (tools/make_logo.py) at
half its size with a subtitle under it. Colours are names of the art palette, read from
ui/art_palette.cpp. Output is deterministic.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, read_blocks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "arte", "escenarios", "src", "portada.txt")
SCENES = os.path.join(ROOT, "assets", "arte", "escenarios")
LOGO = os.path.join(ROOT, "assets", "arte", "ui", "logo.png")
COVER_LOGO = os.path.join(ROOT, "assets", "arte", "ui", "logo_portada.png")
STAGE = (420, 240)
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
PAL = art_palette()

# A 3 x 5 capital font for the logo's subtitle.
TINY = {
    "C": ["###", "#..", "#..", "#..", "###"], "I": ["###", ".#.", ".#.", ".#.", "###"],
    "B": ["##.", "#.#", "##.", "#.#", "##."], "E": ["###", "#..", "##.", "#..", "###"],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"], "S": ["###", "#..", "###", "..#", "###"],
    "G": ["###", "#..", "#.#", "#.#", "###"], "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."], "A": ["###", "#.#", "###", "#.#", "#.#"],
    " ": ["...", "...", "...", "...", "..."],
}
SUBTITLE = "CIBERSEGURIDAD"


def col(name):
    return PAL[name]


def read_source():
    source = read_blocks(SOURCE, "sprite ", end="blank")
    legend, settings = {}, {}
    for s in source.settings:
        if s.words[0] == "legend":
            legend[s.words[1]] = col(s.words[2])
        else:
            settings[s.words[0]] = s.words[1:]
    sprites = {}
    for block in source.blocks:
        img = Image(max(len(r) for r in block.rows), len(block.rows))
        img.paint_rows(block.rows, legend)
        sprites[block.name] = img
    return settings, sprites


def dithered(img, y0, y1, top, bottom):
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0)
        for x in range(img.width):
            mix = max(0.0, (t - 0.55) / 0.45)
            img.set(x, y, col(bottom if mix > (BAYER[y % 4][x % 4] + 0.5) / 16 else top))


def draw_sky(settings):
    w, h = STAGE
    img = Image(w, h)
    stops = settings["sky_stops"]
    band = h // (len(stops) - 1)
    for i in range(len(stops) - 1):
        dithered(img, i * band, h if i == len(stops) - 2 else (i + 1) * band, stops[i], stops[i + 1])
    # The last rows are flat: the view's clear colour carries them on below a tall viewport.
    img.rect(0, h - 4, w, 4, col(stops[-1]))
    rng = random.Random(int(settings["sky_star_seed"][0]))
    for _ in range(int(settings["sky_stars"][0])):
        x, y = rng.randrange(w), rng.randrange(h * 2 // 3)
        img.set(x, y, col(rng.choice(["blanco_1", "blanco_2", "lavanda", "azul_4"])))
    return img


def draw_moon(settings):
    size = int(settings["moon_size"][0])
    img = Image(size, size)
    r = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - r, y + 0.5 - r
            if dx * dx + dy * dy > r * r:
                continue
            # The lit face looks to the lower left; a shaded rim on the far side.
            far = (dx - r * 0.35) ** 2 + (dy + r * 0.3) ** 2 < (r * 0.95) ** 2
            img.set(x, y, col("luna" if not far or dx * dx + dy * dy < (r * 0.55) ** 2 else "luna_sombra"))
    for cx, cy, cr in ((0.35, 0.4, 0.12), (0.6, 0.62, 0.08), (0.3, 0.7, 0.06), (0.62, 0.28, 0.05)):
        for y in range(size):
            for x in range(size):
                if (x - cx * size) ** 2 + (y - cy * size) ** 2 < (cr * size) ** 2:
                    img.set(x, y, col("luna_sombra"))
    return img


def windows(img, x0, y0, x1, y1, seed, lit=("amarillo_claro", "cian_2", "ambar")):
    rng = random.Random(seed)
    for y in range(y0, y1, 6):
        for x in range(x0, x1, 5):
            c = col(rng.choice(lit)) if rng.random() < 0.35 else col("noche")
            img.rect(x, y, 2, 3, c)


def draw_side(settings):
    w, h = (int(v) for v in settings["side_size"])
    img = Image(w, h)
    img.rect(0, 2, w, h - 2, col("noche"))
    img.rect(1, 3, w - 2, h - 3, col("morado_1"))
    img.rect(w - 4, 3, 3, h - 3, col("morado_2"))  # moonlit side
    img.rect(0, 0, w, 2, col("morado_3"))
    windows(img, 4, 8, w - 4, h - 2, w * 31 + h)
    return img


def draw_tower(settings):
    w, h = (int(v) for v in settings["tower_size"])
    img = Image(w, h)
    body_x0, body_top = 8, 30
    # spire and its antenna
    mid = w // 2
    img.rect(mid - 1, 0, 2, 14, col("metal_2"))
    img.rect(mid - 2, 0, 4, 2, col("rojo_3"))
    for i in range(16):
        half = 4 + i
        img.rect(mid - half, 14 + i, 2 * half, 1, col("morado_2" if i else "morado_3"))
    img.rect(body_x0 - 1, body_top - 1, w - 2 * body_x0 + 2, h - body_top + 1, col("noche"))
    img.rect(body_x0, body_top, w - 2 * body_x0, h - body_top, col("morado_1"))
    img.rect(w - body_x0 - 6, body_top, 6, h - body_top, col("morado_2"))
    # a neon band with a shield in it
    img.rect(body_x0, body_top + 8, w - 2 * body_x0, 2, col("cian_1"))
    sx, sy = mid - 7, body_top + 14
    shield = ["##############", "#kkkkkkkkkkkk#", "#kkkkkccckkkk#", "#kkkkc...ckkk#",
              "#kkkkcccccckk#", "#kkkkccyycckk#", "#kkkkccyycckk#", ".#kkkcccccck#.",
              "..#kkkkkkkk#..", "...##kkkk##...", ".....####....."]
    img.paint_rows(shield, {"#": col("noche"), "k": col("cian_0"), "c": col("cian_2"),
                            "y": col("amarillo")}, sx, sy)
    img.rect(body_x0, body_top + 27, w - 2 * body_x0, 2, col("magenta_1"))
    windows(img, body_x0 + 4, body_top + 34, w - body_x0 - 3, h - 2, w * 7 + h)
    return img


def draw_figure(group, eyes, cx, top, big, skin):
    ink, body = col("noche"), col(skin)
    hw = 12 if big else 10
    hh = 22 if big else 18
    height = group.height
    # head: a rounded box
    group.rect(cx - hw, top + 1, 2 * hw, hh - 2, ink)
    group.rect(cx - hw + 1, top, 2 * hw - 2, hh, ink)
    group.rect(cx - hw + 1, top + 1, 2 * hw - 2, hh - 2, body)
    group.rect(cx + hw - 4, top + 2, 3, hh - 4, col("negro_3"))
    # visor, the eyes' dark sockets
    vy = top + hh // 2 - 3
    group.rect(cx - hw + 3, vy, 2 * hw - 6, 6, ink)
    for ex in (cx - hw // 2 - 1, cx + hw // 2 - 1):
        eyes.rect(ex, vy + 1, 3, 4, col("cian_2"))
        eyes.set(ex, vy + 1, col("blanco_4"))
    # body down to the bottom edge
    bw = hw + 3
    by = top + hh
    group.rect(cx - bw, by, 2 * bw, height - by, ink)
    group.rect(cx - bw + 1, by + 1, 2 * bw - 2, height - by - 1, col("negro_2"))
    group.rect(cx - 2, by + 1, 4, height - by - 1, body)


def draw_group(settings):
    w, h = (int(v) for v in settings["group_size"])
    group, eyes = Image(w, h), Image(w, h)
    for spec in settings["figures"]:
        cx, top, kind, skin = spec.split(":")
        draw_figure(group, eyes, int(cx), int(top), kind == "b", skin)
    return group, eyes


def draw_cover_logo():
    logo = pixel_png.load(LOGO)
    half = Image(logo.width // 2, logo.height // 2)
    for y in range(half.height):
        for x in range(half.width):
            half.set(x, y, logo.get(2 * x, 2 * y))
    text_w = len(SUBTITLE) * 4 - 1
    out = Image(half.width, half.height + 9)
    out.blit(half)
    ox, oy = (out.width - text_w) // 2, half.height + 2
    out.rect(ox - 2, oy - 1, text_w + 4, 7, col("noche"))
    for i, ch in enumerate(SUBTITLE):
        out.paint_rows(TINY[ch], {"#": col("dorado_3")}, ox + 4 * i, oy)
    return out


def main():
    pixel_png.begin()
    settings, sprites = read_source()
    out = lambda name: os.path.join(SCENES, f"portada_{name}.png")  # noqa: E731
    draw_sky(settings).save(out("cielo"))
    draw_moon(settings).save(out("luna"))
    for name in ("punto", "estrella", "planeta"):
        sprites[name].save(out(name))
    draw_side(settings).save(out("torre_lado"))
    draw_tower(settings).save(out("torre"))
    group, eyes = draw_group(settings)
    group.save(out("grupo"))
    eyes.save(out("ojos"))
    draw_cover_logo().save(COVER_LOGO)
    return pixel_png.finish("make_portada")


if __name__ == "__main__":
    sys.exit(main())
