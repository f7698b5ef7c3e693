#!/usr/bin/env python3
"""Draws the netizen's packaged sheets from the character maps in assets/arte/netizens/src/.

    tools/make_netizens.py            writes every PNG into assets/arte/netizens/
    tools/make_netizens.py --check    exits 1 when a PNG differs from its source

One grey drawing is made for the body (4 columns x 6 animations of 16x24) and for the portrait
(a plain row of 4 frames and one row of 3 frames per pose, 28x30 each), then recoloured for each
of the 13 base colours; "blanco" keeps the grey levels themselves, so the skin recolouring finds
exactly the four levels in the white sheets. Accessory overlays follow the head of every frame;
pose held layers hold the item and put the hands back over any accessory.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, read_blocks  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
SRC = os.path.join(ROOT, "assets", "arte", "netizens", "src")
OUT = os.path.join(ROOT, "assets", "arte", "netizens")

BODY_W, BODY_H = 16, 24
PORTRAIT_W, PORTRAIT_H = 28, 30
ERASE = (255, 0, 255, 255)
KEEP = (0, 255, 255, 255)

POSES = ["enamorado", "cafe", "hacker", "fiesta", "escudo", "dormido", "carta", "gamer",
         "detective", "pizza", "selfie", "musica", "cazabugs"]
# The head offset of each posed portrait frame; the client moves portrait accessories by the
# same table, so the drawing and the hats agree.
POSE_HEAD = {
    "enamorado": [(0, 0), (0, -1), (0, 0)], "cafe": [(0, 0), (0, -1), (0, 0)],
    "fiesta": [(0, 0), (0, -1), (0, 0)], "pizza": [(0, 0), (0, -1), (0, 0)],
    "dormido": [(0, 0), (0, 1), (0, 1)], "gamer": [(0, 0), (-1, 0), (1, 0)],
    "musica": [(-1, 0), (0, 0), (1, 0)], "selfie": [(0, 0), (1, 0), (1, 0)],
}

# Body animations in sheet-row order; each frame: whole-figure dy, extra head dy, eyes, arms,
# legs.
BODY = [
    ("descansar", [(0, 0, "normal", "quietos", "quietas"), (0, 0, "lado", "quietos", "quietas"),
                   (0, 1, "normal", "quietos", "quietas"),
                   (0, 0, "cerrados", "quietos", "quietas")]),
    ("caminar", [(0, 0, "lado", "quietos", "izq_arriba"), (0, 1, "lado", "quietos", "quietas"),
                 (0, 0, "lado", "quietos", "der_arriba"), (0, 1, "lado", "quietos", "quietas")]),
    ("escribir", [(0, 0, "abajo", "teclear_a", "quietas"), (0, 0, "abajo", "teclear_b", "quietas"),
                  (0, 0, "abajo", "teclear_a", "quietas"),
                  (0, 0, "abajo", "teclear_c", "quietas")]),
    ("reparar", [(0, 0, "abajo", "herramienta_arriba", "quietas"),
                 (0, 0, "abajo", "herramienta_medio", "quietas"),
                 (0, 1, "abajo", "herramienta_abajo", "quietas"),
                 (0, 0, "abajo", "herramienta_medio", "quietas")]),
    ("celebrar", [(0, 1, "felices", "quietos", "quietas"), (-1, 0, "felices", "arriba", "quietas"),
                  (-2, 0, "felices", "arriba", "abiertas"),
                  (0, 0, "felices", "arriba", "quietas")]),
    ("sorpresa", [(0, 0, "abiertos", "quietos", "quietas"),
                  (-1, 0, "abiertos", "abiertos", "quietas"),
                  (-1, 0, "abiertos", "abiertos", "abiertas"),
                  (0, 0, "normal", "quietos", "quietas")]),
]
# The plain portrait loop: eyes (and their shift) per frame.
PLAIN = [("normal", 0), ("cerrados", 0), ("lado", 0), ("cerrados", 2)]


def read_legend():
    from_name = art_palette()
    legend = {}
    for line in open(os.path.join(SRC, "leyenda.txt")):
        line = line.rstrip("\n")
        if not line or line.startswith(";"):
            continue
        ch, name = line.split()
        legend[ch] = from_name[name]
    legend["X"] = ERASE
    legend["K"] = KEEP
    return legend, from_name


def read_parts(filename):
    """@<kind> <name> <x> <y> followed by rows; a blank line ends the part. ';' starts a
    comment line. Returns {(kind, name): (x, y, rows)}."""
    parts = {}
    for block in read_blocks(os.path.join(SRC, filename), "@", end="blank", comment=(";",),
                             comments_in_rows=True).blocks:
        kind, name, x, y = block.words[1:]
        parts[(kind, name)] = (int(x), int(y), block.rows)
    return parts


def read_poses():
    """@pose <name> then one line per frame: "<frame>: ojos=<eyes> manos=x,y;x,y
    cosas=part@x,y;part@x,y"."""
    poses, cur = {}, None
    for line in open(os.path.join(SRC, "poses.txt")):
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("@pose"):
            cur = line.split()[1]
            poses[cur] = []
            continue
        _, rest = line.split(":", 1)
        frame = {"ojos": "normal", "manos": [], "cosas": []}
        for field in rest.split():
            key, value = field.split("=", 1)
            if key == "ojos":
                frame["ojos"] = value
            elif key == "manos":
                frame["manos"] = [tuple(int(v) for v in p.split(",")) for p in value.split(";")]
            elif key == "cosas":
                for item in value.split(";"):
                    name, at = item.split("@")
                    x, y = at.split(",")
                    frame["cosas"].append((name, int(x), int(y)))
        poses[cur].append(frame)
    return poses


def stamp(img, part, legend, ox, oy, dx=0, dy=0, clip=None):
    x0, y0, rows = part
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch not in legend:
                continue
            x, y = x0 + i + dx, y0 + j + dy
            if clip and not (0 <= x < clip[0] and 0 <= y < clip[1]):
                continue
            img.set(ox + x, oy + y, legend[ch])


def body_sheet(parts, legend):
    sheet = Image(BODY_W * 4, BODY_H * len(BODY))
    for row, (_, frames) in enumerate(BODY):
        for col, (dy, hy, eyes, arms, legs) in enumerate(frames):
            ox, oy, clip = col * BODY_W, row * BODY_H, (BODY_W, BODY_H)
            stamp(sheet, parts[("parte", "piernas_" + legs)], legend, ox, oy, 0, dy, clip)
            stamp(sheet, parts[("parte", "torso")], legend, ox, oy, 0, dy, clip)
            stamp(sheet, parts[("parte", "cabeza")], legend, ox, oy, 0, dy + hy, clip)
            stamp(sheet, parts[("parte", "ojos_" + eyes)], legend, ox, oy, 0, dy + hy, clip)
            stamp(sheet, parts[("parte", "brazos_" + arms)], legend, ox, oy, 0, dy, clip)
    return sheet


def portrait_cell(sheet, parts, legend, ox, oy, head, eyes, eye_dx=0, hands=()):
    clip = (PORTRAIT_W, PORTRAIT_H)
    stamp(sheet, parts[("parte", "hombros")], legend, ox, oy, 0, 0, clip)
    stamp(sheet, parts[("parte", "cabeza")], legend, ox, oy, head[0], head[1], clip)
    stamp(sheet, parts[("parte", "ojos_" + eyes)], legend, ox, oy, head[0] + eye_dx, head[1], clip)
    for hx, hy in hands:
        stamp(sheet, parts[("parte", "mano")], legend, ox, oy, hx, hy, clip)


def portrait_sheet(parts, poses, legend):
    sheet = Image(PORTRAIT_W * 4, PORTRAIT_H * (1 + len(POSES)))
    for col, (eyes, shift) in enumerate(PLAIN):
        portrait_cell(sheet, parts, legend, col * PORTRAIT_W, 0, (0, 0), eyes, shift)
    for i, pose in enumerate(POSES):
        for col, frame in enumerate(poses[pose]):
            head = POSE_HEAD.get(pose, [(0, 0)] * 3)[col]
            portrait_cell(sheet, parts, legend, col * PORTRAIT_W, (i + 1) * PORTRAIT_H, head,
                          frame["ojos"], 0, frame["manos"])
    return sheet


def held_layer(pose, frames, parts, items, legend):
    """The pose's items over the posed row, then KEEP over the hands so that no accessory
    covers them."""
    layer = Image(PORTRAIT_W * 4, PORTRAIT_H)
    hand = parts[("parte", "mano")]
    for col, frame in enumerate(frames):
        ox = col * PORTRAIT_W
        for name, x, y in frame["cosas"]:
            stamp(layer, items[("cosa", name)], legend, ox, 0, x, y, (PORTRAIT_W, PORTRAIT_H))
        for hx, hy in frame["manos"]:
            for j, row in enumerate(hand[2]):
                for i, ch in enumerate(row):
                    x, y = hx + i, hy + j
                    if ch in legend and 0 <= x < PORTRAIT_W and 0 <= y < PORTRAIT_H:
                        layer.set(ox + x, y, KEEP)
    return layer


def accessory_body(part, legend):
    sheet = Image(BODY_W * 4, BODY_H * len(BODY))
    for row, (_, frames) in enumerate(BODY):
        for col, (dy, hy, _, _, _) in enumerate(frames):
            stamp(sheet, part, legend, col * BODY_W, row * BODY_H, 0, dy + hy, (BODY_W, BODY_H))
    return sheet


def accessory_portrait(part, legend):
    row = Image(PORTRAIT_W * 4, PORTRAIT_H)
    for col in range(4):
        stamp(row, part, legend, col * PORTRAIT_W, 0, 0, 0, (PORTRAIT_W, PORTRAIT_H))
    return row


def enlarged(part):
    """A body accessory drawn onto the portrait head: each body pixel becomes the block of
    portrait pixels it covers once the body head (14x13 from (1, 3)) is stretched over the
    portrait head (24x22 from (2, 2)), eyes onto eyes."""
    x0, y0, rows = part
    out = []
    blocks = {}
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == ".":
                continue
            bx, by = x0 + i, y0 + j
            xa, xb = round(13 + (bx - 7.5) * 1.75), round(13 + (bx + 1 - 7.5) * 1.75)
            ya, yb = round(2 + (by - 3) * 1.7), round(2 + (by + 1 - 3) * 1.7)
            for y in range(ya, max(yb, ya + 1)):
                for x in range(xa, max(xb, xa + 1)):
                    blocks[(x, y)] = ch
    if not blocks:
        return (0, 0, [])
    top = min(y for _, y in blocks)
    bottom = max(y for _, y in blocks)
    for y in range(top, bottom + 1):
        out.append("".join(blocks.get((x, y), ".") for x in range(PORTRAIT_W)))
    # The portrait head nearly fills its cell: what would stick out above it (hats, antennas)
    # sits lower on the head instead of being cut.
    return (0, max(top, 0), out)


def recolour(img, tones, from_name):
    greys = [from_name["blanco_%d" % i] for i in range(1, 5)]
    table = {g: from_name[t] for g, t in zip(greys, tones)}
    out = img.copy()
    out.map_colors(table)
    return out


def main():
    pixel_png.begin()
    legend, from_name = read_legend()
    body_parts = read_parts("cuerpo.txt")
    portrait_parts = read_parts("retrato.txt")
    poses = read_poses()
    items = read_parts("poses_cosas.txt")
    accessories = read_parts("accesorios.txt")

    body = body_sheet(body_parts, legend)
    portrait = portrait_sheet(portrait_parts, poses, legend)
    written = 0
    for line in open(os.path.join(SRC, "colores.txt")):
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        colour, *tones = line.split()
        name = "netizen_base.png" if colour == "verde" else "netizen_%s.png" % colour
        recolour(body, tones, from_name).save(os.path.join(OUT, name))
        recolour(portrait, tones, from_name).save(os.path.join(OUT, "retrato_%s.png" % colour))
        written += 2
    for pose in POSES:
        held_layer(pose, poses[pose], portrait_parts, items, legend).save(
            os.path.join(OUT, "retrato_pose_%s.png" % pose))
        written += 1
    names = sorted({name for kind, name in accessories})
    for name in names:
        if ("cuerpo", name) in accessories:
            accessory_body(accessories[("cuerpo", name)], legend).save(
                os.path.join(OUT, "accesorio_%s.png" % name))
            written += 1
        part = accessories.get(("retrato", name)) or enlarged(accessories[("cuerpo", name)])
        if part[2]:
            accessory_portrait(part, legend).save(
                os.path.join(OUT, "retrato_accesorio_%s.png" % name))
            written += 1
    print("make_netizens: %d pictures in %s" % (written, OUT))
    return pixel_png.finish("make_netizens")


if __name__ == "__main__":
    sys.exit(main())
