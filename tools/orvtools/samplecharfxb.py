"""The sample game's affection, heart, virus and feather effects: their sheets and
pictures, their sounds, their rows of table `effect` and a script block that plays each on
the sample character.

Each picture and each cell of a sheet is a shape of its own colour on a clear ground
(shapes.py), so that the page's text stays readable while they play: the route's emblem (a
ring, and inside it a cat's, a wolf's or a person's head) stands above the message box,
which begins 384 pixels down the picture as the engine places it; the heart fills most of
its square; the recollection's virus sits low in its tile, so that the upper tiles show it
whole at the top of the screen. Each shape keeps its picture's colour, so that a pixel
inside it tells which picture shows.

  Texture/Animation/LoveUp01, LoveUp02, Virus01, hoshi_black01 (.frm and .png): four
      64 x 64 cells of one colour getting lighter, shown 60, 60, 60 and 120 ms: a
      sparkle twinkling, a speck of virus growing, a star pulsing
  Texture/Effect/好感度上昇/koukan_up_ch01.png .. koukan_up_ch12.png   64 x 64 (a heart)
  Texture/Effect/ウイルス/koukan_up_02_10.png 64 x 64, virus_memory.png 512 x 512 (a virus)
  Texture/Effect/ルート好感度/{neko,ookami,hito}_{naka,base}.png       512 x 512 (a head, a ring)
  Texture/Effect/ハートのアザ/heart_s.png, heart_red_s.png              256 x 256 (a heart)
  Texture/Effect/ゼロウ死亡/feather.png                                 64 x 64 (a feather)
  Sound/SE/S_se_007, SE_cat_3, SE_wolf_3, SE_human_3 (.ogg): short tones

The love-up pictures are keyed in the engine by the cast's nine names, "ミナ" .. "ハル" (the
sparkle animations LoveCH01 .. LoveCH09 in the same order), and three keys, "MK", "TK" and
"YK". The two endless effects are kept with a save; none is
started while skipping.
"""
import math
import os

from . import frm
from . import shapes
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

# The route's emblem stands about (256, 192): its ring reaches row 368.
EMBLEM = (256, 192)
INK, CLEAR = shapes.INK, shapes.CLEAR
RING = [(shapes.circle(*EMBLEM, 176), INK), (shapes.circle(*EMBLEM, 148), CLEAR)]
CAT_EAR = [(172, 170), (192, 72), (240, 128)]
WOLF_EAR = [(172, 170), (196, 62), (244, 150)]
HEADS = {
    "neko": [(shapes.circle(256, 212, 96), INK), (shapes.convex(CAT_EAR), INK),
             (shapes.convex(shapes.mirrored(CAT_EAR, 256)), INK)],
    "ookami": [(shapes.convex([(170, 150), (342, 150), (300, 262), (256, 312), (212, 262)]), INK),
               (shapes.convex(WOLF_EAR), INK), (shapes.convex(shapes.mirrored(WOLF_EAR, 256)), INK)],
    "hito": [(shapes.circle(256, 150, 48), INK), (shapes.circle(256, 300, 90), INK),
             (shapes.convex([(0, 300), (512, 300), (512, 512), (0, 512)]), CLEAR)],
}


def _heart(size):
    """A heart filling its square: a square standing on a corner with a circle on each upper
    side."""
    side, cx, cy = 97.8 * size / 256, size / 2, 138 * size / 256
    return [(shapes.convex([(cx, cy - side), (cx + side, cy), (cx, cy + side), (cx - side, cy)]), INK)] + [
        (shapes.circle(cx + turn * side / 2, cy - side / 2, side / math.sqrt(2)), INK) for turn in (-1, 1)]


def _virus(cx, cy, scale):
    """A round body with eight knobbed spikes about (cx, cy), reaching 106 times `scale`
    from it."""
    def spike(angle):
        ux, uy = math.cos(angle), math.sin(angle)
        return shapes.bar(cx + ux * 50 * scale, cy + uy * 50 * scale, cx + ux * 92 * scale, cy + uy * 92 * scale,
                          14 * scale)
    return [(shapes.circle(cx, cy, 62 * scale), INK)] + [
        part for n in range(8) for part in (
            (spike(n * math.pi / 4), INK),
            (shapes.circle(cx + 94 * scale * math.cos(n * math.pi / 4), cy + 94 * scale * math.sin(n * math.pi / 4),
                           12 * scale), INK))]


def _sparkle(reach, turn):
    return [(part, INK) for part in shapes.star(32, 32, reach, reach / 5, 4, turn)]


def _star(reach):
    return [(part, INK) for part in shapes.star(32, 32, reach, reach * 0.4, 5, -math.pi / 2)]


HEART_SHAPE = _heart(256)
# The recollection's virus stands about (256, 384).
VIRUS_SHAPE = _virus(256, 384, 1.0)
# A feather lying aslant: its vane, and a pale shaft from the quill through it.
FEATHER_AXIS = -0.9
FEATHER_SHAPE = [(shapes.ellipse(34, 30, 26, 9, FEATHER_AXIS), INK),
                 (shapes.bar(34 - 30 * math.cos(FEATHER_AXIS), 30 - 30 * math.sin(FEATHER_AXIS),
                             34 + 22 * math.cos(FEATHER_AXIS), 30 + 22 * math.sin(FEATHER_AXIS), 1.5), 150)]
# The cells of each sheet, one after another.
SHEET_CELLS = {
    "LoveUp01": [_sparkle(reach, turn) for reach, turn in ((18, 0), (24, 0.2), (29, 0), (22, -0.2))],
    "LoveUp02": [_sparkle(reach, turn) for reach, turn in ((29, 0), (22, 0.3), (16, 0.6), (24, 0.3))],
    "Virus01": [_virus(32, 32, scale) for scale in (0.16, 0.2, 0.25, 0.28)],
    "hoshi_black01": [_star(reach) for reach in (28, 24, 20, 24)],
}
# (folder, file, size, colour, shape)
PICTURES = [(LOVE_UP, "koukan_up_ch%02d.png" % n, 64, (250, 20 * n, 255 - 20 * n), _heart(64))
            for n in range(1, 13)] + [
    (VIRUS, "koukan_up_02_10.png", 64, (60, 220, 40), _virus(32, 32, 0.28)),
    (FEATHER, "feather.png", 64, (230, 230, 240), FEATHER_SHAPE),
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


def write(resource):
    """Writes the sheets, pictures and sounds below the resource folder."""
    texture = os.path.join(resource, "Texture")
    animation = os.path.join(texture, "Animation")
    os.makedirs(animation, exist_ok=True)
    for name, colour in SHEETS.items():
        # Each cell lighter than the one before.
        shapes.write_sheet(os.path.join(animation, name + ".png"), (CELL, CELL),
                           [(tuple(min(255, c + 20 * step) for c in colour), cell)
                            for step, cell in enumerate(SHEET_CELLS[name])])
        frm.write(os.path.join(animation, name + ".frm"), name + ".png", (CELL * len(FRAME_TIMES), CELL),
                  (CELL, CELL), [(ms, cell) for cell, ms in enumerate(FRAME_TIMES)])
    for folder, name, size, colour, shape in PICTURES:
        target = os.path.join(texture, *folder)
        os.makedirs(target, exist_ok=True)
        shapes.write(os.path.join(target, name), size, size, colour, shape)
    effects = os.path.join(resource, "Sound", "SE")
    os.makedirs(effects, exist_ok=True)
    for name, frequency in SOUNDS:
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, 0.2, frequency, fade=0.05)
