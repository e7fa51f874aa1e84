"""The sample game's play-screen menu: the buttons of its message windows, each with its
word, the CG-click layout, and the script lines that show them.

Window buttons  at (184 + 70 i, 550), 64 x 20 each of UI/menu_<name>.qzobj, in MENU order;
                four pictures one under the other (normal, hover, pressed, disabled) of
                BUTTON_COLOURS with the word in WORD_COLOURS at scale 2 in the middle
Blog button     "ADV_blog" at BLOG's place, of the same look, "BLOG" (the dialogue and monologue
                windows only)
Layout "CgClick" (the settings' CgClick): the button "cg_view" at (940, 20), 64 x 20, "VIEW"
Script          pages that name the buttons, one with the event picture "ev01" on screen
"""
import os

from . import pixelfont, qzlay, sampleui

BUTTON_SIZE = (64, 20)
BUTTON_COLOURS = [(90, 90, 150), (96, 96, 170), (60, 60, 110), sampleui.DISABLED]
# Light, but neither white nor red: the tests of the message text count those.
WORD_COLOURS = [(255, 235, 160)] * 3 + [sampleui.DISABLED_WORD]
WORD_SCALE = 2
ROW = (184, 550, 70)
MENU = [("tbD_SAVE", "SAVE"), ("tbD_LOAD", "LOAD"), ("tbD_WORDS", "WORD"), ("tbD_HISTORY", "LOG"),
        ("tbD_STATUS", "STAT"), ("tbD_CONFIG", "CONF"), ("tbU_QSAVE", "QS"), ("tbU_QLOAD", "QL"),
        ("tbU_AUTO", "AUTO"), ("tbU_SKIP", "SKIP"), ("tbU_JUMP", "JUMP"), ("tbU_x", "X")]
CG_CLICK = ("CgClick", "cg_view", (940, 20), "VIEW")
# The route's blog, on the message window's top right, left of the play-mode marks.
BLOG = ("ADV_blog", "BLOG", (920, 424))

GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
}
pixelfont.GLYPHS.update(GLYPHS)

SCRIPT_LINES = [
    "＠案内人",
    "下のボタンの使い方です。<pb>",
    "AUTOで自動で進み、SKIPで読んだ文を飛ばします。<pb>",
    "QSでクイックセーブ、QLでクイックロードです。<pb>",
    "SAVE、LOAD、WORDで、それぞれの画面が開きます。<pb>",
    "LOG、STAT、CONFも同じです。<pb>",
    "<set position=\"イベント下\" object=\"ev01.png\">",
    "<eventgraphic name=\"ev01\">",
    "絵が出ている間は、右上のVIEWで絵を鑑賞できます。<pb>",
    "<eventgraphicend>",
    "<clear target=\"object\" argument=\"イベント下\">",
    "JUMPで次の選択肢まで進みます。<pb>",
]


def _button(label, x, y):
    return {"kind": "button", "x": x, "y": y, "file": "menu_%s.qzobj" % label, "label": label}


def window_buttons():
    """The menu's elements of a message window's layout."""
    left, top, step = ROW
    return [_button(label, left + step * i, top) for i, (label, _) in enumerate(MENU)]


def blog_button():
    """The blog button's element of a message window's layout."""
    label, _, (x, y) = BLOG
    return _button(label, x, y)


def write(resource):
    """Writes the buttons' objects and pictures and the CG-click layout below the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    for folder in (ui, objects, os.path.join(resource, "Layout")):
        os.makedirs(folder, exist_ok=True)
    layout, label, (x, y), word = CG_CLICK
    for name, shown in MENU + [(label, word), BLOG[:2]]:
        sampleui.button(ui, objects, "menu_" + name, BUTTON_SIZE, BUTTON_COLOURS, shown, scale=WORD_SCALE,
                        word_colours=WORD_COLOURS)
    qzlay.write(os.path.join(resource, "Layout", layout + ".qzlay"), {"elements": [_button(label, x, y)]})
