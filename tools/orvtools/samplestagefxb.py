"""The sample game's fog, smoke, rain, petal, camera-flash, monitor, speed-line and dash
effects: each picture in its folder at its size in a flat colour of its own, so that a
pixel tells which shows; one petal sheet with a ".frm" per animation name; the rows of
table `effect` and the script lines that show each effect.

The endless effects are kept with a save; none is left out while skipping."""
import os

from . import frm
from . import png

# (folder below Texture\Effect, file, width, height, RGBA)
PICTURES = [
    ("黒い霧", "fog_s.png", 512, 256, (60, 20, 90, 96)),
    ("夢世界", "fog_w_s.png", 256, 256, (230, 200, 255, 96)),
    ("砂煙", "sand_s.png", 256, 256, (200, 170, 110, 128)),
    ("煙", "mog_01.png", 64, 64, (150, 150, 150, 200)),
    ("煙", "mog_02.png", 512, 288, (110, 110, 120, 160)),
    ("雨", "rain02.png", 16, 128, (180, 210, 255, 255)),
    ("雨", "rain03.png", 64, 128, (150, 190, 255, 255)),
    ("カメラフラッシュ", "flash01.png", 256, 256, (255, 255, 230, 255)),
    ("モニター", "monita_gamen.png", 256, 256, (20, 60, 40, 255)),
    ("モニター", "monita_line1.png", 1024, 32, (40, 120, 80, 255)),
    ("集中線", "speed01.png", 512, 288, (255, 255, 255, 90)),
    ("集中線", "speed02.png", 512, 288, (230, 230, 255, 90)),
    ("集中線", "speed03.png", 512, 288, (255, 230, 230, 90)),
    ("疾走", "line32.png", 256, 32, (240, 240, 255, 255)),
]

PETAL_ANIMATIONS = ["薔薇アニメ01", "薔薇アニメ02", "薔薇アニメ04", "rose_black_01", "rose_black_02",
                    "hoshi_black01", "rose_color_01", "rose_color_02", "rose_color_03", "rose_color_04",
                    "rose_color_05", "rose_color_06", "LoveCH01", "LoveCH02", "sakura_eff_01", "sakura_eff_02",
                    "sakura_eff_04"]
PETAL_SHEET = "stagefxb_petals.png"
PETAL_CELL = 64
# Two cells: the petal turning.
PETAL_COLOURS = [(230, 60, 110, 255), (255, 150, 190, 255)]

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


def _petal_sheet(x, y):
    return PETAL_COLOURS[x // PETAL_CELL]


def write(resource):
    """Writes the pictures, the petal sheet and its frame files below the resource folder."""
    texture = os.path.join(resource, "Texture")
    for folder, name, width, height, colour in PICTURES:
        target = os.path.join(texture, "Effect", folder)
        os.makedirs(target, exist_ok=True)
        png.write_rgba(os.path.join(target, name), width, height, lambda x, y, colour=colour: colour)
    animation = os.path.join(texture, "Animation")
    os.makedirs(animation, exist_ok=True)
    sheet = (PETAL_CELL * len(PETAL_COLOURS), PETAL_CELL)
    png.write_rgba(os.path.join(animation, PETAL_SHEET), sheet[0], sheet[1], _petal_sheet)
    for name in PETAL_ANIMATIONS:
        frm.write(os.path.join(animation, name + ".frm"), PETAL_SHEET, sheet, (PETAL_CELL, PETAL_CELL),
                  [(150, 0), (150, 1)])
