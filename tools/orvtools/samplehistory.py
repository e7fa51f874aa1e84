"""The sample game's backlog screen, save-slot panel, quick-load entry and extras list
entries (1024 x 576 game), with the script's voiced pages that fill the backlog.

Layout "History" (the backlog):
  ground      board "history_bg", the whole screen of GROUND, over the play screen's capture
  buttons     ARROWS: "history_upup", "history_up", "history_down", "history_downdown" at
              (892, 20), (892, 80), (892, 400), (892, 460), ARROW_SIZE of ARROW colours, labelled
              "TOP", "UP", "DOWN", "END" in ARROW_WORD, wider than their words
  scroll bar  "history_scroll" at (912, 140), vertical, track 24 x 250, thumb 24 x 40 from
              0 to 210: track TRACK, thumb THUMB
  places      boards "history_box1" .. "history_box4" at (40, 20 + 130 (n - 1)), 1 x 1 clear
  "!_back"    at (900, 520), 96 x 32 of BACK colours, "BACK"
Layout "History_Box" (one line, 840 x BOX_HEIGHT):
  board "history_frame" at (0, 0), 840 x BOX_HEIGHT of BOX; board "history_chara" at (10, 10),
  64 x 64 of history_icons.png, whose 64 x 64 cells from x 0 are ICONS; boards
  "textbox_name1" at (90, 6) and "textbox1" at (90, TEXT_TOP), 1 x 1 clear; board "history_rts1"
  at (90, 30), 200 x 40 of SCENE_BACK; buttons "history_voice" at (700, 10) and
  "history_return" at (770, 10), 60 x 40, and "history_monologue" at (700, 60), 130 x 40,
  of VOICE, RETURN and MONOLOGUE colours, labelled "PLAY", "JUMP" and "MONOLOGUE"
Layout "History_Monologue": board "frame" at (162, 138), 700 x 300 of MONOLOGUE_FRAME; the
  text-box style "history" (fading) writes at (200, 170) in white
Table history: the guide's icon is cell 1, the player's (a page under "%name%", kept as
"__heroine__") cell 2, every other speaker's ("その他") cell 0.

Layout "Save_Box" (a save slot, 400 x 100) and "ADV_qload_Box" (a quick-load entry,
600 x 32), written for the engine's tests of the slot controls (the sample game has its own,
from sampletitle), cut their digits from sheets whose glyph cells are painted in DIGIT_GROUNDS[d]
under a white 5 x 7 digit: the date glyphs 8 x 12 at (172 + 8 d, 648), the number glyphs
12 x 12 at (172 + 12 d, 660) of save_digits.png; the quick-load glyphs 16 x 20 at
(500 + 16 d, row), colon 660, slash 676, blank 692, rows 112 (cursor over the entry,
ground brighter by SELECTED_LIFT) and 132 of qload_digits.png. Blanks are clear.
  "Save_Box":      board "save_box01" 400 x 100 of SLOT (the hit area), thumbnail
                   "save_box01_thumb02" at (10, 5) 160 x 90 of NO_THUMBNAIL, date digits
                   from (200, 20) (year, a gap of 4, month, day, a gap, hour, minute), number
                   digits from (200, 60), "save_box01_new" at (360, 60) 32 x 16 of NEW
  "ADV_qload_Box": board "qload_box_base" 600 x 32 of SLOT, "collision_dammy" at (0, 0)
                   600 x 32 clear, number from (8, 6), date from (80, 6) with its slashes
                   and colon between, "save_box01_new" at (560, 8) 32 x 16 of NEW
Layouts "SP_Memory_Box" and "SP_Subscenario_Box" (a list entry, 400 x 40): board
  "sp_<kind>_base" of SLOT, "sp_<kind>_cursor" 400 x 40 of CURSOR, "sp_<kind>_title" at
  (12, 4) 1 x 1 clear, "sp_<kind>_new" at (320, 12) and "sp_<kind>_check" at (360, 12),
  16 x 16 of NEW and CHECK.
"""
import os

from . import pixelfont, png, qzlay, qzobj, sampleui, settingsfile, sounds

ARROW = [(200, 200, 200), (255, 255, 255), (150, 150, 150), sampleui.DISABLED]
ARROW_WORD = [(40, 40, 40)] * 3 + [sampleui.DISABLED_WORD]
# The scroll buttons: name, top, word.
ARROWS = [("history_upup", 20, "TOP"), ("history_up", 80, "UP"), ("history_down", 400, "DOWN"),
          ("history_downdown", 460, "END")]
# Centred over the scroll bar, with room beside the longest word.
ARROW_LEFT, ARROW_SIZE = 892, (64, 48)
BACK = [(70, 70, 160), (96, 96, 200), (40, 40, 110), sampleui.DISABLED]
# An entry's buttons, light under the pointer with dark letters.
VOICE = [(30, 120, 50), (80, 200, 100), (20, 90, 40), sampleui.DISABLED]
RETURN = [(160, 60, 40), (230, 120, 100), (110, 40, 20), sampleui.DISABLED]
MONOLOGUE = [(120, 60, 160), (190, 140, 240), (80, 40, 110), sampleui.DISABLED]
TRACK, THUMB = (50, 50, 60), (220, 220, 230)
BOX = (50, 40, 80)
# The backlog's ground, over the captured play screen, and an entry's height: its name and
# three lines of 30 pixels from TEXT_TOP.
GROUND = (24, 20, 40)
BOX_HEIGHT, TEXT_TOP = 126, 34
SCENE_BACK = (200, 60, 60)
ICONS = [(128, 128, 128), (220, 120, 40), (60, 150, 200)]
MONOLOGUE_FRAME = (20, 60, 60)
CLEAR = (0, 0, 0, 0)
ENTRY_PLACES = [(40, 20 + 130 * n) for n in range(4)]
ICON_ROWS = [("その他", 0, 0), ("案内人", 64, 0), ("__heroine__", 128, 0)]

SLOT = (40, 50, 70)
NO_THUMBNAIL = (20, 20, 20)
NEW = (250, 60, 60)
CHECK = (60, 200, 60)
# The chosen list entry: dark letters (the settings' MemorySelectColor) on a light cursor.
CURSOR = (236, 230, 250)
CHOSEN_INK = 0xFF301848
DIGIT_GROUNDS = [(10 + 20 * d, 0, 100) for d in range(10)]
SELECTED_LIFT = 40
DIGITS = {**pixelfont.DIGITS, **pixelfont.DATE_SIGNS}
DATE_CELL, NUMBER_CELL, QUICK_CELL = (8, 12), (12, 12), (16, 20)
QUICK_ROWS = {112: SELECTED_LIFT, 132: 0}

# The script's block: voiced pages of the guide, a monologue page and a page after a
# change of scenery, for the backlog to scroll, replay and return to.
VOICES = ["bl_voice_a", "bl_voice_b"]
SCRIPT_LINES = [
    "<voice name=\"bl_voice_a\">",
    "＠案内人",
    "メニューの履歴で前のページを読めます。<pb>",
    "<voice name=\"bl_voice_b\">",
    "＠案内人",
    "声のボタンでもう一度聞けます。<pb>",
    "＠案内人",
    "戻るボタンでこのページに戻れます。<pb>",
]

# The backlog's own text-box style, which the play screen does not create.
STYLE = dict(settingsfile.text_box("history", 0), Object="History_Monologue", IconFile="",
             TextPosition=settingsfile.point(200, 170))


def configure(tree):
    """Adds the backlog's text-box style to a settings tree."""
    tree["TextBox"]["TextBox"].append(dict(STYLE))


def add_content(content):
    """Adds the table history to the game database's content."""
    content.setdefault("__columns__", {})["history"] = "name TEXT, u INTEGER, v INTEGER"
    content["history"] = ICON_ROWS


def _glyph_pixel(cells):
    """pixel(x, y) of a sheet of glyph cells: [(left, top, (w, h), character, ground)]."""
    def pixel(x, y):
        for left, top, (w, h), character, ground in cells:
            if left <= x < left + w and top <= y < top + h:
                column, row = x - left - (w - 5) // 2, y - top - (h - 7) // 2
                inked = 0 <= column < 5 and 0 <= row < 7 and DIGITS[character][row][column] == "#"
                return (255, 255, 255, 255) if inked else ground + (255,)
        return CLEAR
    return pixel


def _lift(colour, amount):
    return tuple(min(255, c + amount) for c in colour)


def save_sheet():
    cells = [(172 + 8 * d, 648, DATE_CELL, str(d), DIGIT_GROUNDS[d]) for d in range(10)]
    cells += [(172 + 12 * d, 660, NUMBER_CELL, str(d), DIGIT_GROUNDS[d]) for d in range(10)]
    return 320, 680, _glyph_pixel(cells)


def quick_sheet():
    cells = []
    for row, lift in QUICK_ROWS.items():
        cells += [(500 + 16 * d, row, QUICK_CELL, str(d), _lift(DIGIT_GROUNDS[d], lift)) for d in range(10)]
        cells += [(660, row, QUICK_CELL, ":", _lift(BOX, lift)), (676, row, QUICK_CELL, "/", _lift(BOX, lift))]
    return 720, 160, _glyph_pixel(cells)


def _placed(name, x, y, label=None):
    return sampleui.placed(name, label or name, x, y)


def _board(name, at, image, rect):
    return sampleui.board(name, image, at, rect)


def _solid(ui, image, size, colour):
    png.write_rgba(os.path.join(ui, image), size[0], size[1], lambda x, y: colour if len(colour) == 4 else colour + (255,))


def history_layouts():
    screen = [_board("history_bg", (0, 0), "history_bg.png", (0, 0, 1024, 576))]
    screen += [_placed(name, ARROW_LEFT, y) for name, y, _ in ARROWS]
    screen.append({"kind": "scrollbar", "x": 912, "y": 140, "file": "history_scroll.qzobj"})
    screen += [_board("history_box%d" % (n + 1), at, "history_place.png", (0, 0, 1, 1)) for n, at in enumerate(ENTRY_PLACES)]
    screen.append(_placed("history_back", 900, 520, "!_back"))
    box = [_board("history_frame", (0, 0), "history_frame.png", (0, 0, 840, BOX_HEIGHT)),
           _board("history_chara", (10, 10), "history_icons.png", (0, 0, 64, 64)),
           _board("textbox_name1", (90, 6), "history_place.png", (0, 0, 1, 1)),
           _board("textbox1", (90, TEXT_TOP), "history_place.png", (0, 0, 1, 1)),
           _board("history_rts1", (90, 30), "history_sceneback.png", (0, 0, 200, 40)),
           _placed("history_voice", 700, 10), _placed("history_return", 770, 10), _placed("history_monologue", 700, 60)]
    monologue = [_board("frame", (162, 138), "history_monologue_frame.png", (0, 0, 700, 300))]
    return {"elements": screen}, {"elements": box}, {"elements": monologue}


def write_history(resource, ui, objects, layouts):
    for name, _, word in ARROWS:
        sampleui.button(ui, objects, name, ARROW_SIZE, ARROW, word, word_colours=ARROW_WORD)
    sampleui.button(ui, objects, "history_back", (96, 32), BACK, "BACK")
    for name, size, colours, word in (("history_voice", (60, 40), VOICE, "PLAY"),
                                      ("history_return", (60, 40), RETURN, "JUMP"),
                                      ("history_monologue", (130, 40), MONOLOGUE, "MONOLOGUE")):
        sampleui.button(ui, objects, name, size, colours, word, word_colours=sampleui.LIT_WORD)
    png.write_rgba(os.path.join(ui, "history_scroll.png"), 48, 250,
                   png.regions([((0, 0, 24, 250), TRACK + (255,)), ((24, 0, 24, 40), THUMB + (255,))]))
    qzobj.write(os.path.join(objects, "history_scroll.qzobj"),
                {"kind": "scrollbar", "name": "history_scroll", "image": "history_scroll.png", "vertical": 1,
                 "minimum": 0, "maximum": 210, "track": [0, 0, 24, 250], "thumb": [24, 0, 24, 40],
                 "thumbPressed": [24, 0, 24, 40]})
    _solid(ui, "history_place.png", (1, 1), CLEAR)
    _solid(ui, "history_bg.png", (1024, 576), GROUND)
    _solid(ui, "history_frame.png", (840, BOX_HEIGHT), BOX)
    _solid(ui, "history_sceneback.png", (200, 40), SCENE_BACK)
    _solid(ui, "history_monologue_frame.png", (700, 300), MONOLOGUE_FRAME)
    png.write_rgba(os.path.join(ui, "history_icons.png"), 64 * len(ICONS), 64,
                   lambda x, y: ICONS[x // 64] + (255,))
    for name, description in zip(("History", "History_Box", "History_Monologue"), history_layouts()):
        qzlay.write(os.path.join(layouts, name + ".qzlay"), description)
    voices = os.path.join(resource, "Sound", "Voice")
    os.makedirs(voices, exist_ok=True)
    for index, name in enumerate(VOICES):
        sounds.write_ogg(os.path.join(voices, name + ".ogg"), 22050, 1, 3.0, 392 + 98 * index, fade=0.05)


def _digits(prefix, names, left, top, cell, step, sheet, blank):
    return [_board(prefix + name, (left + step * i, top), sheet, (blank[0], blank[1]) + cell)
            for i, name in enumerate(names)]


def slot_layouts():
    date = ["save_box01_y1000", "save_box01_year100", "save_box01_year10", "save_box01_year1",
            "save_box01_month10", "save_box01_month1", "save_box01_day10", "save_box01_day1",
            "save_box01_hour10", "save_box01_hour1", "save_box01_min10", "save_box01_min1"]
    places = [200, 208, 216, 224, 236, 244, 256, 264, 276, 284, 296, 304]
    slot = [_board("save_box01", (0, 0), "save_slot.png", (0, 0, 400, 100)),
            _board("save_box01_thumb02", (10, 5), "save_nothumb.png", (0, 0, 160, 90))]
    slot += [_board(name, (x, 20), "save_digits.png", (252, 648) + DATE_CELL) for name, x in zip(date, places)]
    slot += _digits("save_box01_no", ["100", "10", "1"], 200, 60, NUMBER_CELL, 12, "save_digits.png", (172, 660))
    slot.append(_board("save_box01_new", (360, 60), "save_new.png", (0, 0, 32, 16)))
    quick = [_board("qload_box_base", (0, 0), "qload_base.png", (0, 0, 600, 32)),
             _board("collision_dammy", (0, 0), "qload_hit.png", (0, 0, 600, 32))]
    quick += _digits("qload_box_no", ["100", "10", "1"], 8, 6, QUICK_CELL, 16, "qload_digits.png", (692, 132))
    parts = [("year1000", 80), ("year100", 96), ("year10", 112), ("year1", 128), ("slash1", 144), ("mon10", 160),
             ("mon1", 176), ("slash2", 192), ("day10", 208), ("day1", 224), ("hour10", 248), ("hour1", 264),
             ("colon", 280), ("min10", 296), ("min1", 312)]
    quick += [_board("qload_box_" + name, (x, 6), "qload_digits.png", (692, 132) + QUICK_CELL) for name, x in parts]
    quick.append(_board("save_box01_new", (560, 8), "save_new.png", (0, 0, 32, 16)))
    return {"elements": slot}, {"elements": quick}


def write_slots(ui, layouts):
    for image, (width, height, pixel) in (("save_digits.png", save_sheet()), ("qload_digits.png", quick_sheet())):
        png.write_rgba(os.path.join(ui, image), width, height, pixel)
    _solid(ui, "save_slot.png", (400, 100), SLOT)
    _solid(ui, "save_nothumb.png", (160, 90), NO_THUMBNAIL)
    _solid(ui, "save_new.png", (32, 16), NEW)
    _solid(ui, "qload_base.png", (600, 32), SLOT)
    _solid(ui, "qload_hit.png", (600, 32), CLEAR)
    for name, description in zip(("Save_Box", "ADV_qload_Box"), slot_layouts()):
        qzlay.write(os.path.join(layouts, name + ".qzlay"), description)


def entry_layout(kind):
    prefix = "sp_%s_" % kind
    return {"elements": [_board(prefix + "base", (0, 0), "sp_entry_base.png", (0, 0, 400, 40)),
                         _board(prefix + "cursor", (0, 0), "sp_entry_cursor.png", (0, 0, 400, 40)),
                         _board(prefix + "title", (12, 4), "history_place.png", (0, 0, 1, 1)),
                         _board(prefix + "new", (320, 12), "sp_entry_new.png", (0, 0, 16, 16)),
                         _board(prefix + "check", (360, 12), "sp_entry_check.png", (0, 0, 16, 16))]}


def write_entries(ui, layouts):
    _solid(ui, "sp_entry_base.png", (400, 40), SLOT)
    _solid(ui, "sp_entry_cursor.png", (400, 40), CURSOR)
    _solid(ui, "sp_entry_new.png", (16, 16), NEW)
    _solid(ui, "sp_entry_check.png", (16, 16), CHECK)
    for name, kind in (("SP_Memory_Box", "memory"), ("SP_Subscenario_Box", "subscenario")):
        qzlay.write(os.path.join(layouts, name + ".qzlay"), entry_layout(kind))


def write_screens(resource):
    """Writes the backlog's and the extras lists' layouts, buttons, pictures and voices below
    the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    layouts = os.path.join(resource, "Layout")
    for folder in (ui, objects, layouts):
        os.makedirs(folder, exist_ok=True)
    write_history(resource, ui, objects, layouts)
    write_entries(ui, layouts)


def write(resource):
    """The screens, and the save slot and quick-load entry."""
    write_screens(resource)
    write_slots(os.path.join(resource, "Texture", "UI"), os.path.join(resource, "Layout"))
