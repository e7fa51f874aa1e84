"""The sample game's way from the title to play and its save screens (1024 x 576 game):
the layouts, the button objects and their pictures, the one sheet the save screens cut
their digits and pictures from, and the rows of the game database they read.

Layout "Title"        board "title_bg" (the whole screen, TITLE_BG), the logo board "title"
                      at (212, 90) 600 x 80 with the game's name, the menu base board
                      "title_menu_bace" at (392, 250) 240 x 290, and the buttons "title_Start",
                      "title_Load", "title_Config", "title_Special", "title_GameEnd" at
                      (412, 265 + 54 i), 200 x 40 of MENU colours with their words
Layout "Nameentry"    the fields' places "nameentry_text1", "2" at x 312, level with their
                      buttons at y 170 and 290 (the text-entry field's size), each over a board
                      "nameentry_field<n>" of the field's picture, word boards "FAMILY NAME",
                      "FIRST NAME" above them, "nameentry_ok<n>" at (724, ...) and "nameentry_reset<n>"
                      at (804, ...), 72 x 40; "nameentry_entry" ("DECIDE", click sound
                      DECIDE_SOUND) at (412, 400), 200 x 40; "!_back" at (870, 520)
Layout "scenario_sel" the route buttons "sel_route1" .. "3" at (362, 150 + 80 i), 300 x 56,
                      ROUTE colours (the fourth picture, locked, grey); "!_back" at (870, 520)
Layouts "Save", "Save_Box", "ADV_qload", "ADV_qload_Box": see save_layouts and
                      quick_layouts; their digits and pictures come from SHEET, the dates'
                      slashes and colon (DATE_SIGNS) between the digits; each save panel's place "save_box<n>_pos" is a button under the panel, whose
                      clear rim shows the button lit under the pointer
Layout "Status"       eight gauges at x = 40 + 122 i, one for each of the first eight of the
                      cast (STATUS_NAMES, above the gauge): the bar "status_bar_ch<n>" (60 x 200
                      from y 120, hidden below 320 by a cover) and three 40 x 48 digit cells
                      of status_digits.png at (x - 4 + 34 k, 340)
Game database         SYSTEM_VOICES (table systemvoice, five groups), ROUTES (table
                      scenarioselect; the third route waits for the system variable
                      ROUTE_FLAG), DAY_VARIABLE and AFFECTION (nine play variables at 0)
Scripts               ROUTE_SCRIPTS: the second and third routes, short scripts that raise
                      some affection values, the third also opening the third battle
                      ("VS解放03"); the first route is the sample script
"""
import os

# samplemenu adds the letters its words need to the pixel font.
from . import movies, pixelfont, png, qzlay, qzobj, samplebattle, samplemenu, script, sounds  # noqa: F401
from .sampleui import DISABLED, WHITE, board as _board, button as _button, fill as _fill, over as _over, \
    picture as _picture, placed as _placed, pointer_look as _pointer_look, draw_word as _word, \
    write_canvas as _write_canvas

SIGNS = {
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    "<": ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    ">": [".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."],
}
pixelfont.GLYPHS.update(SIGNS)

TITLE_BG = (24, 30, 64)
MENU_BASE = (40, 50, 100)
MENU = [(70, 70, 160), (96, 96, 200), (40, 40, 110), DISABLED]
ROUTE = [(120, 60, 90), (170, 80, 125), (80, 40, 60), DISABLED]
COMMAND = [(70, 70, 160), (96, 96, 200), (40, 40, 110), DISABLED]
# The height of the name entry's buttons.
COMMAND_HEIGHT = 40
LABEL = (230, 230, 240)
NAME_BG = (40, 30, 60)
SAVE_BG = (30, 60, 50)
LOAD_BG = (60, 40, 30)
PANEL = (20, 30, 40)
QUICK_BASE = (10, 10, 30, 200)
STATUS_BG = (50, 30, 50)
BAR = (240, 110, 150)
SCROLL_TRACK = (50, 50, 60)
SCROLL_THUMB = (220, 220, 230)

TITLE_MENU = [("title_Start", "START"), ("title_Load", "LOAD"), ("title_Config", "CONFIG"),
              ("title_Special", "EXTRA"), ("title_GameEnd", "QUIT")]
DECIDE_SOUND = "S_se_decide"
HOVER_SOUND = "S_se_022"
ROUTE_FLAG = "route3_open"
ROUTE_SCRIPTS = {
    "route_b": ["＠案内人", "二つ目の道です。<value name=\"HQNキャラB好感度\" value=\"+40\"><pb>",
                "ここで終わりです。<pb>"],
    "route_c": ["＠案内人", "三つ目の道です。<value name=\"HQNキャラC好感度\" value=\"+60\"><pb>",
                "<value name=\"VS解放03\" value=\"1\">", "ここで終わりです。<pb>"],
}
ROUTE_VOICES = ["sel_voice1", "sel_voice2", "sel_voice3"]
# Long enough for a test to see a voice loaded a few dozen frames after it started.
VOICE_SECONDS = 6.0
ROUTES = [("sel_route1", "sample", "", ROUTE_VOICES[0]), ("sel_route2", "route_b", "", ROUTE_VOICES[1]),
          ("sel_route3", "route_c", ROUTE_FLAG, ROUTE_VOICES[2])]
SYSTEM_VOICES = [(1, "sys_title_a"), (1, "sys_title_b"), (2, "sys_start"), (3, "sys_load"), (4, "sys_config"),
                 (5, "sys_special")]
AFFECTION = ["HQNキャラ%s好感度" % c for c in "ABCDEFGH"]
# The names over the status screen's gauges: the cast's, in the order of AFFECTION.
STATUS_NAMES = samplebattle.CAST_NAMES[:len(AFFECTION)]
# The story's day (the settings' DayFlagName), which picks a save panel's day picture; the
# day 0 of a story that never set it shows the empty slot's "NO DATA".
DAY_VARIABLE, DAY = "日付", 1
# Lines of the sample script: the day, and the affection the status screen shows.
SCRIPT_LINES = ["<value name=\"%s\" value=\"%d\">" % (DAY_VARIABLE, DAY)] + [
    "<value name=\"%s\" value=\"+%d\">" % (name, 10 * (i + 1)) for i, name in enumerate(AFFECTION)]



def add_content(content):
    """Adds the tables systemvoice and scenarioselect, the route flag and the day and
    affection variables to the game database's content."""
    columns = content.setdefault("__columns__", {})
    columns["systemvoice"] = "[group] INTEGER, voice TEXT"
    columns["scenarioselect"] = "button TEXT, scenario TEXT, flag TEXT, voice_name TEXT"
    content["systemvoice"] = SYSTEM_VOICES
    content["scenarioselect"] = ROUTES
    content["systemvariable"] = content["systemvariable"] + [(ROUTE_FLAG, 0)]
    content["playvariable"] = content["playvariable"] + [(DAY_VARIABLE, 0)] + [(name, 0) for name in AFFECTION]

# The sheet of the save screens: (left, top, width, height, ground, word, word colour).
SHEET = "wvt_sheet.png"
SHEET_SIZE = (1024, 768)
DARK, YELLOW, RED = (16, 16, 32), (255, 230, 90), (200, 40, 40)


def _sheet_cells():
    cells = []
    for d in range(10):
        cells.append((172 + 8 * d, 648, 8, 12, DARK, str(d), WHITE))
        cells.append((172 + 12 * d, 660, 12, 12, DARK, str(d), YELLOW))
        cells.append((636 + 12 * d, 36, 12, 12, DARK, str(d), WHITE))
        cells.append((768 + 12 * d, 36, 12, 12, DARK, str(d), YELLOW))
    cells += [(252, 648, 8, 12, DARK, "", WHITE), (756, 36, 12, 12, DARK, "", WHITE)]
    for sign, (x, y, w) in DATE_SIGN_CELLS.items():
        cells.append((x, y, w, 12, DARK, sign, WHITE))
    for sign, (x, y, w) in QUICK_SIGN_CELLS.items():
        cells.append((x, y, w, 12, DARK, sign, WHITE))
    for i, x in enumerate((540, 588, 636)):
        cells.append((x, 576, 48, 12, (60, 40, 90), "ROUTE%d" % (i + 1), WHITE))
    cells.append((684, 576, 48, 12, DARK, "-----", WHITE))
    cells.append((740, 576, 32, 12, RED, "NEW", WHITE))
    for i, x in enumerate((716, 748, 780)):
        cells.append((x, 52, 32, 12, (60, 40, 90), "R%d" % (i + 1), WHITE))
    cells.append((812, 52, 32, 12, DARK, "--", WHITE))
    cells.append((900, 36, 32, 12, RED, "NEW", WHITE))
    for k in range(6):
        cells.append((172, 576 + 12 * k, 152, 12, (30, 60, 90), "DAY %d" % (k + 1), WHITE))
        cells.append((556, 36 + 12 * k, 80, 12, (30, 60, 90), "DAY %d" % (k + 1), WHITE))
    cells.append((324, 660, 152, 12, DARK, "NO DATA", WHITE))
    cells.append((556, 108, 80, 12, DARK, "NO DATA", WHITE))
    cells.append((172, 684, 160, 24, SAVE_BG, "SAVE", WHITE))
    cells.append((340, 684, 160, 24, LOAD_BG, "LOAD", WHITE))
    cells.append((40, 720, 300, 20, SAVE_BG, "CLICK A SLOT TO SAVE", WHITE))
    cells.append((360, 720, 300, 20, LOAD_BG, "CLICK A SLOT TO LOAD", WHITE))
    return cells


def _write_sheet(ui):
    width, height = SHEET_SIZE

    def paint(canvas):
        for left, top, w, h, ground, word, colour in _sheet_cells():
            _fill(canvas, width, (left, top, w, h), ground)
            _word(canvas, width, (left, top, w, h), word, colour, 2 if h >= 20 else 1)
    _write_canvas(os.path.join(ui, SHEET), width, height, paint)


def _sheet_board(name, at, source, size):
    return _board(name, SHEET, at, (source[0], source[1], size[0], size[1]))


def title_layout():
    elements = [_board("title_bg", "title_bg.png", (0, 0), (0, 0, 1024, 576)),
                _board("title", "title_logo.png", (212, 90), (0, 0, 600, 80)),
                _board("title_menu_bace", "title_menu_base.png", (392, 250), (0, 0, 240, 290))]
    elements += [_placed("wvt_" + name, name, 412, 265 + 54 * i) for i, (name, _) in enumerate(TITLE_MENU)]
    return {"elements": elements}


def name_entry_layout(field_size, field_image):
    elements = [_board("nameentry_bg", "nameentry_bg.png", (0, 0), (0, 0, 1024, 576))]
    for n, (word, y) in enumerate((("FAMILY NAME", 170), ("FIRST NAME", 290)), start=1):
        elements.append(_board("nameentry_label%d" % n, "nameentry_label%d.png" % n, (312, y - 34),
                               (0, 0, 200, 28)))
        # The field, level with its buttons; its picture also stays under the field while
        # another field has the focus, so that its name reads dark on white.
        field_y = y + (COMMAND_HEIGHT - field_size[1]) // 2
        elements.append(_board("nameentry_field%d" % n, field_image, (312, field_y),
                               (0, 0, field_size[0], field_size[1])))
        elements.append(_board("nameentry_text%d" % n, "nameentry_place.png", (312, field_y),
                               (0, 0, field_size[0], field_size[1])))
        elements.append(_placed("wvt_ok", "nameentry_ok%d" % n, 724, y))
        elements.append(_placed("wvt_reset", "nameentry_reset%d" % n, 804, y))
    elements.append(_placed("wvt_decide", "nameentry_entry", 412, 400))
    elements.append(_placed("wvt_back", "!_back", 870, 520))
    return {"elements": elements}


def selection_layout():
    elements = [_board("scenario_sel_bg", "scenario_sel_bg.png", (0, 0), (0, 0, 1024, 576))]
    elements += [_placed("wvt_route%d" % (i + 1), "sel_route%d" % (i + 1), 362, 150 + 80 * i) for i in range(3)]
    elements.append(_placed("wvt_back", "!_back", 870, 520))
    return {"elements": elements}


# A save panel is 460 x 84; its date reads "YYYY/MM/DD hh:mm".
SLOT_SIZE = (460, 84)
# The panel's rim, clear: the place's button under the panel shows through it, lit under
# the pointer (normal, hover, pressed, disabled).
SLOT_RIM = 3
SLOT_RIM_COLOURS = [(50, 60, 80), (255, 220, 80), (255, 240, 160), (50, 60, 80)]
DATE_X = [150, 158, 166, 174, 190, 198, 214, 222, 238, 246, 262, 270]
DATE_NAMES = ["year1000", "year100", "year10", "year1", "month10", "month1", "day10", "day1", "hour10", "hour1",
              "min10", "min1"]
QUICK_DATE_X = [72, 84, 96, 108, 132, 144, 168, 180, 204, 216, 240, 252]
QUICK_DATE_NAMES = ["year1000", "year100", "year10", "year1", "mon10", "mon1", "day10", "day1", "hour10", "hour1",
                    "min10", "min1"]
# The signs between the date's groups, which no control moves: (name, sign, x).
DATE_SIGNS = [("slash1", "/", 182), ("slash2", "/", 206), ("colon", ":", 254)]
QUICK_DATE_SIGNS = [("slash1", "/", 120), ("slash2", "/", 156), ("colon", ":", 228)]
# Their cells on the sheet: sign: (x, y, width), 12 high.
DATE_SIGN_CELLS = {"/": (260, 648, 8), ":": (268, 648, 8)}
QUICK_SIGN_CELLS = {"/": (848, 52, 12), ":": (860, 52, 12)}


def panel_place(n):
    """Top-left corner of save panel n (1 to 10): two columns of five."""
    return (32 + 492 * ((n - 1) % 2), 60 + 88 * ((n - 1) // 2))


def save_layouts():
    save = [_board("save_bg", "save_bg.png", (0, 0), (0, 0, 1024, 576)),
            _sheet_board("save_load_title", (32, 16), (172, 684), (160, 24)),
            _sheet_board("save_load_exp", (232, 18), (40, 720), (300, 20))]
    save += [_placed("wvt_slot", "save_box%d_pos" % n, *panel_place(n)) for n in range(1, 11)]
    for n in range(1, 11):
        # The shown page's button stays lit: the pointer's look goes over each.
        page = _placed("wvt_page%d" % n, "save_load_%02d" % n, 200 + 44 * (n - 1), 508)
        save += [page, _over(page)]
    save += [_placed("wvt_left", "save_load_left", 150, 508), _placed("wvt_right", "save_load_right", 640, 508),
             _placed("wvt_back", "!_back", 870, 520)]
    box = [_board("save_box01", "save_box.png", (0, 0), (0, 0, 460, 84)),
           _sheet_board("save_box01_no100", (8, 8), (172, 660), (12, 12)),
           _sheet_board("save_box01_no10", (20, 8), (172, 660), (12, 12)),
           _sheet_board("save_box01_no1", (32, 8), (172, 660), (12, 12)),
           _board("save_box01_thumb02", "save_thumb_none.png", (8, 24), (0, 0, 96, 54)),
           _sheet_board("save_box01_new", (410, 8), (740, 576), (32, 12)),
           _sheet_board("save_box01_root", (150, 32), (684, 576), (48, 12)),
           _sheet_board("save_box01_scenarioTitle", (150, 54), (324, 660), (152, 12))]
    box += [_sheet_board("save_box01_" + name, (x, 10), (252, 648), (8, 12)) for name, x in zip(DATE_NAMES, DATE_X)]
    box += [_sheet_board("save_box01_" + name, (x, 10), DATE_SIGN_CELLS[sign][:2], (8, 12))
            for name, sign, x in DATE_SIGNS]
    return {"elements": save}, {"elements": box}


def _write_slot_pictures(ui, objects):
    """The panel's picture with its clear rim, and the button at each panel's place."""
    width, height = SLOT_SIZE

    def paint(canvas):
        _fill(canvas, width, (SLOT_RIM, SLOT_RIM, width - 2 * SLOT_RIM, height - 2 * SLOT_RIM), PANEL)
    _write_canvas(os.path.join(ui, "save_box.png"), width, height, paint)
    _button(ui, objects, "wvt_slot", SLOT_SIZE, SLOT_RIM_COLOURS, "")


# Above the play screen's window buttons, which show beneath the quick-load list.
QUICK_BACK_AT = (870, 506)


def quick_place(n):
    return (200, 60 + 52 * (n - 1))


def quick_layouts():
    quick = [_board("qload_base", "wvt_qload_frame.png", (180, 40), (0, 0, 640, 440))]
    quick += [_board("qload_box%d" % n, "wvt_place.png", quick_place(n), (0, 0, 1, 1)) for n in range(1, 9)]
    quick += [_placed("wvt_upup", "qload_upup", 770, 60), _placed("wvt_up", "qload_up", 770, 100),
              _placed("wvt_down", "qload_down", 770, 392), _placed("wvt_downdown", "qload_downdown", 770, 432),
              {"kind": "scrollbar", "x": 782, "y": 140, "file": "qload_scroll.qzobj"},
              _placed("wvt_back", "!_back", *QUICK_BACK_AT)]
    box = [_board("qload_box_bg", "qload_box.png", (0, 0), (0, 0, 560, 44)),
           _board("collision_dammy", "qload_box.png", (0, 0), (0, 0, 560, 44)),
           _sheet_board("qload_box_no100", (12, 16), (756, 36), (12, 12)),
           _sheet_board("qload_box_no10", (24, 16), (756, 36), (12, 12)),
           _sheet_board("qload_box_no1", (36, 16), (756, 36), (12, 12)),
           _sheet_board("qload_new", (500, 16), (900, 36), (32, 12)),
           _sheet_board("qload_box_root", (300, 16), (812, 52), (32, 12)),
           _sheet_board("qload_box_scenarioTitle", (344, 16), (556, 108), (80, 12))]
    box += [_sheet_board("qload_box_" + name, (x, 16), (756, 36), (12, 12)) for name, x in zip(QUICK_DATE_NAMES, QUICK_DATE_X)]
    box += [_sheet_board("qload_box_" + name, (x, 16), QUICK_SIGN_CELLS[sign][:2], (12, 12))
            for name, sign, x in QUICK_DATE_SIGNS]
    return {"elements": quick}, {"elements": box}


def status_layout():
    elements = [_board("status_bg", "status_bg.png", (0, 0), (0, 0, 1024, 576))]
    for i in range(8):
        x = 40 + 122 * i
        elements.append(_board("status_bar_ch%d" % (i + 1), "status_bar.png", (x + 20, 120), (0, 0, 60, 200)))
    elements.append(_board("status_cover", "status_cover.png", (0, 320), (0, 0, 1024, 256)))
    for i in range(8):
        x = 40 + 122 * i
        elements.append(_board("status_name%d" % (i + 1), "status_name%d.png" % (i + 1), (x, 80), (0, 0, 100, 28)))
        for k, place in enumerate((100, 10, 1)):
            elements.append(_board("status_%d_ch%d" % (place, i + 1), "status_digits.png", (x - 4 + 34 * k, 340),
                                   (0, 0, 40, 48)))
    elements.append(_placed("wvt_back", "!_back", 870, 520))
    return {"elements": elements}


def _write_status_digits(ui):
    """Ten 40 x 48 cells, six to a row, each digit at scale 5."""
    width, height = 240, 96

    def paint(canvas):
        _fill(canvas, width, (0, 0, width, height), STATUS_BG)
        for d in range(10):
            _word(canvas, width, (40 * (d % 6), 48 * (d // 6), 40, 48), str(d), WHITE, 5)
    _write_canvas(os.path.join(ui, "status_digits.png"), width, height, paint)


def write(resource, field_size, field_image):
    """Writes the layouts, objects, pictures, sounds and route scripts below the resource
    folder; `field_size` is the text-entry field's (width, height), `field_image` its picture
    below the texture folder's "UI"."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    layouts = os.path.join(resource, "Layout")
    for folder in (ui, objects, layouts):
        os.makedirs(folder, exist_ok=True)
    _write_sheet(ui)
    for name, colour in (("title_bg", TITLE_BG), ("nameentry_bg", NAME_BG), ("scenario_sel_bg", NAME_BG),
                         ("save_bg", SAVE_BG), ("load_bg", LOAD_BG), ("status_bg", STATUS_BG),
                         ("status_cover", STATUS_BG)):
        size = (1024, 256) if name == "status_cover" else (1024, 576)
        _picture(os.path.join(ui, name + ".png"), size, colour)
    movies.title_logo(os.path.join(ui, "title_logo.png"))
    _picture(os.path.join(ui, "title_menu_base.png"), (240, 290), MENU_BASE)
    _picture(os.path.join(ui, "wvt_place.png"), (1, 1), (0, 0, 0, 0))
    _picture(os.path.join(ui, "nameentry_place.png"), field_size, (0, 0, 0, 0))
    _picture(os.path.join(ui, "nameentry_label1.png"), (200, 28), NAME_BG, "FAMILY NAME", LABEL)
    _picture(os.path.join(ui, "nameentry_label2.png"), (200, 28), NAME_BG, "FIRST NAME", LABEL)
    _write_slot_pictures(ui, objects)
    _picture(os.path.join(ui, "save_thumb_none.png"), (96, 54), (0, 0, 0))
    _picture(os.path.join(ui, "wvt_qload_frame.png"), (640, 440), QUICK_BASE)
    _picture(os.path.join(ui, "qload_box.png"), (560, 44), PANEL)
    _picture(os.path.join(ui, "status_bar.png"), (60, 200), BAR)
    for i, name in enumerate(STATUS_NAMES):
        _picture(os.path.join(ui, "status_name%d.png" % (i + 1)), (100, 28), STATUS_BG, name, LABEL)
    _write_status_digits(ui)
    for name, word in TITLE_MENU:
        _button(ui, objects, "wvt_" + name, (200, 40), MENU, word)
    _button(ui, objects, "wvt_ok", (72, COMMAND_HEIGHT), COMMAND, "OK")
    _button(ui, objects, "wvt_reset", (72, COMMAND_HEIGHT), COMMAND, "RESET")
    _button(ui, objects, "wvt_decide", (200, 40), MENU, "DECIDE", DECIDE_SOUND)
    _button(ui, objects, "wvt_back", (96, 32), COMMAND, "BACK")
    for i in range(3):
        _button(ui, objects, "wvt_route%d" % (i + 1), (300, 56), ROUTE, "ROUTE %d" % (i + 1))
    for n in range(1, 11):
        _button(ui, objects, "wvt_page%d" % n, (40, 24), COMMAND, str(n))
        _pointer_look(ui, objects, "wvt_page%d" % n, (40, 24), str(n))
    _button(ui, objects, "wvt_left", (40, 24), COMMAND, "<")
    _button(ui, objects, "wvt_right", (40, 24), COMMAND, ">")
    for name, word in (("wvt_upup", "UP8"), ("wvt_up", "UP"), ("wvt_down", "DN"), ("wvt_downdown", "DN8")):
        _button(ui, objects, name, (48, 32), COMMAND, word)
    png.write_rgba(os.path.join(ui, "qload_scroll.png"), 24, 240,
                   png.regions([((0, 0, 12, 240), SCROLL_TRACK + (255,)), ((12, 0, 12, 40), SCROLL_THUMB + (255,))]))
    qzobj.write(os.path.join(objects, "qload_scroll.qzobj"),
                {"kind": "scrollbar", "name": "qload_scroll", "image": "qload_scroll.png", "vertical": 1,
                 "minimum": 0, "maximum": 200, "track": [0, 0, 12, 240], "thumb": [12, 0, 12, 40],
                 "thumbPressed": [12, 0, 12, 40]})
    qzlay.write(os.path.join(layouts, "Title.qzlay"), title_layout())
    qzlay.write(os.path.join(layouts, "Nameentry.qzlay"), name_entry_layout(field_size, field_image))
    qzlay.write(os.path.join(layouts, "scenario_sel.qzlay"), selection_layout())
    save, box = save_layouts()
    qzlay.write(os.path.join(layouts, "Save.qzlay"), save)
    qzlay.write(os.path.join(layouts, "Save_Box.qzlay"), box)
    quick, row = quick_layouts()
    qzlay.write(os.path.join(layouts, "ADV_qload.qzlay"), quick)
    qzlay.write(os.path.join(layouts, "ADV_qload_Box.qzlay"), row)
    qzlay.write(os.path.join(layouts, "Status.qzlay"), status_layout())
    effects = os.path.join(resource, "Sound", "SE")
    voices = os.path.join(resource, "Sound", "Voice")
    os.makedirs(effects, exist_ok=True)
    os.makedirs(voices, exist_ok=True)
    for index, name in enumerate((DECIDE_SOUND, HOVER_SOUND)):
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, 0.15, 990 + 220 * index, fade=0.02)
    for index, name in enumerate([voice for _, voice in SYSTEM_VOICES] + ROUTE_VOICES):
        sounds.write_ogg(os.path.join(voices, name + ".ogg"), 22050, 1, VOICE_SECONDS, 392 + 49 * index, fade=0.05)
    for name, lines in ROUTE_SCRIPTS.items():
        script.write(os.path.join(resource, "Scenario", name + ".qz"), lines)
