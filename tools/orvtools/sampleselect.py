"""The sample game's choice lists (1024 x 576 game): the list layouts for two and three
choices, the box every choice is drawn in, the bell's opening frames, the play variable
"choice" and the script lines of a choice of three that set it.

Layout "ADV_select2": slots "adv_select_box1", "adv_select_box2" at (272, 190), (272, 270)
Layout "ADV_select3": slots "adv_select_box1" to "adv_select_box3" at (272, 150), (272, 230),
                      (272, 310)
  (each slot a board of one transparent pixel of UI/select_clear.png)
Layout "ADV_select_Box":
  button "adv_select"          at (0, 0), 480 x 56 of UI/select_box.qzobj: normal (40, 60, 120),
                               hover (70, 100, 180), pressed (30, 40, 90), disabled (100, 100, 100),
                               each with a white frame 2 pixels wide
  board "adv_select_textbox"   at (24, 12), where the choice's words are written
Texture/UI/suzu0_00.png to suzu0_17.png: 96 x 96, a gold (230, 180, 40) disc of radius
  6 + 2 * frame around the centre (48, 48) on transparent black.
"""
import os

from . import png, qzlay, qzobj

SLOT_X = 272
LISTS = {2: [190, 270], 3: [150, 230, 310]}
BOX_SIZE = (480, 56)
BOX_COLOURS = [(40, 60, 120), (70, 100, 180), (30, 40, 90), (100, 100, 100)]
BOX_FRAME = (255, 255, 255)
TEXT_MARK = (24, 12)
OPENING_FRAMES = 18
OPENING_SIZE = 96
BELL = (230, 180, 40)

SCRIPT_LINES = [
    "＠案内人",
    "色をひとつ選んでください。<pb>",
    "<select>",
    "<case value=\"赤\" block=\"choice_red\">",
    "<case value=\"緑\" block=\"choice_green\">",
    "<case value=\"青\" block=\"choice_blue\">",
    "</select>",
    "<block name=\"choice_red\">",
    "<value name=\"choice\" value=\"1\">",
    "赤を選びました。<pb>",
    "<jump block=\"choice_end\">",
    "<block name=\"choice_green\">",
    "<value name=\"choice\" value=\"2\">",
    "緑を選びました。<pb>",
    "<jump block=\"choice_end\">",
    "<block name=\"choice_blue\">",
    "<value name=\"choice\" value=\"3\">",
    "青を選びました。<pb>",
    "<block name=\"choice_end\">",
]


def _marker(name, x, y):
    return {"kind": "board", "x": x, "y": y, "name": name, "image": "select_clear.png", "rect": [0, 0, 1, 1]}


def list_layout(count):
    return {"elements": [_marker("adv_select_box%d" % (n + 1), SLOT_X, y) for n, y in enumerate(LISTS[count])]}


def box_layout():
    return {"elements": [{"kind": "button", "x": 0, "y": 0, "file": "select_box.qzobj", "label": "adv_select"},
                         _marker("adv_select_textbox", *TEXT_MARK)]}


def _box_object():
    width, height = BOX_SIZE
    rows = [[0, height * i, width, height] for i in range(4)]
    return {"kind": "button", "name": "select_box", "image": "select_box.png", "clickSound": "",
            "normal": rows[0], "hover": rows[1], "pressed": rows[2], "disabled": rows[3]}


def _box_picture(x, y):
    width, height = BOX_SIZE
    state, row = divmod(y, height)
    edge = x < 2 or x >= width - 2 or row < 2 or row >= height - 2
    return (BOX_FRAME if edge else BOX_COLOURS[state]) + (255,)


def _bell(frame):
    radius = 6 + 2 * frame
    centre = OPENING_SIZE // 2

    def pixel(x, y):
        inside = (x - centre) ** 2 + (y - centre) ** 2 <= radius * radius
        return BELL + (255,) if inside else (0, 0, 0, 0)
    return pixel


def write(resource):
    """Writes the layouts, the box's button object and the pictures below the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    layouts = os.path.join(resource, "Layout")
    for folder in (ui, objects, layouts):
        os.makedirs(folder, exist_ok=True)
    png.write_rgba(os.path.join(ui, "select_clear.png"), 1, 1, lambda x, y: (0, 0, 0, 0))
    png.write_rgba(os.path.join(ui, "select_box.png"), BOX_SIZE[0], 4 * BOX_SIZE[1], _box_picture)
    qzobj.write(os.path.join(objects, "select_box.qzobj"), _box_object())
    for frame in range(OPENING_FRAMES):
        png.write_rgba(os.path.join(ui, "suzu0_%02d.png" % frame), OPENING_SIZE, OPENING_SIZE, _bell(frame))
    for count in LISTS:
        qzlay.write(os.path.join(layouts, "ADV_select%d.qzlay" % count), list_layout(count))
    qzlay.write(os.path.join(layouts, "ADV_select_Box.qzlay"), box_layout())
