"""The sample game's affection, heart, virus and feather effects: their sheets and
pictures, each a flat colour of its own, their sounds, their rows of table `effect` and a
script block that plays each on the sample character.

  Texture/Animation/LoveUp01, LoveUp02, Virus01, hoshi_black01 (.frm and .png): four
      64 x 64 cells of one colour getting lighter, shown 60, 60, 60 and 120 ms
  Texture/Effect/好感度上昇/koukan_up_ch01.png .. koukan_up_ch12.png   64 x 64
  Texture/Effect/ウイルス/koukan_up_02_10.png 64 x 64, virus_memory.png 512 x 512
  Texture/Effect/ルート好感度/{neko,ookami,hito}_{naka,base}.png       512 x 512
  Texture/Effect/ハートのアザ/heart_s.png, heart_red_s.png              256 x 256
  Texture/Effect/ゼロウ死亡/feather.png                                 64 x 64
  Sound/SE/S_se_007, SE_cat_3, SE_wolf_3, SE_human_3 (.ogg): short tones

The love-up pictures are keyed in the engine by the cast's nine names, "ミナ" .. "ハル" (the
sparkle animations LoveCH01 .. LoveCH09 in the same order), and three keys, "MK", "TK" and
"YK". The two endless effects are kept with a save; none is
started while skipping.
"""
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
    (VIRUS, "virus_memory.png", 512, (40, 90, 30)),
    (ROUTE, "neko_naka.png", 512, (240, 200, 80)), (ROUTE, "neko_base.png", 512, (200, 140, 40)),
    (ROUTE, "ookami_naka.png", 512, (120, 140, 200)), (ROUTE, "ookami_base.png", 512, (60, 80, 150)),
    (ROUTE, "hito_naka.png", 512, (240, 170, 170)), (ROUTE, "hito_base.png", 512, (190, 110, 110)),
    (HEART, "heart_s.png", 256, (220, 60, 110)), (HEART, "heart_red_s.png", 256, (255, 30, 30)),
    (FEATHER, "feather.png", 64, (230, 230, 240)),
]
SOUNDS = [("S_se_007", 880), ("SE_cat_3", 660), ("SE_wolf_3", 220), ("SE_human_3", 440)]

ONE_SHOTS = ["好感度上昇", "ルート好感度", "ハート型のアザ", "ウイルス", "ゼロウ死亡"]
ENDLESS = ["ウイルス噴射", "ウイルス回想"]
# (name, issave, isexchange, isskip)
EFFECT_ROWS = [(name, 0, 0, 1) for name in ONE_SHOTS] + [(name, 1, 0, 1) for name in ENDLESS]

SCRIPT_LINES = [
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "＠案内人",
    "<effect name=\"好感度上昇\" position=\"立ち絵中\" argument=\"ミナ\">",
    "好感度が上がりました。<pb>",
    "<effect name=\"ルート好感度\" argument=\"狼\">",
    "狼のルートです。<pb>",
    "<effect name=\"ハート型のアザ\">",
    "ハートのアザが浮かびます。<pb>",
    "<effect name=\"ウイルス\" position=\"立ち絵中\">",
    "ウイルスです。<pb>",
    "<effect name=\"ゼロウ死亡\" position=\"立ち絵中\">",
    "羽根が舞い上がります。<pb>",
    "<effect name=\"ウイルス噴射\">",
    "<effect name=\"ウイルス回想\">",
    "ウイルスの回想です。<pb>",
]


def _sheet(colour):
    """pixel(x, y) of a sheet of four cells, each lighter than the one before."""
    def pixel(x, y):
        step = x // CELL
        return tuple(min(255, c + 20 * step) for c in colour) + (255,)
    return pixel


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
    effects = os.path.join(resource, "Sound", "SE")
    os.makedirs(effects, exist_ok=True)
    for name, frequency in SOUNDS:
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, 0.2, frequency, fade=0.05)
