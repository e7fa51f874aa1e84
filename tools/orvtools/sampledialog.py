"""The sample game's yes/no dialog (1024 x 576 game), the layout that the Dialog setting's
Object names; its message sits at the setting's Position (312, 220).

Layout "Dialog":
  board "dialog_base"  at (262, 170), 500 x 236 of UI/dialog_base.png, (40, 40, 90)
  button "adv_yes"     at (332, 330), 160 x 48 of UI/dialog_yes.qzobj: normal (60, 140, 60),
                       hover (80, 180, 80), pressed (40, 100, 40), disabled (100, 100, 100)
  button "adv_no"      at (532, 330), 160 x 48 of UI/dialog_no.qzobj: normal (150, 60, 60),
                       hover (200, 80, 80), pressed (110, 40, 40), disabled (100, 100, 100)
Each button's word, "YES" or "NO", is drawn in white (light grey when disabled) at the
middle of each of its four pictures, in the pixel font at four times its size.
"""
import os

from . import pixelfont, png, qzlay, qzobj

LAYOUT = "Dialog"
BASE = ((262, 170, 500, 236), (40, 40, 90))
BUTTON_SIZE = (160, 48)
# label, position, object and picture name, normal/hover/pressed/disabled colours, word
BUTTONS = [
    ("adv_yes", (332, 330), "dialog_yes",
     [(60, 140, 60), (80, 180, 80), (40, 100, 40), (100, 100, 100)], "YES"),
    ("adv_no", (532, 330), "dialog_no",
     [(150, 60, 60), (200, 80, 80), (110, 40, 40), (100, 100, 100)], "NO"),
]
WORD_SCALE = 4
WORD_COLOURS = [(255, 255, 255)] * 3 + [(200, 200, 200)]


def _button_object(name):
    width, height = BUTTON_SIZE
    rows = [[0, height * i, width, height] for i in range(4)]
    return {"kind": "button", "name": name, "image": name + ".png", "clickSound": "",
            "normal": rows[0], "hover": rows[1], "pressed": rows[2], "disabled": rows[3]}


def layout():
    (x, y, width, height), _ = BASE
    elements = [{"kind": "board", "x": x, "y": y, "name": "dialog_base", "image": "dialog_base.png",
                 "rect": [0, 0, width, height]}]
    elements += [{"kind": "button", "x": bx, "y": by, "file": name + ".qzobj", "label": label}
                 for label, (bx, by), name, _, _ in BUTTONS]
    return {"elements": elements}


def write(resource):
    """Writes the layout, the two button objects and their pictures below the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    for folder in (ui, objects, os.path.join(resource, "Layout")):
        os.makedirs(folder, exist_ok=True)
    (_, _, width, height), colour = BASE
    png.write_rgba(os.path.join(ui, "dialog_base.png"), width, height, lambda x, y: colour + (255,))
    for _, _, name, colours, word in BUTTONS:
        picture = pixelfont.button_picture(BUTTON_SIZE, WORD_SCALE, colours, WORD_COLOURS, word)
        png.write_rgba(os.path.join(ui, name + ".png"), BUTTON_SIZE[0], 4 * BUTTON_SIZE[1], picture)
        qzobj.write(os.path.join(objects, name + ".qzobj"), _button_object(name))
    qzlay.write(os.path.join(resource, "Layout", LAYOUT + ".qzlay"), layout())
