"""The sample game's stage effects of the first half: shakes, flashes, the red blink,
lamps and stars, the background fade, tear drops and sparkles.

Each picture that stands for a thing (a flame, a star, a tear, a sparkle) draws it as a
shape of its own colour on a clear ground (shapes.py), so that a pixel tells which one
shows; the red blink lies flat over its picture, as do the backgrounds:

  Texture/Effect/赤く点滅/effect_red.png   512 x 288
  Texture/Effect/背景ランプ/fire01.png      32 x 32, fire02.png 32 x 32
  Texture/Effect/背景星/star01.png          16 x 16
  Texture/Effect/背景涙/涙01.png 230 x 222, 涙02.png 370 x 404, 涙03.png 363 x 319
  Texture/Animation/LoveCH01 .. LoveCH09: a ".frm" and its sheet of two 64-pixel cells
      each, a sparkle and the same turned (LoveUp01 is samplecharfxb's)
  Texture/Background/汎用・野営.png, 王城・ホール夜.png, 汎用・空夜.png: backgrounds named
      as keys of the lamp and star tables

Flags of table `effect`: the endless effects are kept with a save; the short ones are not
started while skipping."""
import math
import os

from . import frm
from . import png
from . import shapes

INK = shapes.INK


def _flame(tip_x):
    """A flame of a 32 x 32 lamp: round below, its tip at (tip_x, 3), with a soft rim."""
    return shapes.soft(lambda grow: [shapes.circle(16, 21, 7.5 + grow / 2),
                                     shapes.convex([(8.5 - grow / 2, 19), (23.5 + grow / 2, 19), (tip_x, 3 - grow / 2)])],
                       2, INK)


def _tear(width, height):
    """A drop filling the picture: round below, pointed above, with a paler gleam."""
    r = min(width, height * 0.7) * 0.42
    cx, cy = width / 2, height - r - 4
    distance = cy - 4
    side = math.acos(r / distance)
    body = [(shapes.circle(cx, cy, r), INK),
            (shapes.convex([(cx - r * math.sin(side), cy - r * math.cos(side)), (cx, 4),
                            (cx + r * math.sin(side), cy - r * math.cos(side))]), INK)]
    return body + [(shapes.ellipse(cx - r * 0.4, cy - r * 0.3, r * 0.14, r * 0.28, 0.4), 120)]


# ((folder, ..., file), size, colour, shape); None: flat, opaque.
PICTURES = [
    (("Effect", "赤く点滅", "effect_red.png"), (512, 288), (200, 0, 0), None),
    (("Effect", "背景ランプ", "fire01.png"), (32, 32), (255, 255, 255), _flame(16)),
    (("Effect", "背景ランプ", "fire02.png"), (32, 32), (255, 240, 200), _flame(19)),
    (("Effect", "背景星", "star01.png"), (16, 16), (250, 250, 250),
     [(part, INK) for part in shapes.star(8, 8, 7.5, 2, 4)]),
    (("Effect", "背景涙", "涙01.png"), (230, 222), (120, 170, 230), _tear(230, 222)),
    (("Effect", "背景涙", "涙02.png"), (370, 404), (90, 140, 220), _tear(370, 404)),
    (("Effect", "背景涙", "涙03.png"), (363, 319), (150, 200, 240), _tear(363, 319)),
]
BACKGROUNDS = [("汎用・野営.png", (30, 40, 30)), ("王城・ホール夜.png", (40, 30, 50)), ("汎用・空夜.png", (10, 15, 40))]
SPARKLE_CELL = 64
# The sparkle animations with the colour of their sheet.
SPARKLES = [("LoveCH%02d" % k, (255 - 20 * k, 180 + 8 * k, 120 + 12 * k)) for k in range(1, 10)]
# A four-pointed sparkle, then the same smaller and turned.
SPARKLE_CELLS = [[(part, INK) for part in shapes.star(32, 32, 29, 6, 4)],
                 [(part, INK) for part in shapes.star(32, 32, 21, 5, 4, math.pi / 4)]]

ENDLESS = ["赤く点滅", "背景ランプ", "背景星", "キラキラ", "キラキラ降る"]
SHORT = ["キャラ振動", "キャラ一回振動", "キャラ1回振動縦", "画面振動", "画面色フラッシュ", "画面フラッシュ白",
         "背景フェード", "背景涙"]
# (name, issave, isexchange, isskip)
EFFECT_ROWS = [(name, 1, 0, 0) for name in ENDLESS] + [(name, 0, 0, 1) for name in SHORT]

# Each demonstration's effects end once its page has been read, so that the next page
# stands on its own stage; the background's fade is left to end by itself, as ended early
# it would leave the background half faded. The sky the last demonstration puts over the
# hall goes with it, so that the backgrounds set later show.
SCRIPT_LINES = [
    "<set position=\"背景下\" object=\"王城・ホール夜.png\">",
    "<set position=\"立ち絵中\" object=\"sample_girl\" type=\"表情１\">",
    "<effect name=\"キャラ振動\" position=\"立ち絵中\">",
    "＠案内人",
    "キャラが震えます。<pb>",
    "<clear target=\"effect\" argument=\"キャラ振動\">",
    "<effect name=\"キャラ一回振動\" position=\"立ち絵中\">",
    "<effect name=\"キャラ1回振動縦\" position=\"sample_girl\">",
    "一度だけ横に、縦に揺れます。<pb>",
    "<clear target=\"effect\" argument=\"キャラ一回振動\">",
    "<clear target=\"effect\" argument=\"キャラ1回振動縦\">",
    "<effect name=\"画面振動\">",
    "<effect name=\"画面色フラッシュ\" argument=\"赤\">",
    "画面が揺れて赤く光ります。<pb>",
    "<clear target=\"effect\" argument=\"画面振動\">",
    "<clear target=\"effect\" argument=\"画面色フラッシュ\">",
    "<effect name=\"画面フラッシュ白\">",
    "<effect name=\"背景涙\">",
    "白い光と涙です。<pb>",
    "<clear target=\"effect\" argument=\"画面フラッシュ白\">",
    "<clear target=\"effect\" argument=\"背景涙\">",
    "<effect name=\"背景フェード\" position=\"背景下\" argument=\"out\">",
    "背景が消えていきます。<pb>",
    "<effect name=\"背景フェード\" position=\"背景下\" argument=\"in_fast\">",
    "<effect name=\"背景ランプ\" argument=\"王城・ホール夜.png\">",
    "広間の灯りが揺れます。<pb>",
    "<clear target=\"effect\" argument=\"背景ランプ\">",
    "<set position=\"背景上\" object=\"汎用・野営.png\">",
    "<effect name=\"背景ランプ\" argument=\"汎用・野営.png\">",
    "<effect name=\"背景星\" argument=\"汎用・野営.png\">",
    "野営地の火と星です。<pb>",
    "<clear target=\"effect\" argument=\"背景ランプ\">",
    "<clear target=\"effect\" argument=\"背景星\">",
    "<set position=\"背景上\" object=\"汎用・空夜.png\">",
    "<effect name=\"背景星\" argument=\"汎用・空夜.png\">",
    "<effect name=\"キラキラ\">",
    "<effect name=\"キラキラ降る\" argument=\"ffd0e0\">",
    "<effect name=\"赤く点滅\">",
    "夜空に星が瞬き、きらめきが舞います。<pb>",
    "<clear target=\"effect\" argument=\"背景星\">",
    "<clear target=\"effect\" argument=\"キラキラ\">",
    "<clear target=\"effect\" argument=\"キラキラ降る\">",
    "<clear target=\"effect\" argument=\"赤く点滅\">",
    "<clear target=\"object\" argument=\"背景上\" fadetime=\"500\">",
]


def _flat(colour):
    return lambda x, y: colour + (255,)


def write(resource):
    """Writes the pictures, the backgrounds and the sparkle animations below the resource folder."""
    texture = os.path.join(resource, "Texture")
    for parts, (width, height), colour, shape in PICTURES:
        path = os.path.join(texture, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if shape is None:
            png.write_rgba(path, width, height, _flat(colour))
        else:
            shapes.write(path, width, height, colour, shape)
    backgrounds = os.path.join(texture, "Background")
    os.makedirs(backgrounds, exist_ok=True)
    for name, colour in BACKGROUNDS:
        png.write_rgba(os.path.join(backgrounds, name), 1024, 576, _flat(colour))
    animation = os.path.join(texture, "Animation")
    os.makedirs(animation, exist_ok=True)
    for name, colour in SPARKLES:
        sheet = name + ".png"
        shapes.write_sheet(os.path.join(animation, sheet), (SPARKLE_CELL, SPARKLE_CELL),
                           [(colour, cell) for cell in SPARKLE_CELLS])
        frm.write(os.path.join(animation, name + ".frm"), sheet, (2 * SPARKLE_CELL, SPARKLE_CELL),
                  (SPARKLE_CELL, SPARKLE_CELL), [(100, 0), (100, 1)])
