#!/usr/bin/env python3
"""Draws assets/arte/cartas/carta_rayos.png (the rays turning behind a legendary card) from
assets/arte/cartas/src/rayos.txt. The rays alternate between two palette colours, taper towards
their tips and fade with distance; between them the picture is transparent."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, read_settings  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "arte", "cartas", "src", "rayos.txt")
OUTPUT = os.path.join(ROOT, "assets", "arte", "cartas", "carta_rayos.png")


def main():
    pixel_png.begin()
    spec = read_settings(SOURCE)
    palette = art_palette()
    size = int(spec["size"][0])
    rays = int(spec["rays"][0])
    inner = float(spec["inner"][0])
    width = float(spec["width"][0])
    colors = [palette[name] for name in spec["colors"]]
    core = palette[spec["core"][0]]
    img = Image(size, size)
    centre = (size - 1) / 2.0
    radius = size / 2.0
    step = 2 * math.pi / rays
    for y in range(size):
        for x in range(size):
            dx, dy = x - centre, y - centre
            dist = math.hypot(dx, dy)
            if dist > radius:
                continue
            fade = 1.0 - dist / radius
            if dist < inner:
                r, g, b, _ = core
                img.set(x, y, (r, g, b, int(255 * (0.5 + 0.5 * (1 - dist / inner)))))
                continue
            angle = math.atan2(dy, dx) % (2 * math.pi)
            index = int((angle + step / 2) // step) % rays
            off = abs((angle - index * step + math.pi) % (2 * math.pi) - math.pi)
            # Wedges, the long and the short ones taking turns.
            half = step * width * (1.0 if index % 2 == 0 else 0.7)
            if index % 2 and dist > radius * 0.75:
                continue
            if off > half:
                continue
            edge = 1.0 - off / half
            alpha = (0.25 + 0.75 * fade) * (0.6 + 0.4 * edge)
            # Pixel steps instead of a smooth ramp.
            alpha = round(alpha * 4) / 4
            if alpha <= 0:
                continue
            r, g, b, _ = colors[index % 2] if edge < 0.5 else core
            img.set(x, y, (r, g, b, int(255 * alpha)))
    img.save(OUTPUT)
    return pixel_png.finish("make_card_rays")


if __name__ == "__main__":
    sys.exit(main())
