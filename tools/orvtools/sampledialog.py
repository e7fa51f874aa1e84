"""The sample game's yes/no dialog (1024 x 576 game), the layout that the Dialog setting's
Object names; its message sits at the setting's Position (312, 220).

Layout "Dialog":
  board "dialog_base"  at (262, 170), 500 x 236 of UI/dialog_base.png, (40, 40, 90)
  button "adv_yes"     at (332, 330), 160 x 48 of UI/dialog_yes.qzobj: normal (40, 110, 40),
                       hover (60, 130, 60), pressed (30, 80, 30), disabled (56, 56, 60)
  button "adv_no"      at (532, 330), 160 x 48 of UI/dialog_no.qzobj: normal (150, 60, 60),
                       hover (180, 70, 70), pressed (110, 40, 40), disabled (56, 56, 60)
Each button's word, "YES" or "NO", is drawn in white (light grey when disabled) at the
middle of each of its four pictures, in the pixel font at four times its size.
"""
import os

from . import png, qzlay, sampleui

LAYOUT = "Dialog"
BASE = ((262, 170, 500, 236), (40, 40, 90))
BUTTON_SIZE = (160, 48)
# label, position, object and picture name, normal/hover/pressed/disabled colours, word
BUTTONS = [
    ("adv_yes", (332, 330), "dialog_yes",
     [(40, 110, 40), (60, 130, 60), (30, 80, 30), sampleui.DISABLED], "YES"),
    ("adv_no", (532, 330), "dialog_no",
     [(150, 60, 60), (180, 70, 70), (110, 40, 40), sampleui.DISABLED], "NO"),
]
WORD_SCALE = 4
WORD_COLOURS = [(255, 255, 255)] * 3 + [(200, 200, 200)]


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
        sampleui.button(ui, objects, name, BUTTON_SIZE, colours, word, scale=WORD_SCALE, word_colours=WORD_COLOURS)
    qzlay.write(os.path.join(resource, "Layout", LAYOUT + ".qzlay"), layout())
