"""The sample game's place caption, its clearing of the stage and its ending (1024 x 576 game).

Place caption (settings record "Place", layout "ADV_place05"):
  board "place_frame" at FRAME_AT, FRAME_SIZE of FRAME (the caption's frame); accessory
  "ADV_place" at TILE_AT, a TILE_WIDTH x TILE tile of TILE_COLOUR with a lighter rim, whose
  animation's first frame shows it (a tile stands under each character: as wide as the
  letters of PLACE_NAMES, half-width and full-width mixed, stand apart on the average, so
  that the row of tiles ends with the name); board "textbox" at TEXT_AT, 1 x 1 clear (where the
  name is written). The name's font is FONT.
Table ending: the row ENDING_NAME plays the opening movie for MOVIE_TIME ms, then the
  picture Background/ENDING_PICTURE.png (a night sky over a hill with a bright moon, the
  touch area TOUCH = (x, y, width, height) around the moon).
The script's block: a caption, voices bound to the standing layers with a delayed "set"
  waiting, every "clear" target, a "selectitem" stretch that normal play passes by and that
  puts up the stage for a jump, which stops at its end (samplejump), and the ending, after
  which the closing page follows. The stretch stands before the move to the second place: a
  caption shows nothing inside a stretch, so the page's own caption, star, sparkles and voice
  run after it, as in normal play.
"""
import os

from . import png, qzlay, qzobj, settingsfile

LAYOUT = "ADV_place05"
FRAME_AT, FRAME_SIZE, FRAME = (0, 48), (480, 72), (20, 30, 60, 200)
TILE, TILE_WIDTH = 44, 32
TILE_AT = (20, 62)
TILE_COLOUR, TILE_RIM = (230, 170, 60, 255), (255, 230, 160, 255)
TEXT_AT = (26, 64)
FONT = settingsfile.font("メイリオ", 36, fore=0xFFFFFFFF, shadow=0xFF000000, line=0xFF402000)
PLACE_NAMES = ["Park 夕暮れの庭", "Cafe 月あかり"]

ENDING_NAME = "sample_end"
ENDING_MOVIE = "opening"
ENDING_PICTURE = "ending_night"
MOVIE_TIME = 3000
TOUCH = (432, 108, 160, 160)
SKY, HILL, MOON = (20, 30, 80), (30, 80, 50), (255, 240, 180)

VOICES = ["chr_a_101", "chr_a_102"]
# The stage a jump lands on at the end of the stretch: the one normal play shows there, the
# garden, the girls on the left and the right and the one in the middle of the effect pages,
# and the scenery's flying star.
JUMP_STAGE = [
    "<set position=\"背景下\" object=\"sample_garden.png\">",
    "<set position=\"立ち絵左\" object=\"sample_girl\">",
    "<set position=\"立ち絵右\" object=\"sample_girl\">",
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\" movex=\"1.5\">",
    "<animation object=\"star\" type=\"glint\" loop=\"on\">",
]
SCRIPT_LINES = [
    "<place name=\"%s\">" % PLACE_NAMES[0],
    "<set position=\"背景下\" object=\"sample_garden.png\">",
    "<set position=\"立ち絵左\" object=\"sample_girl\">",
    "<set position=\"立ち絵右\" object=\"sample_girl\" time=\"800\">",
    "<voice name=\"chr_a_101\" object=\"立ち絵左,立ち絵右\">",
    "＠案内人",
    "左上に場所の名前が出ます。声に合わせて口が動きます。<pb>",
    "<selectitem>",
] + JUMP_STAGE + [
    "</selectitem>",
    "<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\">",
    "<animation object=\"star\" type=\"glint\" loop=\"on\">",
    "<effect name=\"キラキラ\">",
    "<place name=\"%s\">" % PLACE_NAMES[1],
    "<voice name=\"chr_a_102\">",
    "＠案内人",
    "別の場所に移りました。星とキラキラがあります。<pb>",
    "<clear target=\"animation\" argument=\"all\">",
    "<clear target=\"accessory\" argument=\"エフェクト上\" fadetime=\"500\">",
    "<clear target=\"effect\">",
    "<clear target=\"se\" fadetime=\"200\">",
    "<clear target=\"bgm\" fadetime=\"500\">",
    "<clear target=\"object\" argument=\"立ち絵左\" fadetime=\"1000\">",
    "＠案内人",
    "星とキラキラと左の人が消えました。<pb>",
    "<clear target=\"history\">",
    "<clear target=\"textbox\">",
    "<wait time=\"500\">",
    "<textbox>",
    "<clear target=\"vsbar\">",
    "<clear target=\"all\">",
    "<textbox>",
    "＠案内人",
    "すべてを片づけました。次はエンディングです。<pb>",
    "<ending name=\"%s\">" % ENDING_NAME,
]

ENDING_COLUMNS = ("name TEXT, movie_name TEXT, movie_time INTEGER, skinship_x INTEGER, skinship_y INTEGER, "
                  "image_name TEXT, skinship_width INTEGER, skinship_height INTEGER")
ENDING_ROWS = [(ENDING_NAME, ENDING_MOVIE, MOVIE_TIME, TOUCH[0], TOUCH[1], ENDING_PICTURE, TOUCH[2], TOUCH[3])]


def configure(tree):
    """Names the place caption's layout and font in a settings tree."""
    tree["Place"].update({"Font": dict(FONT), "TextPosition": settingsfile.point(*TEXT_AT), "Object05": LAYOUT})


def join(lines, content):
    """Adds the block before the script's closing page, and the table `ending`."""
    lines[-2:-2] = SCRIPT_LINES
    content.setdefault("__columns__", {})["ending"] = ENDING_COLUMNS
    content["ending"] = ENDING_ROWS


def _tile(x, y):
    rim = x < 3 or y < 3 or x >= TILE_WIDTH - 3 or y >= TILE - 3
    return TILE_RIM if rim else TILE_COLOUR


def _night(x, y):
    cx, cy = TOUCH[0] + TOUCH[2] // 2, TOUCH[1] + TOUCH[3] // 2
    if (x - cx) ** 2 + (y - cy) ** 2 <= 50 ** 2:
        return MOON + (255,)
    if y > 400 + ((x - 512) / 40) ** 2 / 8:
        return HILL + (255,)
    shade = y * 40 // 576
    return (SKY[0] + shade, SKY[1] + shade, SKY[2] + shade, 255)


def write(resource):
    """Writes the caption's layout, tile and frame and the ending's picture."""
    texture = os.path.join(resource, "Texture")
    for folder in ("UI", "Accessory", "Background"):
        os.makedirs(os.path.join(texture, folder), exist_ok=True)
    os.makedirs(os.path.join(resource, "Object", "Accessory"), exist_ok=True)
    os.makedirs(os.path.join(resource, "Layout"), exist_ok=True)
    png.write_rgba(os.path.join(texture, "UI", "place_frame.png"), FRAME_SIZE[0], FRAME_SIZE[1],
                   lambda x, y: FRAME)
    png.write_rgba(os.path.join(texture, "UI", "place_clear.png"), 1, 1, lambda x, y: (0, 0, 0, 0))
    png.write_rgba(os.path.join(texture, "Accessory", "place_tile.png"), TILE_WIDTH, TILE, _tile)
    qzobj.write(os.path.join(resource, "Object", "Accessory", "place_tile.qzobj"), {
        "kind": "accessory", "name": "ADV_place", "image": "place_tile.png", "offset": [0, 0],
        "rect": [0, 0, TILE_WIDTH, TILE],
        "animations": [{"name": "tile", "x": 0, "y": 0,
                        "frames": [{"duration": 0, "rect": [0, 0, TILE_WIDTH, TILE]}]}]})
    qzlay.write(os.path.join(resource, "Layout", LAYOUT + ".qzlay"), {"elements": [
        {"kind": "board", "x": FRAME_AT[0], "y": FRAME_AT[1], "name": "place_frame", "image": "place_frame.png",
         "rect": [0, 0, FRAME_SIZE[0], FRAME_SIZE[1]]},
        {"kind": "accessory", "x": TILE_AT[0], "y": TILE_AT[1], "file": "place_tile.qzobj"},
        {"kind": "board", "x": TEXT_AT[0], "y": TEXT_AT[1], "name": "textbox", "image": "place_clear.png",
         "rect": [0, 0, 1, 1]},
    ]})
    png.write_rgba(os.path.join(texture, "Background", ENDING_PICTURE + ".png"), 1024, 576, _night)
