"""The sample game's affection, heart, virus and feather effects: their sheets and
pictures, each a flat colour of its own, their sounds, their rows of table `effect` and a
script block that plays each on the sample character.

The large pictures are a shape of their colour on a clear ground, so that the page's text
stays readable while they play: the route's emblem (a ring, and inside it a cat's, a wolf's
or a person's head) stands above the message box, which begins 384 pixels down the picture
as the engine places it; the heart fills most of its square; the recollection's virus sits
low in its tile, so that the upper tiles show it whole at the top of the screen. Each shape
keeps its picture's colour, so that a pixel inside it tells which picture shows.

  Texture/Animation/LoveUp01, LoveUp02, Virus01, hoshi_black01 (.frm and .png): four
      64 x 64 cells of one colour getting lighter, shown 60, 60, 60 and 120 ms
  Texture/Effect/好感度上昇/koukan_up_ch01.png .. koukan_up_ch12.png   64 x 64
  Texture/Effect/ウイルス/koukan_up_02_10.png 64 x 64, virus_memory.png 512 x 512 (a virus)
  Texture/Effect/ルート好感度/{neko,ookami,hito}_{naka,base}.png       512 x 512 (a head, a ring)
  Texture/Effect/ハートのアザ/heart_s.png, heart_red_s.png              256 x 256 (a heart)
  Texture/Effect/ゼロウ死亡/feather.png                                 64 x 64
  Sound/SE/S_se_007, SE_cat_3, SE_wolf_3, SE_human_3 (.ogg): short tones

The love-up pictures are keyed in the engine by the cast's nine names, "ミナ" .. "ハル" (the
sparkle animations LoveCH01 .. LoveCH09 in the same order), and three keys, "MK", "TK" and
"YK". The two endless effects are kept with a save; none is
started while skipping.
"""
import math
import os

from . import frm
from . import png
from . import sounds

SHEETS = {"LoveUp01": (255, 120, 200), "LoveUp02": (255, 60, 120), "Virus01": (80, 200, 60),
          "hoshi_black01": (40, 40, 80)}
FRAME_TIMES = [60, 60, 60, 120]
CELL = 64

LOVE_UP = ("Effect", "好感度上昇")
VIRUS = ("Effect", "ウイルス")
ROUTE = ("Effect", "ルート好感度")
HEART = ("Effect", "ハートのアザ")
FEATHER = ("Effect", "ゼロウ死亡")

# (folder, file, size, colour)
PICTURES = [(LOVE_UP, "koukan_up_ch%02d.png" % n, 64, (250, 20 * n, 255 - 20 * n)) for n in range(1, 13)] + [
    (VIRUS, "koukan_up_02_10.png", 64, (60, 220, 40)),
    (FEATHER, "feather.png", 64, (230, 230, 240)),
]


def _circle(cx, cy, r):
    """The span of a row's middle line inside the circle, or None."""
    def span(y):
        dy = y + 0.5 - cy
        if abs(dy) >= r:
            return None
        half = math.sqrt(r * r - dy * dy)
        return cx - half, cx + half
    return span


def _convex(points):
    """The span of a row's middle line inside the convex polygon, or None."""
    def span(y):
        middle = y + 0.5
        xs = [x1 + (middle - y1) * (x2 - x1) / (y2 - y1)
              for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]) if (y1 <= middle) != (y2 <= middle)]
        return (min(xs), max(xs)) if xs else None
    return span


def _mirrored(points, axis=256):
    """The points mirrored about the upright line at x `axis`."""
    return [(2 * axis - x, y) for x, y in points]


def _spike(cx, cy, angle, inner, outer, width):
    """A bar from radius `inner` to `outer` about the centre, at the angle."""
    ux, uy = math.cos(angle), math.sin(angle)
    nx, ny = -uy * width / 2, ux * width / 2
    return _convex([(cx + ux * inner + nx, cy + uy * inner + ny), (cx + ux * outer + nx, cy + uy * outer + ny),
                    (cx + ux * outer - nx, cy + uy * outer - ny), (cx + ux * inner - nx, cy + uy * inner - ny)])


# Shapes: (span, painted) parts in order, a part not painted clearing what the ones before
# it painted. The route's emblem stands about (256, 192): its ring reaches row 368.
EMBLEM = (256, 192)
RING = [(_circle(*EMBLEM, 176), True), (_circle(*EMBLEM, 148), False)]
CAT_EAR = [(172, 170), (192, 72), (240, 128)]
WOLF_EAR = [(172, 170), (196, 62), (244, 150)]
HEADS = {
    "neko": [(_circle(256, 212, 96), True), (_convex(CAT_EAR), True), (_convex(_mirrored(CAT_EAR)), True)],
    "ookami": [(_convex([(170, 150), (342, 150), (300, 262), (256, 312), (212, 262)]), True),
               (_convex(WOLF_EAR), True), (_convex(_mirrored(WOLF_EAR)), True)],
    "hito": [(_circle(256, 150, 48), True), (_circle(256, 300, 90), True),
             (_convex([(0, 300), (512, 300), (512, 512), (0, 512)]), False)],
}
# A heart filling its square: a square standing on a corner with a circle on each upper side.
HEART_SIDE = 97.8
HEART_SHAPE = [(_convex([(128, 138 - HEART_SIDE), (128 + HEART_SIDE, 138), (128, 138 + HEART_SIDE),
                   (128 - HEART_SIDE, 138)]), True)] + [
    (_circle(128 + side * HEART_SIDE / 2, 138 - HEART_SIDE / 2, HEART_SIDE / math.sqrt(2)), True) for side in (-1, 1)]
# The virus: a round body with eight knobbed spikes, about (256, 384).
VIRUS_CENTRE = (256, 384)
VIRUS_SHAPE = [(_circle(*VIRUS_CENTRE, 62), True)] + [
    part for n in range(8) for part in (
        (_spike(*VIRUS_CENTRE, n * math.pi / 4, 50, 92, 14), True),
        (_circle(VIRUS_CENTRE[0] + 94 * math.cos(n * math.pi / 4), VIRUS_CENTRE[1] + 94 * math.sin(n * math.pi / 4),
                 12), True))]
# (folder, file, size, colour, shape)
SHAPED_PICTURES = [
    (VIRUS, "virus_memory.png", 512, (40, 90, 30), VIRUS_SHAPE),
    (ROUTE, "neko_naka.png", 512, (240, 200, 80), HEADS["neko"]), (ROUTE, "neko_base.png", 512, (200, 140, 40), RING),
    (ROUTE, "ookami_naka.png", 512, (120, 140, 200), HEADS["ookami"]),
    (ROUTE, "ookami_base.png", 512, (60, 80, 150), RING),
    (ROUTE, "hito_naka.png", 512, (240, 170, 170), HEADS["hito"]), (ROUTE, "hito_base.png", 512, (190, 110, 110), RING),
    (HEART, "heart_s.png", 256, (220, 60, 110), HEART_SHAPE),
    (HEART, "heart_red_s.png", 256, (255, 30, 30), HEART_SHAPE),
]
SOUNDS = [("S_se_007", 880), ("SE_cat_3", 660), ("SE_wolf_3", 220), ("SE_human_3", 440)]

ONE_SHOTS = ["好感度上昇", "ルート好感度", "ハート型のアザ", "ウイルス", "ゼロウ死亡"]
ENDLESS = ["ウイルス噴射", "ウイルス回想"]
# (name, issave, isexchange, isskip)
EFFECT_ROWS = [(name, 0, 0, 1) for name in ONE_SHOTS] + [(name, 1, 0, 1) for name in ENDLESS]

# Each page's effects end once it has been read, so that the next page stands on its own
# stage.
SCRIPT_LINES = [
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "＠案内人",
    "<effect name=\"好感度上昇\" position=\"立ち絵中\" argument=\"ミナ\">",
    "好感度が上がりました。<pb>",
    "<clear target=\"effect\" argument=\"好感度上昇\">",
    "<effect name=\"ルート好感度\" argument=\"狼\">",
    "狼のルートです。<pb>",
    "<clear target=\"effect\" argument=\"ルート好感度\">",
    "<effect name=\"ハート型のアザ\">",
    "ハートのアザが浮かびます。<pb>",
    "<clear target=\"effect\" argument=\"ハート型のアザ\">",
    "<effect name=\"ウイルス\" position=\"立ち絵中\">",
    "ウイルスです。<pb>",
    "<clear target=\"effect\" argument=\"ウイルス\">",
    "<effect name=\"ゼロウ死亡\" position=\"立ち絵中\">",
    "羽根が舞い上がります。<pb>",
    "<clear target=\"effect\" argument=\"ゼロウ死亡\">",
    "<effect name=\"ウイルス噴射\">",
    "<effect name=\"ウイルス回想\">",
    "ウイルスの回想です。<pb>",
    "<clear target=\"effect\" argument=\"ウイルス噴射\">",
    "<clear target=\"effect\" argument=\"ウイルス回想\">",
]


def _sheet(colour):
    """pixel(x, y) of a sheet of four cells, each lighter than the one before."""
    def pixel(x, y):
        step = x // CELL
        return tuple(min(255, c + 20 * step) for c in colour) + (255,)
    return pixel


def _shape_png(path, size, colour, shape):
    """A square picture of the shape in the colour, opaque, on a clear ground of the same colour
    (so that its edges blend towards the colour, not towards black)."""
    ink, clear = bytes(colour + (255,)), bytes(colour + (0,))
    rows = bytearray()
    for y in range(size):
        row = bytearray(clear * size)
        for span, painted in shape:
            covered = span(y)
            left, right = (max(0, round(covered[0])), min(size, round(covered[1]))) if covered else (0, 0)
            if left < right:
                row[4 * left:4 * right] = (ink if painted else clear) * (right - left)
        rows += b"\x00" + row
    with open(path, "wb") as out:
        out.write(png.encode_rows(size, size, rows))


def write(resource):
    """Writes the sheets, pictures and sounds below the resource folder."""
    texture = os.path.join(resource, "Texture")
    animation = os.path.join(texture, "Animation")
    os.makedirs(animation, exist_ok=True)
    for name, colour in SHEETS.items():
        png.write_rgba(os.path.join(animation, name + ".png"), CELL * len(FRAME_TIMES), CELL, _sheet(colour))
        frm.write(os.path.join(animation, name + ".frm"), name + ".png", (CELL * len(FRAME_TIMES), CELL),
                  (CELL, CELL), [(ms, cell) for cell, ms in enumerate(FRAME_TIMES)])
    for folder, name, size, colour in PICTURES:
        target = os.path.join(texture, *folder)
        os.makedirs(target, exist_ok=True)
        png.write_rgba(os.path.join(target, name), size, size, lambda x, y, c=colour: c + (255,))
    for folder, name, size, colour, shape in SHAPED_PICTURES:
        target = os.path.join(texture, *folder)
        os.makedirs(target, exist_ok=True)
        _shape_png(os.path.join(target, name), size, colour, shape)
    effects = os.path.join(resource, "Sound", "SE")
    os.makedirs(effects, exist_ok=True)
    for name, frequency in SOUNDS:
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, 0.2, frequency, fade=0.05)
