"""The sample game's fog, smoke, rain, petal, camera-flash, monitor, speed-line and dash
effects: their pictures, the petal sheets with a ".frm" per animation name, the rows of
table `effect` and the script lines that show each effect.

Each picture draws what it names (a wisp of fog, a puff, a streak of rain, a petal, a line)
as a shape of its own colour on a clear ground (shapes.py), so that the stage shows around
it and a pixel of it tells which picture shows. The monitor's screen is dark lines with
clear rows between them; its rolling scan line lies flat over its picture. The smoke's
drifting layer is SMOKE_ROWS tall: at twice its size about its middle it reaches from above
the screen to below its foot. (At 384 rows it would end on the foot row's middle, its edge
drawn half a pixel in and the half pixel doubled with it, and leave that row bare.)

The endless effects are kept with a save; none is left out while skipping."""
import math
import os

from . import frm
from . import png
from . import shapes

INK = shapes.INK


def _cloud(blobs, alpha, levels=6):
    """A cloud of ellipses (cx, cy, rx, ry) with a soft rim."""
    return shapes.soft(lambda grow: [shapes.ellipse(cx, cy, rx + grow, ry + grow) for cx, cy, rx, ry in blobs],
                       levels, alpha)


# The smoke's bank: a layer over the width of its picture from its lumpy top down, thicker
# puffs inside it; a lump stands on each side so that two layers side by side join.
SMOKE_ROWS = 386
SMOKE_TOP = [(0, 96, 56), (80, 84, 60), (170, 100, 64), (250, 86, 58), (330, 98, 66), (420, 88, 60), (512, 96, 56)]
SMOKE_PUFFS = [(60, 200, 50), (190, 250, 60), (300, 180, 56), (430, 260, 64), (120, 330, 54), (360, 340, 50)]
SMOKE_BANK = shapes.soft(lambda grow: [shapes.circle(x, y, r + grow) for x, y, r in SMOKE_TOP] + [
    shapes.convex([(-1, 96 - grow), (513, 96 - grow), (513, SMOKE_ROWS + 1), (-1, SMOKE_ROWS + 1)])],
    3, 120) + shapes.soft(lambda grow: [shapes.circle(x, y, r + grow) for x, y, r in SMOKE_PUFFS], 5, 160, 120)
PUFF = _cloud([(32, 38, 17, 15), (20, 30, 12, 12), (44, 30, 12, 12), (32, 22, 13, 13)], 200, 2)


def _streak(x1, y1, x2, y2):
    """A streak of rain from (x1, y1) to (x2, y2), 3 pixels wide, pointed at both ends."""
    length = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    nx, ny = -uy * 1.5, ux * 1.5

    def at(share, side):
        return x1 + ux * length * share + nx * side, y1 + uy * length * share + ny * side
    return [(shapes.convex([at(0, 0), at(0.18, 1), at(0.84, 1), at(1, 0), at(0.84, -1), at(0.18, -1)]), INK)]


def _speed_lines(turn):
    """Lines from beyond the edges of a 512 x 288 picture towards its middle, each stopping
    short of an oval about the middle and thinning as it goes."""
    parts = []
    for n in range(36):
        angle = turn + 2 * math.pi * n / 36 + 0.05 * math.sin(7 * n)
        c, s = math.cos(angle), math.sin(angle)
        inner = 0.55 + 0.12 * ((5 * n) % 3)
        parts.append((shapes.bar(256 + 400 * c, 144 + 225 * s, 256 + 256 * inner * c, 144 + 144 * inner * s, 5, 0.5),
                      220))
    return parts


# A dash line moving right: a thin tail fading in towards its head.
DASH = [(shapes.bar(6, 16, 100, 16, 1, 2.5), 90), (shapes.bar(100, 16, 180, 16, 2.5, 4.5), 170),
        (shapes.bar(180, 16, 244, 16, 4.5, 6), INK)]
# The monitor's screen: a dark line every fourth row and the next, the rows between clear.
SCAN_LINES = [(lambda y: (0, 256) if y % 4 >= 2 else None, INK)]
# The camera's flash: rays about a bright middle.
FLASH = shapes.soft(lambda grow: [shapes.circle(128, 128, 40 + grow)], 10, 200) + [
    (part, 200) for part in shapes.star(128, 128, 120, 14, 8)] + [(shapes.circle(128, 128, 36), INK)]

# (folder below Texture\Effect, file, width, height, colour, shape); None: flat, opaque.
PICTURES = [
    ("黒い霧", "fog_s.png", 512, 256, (60, 20, 90),
     _cloud([(120, 140, 96, 44), (230, 118, 110, 58), (340, 136, 100, 52), (424, 124, 64, 40)], 96)),
    ("夢世界", "fog_w_s.png", 256, 256, (230, 200, 255),
     _cloud([(128, 146, 64, 54), (76, 130, 42, 40), (180, 128, 44, 42), (128, 92, 44, 38)], 96)),
    ("砂煙", "sand_s.png", 256, 256, (200, 170, 110),
     _cloud([(64, 70, 52, 30), (128, 56, 58, 40), (192, 72, 50, 28), (128, 88, 108, 24)], 128)),
    ("煙", "mog_01.png", 64, 64, (150, 150, 150), PUFF),
    ("煙", "mog_02.png", 512, SMOKE_ROWS, (110, 110, 120), SMOKE_BANK),
    ("雨", "rain02.png", 16, 128, (180, 210, 255), _streak(7.5, 2, 7.5, 126)),
    # Slanted as it falls: 12 pixels left for every 35 down.
    ("雨", "rain03.png", 64, 128, (150, 190, 255), _streak(53, 2, 11, 126)),
    ("カメラフラッシュ", "flash01.png", 256, 256, (255, 255, 230), FLASH),
    ("モニター", "monita_gamen.png", 256, 256, (20, 60, 40), SCAN_LINES),
    ("モニター", "monita_line1.png", 1024, 32, (40, 120, 80), None),
    ("集中線", "speed01.png", 512, 288, (255, 255, 255), _speed_lines(0.0)),
    ("集中線", "speed02.png", 512, 288, (230, 230, 255), _speed_lines(math.pi / 54)),
    ("集中線", "speed03.png", 512, 288, (255, 230, 230), _speed_lines(2 * math.pi / 54)),
    ("疾走", "line32.png", 256, 32, (240, 240, 255), DASH),
]

PETAL_CELL = 64


def _rose_petal(turned):
    """A rose petal, broad and round above its base; turned, seen edgewise."""
    if turned:
        return [(shapes.ellipse(32, 32, 9, 22, 0.5), INK)]
    return [(shapes.ellipse(32, 28, 22, 18), INK), (shapes.convex([(13, 30), (51, 30), (32, 56)]), INK)]


def _cherry_petal(turned):
    """A cherry petal with the notch at its tip; turned, seen edgewise."""
    body = shapes.ellipse(32, 34, 8, 22, 0.4) if turned else shapes.ellipse(32, 34, 17, 23)
    notch = shapes.convex([(24, 8), (40, 8), (32, 20)] if not turned else [(22, 10), (34, 6), (28, 18)])
    return [(body, INK), (notch, shapes.CLEAR)]


# Petal sheets: (sheet, cell colours, shape, animation names). The cells go in pairs, the
# petal flat and turned, each in its colour; animation n shows pair n, or the one pair all
# share.
PETAL_SHEETS = [
    ("stagefxb_roses.png", [(230, 60, 110), (255, 150, 190)], _rose_petal, ["薔薇アニメ01", "薔薇アニメ02", "薔薇アニメ04"]),
    ("stagefxb_black_roses.png", [(60, 30, 70), (110, 80, 120)], _rose_petal, ["rose_black_01", "rose_black_02"]),
    ("stagefxb_colour_roses.png",
     [(240, 80, 80), (255, 170, 150), (250, 200, 60), (255, 230, 150), (120, 200, 90), (190, 240, 160),
      (90, 150, 240), (170, 200, 255), (180, 100, 230), (220, 180, 255), (250, 250, 250), (220, 220, 230)],
     _rose_petal, ["rose_color_01", "rose_color_02", "rose_color_03", "rose_color_04", "rose_color_05",
                   "rose_color_06"]),
    ("stagefxb_cherry.png", [(255, 180, 205), (255, 215, 228)], _cherry_petal,
     ["sakura_eff_01", "sakura_eff_02", "sakura_eff_04"]),
]
# The colourful roses' two sparkles (LoveCH01, LoveCH02) and the black roses' star
# (hoshi_black01) are the sparkle and star animations of samplestagefxa and samplecharfxb.

ENDLESS = ["黒い霧", "夢世界", "砂煙", "雨", "バラ", "バラカラフル", "ネリア歌", "桜", "テレビ画面", "集中線", "疾走"]
# (name, issave, isexchange, isskip)
EFFECT_ROWS = [(name, 1, 0, 0) for name in ENDLESS]

# Each demonstration's effects end once its page has been read, so that the next page
# stands on its own stage.
SCRIPT_LINES = [
    "<effect name=\"煙\">",
    "煙が上がりました。<pb>",
    "<clear target=\"effect\" argument=\"煙\">",
    "<effect name=\"カメラフラッシュ\">",
    "フラッシュが光りました。<pb>",
    "<clear target=\"effect\" argument=\"カメラフラッシュ\">",
    "<effect name=\"雨ふりはじめ\" argument=\"2000\">",
    "雨が降りはじめました。<pb>",
    "<clear target=\"effect\" argument=\"雨ふりはじめ\">",
    "<effect name=\"黒い霧\">",
    "<effect name=\"夢世界\">",
    "<effect name=\"砂煙\">",
    "霧と砂煙が流れます。<pb>",
    "<clear target=\"effect\" argument=\"黒い霧\">",
    "<clear target=\"effect\" argument=\"夢世界\">",
    "<clear target=\"effect\" argument=\"砂煙\">",
    "<effect name=\"雨\">",
    "<effect name=\"雨\" argument=\"斜め\">",
    "雨が降っています。<pb>",
    # A clear ends one effect of the name: one for each rain.
    "<clear target=\"effect\" argument=\"雨\">",
    "<clear target=\"effect\" argument=\"雨\">",
    "<effect name=\"バラ\">",
    "<effect name=\"バラカラフル\">",
    "<effect name=\"ネリア歌\">",
    "<effect name=\"桜\">",
    "花びらが舞います。<pb>",
    "<clear target=\"effect\" argument=\"バラ\">",
    "<clear target=\"effect\" argument=\"バラカラフル\">",
    "<clear target=\"effect\" argument=\"ネリア歌\">",
    "<clear target=\"effect\" argument=\"桜\">",
    "<effect name=\"テレビ画面\">",
    "<effect name=\"テレビ画面\" argument=\"フェイスなし\">",
    "<effect name=\"集中線\">",
    "<effect name=\"疾走\">",
    "画面の中を走ります。<pb>",
    "<clear target=\"effect\" argument=\"テレビ画面\">",
    "<clear target=\"effect\" argument=\"テレビ画面\">",
    "<clear target=\"effect\" argument=\"集中線\">",
    "<clear target=\"effect\" argument=\"疾走\">",
]


def write(resource):
    """Writes the pictures, the petal sheets and their frame files below the resource folder."""
    texture = os.path.join(resource, "Texture")
    for folder, name, width, height, colour, shape in PICTURES:
        target = os.path.join(texture, "Effect", folder)
        os.makedirs(target, exist_ok=True)
        if shape is None:
            png.write_rgba(os.path.join(target, name), width, height, lambda x, y, c=colour: c + (255,))
        else:
            shapes.write(os.path.join(target, name), width, height, colour, shape)
    animation = os.path.join(texture, "Animation")
    os.makedirs(animation, exist_ok=True)
    cell = (PETAL_CELL, PETAL_CELL)
    for sheet, colours, petal, names in PETAL_SHEETS:
        shapes.write_sheet(os.path.join(animation, sheet), cell,
                           [(colour, petal(turned=n % 2 == 1)) for n, colour in enumerate(colours)])
        size = (PETAL_CELL * len(colours), PETAL_CELL)
        for n, name in enumerate(names):
            first = 2 * n % len(colours)
            frm.write(os.path.join(animation, name + ".frm"), sheet, size, cell, [(150, first), (150, first + 1)])
