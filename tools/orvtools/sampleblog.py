"""The sample game's photo blog, the extras' photo page and the information page (1024 x 576
game): layouts, buttons, pictures, the photos and the game database's table `blog`.

Layouts "Photo_ch01" .. "Photo_ch03"
        the background with the heading "PHOTO BLOG  ROUTE <n>", eleven row places
        "photo_title01" .. "11" at ROW_X, ROW_Y + ROW_STEP k (ROW_SIZE, clear), the scroll bar
        "blog_scroll_ch0<n>" at BAR_AT (vertical, track 16 x 456, thumb 16 x 40 from 0 to 416),
        the photo frame "photo_frame" with "CLICK A TITLE", the photo place "photo_main" at
        PHOTO_AT (PHOTO_SIZE, clear) and "!_back" at (870, 520)
Title sheets "blog_list_<c>.png" (c = a, b, c): ROW_SIZE cells one under the other, the entry's
        number and word light on the character's colour; the last cell the locked picture,
        "LOCKED" grey on dark grey
Photos  "blog_<c><nn>.png", PHOTO_SIZE in the character's colour, "PHOTO <C><nn>" large and the
        entry's word below it
Layout "SP_Photo"
        the heading "PHOTO", the buttons "sp_photo_chara1" .. "3" ("ROUTE 1" .. "ROUTE 3", in the
        characters' colours) at (132 + 270 i, 220), 220 x 120, and "!_back"
Layout "SP_Information"
        the heading "INFORMATION", the five banners "sp_information_<word>" of BANNERS at
        (302, 96 + 80 i), 420 x 60, each labelled, and "!_back"
Table blog
        ENTRIES[c] entries for character c (14, more than a page, 5 and 4), each unlocked by the
        play variable "フォト<C><nn>" whose mirror "フォトS<C><nn>" records the photo seen; one row
        per character with an empty flag gives the locked picture's place (first, last and in
        the middle of the character's rows). SEEN photos start seen, so the extras show
        both kinds.
"""
import os

# samplemenu and sampletitle add the letters and digits the words need to the pixel font.
from . import png, qzlay, qzobj, samplemenu, sampletitle  # noqa: F401
from .sampleui import DISABLED, DISABLED_WORD, LIT_WORD, WHITE, board, button, draw_word, fill, picture, placed, \
    write_canvas

CHARACTERS = "abc"
COLOURS = [(150, 70, 110), (60, 110, 160), (80, 130, 60)]
WORDS = ["SEASIDE", "STATION", "GARDEN", "RAIN", "LIBRARY", "FESTIVAL", "RIVER", "SNOW", "ROOFTOP", "MARKET",
         "FOREST", "BRIDGE", "NIGHT", "HARBOR"]
ENTRIES = [14, 5, 4]
# Where the empty-flag row stands among the character's rows.
LOCKED_ROW_AT = [0, None, 2]
SEEN = {"a": [1, 2, 3, 4, 5, 6, 13], "b": [1, 2], "c": [1]}

BACKGROUND = (24, 24, 40)
HEADING = (230, 230, 240)
FRAME = (60, 60, 72)
LOCKED = ((45, 45, 50), DISABLED_WORD)
TRACK, THUMB = (50, 50, 60), (220, 220, 230)
ROW_X, ROW_Y, ROW_STEP = 40, 64, 42
ROW_SIZE = (300, 36)
BAR_AT = (350, 64)
PHOTO_AT = (400, 64)
PHOTO_SIZE = (560, 420)
ROWS_PER_PAGE = 11

PHOTO_BUTTON_SIZE = (220, 120)
BANNER_SIZE = (420, 60)
BANNERS = [("sibling", "SIBLING TITLE"), ("official", "OFFICIAL SITE"), ("another", "ANOTHER TITLE"),
           ("partner", "PARTNER BRAND"), ("third", "THIRD TITLE")]
BANNER_COLOURS = [(70, 90, 130), (90, 110, 170), (40, 60, 100), DISABLED]


def flag(character, number):
    return "フォト%s%02d" % (character.upper(), number)


def photo_name(character, number):
    return "blog_%s%02d.png" % (character, number)


def sheet_name(character):
    return "blog_list_%s.png" % character


def blog_rows():
    """The rows of table blog, in the order the screen reads them."""
    rows = []
    for index, character in enumerate(CHARACTERS):
        count = ENTRIES[index]
        entries = [(index, flag(character, n), sheet_name(character), 0, ROW_SIZE[1] * (n - 1),
                    photo_name(character, n)) for n in range(1, count + 1)]
        locked = (index, "", sheet_name(character), 0, ROW_SIZE[1] * count, "")
        at = LOCKED_ROW_AT[index]
        entries.insert(len(entries) if at is None else at, locked)
        rows += entries
    return rows


def add_content(content):
    """Adds table blog and the photo flags (play variables and their seen mirrors)."""
    content.setdefault("__columns__", {})["blog"] = (
        "character_id INTEGER, flag_name TEXT, texture_name TEXT, list_u INTEGER, list_v INTEGER, contents TEXT")
    content["blog"] = blog_rows()
    flags = [(character, n) for index, character in enumerate(CHARACTERS) for n in range(1, ENTRIES[index] + 1)]
    content["playvariable"] = content["playvariable"] + [(flag(c, n), 0) for c, n in flags]
    content["systemvariable"] = content["systemvariable"] + [
        ("フォトS%s%02d" % (c.upper(), n), 1 if n in SEEN[c] else 0) for c, n in flags]


def _write_sheet(ui, index, character):
    width, height = ROW_SIZE
    count = ENTRIES[index]

    def paint(canvas):
        for n in range(1, count + 1):
            rect = (0, height * (n - 1), width, height)
            fill(canvas, width, rect, COLOURS[index])
            fill(canvas, width, (0, rect[1], 6, height), WHITE)
            draw_word(canvas, width, rect, "%s%02d %s" % (character.upper(), n, WORDS[n - 1]), WHITE, 2)
        rect = (0, height * count, width, height)
        fill(canvas, width, rect, LOCKED[0])
        draw_word(canvas, width, rect, "LOCKED", LOCKED[1], 2)
    write_canvas(os.path.join(ui, sheet_name(character)), width, height * (count + 1), paint)


def _write_photo(ui, index, character, number):
    width, height = PHOTO_SIZE

    def paint(canvas):
        fill(canvas, width, (0, 0, width, height), COLOURS[index])
        fill(canvas, width, (20, 20, width - 40, height - 40), tuple(c // 2 for c in COLOURS[index]))
        draw_word(canvas, width, (0, 100, width, 120), "PHOTO %s%02d" % (character.upper(), number), WHITE, 8)
        draw_word(canvas, width, (0, 240, width, 80), WORDS[number - 1], HEADING, 5)
    write_canvas(os.path.join(ui, photo_name(character, number)), width, height, paint)


def blog_layout(number):
    elements = [board("photo_bg", "blog_bg.png", (0, 0), (0, 0, 1024, 576)),
                board("photo_heading", "blog_heading%d.png" % number, (40, 16), (0, 0, 600, 36)),
                board("photo_frame", "blog_frame.png", (PHOTO_AT[0] - 8, PHOTO_AT[1] - 8),
                      (0, 0, PHOTO_SIZE[0] + 16, PHOTO_SIZE[1] + 16))]
    elements += [board("photo_title%02d" % (k + 1), "blog_place.png", (ROW_X, ROW_Y + ROW_STEP * k),
                       (0, 0) + ROW_SIZE) for k in range(ROWS_PER_PAGE)]
    elements.append({"kind": "scrollbar", "x": BAR_AT[0], "y": BAR_AT[1], "file": "blog_scroll_ch%02d.qzobj" % number})
    elements.append(board("photo_main", "blog_place.png", PHOTO_AT, (0, 0) + PHOTO_SIZE))
    elements.append(placed("wvt_back", "!_back", 870, 520))
    return {"elements": elements}


def photo_page_layout():
    elements = [board("sp_photo_bg", "sp_photo_bg.png", (0, 0), (0, 0, 1024, 576))]
    elements += [placed("blog_chara%d" % n, "sp_photo_chara%d" % n, 132 + 270 * (n - 1), 220) for n in (1, 2, 3)]
    elements.append(placed("wvt_back", "!_back", 870, 520))
    return {"elements": elements}


def information_layout():
    elements = [board("sp_information_bg", "sp_information_bg.png", (0, 0), (0, 0, 1024, 576))]
    elements += [placed("blog_banner_" + word, "sp_information_" + word, 302, 96 + 80 * i)
                 for i, (word, _) in enumerate(BANNERS)]
    elements.append(placed("wvt_back", "!_back", 870, 520))
    return {"elements": elements}


def _page_background(path, heading):
    width, height = 1024, 576

    def paint(canvas):
        fill(canvas, width, (0, 0, width, height), BACKGROUND)
        draw_word(canvas, width, (0, 24, width, 48), heading, HEADING, 4)
    write_canvas(path, width, height, paint)


def _button_colours(colour):
    """Normal, hover lighter (its letters dark: LIT_WORD), pressed darker, disabled."""
    light = tuple(min(255, c + 60) for c in colour)
    dark = tuple(c // 2 for c in colour)
    return [colour, light, dark, DISABLED]


def write(resource):
    """Writes the layouts, objects and pictures below the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    layouts = os.path.join(resource, "Layout")
    for folder in (ui, objects, layouts):
        os.makedirs(folder, exist_ok=True)
    picture(os.path.join(ui, "blog_bg.png"), (1024, 576), BACKGROUND)
    picture(os.path.join(ui, "blog_place.png"), PHOTO_SIZE, (0, 0, 0, 0))
    picture(os.path.join(ui, "blog_frame.png"), (PHOTO_SIZE[0] + 16, PHOTO_SIZE[1] + 16), FRAME,
            "CLICK A TITLE", HEADING, 3)
    png.write_rgba(os.path.join(ui, "blog_scroll.png"), 32, 456,
                   png.regions([((0, 0, 16, 456), TRACK + (255,)), ((16, 0, 16, 40), THUMB + (255,))]))
    for index, character in enumerate(CHARACTERS):
        number = index + 1
        picture(os.path.join(ui, "blog_heading%d.png" % number), (600, 36), BACKGROUND,
                "PHOTO BLOG  ROUTE %d" % number, HEADING, 3)
        qzobj.write(os.path.join(objects, "blog_scroll_ch%02d.qzobj" % number),
                    {"kind": "scrollbar", "name": "blog_scroll_ch%02d" % number, "image": "blog_scroll.png",
                     "vertical": 1, "minimum": 0, "maximum": 416, "track": [0, 0, 16, 456],
                     "thumb": [16, 0, 16, 40], "thumbPressed": [16, 0, 16, 40]})
        _write_sheet(ui, index, character)
        for n in range(1, ENTRIES[index] + 1):
            _write_photo(ui, index, character, n)
        qzlay.write(os.path.join(layouts, "Photo_ch%02d.qzlay" % number), blog_layout(number))
        button(ui, objects, "blog_chara%d" % number, PHOTO_BUTTON_SIZE, _button_colours(COLOURS[index]),
               "ROUTE %d" % number, word_colours=LIT_WORD)
    _page_background(os.path.join(ui, "sp_photo_bg.png"), "PHOTO")
    _page_background(os.path.join(ui, "sp_information_bg.png"), "INFORMATION")
    for word, label in BANNERS:
        button(ui, objects, "blog_banner_" + word, BANNER_SIZE, BANNER_COLOURS, label)
    qzlay.write(os.path.join(layouts, "SP_Photo.qzlay"), photo_page_layout())
    qzlay.write(os.path.join(layouts, "SP_Information.qzlay"), information_layout())
