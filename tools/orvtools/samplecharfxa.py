"""The sample game's character effects (hits, sword strokes, crows, silhouettes, aura,
poltergeist, recollection, grooming, touch markers): their animations, pictures and
sounds, the rows of table `effect`, and a script block playing each on the sample
character.

Every picture is a flat colour of its own (an animation sheet: one colour per cell, from
cell 0 on the left), so that a test can tell on the screen which picture and which
frame shows:

  Animation/attack_w  cells 128 x 128, frames 34, 34, 51 ms
  Animation/cut       cells 256 x 256, frames 34, 51 ms
  Animation/bomb      cells 128 x 256, frames 51, 51 ms
  Animation/Crow01-3  cells 256 x 256, frames 68, 68 ms (looping)
  Animation/aura      cells 256 x 256, frames 102, 102 ms (looping)
  Animation/GlowCL00  cells 64 x 64, frames 85, 85 ms (looping)
  Effect/血痕/          blood1.png (the stain), blood2.png (the flash), 400 x 300
  Effect/剣戟/          Zan_01-08 512 x 576, tuki_01-02 256 x 256, zan3_01-03 1024 x 576
                       ("突き" asks for "zan_03.png" and "zan_04.png": the same files)
  Effect/シルエット/     heishi01-06 512 x 1024, ookami01-03 and murabito01-03 512 x 512
  Effect/回想/          Kaisou_base.png, Kaisou_waku.png 512 x 288
  Effect/グルーミング/    good.png, bad.png 64 x 64
  Effect/クリックシステム/ click02.png (the ring) 256 x 256, click03.png (the glow) 128 x 32:
                       the touch marker's ring of light and the glow in its middle, each
                       of one colour, RING and GLOW, with clear edges (marker_pixel)
  Sound/SE/            se_03_011, S_se_001b, S_se_002b
"""
import os

from . import frm
from . import png
from . import sounds

# (name, cell size, sheet cells, frame milliseconds, cell colours)
ANIMATIONS = [
    ("attack_w", (128, 128), [34, 34, 51], [(250, 250, 0), (250, 160, 0), (250, 80, 0)]),
    ("cut", (256, 256), [34, 51], [(0, 250, 250), (0, 160, 250)]),
    ("bomb", (128, 256), [51, 51], [(250, 120, 0), (200, 60, 0)]),
    ("Crow01", (256, 256), [68, 68], [(20, 20, 20), (30, 30, 30)]),
    ("Crow02", (256, 256), [68, 68], [(40, 20, 20), (50, 30, 30)]),
    ("Crow03", (256, 256), [68, 68], [(20, 20, 40), (30, 30, 50)]),
    ("aura", (256, 256), [102, 102], [(255, 255, 255), (230, 230, 230)]),
    ("GlowCL00", (64, 64), [85, 85], [(255, 255, 160), (255, 255, 200)]),
]

# (folder, file, size, colour)
PICTURES = [
    ("血痕", "blood1.png", (400, 300), (120, 0, 0)),
    ("血痕", "blood2.png", (400, 300), (255, 90, 90)),
] + [
    ("剣戟", "Zan_%02d.png" % n, (512, 576), (20 * n, 100, 200 - 20 * n)) for n in range(1, 9)
] + [
    ("剣戟", "tuki_01.png", (256, 256), (200, 0, 200)),
    ("剣戟", "tuki_02.png", (256, 256), (0, 200, 0)),
    ("剣戟", "zan3_01.png", (1024, 576), (100, 0, 0)),
    ("剣戟", "zan3_02.png", (1024, 576), (0, 100, 0)),
    ("剣戟", "zan3_03.png", (1024, 576), (0, 0, 100)),
] + [
    ("シルエット", "heishi%02d.png" % n, (512, 1024), (10 * n, 0, 60)) for n in range(1, 7)
] + [
    ("シルエット", "%s%02d.png" % (kind, n), (512, 512), (base + 10 * n, 40, 0))
    for kind, base in (("ookami", 100), ("murabito", 160)) for n in range(1, 4)
] + [
    ("回想", "Kaisou_base.png", (512, 288), (200, 180, 120)),
    ("回想", "Kaisou_waku.png", (512, 288), (80, 60, 20)),
    ("グルーミング", "good.png", (64, 64), (0, 220, 80)),
    ("グルーミング", "bad.png", (64, 64), (80, 0, 220)),
]
# The touch marker: a ring of light (its band's middle radius and half width) and a glow.
RING, RING_RADIUS, RING_BAND = (255, 250, 225), 100, 16
GLOW = (255, 200, 0)

# (name, seconds, frequency)
SOUNDS = [("se_03_011", 0.2, 440), ("S_se_001b", 0.15, 880), ("S_se_002b", 0.15, 220)]

# (name, issave, isexchange, isskip): the moods that stay are kept with a save; the
# passing strokes are not started while skipping.
EFFECT_ROWS = [(name, 0, 0, 1) for name in (
    "攻撃ヒット殴る", "攻撃ヒット斬る", "ハルデ爆発", "血痕", "剣戟", "突き", "斬戟", "カラス集合", "カラス散開",
    "グルーミング", "スキンシップ開始")] + [(name, 1, 0, 0) for name in ("シルエット", "オーラ", "ポルターガイスト", "回想")]

# Each page's effects end once it has been read, so that the next page stands on its own
# stage.
SCRIPT_LINES = [
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "<effect name=\"攻撃ヒット殴る\" position=\"立ち絵中\">",
    "＠案内人",
    "殴られました。<pb>",
    "<clear target=\"effect\" argument=\"攻撃ヒット殴る\">",
    "<effect name=\"攻撃ヒット斬る\" position=\"立ち絵中\">",
    "<effect name=\"血痕\">",
    "斬られました。<pb>",
    "<clear target=\"effect\" argument=\"攻撃ヒット斬る\">",
    "<clear target=\"effect\" argument=\"血痕\">",
    "<effect name=\"ハルデ爆発\" position=\"立ち絵中\">",
    "爆発です。<pb>",
    "<clear target=\"effect\" argument=\"ハルデ爆発\">",
    "<effect name=\"剣戟\">",
    "剣が舞います。<pb>",
    "<clear target=\"effect\" argument=\"剣戟\">",
    "<effect name=\"突き\">",
    "<effect name=\"斬戟\" position=\"立ち絵中\">",
    "突いて、斬ります。<pb>",
    "<clear target=\"effect\" argument=\"突き\">",
    "<clear target=\"effect\" argument=\"斬戟\">",
    "<effect name=\"カラス集合\" position=\"立ち絵中\">",
    "カラスが集まります。<pb>",
    "<clear target=\"effect\" argument=\"カラス集合\">",
    "<effect name=\"カラス散開\" position=\"立ち絵中\">",
    "カラスが散ります。<pb>",
    "<clear target=\"effect\" argument=\"カラス散開\">",
    "<effect name=\"シルエット\" argument=\"兵士\">",
    "<effect name=\"オーラ\" position=\"立ち絵中\" argument=\"暗転\">",
    "兵士の影とオーラです。<pb>",
    "<clear target=\"effect\" argument=\"シルエット\">",
    "<clear target=\"effect\" argument=\"オーラ\">",
    "<effect name=\"ポルターガイスト\">",
    "<effect name=\"回想\">",
    "<effect name=\"グルーミング\" argument=\"Good\">",
    "回想の中で、光が舞います。<pb>",
    "<clear target=\"effect\" argument=\"ポルターガイスト\">",
    "<clear target=\"effect\" argument=\"回想\">",
    "<clear target=\"effect\" argument=\"グルーミング\">",
]


def _cells_png(path, cell, colours):
    """A sheet of cells side by side, each one opaque flat colour; fast for big pictures."""
    width, height = cell[0] * len(colours), cell[1]
    row = b"\x00" + b"".join(bytes(colour + (255,)) * cell[0] for colour in colours)
    with open(path, "wb") as out:
        out.write(png.encode_rows(width, height, row * height))


def _ring_strength(x, y, cx, cy):
    """Opaque on the band's middle circle, clear from RING_BAND away on either side."""
    return max(0.0, 1.0 - abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - RING_RADIUS) / RING_BAND)


def _glow_strength(x, y, cx, cy):
    """An ellipse filling the picture, opaque over its inner part and clear at its rim."""
    return max(0.0, min(1.0, 2.0 * (1.0 - ((x - cx) / cx) ** 2 - ((y - cy) / cy) ** 2)))


MARKERS = [("click02.png", (256, 256), RING, _ring_strength), ("click03.png", (128, 32), GLOW, _glow_strength)]


def marker_pixel(size, colour, strength):
    """pixel(x, y) of a marker picture: its colour at the shape's strength as alpha."""
    cx, cy = (size[0] - 1) / 2, (size[1] - 1) / 2
    return lambda x, y: colour + (int(255 * strength(x, y, cx, cy)),)


def join(lines, content):
    """Adds the block before the script's closing page, and the rows to table `effect`."""
    lines[-2:-2] = SCRIPT_LINES
    content["effect"] = content["effect"] + EFFECT_ROWS


def write(resource):
    """Writes the animations, pictures and sounds below the resource folder."""
    texture = os.path.join(resource, "Texture")
    animation = os.path.join(texture, "Animation")
    os.makedirs(animation, exist_ok=True)
    for name, cell, durations, colours in ANIMATIONS:
        _cells_png(os.path.join(animation, name + ".png"), cell, colours)
        frm.write(os.path.join(animation, name + ".frm"), name + ".png", (cell[0] * len(colours), cell[1]), cell,
                  [(ms, number) for number, ms in enumerate(durations)])
    for folder, name, size, colour in PICTURES:
        target = os.path.join(texture, "Effect", folder)
        os.makedirs(target, exist_ok=True)
        _cells_png(os.path.join(target, name), size, [colour])
    markers = os.path.join(texture, "Effect", "クリックシステム")
    os.makedirs(markers, exist_ok=True)
    for name, size, colour, strength in MARKERS:
        png.write_rgba(os.path.join(markers, name), size[0], size[1], marker_pixel(size, colour, strength))
    effects = os.path.join(resource, "Sound", "SE")
    os.makedirs(effects, exist_ok=True)
    for name, seconds, frequency in SOUNDS:
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, seconds, frequency, fade=0.02)
