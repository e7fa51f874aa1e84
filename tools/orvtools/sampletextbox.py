"""The sample game's message windows, click-wait marker, glossary popup and achievement
picture (1024 x 576 game).

Layout "TextBox_dialogue":
  board "frame"        at (0, 416), 1024 x 160 of UI/textbox_frame.png, (30, 30, 70), clear
                       left of x FACE_AREA, where the face layers' picture stands
  buttons              the play-screen menu's (see samplemenu)
  boards "mode_normal", "mode_skip", "mode_auto" at (1000, 424), (1000, 436), (1000, 448),
                       8 x 8 of UI/textbox_marks.png: white, orange (255, 160, 0), green
                       (0, 200, 0)
Layout "TextBox_monologue": the same with board "monologue_base" at (0, 416), 1024 x 160
  of UI/textbox_frame.png, after the frame.
Layout "WaitIcon":     board "icon" at (960, 500), 16 x 16 of UI/wait_icon.png, (255, 220, 0)
Layout "Tips":         board "frame" at (0, 0), 400 x 100 of UI/tips_frame.png, (240, 240, 200)
Texture/Adv/ach_sub01.png: 296 x 64 of ACHIEVEMENT with a lighter rim, the notice of the flag
                       "sub01" (the first sub-scenario, "ミナの秘密"): the small heading
                       "ACHIEVEMENT" above its name, "MINA'S SECRET"
"""
import os

from . import pixelfont, png, qzlay, samplemenu, sampleui
from . import sampletitle  # noqa: F401  (the pixel font's letters)

pixelfont.GLYPHS.update({"'": ["..#..", "..#..", ".#...", ".....", ".....", ".....", "....."]})

FRAME = (30, 30, 70)
WAIT_ICON = (255, 220, 0)
TIPS_FRAME = (240, 240, 200)
ACHIEVEMENT = (200, 40, 120)
ACHIEVEMENT_RIM = (240, 130, 180)
# (word, colour, scale, rectangle) of the notice's heading and name.
ACHIEVEMENT_WORDS = [("ACHIEVEMENT", sampleui.WORD[1], 1, (0, 6, 296, 16)),
                     ("MINA'S SECRET", sampleui.WHITE, 2, (0, 24, 296, 32))]
# The face layers' picture stands at (40, 380), 96 wide: the frame leaves it uncovered.
FACE_AREA = 150
MARKS = [("mode_normal", (255, 255, 255)), ("mode_skip", (255, 160, 0)), ("mode_auto", (0, 200, 0))]


def _board(name, x, y, image, w, h, sx=0, sy=0):
    return {"kind": "board", "x": x, "y": y, "name": name, "image": image, "rect": [sx, sy, w, h]}


def window(monologue):
    elements = [_board("frame", 0, 416, "textbox_frame.png", 1024, 160)]
    if monologue:
        elements.append(_board("monologue_base", 0, 416, "textbox_frame.png", 1024, 160))
    elements += samplemenu.window_buttons() + [samplemenu.blog_button()]
    elements += [_board(name, 1000, 424 + 12 * i, "textbox_marks.png", 8, 8, 8 * i, 0)
                 for i, (name, _) in enumerate(MARKS)]
    return {"elements": elements}


def _solid(colour):
    return lambda x, y: colour + (255,)


def _paint_notice(canvas):
    width, height = 296, 64
    sampleui.fill(canvas, width, (0, 0, width, height), ACHIEVEMENT_RIM)
    sampleui.fill(canvas, width, (2, 2, width - 4, height - 4), ACHIEVEMENT)
    for word, colour, scale, rect in ACHIEVEMENT_WORDS:
        sampleui.draw_word(canvas, width, rect, word, colour, scale)


def write(resource):
    """Writes the layouts and their pictures below the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    adv = os.path.join(resource, "Texture", "Adv")
    for folder in (ui, adv, os.path.join(resource, "Object", "UI"), os.path.join(resource, "Layout")):
        os.makedirs(folder, exist_ok=True)
    png.write_rgba(os.path.join(ui, "textbox_frame.png"), 1024, 160,
                   lambda x, y: FRAME + (255,) if x >= FACE_AREA else (0, 0, 0, 0))
    png.write_rgba(os.path.join(ui, "textbox_marks.png"), 24, 8, lambda x, y: MARKS[x // 8][1] + (255,))
    png.write_rgba(os.path.join(ui, "wait_icon.png"), 16, 16, _solid(WAIT_ICON))
    png.write_rgba(os.path.join(ui, "tips_frame.png"), 400, 100, _solid(TIPS_FRAME))
    sampleui.write_canvas(os.path.join(adv, "ach_sub01.png"), 296, 64, _paint_notice)
    layouts = {"TextBox_dialogue": window(False), "TextBox_monologue": window(True),
               "WaitIcon": {"elements": [_board("icon", 960, 500, "wait_icon.png", 16, 16)]},
               "Tips": {"elements": [_board("frame", 0, 0, "tips_frame.png", 400, 100)]}}
    for name, description in layouts.items():
        qzlay.write(os.path.join(resource, "Layout", name + ".qzlay"), description)
    samplemenu.write(resource)
