"""The sample game's stage: a character, an accessory, two buttons, a scroll bar and the
layout "sample_stage" that places all but the character.

Layout "sample_stage" (1024 x 576 game):
  board "panel"        at (40, 40), 320 x 180 of UI/sample_panel.png, texel (x, y) = (x // 2, y, 160)
  accessory "star"     at (400, 60), 32 x 32 yellow (255, 220, 0); animation "glint", an
                       8 x 8 square at (12, 12), white then black, 6 updates each
  button "start"       at (40, 260), 96 x 32: normal (40, 80, 160), hover (60, 120, 220),
                       pressed (20, 40, 100), disabled (128, 128, 128)
  button "quit"        at (160, 260), the same button file
  scroll bar "scroll"  at (360, 120), vertical, track 12 x 200 (50, 50, 60), thumb 12 x 40
                       (220, 220, 230), dragged (255, 255, 255), thumb from 0 to 160

Character "sample_girl" (Object/Character/sample_girl.qzobj), 96 x 192, body (240, 200, 180):
  face    "normal" (120, 60, 60), "smile" (200, 80, 80), 32 x 16 at (32, 40)
  eyes    "eyes", 32 x 8 at (32, 24): open (30, 30, 90), half (60, 60, 120), closed (90, 60, 50)
  cheeks  "blush", 16 x 8 at (20, 48), (255, 120, 120) at half alpha
  mouth   "mouth", 16 x 8 at (40, 64): closed (150, 50, 50), half (120, 20, 20), open (80, 0, 0)
  back    "ribbon", 32 x 32 at (0, 0), over the body's transparent top-left corner:
          (255, 150, 200) then (255, 100, 180), 10 updates each
Character "sample_friend" (Object/Character/sample_friend.qzobj), the heroine's friend: the
  same figure of FRIEND_BODY with a ribbon of FRIEND_RIBBON colours
"""
import os

from . import png, qzlay, qzobj

CLEAR = (0, 0, 0, 0)


def _stacked(left, top, w, h, colours):
    """Regions of one column of equal frames, and their rectangles."""
    rects = [[left, top + i * h, w, h] for i in range(len(colours))]
    return [(tuple(r), c + (255,) if len(c) == 3 else c) for r, c in zip(rects, colours)], rects


FACE, FACE_RECTS = _stacked(96, 0, 32, 16, [(120, 60, 60), (200, 80, 80)])
EYES, EYES_RECTS = _stacked(96, 32, 32, 8, [(30, 30, 90), (60, 60, 120), (90, 60, 50)])
BLUSH, BLUSH_RECTS = _stacked(96, 64, 16, 8, [(255, 120, 120, 128)])
MOUTH, MOUTH_RECTS = _stacked(96, 80, 16, 8, [(150, 50, 50), (120, 20, 20), (80, 0, 0)])
RIBBON, RIBBON_RECTS = _stacked(0, 192, 32, 32, [(255, 150, 200), (255, 100, 180)])

CHARACTER_SHEET = [((0, 0, 96, 192), (240, 200, 180, 255)), ((0, 0, 32, 32), CLEAR)] + FACE + EYES + BLUSH + \
    MOUTH + RIBBON
FRIEND_BODY = (180, 205, 240)
FRIEND_RIBBON = [(90, 150, 240), (60, 110, 220)]
FRIEND_SHEET = [((0, 0, 96, 192), FRIEND_BODY + (255,)), ((0, 0, 32, 32), CLEAR)] + FACE + EYES + BLUSH + MOUTH + \
    _stacked(0, 192, 32, 32, FRIEND_RIBBON)[0]

CHARACTER = {
    "kind": "character", "name": "sample_girl", "image": "sample_girl.png", "offset": [0, 0],
    "rect": [0, 0, 96, 192],
    "face": [{"name": "normal", "x": 32, "y": 40, "frames": [FACE_RECTS[0]]},
             {"name": "smile", "x": 32, "y": 40, "frames": [FACE_RECTS[1]]}],
    "eyes": [{"name": "eyes", "x": 32, "y": 24, "frames": EYES_RECTS}],
    "cheeks": [{"name": "blush", "x": 20, "y": 48, "frames": BLUSH_RECTS}],
    "mouth": [{"name": "mouth", "x": 40, "y": 64, "frames": MOUTH_RECTS}],
    "back": [{"name": "ribbon", "x": 0, "y": 0,
              "frames": [{"duration": 9, "rect": r} for r in RIBBON_RECTS]}],
    "front": [],
}
FRIEND = dict(CHARACTER, name="sample_friend", image="sample_friend.png")

STAR_SHEET = [((0, 0, 32, 32), (255, 220, 0, 255)), ((32, 0, 8, 8), (255, 255, 255, 255)),
              ((40, 0, 8, 8), (0, 0, 0, 255))]

STAR = {
    "kind": "accessory", "name": "star", "image": "sample_star.png", "offset": [0, 0], "rect": [0, 0, 32, 32],
    "animations": [{"name": "glint", "x": 12, "y": 12,
                    "frames": [{"duration": 5, "rect": [32, 0, 8, 8]}, {"duration": 5, "rect": [40, 0, 8, 8]}]}],
}

BUTTON_SHEET, BUTTON_RECTS = _stacked(0, 0, 96, 32, [(40, 80, 160), (60, 120, 220), (20, 40, 100), (128, 128, 128)])

BUTTON = {"kind": "button", "name": "button", "image": "sample_button.png", "clickSound": "",
          "normal": BUTTON_RECTS[0], "hover": BUTTON_RECTS[1], "pressed": BUTTON_RECTS[2],
          "disabled": BUTTON_RECTS[3]}

SCROLL_SHEET = [((0, 0, 12, 200), (50, 50, 60, 255)), ((12, 0, 12, 40), (220, 220, 230, 255)),
                ((24, 0, 12, 40), (255, 255, 255, 255))]

SCROLL = {"kind": "scrollbar", "name": "scroll", "image": "sample_scroll.png", "vertical": 1, "minimum": 0,
          "maximum": 160, "track": [0, 0, 12, 200], "thumb": [12, 0, 12, 40], "thumbPressed": [24, 0, 12, 40]}

LAYOUT = {"elements": [
    {"kind": "board", "x": 40, "y": 40, "name": "panel", "image": "sample_panel.png", "rect": [0, 0, 320, 180]},
    {"kind": "accessory", "x": 400, "y": 60, "file": "sample_star.qzobj"},
    {"kind": "button", "x": 40, "y": 260, "file": "sample_button.qzobj", "label": "#start"},
    {"kind": "button", "x": 160, "y": 260, "file": "sample_button.qzobj", "label": "#quit"},
    {"kind": "scrollbar", "x": 360, "y": 120, "file": "sample_scroll.qzobj"},
]}


def _folder(*parts):
    path = os.path.join(*parts)
    os.makedirs(path, exist_ok=True)
    return path


def write(resource):
    """Writes the stage's sheets, object files and layout below the resource folder."""
    texture = os.path.join(resource, "Texture")
    objects = os.path.join(resource, "Object")
    png.write_rgba(os.path.join(_folder(texture, "Character"), "sample_girl.png"), 128, 256,
                   png.regions(CHARACTER_SHEET))
    png.write_rgba(os.path.join(texture, "Character", "sample_friend.png"), 128, 256, png.regions(FRIEND_SHEET))
    png.write_rgba(os.path.join(_folder(texture, "Accessory"), "sample_star.png"), 48, 32, png.regions(STAR_SHEET))
    ui = _folder(texture, "UI")
    png.write_rgba(os.path.join(ui, "sample_button.png"), 96, 128, png.regions(BUTTON_SHEET))
    png.write_rgba(os.path.join(ui, "sample_scroll.png"), 36, 200, png.regions(SCROLL_SHEET))
    png.write_rgba(os.path.join(ui, "sample_panel.png"), 320, 180, lambda x, y: (x // 2, y, 160, 255))
    qzobj.write(os.path.join(_folder(objects, "Character"), "sample_girl.qzobj"), CHARACTER)
    qzobj.write(os.path.join(objects, "Character", "sample_friend.qzobj"), FRIEND)
    qzobj.write(os.path.join(_folder(objects, "Accessory"), "sample_star.qzobj"), STAR)
    qzobj.write(os.path.join(_folder(objects, "UI"), "sample_button.qzobj"), BUTTON)
    qzobj.write(os.path.join(objects, "UI", "sample_scroll.qzobj"), SCROLL)
    qzlay.write(os.path.join(_folder(resource, "Layout"), "sample_stage.qzlay"), LAYOUT)
