#!/usr/bin/env python3
"""Draws the night city backdrop's pictures from assets/arte/escenarios/src/ciudad.json.

    python3 tools/make_city.py            # writes assets/arte/escenarios/*.png and props/*.png

Colours are names of the art palette, read from ui/art_palette.cpp so both sides share one
table. The wide pictures (sky, the two city rows, the floor and the duct) wrap around at the
stage's width, so copies side by side join without a seam. Output is deterministic.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, TRANSPARENT, art_palette  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets/arte/escenarios/src/ciudad.json")
SCENES = os.path.join(ROOT, "assets/arte/escenarios")
PROPS = os.path.join(ROOT, "assets/arte/props")

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


PAL = art_palette()


def col(name, alpha=255):
    r, g, b, _ = PAL[name]
    return (r, g, b, alpha)


def char_map(rows, legend, img=None, ox=0, oy=0):
    if img is None:
        img = Image(max(len(r) for r in rows), len(rows))
    img.paint_rows(rows, {k: col(v) for k, v in legend.items()}, ox, oy)
    return img


def wrap_rect(img, x0, y0, w, h, rgba):
    """A rectangle that wraps around the picture's width."""
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            img.set(x % img.width, y, rgba)


def wrap_set(img, x, y, rgba):
    img.set(x % img.width, y, rgba)


# ---------------------------------------------------------------------------------------------
# Sky


def draw_sky(src, width, height):
    sky = src["sky"]
    img = Image(width, height)
    stops = sky["stops"]
    for y in range(height):
        for i in range(len(stops) - 1):
            if stops[i][0] <= y < stops[i + 1][0] or i == len(stops) - 2:
                a, b = stops[i], stops[i + 1]
                break
        t = (y - a[0]) / max(1, b[0] - a[0])
        for x in range(width):
            # Ordered dither between two neighbouring bands: no smooth gradients in pixel art.
            threshold = (BAYER[y % 4][x % 4] + 0.5) / 16.0
            # Only the last third of a band mixes, so each band keeps a flat body.
            mix = max(0.0, (t - 0.62) / 0.38)
            img.set(x, y, col(b[1] if mix > threshold else a[1]))
    for cloud in sky["clouds"]:
        cx, cy, w, h = cloud["x"], cloud["y"], cloud["w"], cloud["h"]
        for dy in range(h):
            # A lens: long in the middle rows, short at top and bottom.
            half = int(w / 2 * math.sqrt(max(0.0, 1 - ((dy - (h - 1) / 2) / (h / 2)) ** 2)))
            for dx in range(-half, half + 1):
                if (dx + dy) % 7 == 0 and abs(dx) > half - 6:
                    continue  # ragged ends
                wrap_set(img, cx + dx, cy + dy, col(cloud["color"]))
        # a lit rim on top
        for dx in range(-w // 3, w // 3):
            wrap_set(img, cx + dx, cy - 1, col("morado_3" if cloud["color"] != "morado_3" else "morado_4"))
    stars = sky["stars"]
    rng = random.Random(stars["seed"])
    for _ in range(stars["count"]):
        x, y = rng.randrange(width), rng.randrange(stars["max_y"])
        c = stars["colors"][rng.randrange(len(stars["colors"]))]
        img.set(x, y, col(c))
        if rng.random() < 0.12:  # a brighter one with a faint cross
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                wrap_set(img, x + dx, y + dy, col("morado_3"))
            img.set(x, y, col("blanco_4"))
    return img


# ---------------------------------------------------------------------------------------------
# City rows


def buildings(rng, width, top_range, width_range, fixed):
    """Building spans around the wrapped width, fixed ones kept where the source puts them."""
    taken = [(b["x"], b["x"] + b["w"]) for b in fixed]
    out = [dict(b, fixed=True) for b in fixed]
    x = 0
    while x < width:
        w = rng.randint(*width_range)
        if x + w > width:  # the last one stops short of the first across the wrap
            w = width - x
            if w < 6:
                break
        clash = [t for t in taken if x < t[1] and x + w > t[0]]
        if clash:
            x = max(t[1] for t in clash) + rng.randint(-3, 1)
            continue
        out.append({"x": x, "w": w, "top": rng.randint(*top_range), "fixed": False})
        x += w + rng.randint(-4, 1)
    # Taller ones behind, so overlaps read as depth.
    out.sort(key=lambda b: b["top"])
    return out


def draw_far(src, width, height):
    far = src["far"]
    rng = random.Random(far["seed"])
    img = Image(width, height)
    body, edge, top, wins = col(far["body"]), col(far["lit_edge"]), col(far["top"]), far["windows"]
    for b in buildings(rng, width, far["top_range"], far["width_range"], []):
        x0, w, t = b["x"], b["w"], b["top"]
        roof = rng.choice(["flat", "flat", "step", "antenna", "dome"])
        wrap_rect(img, x0, t, w, height - t, body)
        if roof == "step" and w > 10:
            wrap_rect(img, x0 + 3, t - 5, w - 6, 5, body)
            wrap_rect(img, x0 + 3, t - 6, w - 6, 1, top)
        elif roof == "antenna":
            wrap_rect(img, x0 + w // 2, t - 9, 1, 9, body)
            wrap_set(img, x0 + w // 2, t - 10, top)
        elif roof == "dome" and w > 8:
            for dy in range(4):
                inset = [w // 2 - 2, w // 3, w // 5, 1][dy]
                wrap_rect(img, x0 + inset, t - 4 + dy, w - 2 * inset, 1, body)
        wrap_rect(img, x0, t, w, 1, top)
        wrap_rect(img, x0 + w - 1, t, 1, height - t, edge)  # moonlit side
        for wy in range(t + 4, height, 5):
            for wx in range(x0 + 2, x0 + w - 2, 3):
                if rng.random() < 0.16:
                    wrap_set(img, wx, wy, col(wins[0] if rng.random() < 0.75 else wins[1]))
    tw = far["tower"]
    x0, w, t = tw["x"], tw["w"], tw["top"]
    # The broadcast tower: a tapering shaft, a ring deck and a spire up to the blinking light.
    for y in range(t, height):
        taper = max(0, (y - t) // 18)
        inset = max(0, 5 - taper)
        wrap_rect(img, x0 + inset, y, w - 2 * inset, 1, body)
        wrap_set(img, x0 + w - 1 - inset, y, edge)
    wrap_rect(img, x0 - 2, t, w + 4, 3, body)
    wrap_rect(img, x0 - 2, t, w + 4, 1, top)
    for wx in range(x0, x0 + w, 3):
        wrap_set(img, wx, t + 1, col("cian_1"))
    tip = tw["tip_x"]
    for y in range(tw["spire_top"], t):
        thick = 3 if y > t - 8 else 1
        wrap_rect(img, tip - thick // 2, y, thick, 1, body)
    wrap_set(img, tip, tw["spire_top"], top)
    # Haze: the feet of the far row melt into the glow of the streets.
    for y in range(height - 48, height):
        for x in range(width):
            p = img.get(x, y)
            if p[3] and (BAYER[y % 4][x % 4] < (y - (height - 48)) // 3):
                img.set(x, y, col("morado_3") if (x + y) % 2 else p)
    return img


def draw_middle(src, width, height):
    mid = src["middle"]
    rng = random.Random(mid["seed"])
    img = Image(width, height)
    body, edge, line = col(mid["body"]), col(mid["lit_edge"]), col(mid["outline"])
    dark = col(mid["dark_window"])
    styles = mid["styles"]
    for b in buildings(rng, width, mid["top_range"], mid["width_range"], mid["fixed"]):
        x0, w, t = b["x"], b["w"], b["top"]
        style = styles[b["style"]] if "style" in b else styles[rng.randrange(len(styles))]
        body, edge = col(style[0]), col(style[1])
        wrap_rect(img, x0, t, w, height - t, body)
        # Floor bands and, on wide towers, pilasters: the facade reads as built, not flat.
        for by in range(t + 9, height, 18):
            wrap_rect(img, x0, by, w - 2, 1, edge)
        if w >= 26:
            for px in range(x0 + 12, x0 + w - 8, 12):
                wrap_rect(img, px, t + 1, 1, height - t, line)
        wrap_rect(img, x0, t - 1, w, 1, line)
        trim = style[2] if len(style) > 2 and rng.random() < 0.5 else style[1]
        wrap_rect(img, x0, t, w, 1, col(trim))
        wrap_rect(img, x0 + w - 2, t, 2, height - t, edge)
        wrap_rect(img, x0 - 1, t, 1, height - t, line)
        wrap_rect(img, x0 + w, t, 1, height - t, line)
        # Roof furniture.
        kind = rng.choice(["tank", "antenna", "none", "dish"]) if not b["fixed"] else b.get("roof", "antenna")
        if kind == "rail":  # a walkable roof: a railing at both ends, the middle left clear
            for rx in (x0 + 1, x0 + w - 3):
                wrap_rect(img, rx, t - 5, 2, 4, line)
                wrap_set(img, rx, t - 6, col("lima"))
        if kind == "tank" and w > 14:
            wrap_rect(img, x0 + 3, t - 6, 7, 5, line)
            wrap_rect(img, x0 + 4, t - 5, 5, 4, edge)
            wrap_rect(img, x0 + 4, t - 2, 5, 1, body)
        elif kind == "antenna":
            ax = x0 + w // 3
            wrap_rect(img, ax, t - 12, 1, 11, line)
            wrap_rect(img, ax - 2, t - 8, 5, 1, line)
            wrap_set(img, ax, t - 13, col("rojo_3"))
        elif kind == "dish" and w > 12:
            wrap_rect(img, x0 + w - 9, t - 4, 5, 1, edge)
            wrap_rect(img, x0 + w - 8, t - 3, 3, 2, line)
        # Windows on a grid of 5 x 6: 2 x 2 panes, most dark, some lit.
        if "grid" in b:
            gx, gy = b["grid"]
            sx = x0 + 2 + (gx - x0 - 2) % 5
            sy = t + 3 + (gy - t - 3) % 6
        else:
            sx, sy = x0 + 3, t + 4
        lit_row = rng.random() < 0.3
        for wy in range(sy, height - 18, 6):
            for wx in range(sx, x0 + w - 3, 5):
                if "grid" in b and (wx, wy) in FIXED_WINDOWS:
                    wrap_rect(img, wx, wy, 2, 2, dark)
                    continue
                lit = rng.random() < (mid["lit_share"] * (2.2 if lit_row else 1.0))
                if lit:
                    c = mid["lit_windows"][min(3, int(rng.random() ** 2 * 4))]
                    wrap_rect(img, wx, wy, 2, 2, col(c))
                    wrap_set(img, wx + 1, wy + 1, col("ambar") if c != "cian_2" else col("cian_1"))
                else:
                    wrap_rect(img, wx, wy, 2, 2, dark)
            if rng.random() < 0.2:
                lit_row = not lit_row
    for s in mid["signs"]:
        x0, y0, w, h = s["x"], s["y"], s["w"], s["h"]
        wrap_rect(img, x0 - 1, y0 - 1, w + 2, h + 2, line)
        wrap_rect(img, x0, y0, w, h, col(s["color"]))
        # Letters: a pattern of light pixels inside the sign.
        for dy in range(1, h - 1):
            for dx in range(1, w - 1):
                if (dx * 3 + dy * 5) % 4 == 0 or (w > h and dy == h // 2 and dx % 3):
                    wrap_set(img, x0 + dx, y0 + dy, col(s["light"]))
    st = mid["street"]
    for y in range(st["y"], height):
        wrap_rect(img, 0, y, width, 1, col(st["color"]))
    wrap_rect(img, 0, st["y"], width, 1, col("morado_1"))
    for x in range(8, width, st["lamp_every"]):
        wrap_rect(img, x, st["y"] - 9, 1, 9, col("metal_2"))
        wrap_rect(img, x, st["y"] - 10, 3, 1, col("metal_2"))
        wrap_set(img, x + 2, st["y"] - 9, col(st["lamp"]))
        for dx in range(-2, 5):
            wrap_set(img, x + dx, st["y"] + 1, col("morado_2"))
        wrap_set(img, x + 2, st["y"] + 1, col("ambar"))
    return img


FIXED_WINDOWS = set()


def draw_floor(src, width):
    fl = src["floor"]
    h = 38
    img = Image(width, h)
    for x in range(width):
        img.set(x, 0, col(fl["edge"]))
        img.set(x, 1, col(fl["edge_low"]))
        for y in range(2, 7):
            img.set(x, y, col(fl["deck"]))
        img.set(x, 7, col("metal_1"))
        for y in range(8, h):
            c = fl["face"] if y < 30 else fl["face_dark"]
            if y >= 30 and BAYER[y % 4][x % 4] < (y - 30) * 2:
                c = "noche"
            img.set(x, y, col(c))
    every = fl["seam_every"]
    for x in range(0, width, every):
        for y in range(2, 7):
            img.set(x, y, col("metal_1"))
        for y in range(8, h):
            img.set(x, y, col("metal_0"))
            img.set((x + 1) % width, y, col("metal_2"))
        for ry in (10, 26):  # rivets
            img.set((x + 4) % width, ry, col("metal_2"))
            img.set((x + every - 4) % width, ry, col("metal_2"))
        # a deck highlight stroke per plate
        for dx in range(3, 12):
            img.set((x + dx) % width, 3, col(fl["deck_light"]))
        # small status lights on the face, under the duct
        light = fl["lights"][(x // every) % len(fl["lights"])]
        img.set((x + every // 2) % width, 29, col(light))
        img.set((x + every // 2 + 2) % width, 29, col("metal_0"))
    return img


def draw_duct(src, width):
    d = src["duct"]
    frames, h, every = d["frames"], d["h"], d["pulse_every"]
    img = Image(width, frames * h)
    for f in range(frames):
        oy = f * h
        for x in range(width):
            img.set(x, oy + 0, col("noche"))
            img.set(x, oy + 1, col(d["top"]))
            for y in range(2, h - 2):
                img.set(x, oy + y, col(d["body"]))
            img.set(x, oy + h - 2, col(d["low"]))
            img.set(x, oy + h - 1, col("noche"))
        for x in range(0, width, 60):  # clamps
            for y in range(h):
                img.set(x, oy + y, col("metal_2") if 0 < y < h - 1 else col("noche"))
                img.set((x + 1) % width, oy + y, col("metal_0"))
        shift = f * every // frames
        for x in range(shift, width + shift, every):
            for dx in range(6):
                c = d["pulse_core"] if 2 <= dx <= 3 else d["pulse"]
                img.set((x + dx) % width, oy + 3, col(c))
                img.set((x + dx) % width, oy + 4, col(d["pulse"]))
    return img


# ---------------------------------------------------------------------------------------------
# Props


def draw_vehicle(src):
    v = src["props"]["vehiculo"]
    w = len(v["frames"][0][0])
    img = Image(w * 2, len(v["frames"][0]))
    for i, rows in enumerate(v["frames"]):
        char_map(rows, v["legend"], img, i * w, 0)
    return img


def draw_terminal(src):
    t = src["terminal"]
    w, h = t["size"]
    img = Image(w * 4, h)
    for f in range(4):
        ox = f * w
        # desk unit
        img.rect(ox + 1, h - 8, w - 2, 8, col("noche"))
        img.rect(ox + 2, h - 7, w - 4, 6, col(t["case_dark"]))
        img.rect(ox + 2, h - 7, w - 4, 1, col(t["case"]))
        img.set(ox + 4, h - 4, col(t["led"][f % 2]))
        img.set(ox + 6, h - 4, col(t["led"][(f + 1) % 2]))
        # neck and monitor
        img.rect(ox + w // 2 - 1, h - 10, 2, 3, col(t["case_dark"]))
        img.rect(ox + 1, 0, w - 2, h - 9, col("noche"))
        img.rect(ox + 2, 1, w - 4, h - 11, col(t["case"]))
        img.rect(ox + 2, 1, w - 4, 1, col(t["case_light"]))
        img.rect(ox + 3, 2, w - 6, h - 13, col(t["screen"]))
        # text lines scrolling up one row per frame, with a blinking cursor
        sw, sh = w - 6, h - 13
        lengths = [7, 4, 8, 5, 6, 3, 7, 5]
        for row in range(sh):
            n = lengths[(row // 2 + f) % len(lengths)]
            if row % 2 == 0:
                for dx in range(1, min(n, sw - 1)):
                    img.set(ox + 3 + dx, 2 + row, col(t["text"] if dx % 4 else t["text_hi"]))
        if f % 2 == 0:
            img.set(ox + 3 + sw - 2, 2 + sh - 2, col(t["text_hi"]))
    return img


def draw_hologram(src):
    hg = src["holograma"]
    w, h = hg["size"]
    img = Image(w * 4, h)
    for f in range(4):
        ox = f * w
        # projector base
        img.rect(ox + 2, h - 5, w - 4, 5, col("noche"))
        img.rect(ox + 3, h - 4, w - 6, 3, col(hg["base"]))
        img.rect(ox + 3, h - 4, w - 6, 1, col(hg["base_light"]))
        img.rect(ox + w // 2 - 2, h - 6, 4, 1, col(hg["lens"]))
        # a turning globe (the network), four views of its meridian
        cx, cy, r = ox + w // 2, 9, 6
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                d = dx * dx + dy * dy
                if d <= r * r:
                    img.blend(cx + dx, cy + dy, col(hg["beam"], 140))
                if r * r - r <= d <= r * r + r // 2:
                    img.set(cx + dx, cy + dy, col(hg["shape_hi"]))
        sx = [5, 3, 1, 3][f]
        for dy in range(-r + 1, r):
            half = int(round(sx * math.sqrt(max(0.0, 1 - (dy / r) ** 2))))
            img.set(cx - half, cy + dy, col(hg["shape"]))
            img.set(cx + half, cy + dy, col(hg["shape"]))
        for dx in range(-r + 1, r):
            img.set(cx + dx, cy, col(hg["shape"]))
        img.set(cx - 2, cy - 3, col("blanco_4"))
        # the beam from the lens up to the globe, flickering
        for y in range(cy + r + 1, h - 6):
            spread = 1 + (h - 6 - y) * 3 // (h - 6 - cy - r)
            for dx in range(-spread, spread + 1):
                if (dx + y + f) % 2 == 0:
                    img.blend(cx + dx, y, col(hg["beam"], 200))
                elif abs(dx) == spread:
                    img.blend(cx + dx, y, col(hg["shape"], 110))
        # a scan line walking down the globe
        sy = cy - r + 2 + f * 3
        for dx in range(-4, 5):
            img.blend(cx + dx, sy, col(hg["shape_hi"], 110))
    return img


def draw_reactor(src):
    rc = src["reactor"]
    w, h = rc["size"]
    img = Image(w * 4, h)
    for f in range(4):
        ox = f * w
        # shell: a column with a window onto the core
        img.rect(ox + 4, 4, w - 8, h - 4, col("noche"))
        img.rect(ox + 5, 5, w - 10, h - 6, col(rc["shell"]))
        img.rect(ox + 5, 5, 2, h - 6, col(rc["shell_light"]))
        img.rect(ox + w - 8, 5, 2, h - 6, col(rc["shell_dark"]))
        # cap and vents on top
        img.rect(ox + 2, 2, w - 4, 5, col("noche"))
        img.rect(ox + 3, 3, w - 6, 3, col(rc["shell_light"]))
        img.rect(ox + 8, 0, w - 16, 2, col("noche"))
        img.rect(ox + 9, 0, w - 18, 1, col(rc["shell"]))
        # foot
        img.rect(ox + 1, h - 6, w - 2, 6, col("noche"))
        img.rect(ox + 2, h - 5, w - 4, 4, col(rc["shell"]))
        img.rect(ox + 2, h - 5, w - 4, 1, col(rc["shell_light"]))
        # the core window with a pulsing plasma
        top, bottom = 12, h - 12
        img.rect(ox + 9, top - 1, w - 18, bottom - top + 2, col("noche"))
        for y in range(top, bottom):
            for x in range(ox + 10, ox + w - 10):
                wave = math.sin((y * 0.45) - f * math.pi / 2 + (x - ox) * 0.3)
                c = rc["core_hi"] if wave > 0.55 else rc["core"] if wave > -0.5 else "magenta_0"
                img.set(x, y, col(c))
        # copper coils wrapped round the core, their lights running upward
        for i, y in enumerate(range(top + 2, bottom, 7)):
            img.rect(ox + 7, y, w - 14, 2, col(rc["coil"]))
            img.set(ox + 8 + ((i + f) * 3) % (w - 16), y, col(rc["coil_hi"]))
        # the emitter glow at the top right, where the sparks leave
        g = [rc["glow"], rc["glow_hi"], rc["glow"], "cian_0"][f]
        img.rect(ox + 23, 1, 3, 3, col("noche"))
        img.set(ox + 24, 2, col(g))
        img.blend(ox + 24, 0, col(rc["glow_hi"], 120 if f % 2 else 60))
        # side gauge
        img.set(ox + 6, top + 20 + (f % 2), col("lima"))
    return img


def main():
    pixel_png.begin()
    with open(SOURCE, encoding="utf-8") as f:
        src = json.load(f)
    width, height = src["stage"]
    os.makedirs(SCENES, exist_ok=True)
    os.makedirs(PROPS, exist_ok=True)
    FIXED_WINDOWS.update(tuple(w) for w in src["middle"]["flicker_windows"])
    draw_sky(src, width, height).save(os.path.join(SCENES, "ciudad_cielo.png"))
    draw_far(src, width, height).save(os.path.join(SCENES, "ciudad_lejana.png"))
    draw_middle(src, width, height).save(os.path.join(SCENES, "ciudad_media.png"))
    draw_floor(src, width).save(os.path.join(SCENES, "plataforma.png"))
    draw_duct(src, width).save(os.path.join(SCENES, "conducto.png"))
    props = src["props"]
    for name in ("estrella", "luz_torre", "luna", "plataforma_flotante"):
        char_map(props[name]["rows"], props[name]["legend"]).save(
            os.path.join(PROPS, name + ".png"))
    draw_vehicle(src).save(os.path.join(PROPS, "vehiculo.png"))
    draw_terminal(src).save(os.path.join(PROPS, "terminal.png"))
    draw_hologram(src).save(os.path.join(PROPS, "holograma.png"))
    draw_reactor(src).save(os.path.join(PROPS, "reactor.png"))
    pixel = Image(1, 1, (255, 255, 255, 255))
    pixel.save(os.path.join(PROPS, "pixel.png"))
    print("make_city: pictures written")
    return pixel_png.finish("make_city")


if __name__ == "__main__":
    sys.exit(main())
