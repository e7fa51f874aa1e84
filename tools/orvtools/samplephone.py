"""The sample game's phone mail, the text-box styles of every kind the play screens sort,
and the two menu tracks (1024 x 576 game).

Layout "TextBox_mobilephone" (the phone box, fading):
  board "phone_body"   at (332, 24), 360 x 500 of UI/phone_body.png: BODY with a SCREEN
                       area from (20, 56), 320 x 380, and a header strip HEADER from
                       (20, 56), 320 x 76 under the title and sender
  boards "textbox_title" at (364, 90), "textbox_from" at (364, 120), "textbox" at
                       (364, 168): 1 x 1 clear places of the title, sender and message
  buttons              the play-screen menu's (see samplemenu), under the phone
Layout "WaitIcon_phone": board "icon" at (644, 436), 16 x 16 of UI/wait_icon.png
Styles "mobilephone" (dark letters on the phone's screen), "memory_dialogue",
  "memory_monologue" (the recollection screen's boxes) and "vs_dialogue" (the battle's box),
  the last three on the dialogue and monologue windows
The dialogue and monologue styles write three rows above the menu row: the name plate at
  (160, 426), the message from (180, 458).
Sounds: the menu tracks "BGM01_system" and "WVTQD_ED" in the sound folder's "BGM".
"""
import os

from . import png, qzlay, samplemenu, settingsfile, sounds

BODY = (40, 40, 52)
SCREEN = (235, 238, 245)
HEADER = (200, 214, 236)
PHONE = (332, 24, 360, 500)
SCREEN_AREA = (20, 56, 320, 380)
HEADER_AREA = (20, 56, 320, 76)
TITLE_AT, SENDER_AT, MESSAGE_AT = (364, 90), (364, 120), (364, 168)
WAIT_ICON_AT = (644, 436)
INK = 0xFF202840
MESSAGE_ROWS, NAME_PLATE = (180, 458), (160, 426)
_RAISED = {"TextPosition": settingsfile.point(*MESSAGE_ROWS), "NamePosition": settingsfile.point(*NAME_PLATE)}
MENU_TRACKS = ["BGM01_system", "WVTQD_ED"]

# A mail of two pages, then the dialogue window again.
SCRIPT_LINES = [
    "＠案内人",
    "メールが届きました。<pb>",
    "<mobilephone title=\"明日の約束\" from=\"案内人\">",
    "明日は十時に駅前で",
    "待っています。<pb>",
    "雨が降るそうなので、",
    "傘を忘れずに。<pb>",
    "</mobilephone>",
    "<textbox>",
]


def _style(kind, **changes):
    return dict(settingsfile.text_box(kind, 0), **changes)


def configure(tree):
    """Adds the phone box's style and those the product's play screen leaves out, and
    raises the message of the dialogue and monologue boxes above their menu row."""
    for style in tree["TextBox"]["TextBox"]:
        if style["Type"] in ("dialogue", "monologue"):
            style.update(_RAISED)
    phone = _style("mobilephone", IconFile="WaitIcon_phone",
                   Font=settingsfile.font("メイリオ", 22, fore=INK, with_shadow=0, with_line=0),
                   NameFont=settingsfile.font("メイリオ", 20, fore=INK, with_shadow=0, with_line=0))
    tree["TextBox"]["TextBox"] += [
        phone,
        _style("memory_dialogue", Object="TextBox_dialogue", IsSlide=1, **_RAISED),
        _style("memory_monologue", Object="TextBox_monologue", **_RAISED),
        _style("vs_dialogue", Object="TextBox_dialogue", IsSlide=1, **_RAISED),
    ]


def _body(x, y):
    def inside(area):
        left, top, width, height = area
        return left <= x < left + width and top <= y < top + height
    if inside(HEADER_AREA):
        return HEADER + (255,)
    return (SCREEN if inside(SCREEN_AREA) else BODY) + (255,)


def _place(name, at):
    return {"kind": "board", "x": at[0], "y": at[1], "name": name, "image": "phone_place.png",
            "rect": [0, 0, 1, 1]}


def write(resource):
    """Writes the phone's layouts and pictures and the menu tracks below the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    music = os.path.join(resource, "Sound", "BGM")
    for folder in (ui, music, os.path.join(resource, "Layout")):
        os.makedirs(folder, exist_ok=True)
    left, top, width, height = PHONE
    png.write_rgba(os.path.join(ui, "phone_body.png"), width, height, _body)
    png.write_rgba(os.path.join(ui, "phone_place.png"), 1, 1, lambda x, y: (0, 0, 0, 0))
    body = {"kind": "board", "x": left, "y": top, "name": "phone_body", "image": "phone_body.png",
            "rect": [0, 0, width, height]}
    places = [_place("textbox_title", TITLE_AT), _place("textbox_from", SENDER_AT), _place("textbox", MESSAGE_AT)]
    qzlay.write(os.path.join(resource, "Layout", "TextBox_mobilephone.qzlay"),
                {"elements": [body] + places + samplemenu.window_buttons()})
    icon = {"kind": "board", "x": WAIT_ICON_AT[0], "y": WAIT_ICON_AT[1], "name": "icon",
            "image": "wait_icon.png", "rect": [0, 0, 16, 16]}
    qzlay.write(os.path.join(resource, "Layout", "WaitIcon_phone.qzlay"), {"elements": [icon]})
    # Two chords of their own, below the script's tracks.
    for index, name in enumerate(MENU_TRACKS):
        sounds.write_ogg(os.path.join(music, name + ".ogg"), 22050, 1, 2.0, 196 * 1.25 ** index, amplitude=4000)
