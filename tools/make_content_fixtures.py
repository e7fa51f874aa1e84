#!/usr/bin/env python3
"""Writes the resource tree of tests/fixtures/content (see its README): object files,
layouts and the sheets they name, valid and malformed."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import png, qzlay, qzobj  # noqa: E402

CLEAR = (0, 0, 0, 0)


def solid_frames(left, top, w, h, count, step):
    return [[left, top + i * step, w, h] for i in range(count)]


# The character sheet, 64 x 64. The body (0, 0, 32, 48) is grey with a transparent
# 8 x 8 corner at its top left, where the back animation shows.
CHARACTER_SHEET = [
    ((0, 0, 32, 48), (100, 100, 100, 255)),
    ((0, 0, 8, 8), CLEAR),
    ((32, 0, 8, 4), (200, 0, 0, 255)),      # face "normal"
    ((32, 4, 8, 4), (0, 200, 0, 255)),      # face "smile"
    ((40, 0, 8, 4), (0, 0, 200, 255)),      # eyes: open, half, closed
    ((40, 4, 8, 4), (0, 0, 150, 255)),
    ((40, 8, 8, 4), (0, 0, 100, 255)),
    ((48, 0, 8, 4), (250, 100, 100, 128)),  # cheeks "pink", "blue"
    ((48, 4, 8, 4), (100, 100, 250, 128)),
    ((56, 0, 8, 4), (50, 0, 0, 255)),       # mouth: closed, half open, open
    ((56, 4, 8, 4), (100, 0, 0, 255)),
    ((56, 8, 8, 4), (150, 0, 0, 255)),
    ((32, 16, 8, 8), (0, 255, 255, 255)),   # back animation "aura"
    ((40, 16, 8, 8), (255, 0, 255, 255)),
    ((48, 16, 8, 8), (255, 255, 0, 255)),   # front animation "sparkle"
    ((56, 16, 8, 8), (255, 255, 255, 255)),
]

CHARACTER = {
    "kind": "character", "name": "ミナ", "image": "chara.png", "offset": [10, 20], "rect": [0, 0, 32, 48],
    "face": [{"name": "normal", "x": 12, "y": 10, "frames": [[32, 0, 8, 4]], "reserved": 7},
             {"name": "smile", "x": 12, "y": 10, "frames": [[32, 4, 8, 4]], "reserved": -1}],
    "eyes": [{"name": "eyes", "x": 12, "y": 4, "frames": solid_frames(40, 0, 8, 4, 3, 4)}],
    "cheeks": [{"name": "pink", "x": 4, "y": 16, "frames": [[48, 0, 8, 4]]},
               {"name": "blue", "x": 4, "y": 16, "frames": [[48, 4, 8, 4]]}],
    "mouth": [{"name": "mouth", "x": 12, "y": 20, "frames": solid_frames(56, 0, 8, 4, 3, 4)}],
    "back": [{"name": "aura", "x": 0, "y": 0,
              "frames": [{"duration": 1, "rect": [32, 16, 8, 8], "reserved": 99},
                         {"duration": 1, "rect": [40, 16, 8, 8]}]}],
    "front": [{"name": "sparkle", "x": 24, "y": 40,
               "frames": [{"duration": 0, "rect": [48, 16, 8, 8]}, {"duration": 0, "rect": [56, 16, 8, 8]}]}],
}

# The accessory sheet, 32 x 16: the picture and two animation frames.
ACCESSORY_SHEET = [((0, 0, 16, 16), (255, 128, 0, 255)), ((16, 0, 8, 8), (255, 255, 255, 255)),
                   ((24, 0, 8, 8), (0, 0, 0, 255))]

ACCESSORY = {
    "kind": "accessory", "name": "star", "image": "star.png", "offset": [10, 20], "rect": [0, 0, 16, 16],
    "animations": [{"name": "twinkle", "x": 4, "y": 4,
                    "frames": [{"duration": 0, "rect": [16, 0, 8, 8]}, {"duration": 0, "rect": [24, 0, 8, 8]}]}],
}

# The button sheet, 20 x 40: normal blue, hover green, pressed red, disabled grey.
BUTTON_SHEET = [((0, 0, 20, 10), (0, 0, 255, 255)), ((0, 10, 20, 10), (0, 255, 0, 255)),
                ((0, 20, 20, 10), (255, 0, 0, 255)), ((0, 30, 20, 10), (128, 128, 128, 255))]

BUTTON = {"kind": "button", "name": "ok", "image": "buttons.png", "clickSound": "click",
          "normal": [0, 0, 20, 10], "hover": [0, 10, 20, 10], "pressed": [0, 20, 20, 10],
          "disabled": [0, 30, 20, 10]}

# The scroll bar sheet, 30 x 100: track, thumb and dragged thumb side by side.
SCROLLBAR_SHEET = [((0, 0, 10, 100), (64, 64, 64, 255)), ((10, 0, 10, 20), (200, 200, 200, 255)),
                   ((20, 0, 10, 20), (255, 255, 255, 255))]

SCROLLBAR = {"kind": "scrollbar", "name": "bar", "image": "bar.png", "vertical": 1, "minimum": 0, "maximum": 80,
             "track": [0, 0, 10, 100], "thumb": [10, 0, 10, 20], "thumbPressed": [20, 0, 10, 20]}

# The choice button sheet, 200 x 160: normal, hover, pressed and disabled, 200 x 40 each.
CHOICE_SHEET = [((0, 0, 200, 40), (40, 40, 120, 255)), ((0, 40, 200, 40), (80, 160, 80, 255)),
                ((0, 80, 200, 40), (160, 60, 60, 255)), ((0, 120, 200, 40), (90, 90, 90, 255))]

CHOICE_BUTTON = {"kind": "button", "name": "choice", "image": "choice.png", "clickSound": "",
                 "normal": [0, 0, 200, 40], "hover": [0, 40, 200, 40], "pressed": [0, 80, 200, 40],
                 "disabled": [0, 120, 200, 40]}

# The dialog's button sheet, 120 x 164: the four images of 120 x 41; the zoom click.
DIALOG_BUTTON_SHEET = [((0, 0, 120, 41), (200, 120, 40, 255)), ((0, 41, 120, 41), (240, 180, 60, 255)),
                       ((0, 82, 120, 41), (120, 60, 20, 255)), ((0, 123, 120, 41), (90, 90, 90, 255))]

DIALOG_BUTTON = {"kind": "button", "name": "answer", "image": "answer.png", "clickSound": "",
                 "normal": [0, 0, 120, 41], "hover": [0, 41, 120, 41], "pressed": [0, 82, 120, 41],
                 "disabled": [0, 123, 120, 41]}

# The digit sheet of the status gauge, 240 x 96: cells of 40 x 48, six to a row; digit d
# is filled with (20 * d, 200 - 20 * d, 90).
DIGIT_SHEET = [((d % 6 * 40, d // 6 * 48, 40, 48), (20 * d, 200 - 20 * d, 90, 255)) for d in range(10)]

# The glossary item's sheet, 220 x 30: cursor (0, 60, 200) 200 x 30, new mark (255, 200, 0) 16 x 16.
WORD_SHEET = [((0, 0, 200, 30), (0, 60, 200, 255)), ((200, 0, 16, 16), (255, 200, 0, 255))]


def with_changes(description, **changes):
    changed = dict(description)
    changed.update(changes)
    return changed


def objects():
    """Object files by path below the object folder."""
    character = qzobj.encode(CHARACTER)
    accessory = qzobj.encode(ACCESSORY)
    button = qzobj.encode(BUTTON)
    one_animation = qzobj.animation(ACCESSORY["animations"][0])
    accessory_head = qzobj.encode(with_changes(ACCESSORY, animations=[]))[:-4]
    character_head = qzobj.encode(with_changes(CHARACTER, face=[], eyes=[], cheeks=[], mouth=[], back=[],
                                               front=[]))[:-24]
    return {
        "Character/chara.qzobj": character,
        "Accessory/star.qzobj": accessory,
        "UI/ok.qzobj": button,
        "UI/zoom.qzobj": qzobj.encode(with_changes(BUTTON, name="zoom", clickEffect="拡大")),
        "UI/effect-without-second.qzobj": qzobj.encode(with_changes(BUTTON, clickEffect="拡大"))[:-4],
        "UI/bar.qzobj": qzobj.encode(SCROLLBAR),
        "UI/choice.qzobj": qzobj.encode(CHOICE_BUTTON),
        "UI/answer.qzobj": qzobj.encode(DIALOG_BUTTON),
        "Bad/empty.qzobj": b"",
        "Bad/kind-capital.qzobj": qzobj.string("Accessory") + accessory[len(qzobj.string("accessory")):],
        "Bad/kind-unknown.qzobj": qzobj.string("background") + accessory[len(qzobj.string("accessory")):],
        "Bad/kind-empty.qzobj": qzobj.integer(0) + accessory[len(qzobj.string("accessory")):],
        "Bad/character-cut.qzobj": character[:-5],
        "Bad/character-cut-in-parts.qzobj": character[:len(character_head) + 30],
        "Bad/accessory-cut-in-rect.qzobj": accessory_head[:-6],
        "Bad/button-cut-in-disabled.qzobj": button[:-2],
        "Bad/scrollbar-cut.qzobj": qzobj.encode(SCROLLBAR)[:-1],
        "Bad/animations-short.qzobj": accessory_head + qzobj.integer(2) + one_animation,
        "Accessory/broken.qzobj": accessory_head + qzobj.integer(2) + one_animation,
        "Bad/animations-huge.qzobj": accessory_head + qzobj.integer(0x7FFFFFFF) + one_animation,
        "Bad/frames-huge.qzobj": accessory_head + qzobj.integer(1) + qzobj.string("a") + qzobj.integer(0) +
        qzobj.integer(0) + qzobj.integer(0x10000000) + b"\0" * 24,
        "Bad/parts-huge.qzobj": character_head + qzobj.integer(0x7FFFFFFF) + b"\0" * 64,
        "Bad/name-past-end.qzobj": qzobj.string("accessory") + qzobj.integer(1000) + b"star",
        "Good/animations-negative.qzobj": accessory_head + qzobj.integer(-3),
        "Good/character-empty-lists.qzobj": qzobj.encode(with_changes(CHARACTER, face=[], eyes=[], cheeks=[],
                                                                      mouth=[], back=[], front=[])),
        "Good/part-without-frames.qzobj": qzobj.encode(with_changes(
            CHARACTER, face=[{"name": "none", "x": 1, "y": 2, "frames": []}], back=[], front=[])),
        "Good/trailing-bytes.qzobj": accessory + b"trailing",
        "Good/image-outside.qzobj": qzobj.encode(with_changes(ACCESSORY, image="..\\..\\star.png")),
        "Good/sound-outside.qzobj": qzobj.encode(with_changes(BUTTON, clickSound="../../Program/click")),
    }


def board(name, x, y, image="a.png", rect=(0, 0, 100, 50)):
    return {"kind": "board", "x": x, "y": y, "name": name, "image": image, "rect": list(rect)}


def marker(name, x, y):
    """A child that only marks a place: a board of one transparent pixel."""
    return board(name, x, y, image="clear.png", rect=(0, 0, 1, 1))


def choice_list(slots):
    """A list layout with the numbered slots at (100, 100 + 60 * (n - 1))."""
    return qzlay.encode({"elements": [marker("adv_select_box%d" % n, 100, 100 + 60 * (n - 1)) for n in slots]})


def layouts():
    """Layout files by name."""
    example = qzlay.encode({"elements": [board("bg", 10, 20)]})
    stage = {"elements": [
        board("bg", 0, 0),
        {"kind": "accessory", "x": 110, "y": 0, "file": "star.qzobj"},
        {"kind": "button", "x": 0, "y": 60, "file": "ok.qzobj", "label": "#yes", "reserved": 5},
        {"kind": "button", "x": 30, "y": 60, "file": "ok.qzobj"},
        {"kind": "scrollbar", "x": 140, "y": 0, "file": "bar.qzobj"},
    ]}
    return {
        "example.qzlay": example,
        "stage.qzlay": qzlay.encode(stage),
        "empty.qzlay": qzlay.encode({"elements": []}),
        "negative.qzlay": qzlay.encode({"count": -1, "elements": []}),
        "labels.qzlay": qzlay.encode({"elements": [
            {"kind": "button", "x": 0, "y": 0, "file": "ok.qzobj", "label": "#yes"},
            {"kind": "button", "x": 0, "y": 20, "file": "ok.qzobj", "label": ""},
            {"kind": "button", "x": 0, "y": 40, "file": "bar.qzobj", "label": "named"}]}),
        "board-capital.qzlay": qzlay.encode({"elements": [
            board("first", 0, 0), with_changes(board("second", 0, 0), kind="Board")]}),
        "empty-file-part.qzlay": qzlay.encode({"elements": [
            board("first", 0, 0), {"kind": "button", "x": 0, "y": 0, "file": "", "label": "yes"}]}),
        "cut.qzlay": example[:-3],
        "count-past-end.qzlay": struct.pack("<i", 2) + example[4:],
        "count-huge.qzlay": struct.pack("<i", 0x7FFFFFFF) + example[4:],
        "missing-object.qzlay": qzlay.encode({"elements": [
            board("first", 0, 0), {"kind": "accessory", "x": 0, "y": 0, "file": "none.qzobj"}]}),
        "outside.qzlay": qzlay.encode({"elements": [
            {"kind": "accessory", "x": 0, "y": 0, "file": "..\\..\\Object\\Accessory\\star.qzobj"}]}),
        "ADV_select3.qzlay": choice_list([1, 2, 3]),
        "ADV_select5.qzlay": choice_list([1, 3]),
        "ADV_select%d.qzlay": choice_list([1, 2, 3, 4]),
        "ADV_select_Box.qzlay": qzlay.encode({"elements": [
            {"kind": "button", "x": 0, "y": 0, "file": "choice.qzobj", "label": "adv_select"},
            marker("adv_select_textbox", 20, 4)]}),
        "ADV_select_Box-without-button.qzlay": qzlay.encode({"elements": [marker("adv_select_textbox", 20, 4)]}),
        "Dialog.qzlay": qzlay.encode({"elements": [
            board("dialog_base", 300, 200, rect=(0, 0, 100, 50)),
            {"kind": "button", "x": 400, "y": 300, "file": "answer.qzobj", "label": "adv_yes"},
            {"kind": "button", "x": 560, "y": 300, "file": "answer.qzobj", "label": "adv_no"}]}),
        "Word_Box.qzlay": qzlay.encode({"elements": [
            board("word_cursor", 0, 0, image="word.png", rect=(0, 0, 200, 30)),
            board("word_new", 210, 0, image="word.png", rect=(200, 0, 16, 16)),
            marker("word_title", 10, 2)]}),
        "Status.qzlay": qzlay.encode({"elements": [
            board("status_bar_ch1", 50, 100, rect=(0, 0, 20, 121)),
            board("status_100_ch1", 100, 100, image="digits.png", rect=(0, 0, 40, 48)),
            board("status_10_ch1", 140, 100, image="digits.png", rect=(0, 0, 40, 48)),
            board("status_1_ch1", 180, 100, image="digits.png", rect=(0, 0, 40, 48)),
            board("status_bar_ch2", 250, 100, rect=(0, 0, 20, 121)),
            marker("status_1_ch2", 300, 100)]}),
        "bad-object.qzlay": qzlay.encode({"elements": [
            board("first", 0, 0), {"kind": "accessory", "x": 0, "y": 0, "file": "broken.qzobj"}]}),
        "textbox.qzlay": qzlay.encode(text_box_window()),
        "waiticon.qzlay": qzlay.encode({"elements": [board("icon", 140, 100, rect=(0, 0, 10, 10))]}),
        "tips.qzlay": qzlay.encode({"elements": [board("frame", 0, 0)]}),
    }


def text_box_window():
    """A message window: a frame, five buttons (two of them "tbD_SAVE"), marks of the
    play modes and the monologue's background."""
    def button(label, x):
        return {"kind": "button", "x": x, "y": 0, "file": "ok.qzobj", "label": label}
    return {"elements": [
        board("frame", 0, 60, rect=(0, 0, 100, 40)),
        button("tbD_SAVE", 0), button("tbU_JUMP", 25), button("tbU_AUTO", 50), button("tbU_SKIP", 75),
        button("tbD_SAVE", 100),
        board("mark_normal", 130, 0, rect=(0, 0, 4, 4)), board("mark_skip", 130, 5, rect=(0, 0, 4, 4)),
        board("mark_auto", 130, 10, rect=(0, 0, 4, 4)), board("mark_auto_on", 130, 15, rect=(0, 0, 4, 4)),
        board("auto", 130, 20, rect=(0, 0, 4, 4)), board("monologue_base", 0, 60, rect=(0, 0, 4, 4)),
    ]}


def textures():
    """Sheets by path below the texture folder: (width, height, regions)."""
    return {
        "Character/chara.png": (64, 64, CHARACTER_SHEET),
        "Accessory/star.png": (32, 16, ACCESSORY_SHEET),
        "UI/buttons.png": (20, 40, BUTTON_SHEET),
        "UI/bar.png": (30, 100, SCROLLBAR_SHEET),
        "UI/choice.png": (200, 160, CHOICE_SHEET),
        "UI/answer.png": (120, 164, DIALOG_BUTTON_SHEET),
        "UI/digits.png": (240, 96, DIGIT_SHEET),
        "UI/word.png": (220, 30, WORD_SHEET),
        "UI/clear.png": (1, 1, []),
        "UI/textedit.png": (400, 40, [((0, 0, 400, 40), (250, 250, 235, 255))]),
    }


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main_into(out):
    """Writes the whole tree below `out`."""
    for relative, data in objects().items():
        write_file(os.path.join(out, "Object", relative), data)
    for name, data in layouts().items():
        write_file(os.path.join(out, "Layout", name), data)
    for relative, (width, height, regions) in textures().items():
        write_file(os.path.join(out, "Texture", relative), png.encode_rgba(width, height, png.regions(regions)))
    # The example layout's board: texel (x, y) of "a.png" is (2x, 4y, 77).
    write_file(os.path.join(out, "Texture", "UI", "a.png"),
               png.encode_rgba(100, 50, lambda x, y: (2 * x, 4 * y, 77, 255)))


def main():
    main_into(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "content"))


if __name__ == "__main__":
    main()
