"""The sample game's scenery for the stage commands of its script: two backgrounds, an
event picture, a face, and the default places of the standing and face layers.

  Texture/Background/sample_room.png    1024 x 576, (70, 110, 160)
  Texture/Background/sample_garden.png  1024 x 576, (60, 160, 70): the right-hand screen
  Texture/Event/ev01.png                1024 x 576, (200, 120, 40): the gallery's "ev01"
  Object/Face/sample_face.qzobj         the sample character's picture as a face
Standing layers at y 200: left-out -96, left 160, centre-left 320, centre 464,
centre-right 608, right 768, right-out 1024; the face layers at (40, 380).
"""
import copy
import os

from . import png, qzobj, samplestage

ROOM = (70, 110, 160)
GARDEN = (60, 160, 70)
EVENT = (200, 120, 40)
SCREEN = (1024, 576)

LAYER_PLACES = {
    "CharacterLeftOut": (-96, 200), "CharacterLeft": (160, 200), "CharacterCenterLeft": (320, 200),
    "CharacterCenter": (464, 200), "CharacterCenterRight": (608, 200), "CharacterRight": (768, 200),
    "CharacterRightOut": (1024, 200), "FaceLower": (40, 380), "FaceUpper": (40, 380),
}

# The script's stage: each command of the stage at least once, between pages. The event
# picture leaves with its event, and the picture on the upper background with the scenery,
# so that the pages after them show what is drawn on the lower background.
SCRIPT_LINES = [
    "<set position=\"背景下\" object=\"sample_room.png\">",
    "<set position=\"背景下\" object=\"sample_garden.png\" section=\"right, middle\">",
    "<set position=\"立ち絵左\" object=\"sample_girl\" type=\"表情２\">",
    "<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\" movex=\"1.5\">",
    "<animation object=\"star\" type=\"glint\" loop=\"on\">",
    "＠案内人",
    "背景と立ち絵、アクセサリーです。<pb>",
    "<facechange object=\"sample_girl\" type=\"表情１\">",
    "<cheekchange object=\"sample_girl\" type=\"blush\" visible=\"on\">",
    "<animation object=\"sample_girl\" type=\"ribbon\" loop=\"on\">",
    "<objectcolor object=\"sample_girl\" color=\"ffe0e0\" alpha=\"230\">",
    "<move source=\"立ち絵左\" destination=\"立ち絵右\" speed=\"1000\" fcurve=\"dec\">",
    "表情を変えて右へ歩きます。<pb>",
    "<camera action=\"move\" x=\"1536\" y=\"288\" speed=\"60\">",
    "カメラが右の画面へ動きます。<pb>",
    "<camera action=\"zoom\" scale=\"1.5\" speed=\"30\">",
    "<camera action=\"reset\" speed=\"30\" time=\"1000\">",
    "寄ってから戻ります。<pb>",
    "<move source=\"背景下\" destination=\"-100, 0\" speed=\"500\" fcurve=\"acc\">",
    "<set position=\"フェイス下\" object=\"sample_face\">",
    "背景が滑り、顔が出ます。<pb>",
    "<move source=\"立ち絵右\" destination=\"立ち絵右外\" speed=\"500\" transparent=\"on\">",
    "<set position=\"背景上\" object=\"opening\">",
    "動く背景の前から退場します。<pb>",
    "<set position=\"背景上\" object=\"sample_room.png\">",
    "<set position=\"イベント下\" object=\"ev01.png\">",
    "<eventgraphic name=\"ev01\" display=\"0\">",
    "イベント絵です。<pb>",
    "<eventgraphicend>",
    "<clear target=\"object\" argument=\"イベント下\">",
    "<clear target=\"object\" argument=\"背景上\">",
]


def place_layers(tree):
    """The standing and face layers' default places in a settings tree."""
    for layer, (x, y) in LAYER_PLACES.items():
        tree["Position"][layer] = {"X": x, "Y": y}


def write(resource):
    texture = os.path.join(resource, "Texture")
    for folder, name, colour in (("Background", "sample_room.png", ROOM), ("Background", "sample_garden.png", GARDEN),
                                 ("Event", "ev01.png", EVENT)):
        os.makedirs(os.path.join(texture, folder), exist_ok=True)
        png.write_rgba(os.path.join(texture, folder, name), SCREEN[0], SCREEN[1],
                       lambda x, y, c=colour: c + (255,))
    face = copy.deepcopy(samplestage.CHARACTER)
    face["name"] = "sample_face"
    os.makedirs(os.path.join(resource, "Object", "Face"), exist_ok=True)
    qzobj.write(os.path.join(resource, "Object", "Face", "sample_face.qzobj"), face)
