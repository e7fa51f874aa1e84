"""The sample game's character effects (hits, sword strokes, crows, silhouettes, aura,
poltergeist, recollection, grooming, touch markers): their animations, pictures and
sounds, the rows of table `effect`, and a script block playing each on the sample
character.

Every picture is a colour of its own (an animation sheet: one colour per cell, from cell 0
on the left), so that a test can tell on the screen which picture and which frame shows,
and each draws what it names as a shape of that colour on a clear ground (shapes.py): a
blow's burst, a slash, a fireball, a crow with its wings up and then down, a glow about the
figure, an orb of light, a splash and a stain of blood, sword strokes and a thrust,
silhouettes of soldiers (with a helmet, or a cat's ears), wolves and villagers, the
recollection's frame, and a ring for good and a cross for bad. The recollection's base is
a flat tint: the engine shows its middle over the whole screen.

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
import math
import os

from . import frm
from . import png
from . import shapes
from . import sounds

INK, CLEAR = shapes.INK, shapes.CLEAR


def _burst(cx, cy, reach, rays, width, core, turn=0.0):
    """A round core with `rays` rays out to `reach`, the first at `turn` radians, blunt at
    their ends."""
    return [(shapes.circle(cx, cy, core), INK)] + [
        (shapes.bar(cx, cy, cx + reach * math.cos(turn + 2 * math.pi * n / rays),
                    cy + reach * math.sin(turn + 2 * math.pi * n / rays), width, width * 0.6), INK)
        for n in range(rays)]


def _slash(x1, y1, x2, y2, width):
    """A stroke from (x1, y1) to (x2, y2): a band `width` / 3 wide, swelling to `width` in
    its middle."""
    length = math.hypot(x2 - x1, y2 - y1)
    nx, ny = -(y2 - y1) / length * width / 2, (x2 - x1) / length * width / 2
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    return [(shapes.bar(x1, y1, x2, y2, width / 3), INK),
            (shapes.convex([(x1, y1), (mx + nx, my + ny), (x2, y2), (mx - nx, my - ny)]), INK)]


def _rounded(left, top, right, bottom, r):
    """The span of a rectangle with corners rounded by `r`."""
    points = []
    for cx, cy, start in ((right - r, top + r, -90), (right - r, bottom - r, 0), (left + r, bottom - r, 90),
                          (left + r, top + r, 180)):
        points += [(cx + r * math.cos(math.radians(start + d)), cy + r * math.sin(math.radians(start + d)))
                   for d in range(0, 91, 15)]
    return shapes.convex(points)


# A blow: a burst reaching the cell's edges, then smaller.
HIT_CELLS = [_burst(64, 64, 62, 8, 12, 30), _burst(64, 64, 56, 8, 10, 24, math.pi / 8), _burst(64, 64, 48, 8, 8, 18)]
# A cut: a slash across the cell, then the same turned.
CUT_CELLS = [_slash(20, 30, 236, 226, 60), _slash(30, 226, 226, 30, 60)]
# A fireball reaching the cell's top and sides, then puffed out.
BOMB_CELLS = [[(shapes.circle(64, 150, 62), INK), (shapes.circle(64, 58, 56), INK), (shapes.circle(30, 100, 30), INK),
               (shapes.circle(98, 100, 30), INK)],
              [(shapes.circle(64, 150, 58), INK), (shapes.circle(40, 70, 36), INK), (shapes.circle(88, 70, 36), INK),
               (shapes.circle(64, 36, 30), INK)]]
# A crow flying right in a 256 x 256 cell: body, head, beak and tail, and its wings, up in
# the first cell and down in the second.
CROW_BODY = [(shapes.ellipse(128, 140, 60, 26), INK), (shapes.circle(186, 124, 22), INK),
             (shapes.convex([(204, 116), (238, 126), (204, 134)]), INK),
             (shapes.convex([(76, 130), (22, 112), (22, 162), (76, 150)]), INK)]
CROW_CELLS = [CROW_BODY + [(shapes.convex([(100, 136), (166, 136), (150, 72), (92, 28)]), INK)],
              CROW_BODY + [(shapes.convex([(100, 144), (166, 144), (150, 208), (104, 238)]), INK)]]
# A glow about the figure, whole in its middle and fading out to its rim, a little wider in
# the second cell.
AURA_CELLS = [shapes.soft(lambda grow, r=r: [shapes.ellipse(128, 128, r[0] + grow, r[1] + grow)], 10, INK)
              for r in ((60, 84), (66, 90))]
# An orb of light, fading out to its rim.
GLOW_CELLS = [shapes.soft(lambda grow, r=r: [shapes.circle(32, 32, r + grow)], 6, INK) for r in (8, 10)]

# Blood about the middle of its 400 x 300 picture: the splash, then the stain with drops.
BLOOD_SPLASH = _burst(200, 150, 140, 12, 16, 60)
BLOOD_STAIN = [(shapes.circle(200, 150, 70), INK), (shapes.ellipse(262, 120, 50, 30, 0.3), INK),
               (shapes.ellipse(140, 192, 46, 28, 0.4), INK)] + [
    (shapes.circle(x, y, r), INK) for x, y, r in ((300, 60, 14), (90, 90, 12), (330, 220, 16), (70, 232, 10),
                                                  (232, 254, 12), (122, 50, 9))]
# Sword strokes over a 512 x 576 picture: one way across, or the other.
STROKE_DOWN = [_slash(0, 0, 512, 576, 60 + 6 * n) for n in range(4)]
STROKE_UP = [_slash(512, 0, 0, 576, 60 + 6 * n) for n in range(4)]
# A thrust to the right along the middle of its 256 x 256 picture, and the spark where it
# strikes.
THRUST = [(shapes.convex([(8, 108), (200, 118), (250, 128), (200, 138), (8, 148)]), INK)]
STRIKE = [(part, INK) for part in shapes.star(200, 128, 54, 12, 6)]
# Slashes over the whole screen: down to the right, up to the right, and straight across.
SCREEN_SLASHES = [_slash(40, 120, 984, 456, 90), _slash(40, 456, 984, 120, 90), _slash(20, 288, 1004, 288, 90)]
# Silhouettes. A soldier in a 512 x 1024 picture: broad shoulders and a cloak down past the
# screen's foot, the head, a spear at the side; a helmet's crest or a cat's ears.
SOLDIER = [(shapes.convex([(96, 236), (416, 236), (470, 1024), (42, 1024)]), INK), (shapes.circle(256, 150, 62), INK),
           (shapes.bar(448, 24, 448, 1010, 12), INK), (shapes.convex([(434, 60), (462, 60), (448, 4)]), INK)]
CREST = [(shapes.convex([(232, 96), (280, 96), (256, 40)]), INK)]
CAT_EARS = [(shapes.convex(ear), INK) for ear in ([(200, 112), (236, 96), (204, 48)],
                                                  shapes.mirrored([(200, 112), (236, 96), (204, 48)], 256))]
# A wolf facing right in a 512 x 512 picture.
WOLF = [(shapes.ellipse(236, 300, 150, 70), INK), (shapes.circle(392, 232, 52), INK),
        (shapes.convex([(420, 214), (486, 236), (420, 262)]), INK),
        (shapes.convex([(366, 196), (382, 140), (400, 190)]), INK),
        (shapes.convex([(392, 190), (412, 138), (424, 196)]), INK)] + [
    (shapes.bar(x1, 330, x2, 470, 22), INK) for x1, x2 in ((150, 146), (200, 196), (300, 304), (340, 350))] + [
    (shapes.bar(96, 290, 30, 220, 26, 10), INK)]
# A villager in a 512 x 512 picture: head and a long coat.
VILLAGER = [(shapes.circle(256, 140, 52), INK), (shapes.convex([(176, 200), (336, 200), (390, 512), (122, 512)]), INK)]
# The recollection's frame over its 512 x 288 picture: a band round the edge, its corners
# rounded, its inside edge fading out.
MEMORY_FRAME = [(_rounded(0, 0, 512, 288, 12), INK)] + [
    (_rounded(28 + 4 * n, 24 + 4 * n, 484 - 4 * n, 264 - 4 * n, 24), alpha)
    for n, alpha in enumerate((192, 128, 64, CLEAR))]
GOOD = [(shapes.circle(32, 32, 30), INK), (shapes.circle(32, 32, 18), CLEAR)]
BAD = [(shapes.bar(10, 10, 54, 54, 12), INK), (shapes.bar(54, 10, 10, 54, 12), INK)]

# (name, cell size, sheet cells, frame milliseconds, cell colours, cell shapes)
ANIMATIONS = [
    ("attack_w", (128, 128), [34, 34, 51], [(250, 250, 0), (250, 160, 0), (250, 80, 0)], HIT_CELLS),
    ("cut", (256, 256), [34, 51], [(0, 250, 250), (0, 160, 250)], CUT_CELLS),
    ("bomb", (128, 256), [51, 51], [(250, 120, 0), (200, 60, 0)], BOMB_CELLS),
    ("Crow01", (256, 256), [68, 68], [(20, 20, 20), (30, 30, 30)], CROW_CELLS),
    ("Crow02", (256, 256), [68, 68], [(40, 20, 20), (50, 30, 30)], CROW_CELLS),
    ("Crow03", (256, 256), [68, 68], [(20, 20, 40), (30, 30, 50)], CROW_CELLS),
    ("aura", (256, 256), [102, 102], [(255, 255, 255), (230, 230, 230)], AURA_CELLS),
    ("GlowCL00", (64, 64), [85, 85], [(255, 255, 160), (255, 255, 200)], GLOW_CELLS),
]

# (folder, file, size, colour, shape); None: flat, opaque.
PICTURES = [
    ("血痕", "blood1.png", (400, 300), (120, 0, 0), BLOOD_STAIN),
    ("血痕", "blood2.png", (400, 300), (255, 90, 90), BLOOD_SPLASH),
] + [
    ("剣戟", "Zan_%02d.png" % n, (512, 576), (20 * n, 100, 200 - 20 * n), (STROKE_DOWN + STROKE_UP)[n - 1])
    for n in range(1, 9)
] + [
    ("剣戟", "tuki_01.png", (256, 256), (200, 0, 200), THRUST),
    ("剣戟", "tuki_02.png", (256, 256), (0, 200, 0), STRIKE),
    ("剣戟", "zan3_01.png", (1024, 576), (100, 0, 0), SCREEN_SLASHES[0]),
    ("剣戟", "zan3_02.png", (1024, 576), (0, 100, 0), SCREEN_SLASHES[1]),
    ("剣戟", "zan3_03.png", (1024, 576), (0, 0, 100), SCREEN_SLASHES[2]),
] + [
    ("シルエット", "heishi%02d.png" % n, (512, 1024), (10 * n, 0, 60), SOLDIER + (CAT_EARS if n <= 3 else CREST))
    for n in range(1, 7)
] + [
    ("シルエット", "%s%02d.png" % (kind, n), (512, 512), (base + 10 * n, 40, 0), figure)
    for kind, base, figure in (("ookami", 100, WOLF), ("murabito", 160, VILLAGER)) for n in range(1, 4)
] + [
    ("回想", "Kaisou_base.png", (512, 288), (200, 180, 120), None),
    ("回想", "Kaisou_waku.png", (512, 288), (80, 60, 20), MEMORY_FRAME),
    ("グルーミング", "good.png", (64, 64), (0, 220, 80), GOOD),
    ("グルーミング", "bad.png", (64, 64), (80, 0, 220), BAD),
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
    """A sheet of cells side by side, each one opaque flat colour."""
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
    for name, cell, durations, colours, cells in ANIMATIONS:
        shapes.write_sheet(os.path.join(animation, name + ".png"), cell, list(zip(colours, cells)))
        frm.write(os.path.join(animation, name + ".frm"), name + ".png", (cell[0] * len(colours), cell[1]), cell,
                  [(ms, number) for number, ms in enumerate(durations)])
    for folder, name, size, colour, shape in PICTURES:
        target = os.path.join(texture, "Effect", folder)
        os.makedirs(target, exist_ok=True)
        if shape is None:
            _cells_png(os.path.join(target, name), size, [colour])
        else:
            shapes.write(os.path.join(target, name), size[0], size[1], colour, shape)
    markers = os.path.join(texture, "Effect", "クリックシステム")
    os.makedirs(markers, exist_ok=True)
    for name, size, colour, strength in MARKERS:
        png.write_rgba(os.path.join(markers, name), size[0], size[1], marker_pixel(size, colour, strength))
    effects = os.path.join(resource, "Sound", "SE")
    os.makedirs(effects, exist_ok=True)
    for name, seconds, frequency in SOUNDS:
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, seconds, frequency, fade=0.02)
