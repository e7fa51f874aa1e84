"""The sample game's event-graphic gallery (1024 x 576 game): its layout, the thumbnails'
button objects and pictures, the rows of special_eventgraphic and the viewer's pictures of
the events beyond "ev01".

Layout "SP_Graphic"
  board "sp_graphic_bg"     the whole screen in BACKGROUND
  thumbnails                "sp_graphic_thumb01" .. "04" at THUMB_PLACES, 200 x 120 each;
                            the picture is a parallelogram leaning right by LEAN (clear
                            outside): normal in the event's colour with "EV 0n", hover and
                            pressed lighter with a yellow rim and dark letters, disabled dark grey with
                            "LOCKED"; the hit area (table columns 5 .. 12) is that
                            parallelogram
  new marks                 boards "sp_graphic_new01" .. "04", 56 x 20 of red with "NEW",
                            over each thumbnail's top right corner
  caption                   board "sp_graphic_title" at (312, 60), 400 x 48, "GALLERY"
  "!_back"                  at (870, 520), 96 x 32 with "BACK"
Table special_eventgraphic  ROWS: "ev01" and "ev02" without flags (each locked until its
                            own flag is set), "ev03" behind "ED_A;シーン回想01" and "ev04"
                            behind "ED_A;フォトS01"
Viewer                      one page each for "ev02" .. "ev04": Event/ev0n_a.png, the
                            whole screen in the event's colour with "EVENT 0n"; on "ev03" a
                            lighter square, VOICE_REGION (x, y, width, height), plays the
                            voice VOICE, so that its page offers the viewer's VOICE button
                            and, once chosen, its CLOSE
"""
import os

from . import qzlay, qzobj, sampletitle, sounds  # noqa: F401  (sampletitle's digits join the pixel font)
from .sampleui import DARK_WORD, DISABLED, DISABLED_WORD, STATES, WHITE, board, button, draw_word, fill, placed, \
    write_canvas

BACKGROUND = (36, 28, 52)
TITLE = ((255, 230, 150), (60, 40, 100))
NEW = ((220, 40, 40), (255, 255, 255))
RIM = (255, 230, 60)
LOCKED = (DISABLED, DISABLED_WORD)
COMMAND = [(70, 70, 160), (96, 96, 200), (40, 40, 110), DISABLED]
THUMB = (200, 120)
LEAN = 20
THUMB_PLACES = [(82 + 220 * i, 228) for i in range(4)]
EVENT_COLOURS = [(170, 95, 25), (40, 115, 70), (150, 60, 160), (50, 110, 190)]
FLAGS = ["", "", "ED_A;シーン回想01", "ED_A;フォトS01"]
COLUMNS = ("id INTEGER, button_name TEXT, mark_name TEXT, event_name TEXT, flags TEXT, x1 INTEGER, y1 INTEGER, "
           "x2 INTEGER, y2 INTEGER, x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER")


def area(n):
    """The hit parallelogram of thumbnail n (from 1): x1, y1 .. x4, y4, clockwise from top left."""
    x, y = THUMB_PLACES[n - 1]
    width, height = THUMB
    return (x + LEAN, y, x + width, y, x + width - LEAN, y + height, x, y + height)


def thumb_name(n):
    return "sp_graphic_thumb%02d" % n


def mark_name(n):
    return "sp_graphic_new%02d" % n


def event_name(n):
    return "ev%02d" % n


ROWS = [(n, thumb_name(n), mark_name(n), event_name(n), FLAGS[n - 1]) + area(n) for n in range(1, 5)]
# The viewer's pieces and click regions of the events beyond the screens' "ev01".
VIEWER_PIECES = [(10 + n, event_name(n), "ev%02d_a.png" % n, 0, 0, 0, 1024, 576) for n in range(2, 5)]
VOICE_EVENT, VOICE_REGION, VOICE = 3, (412, 360, 200, 120), "ev03_v1"
VIEWER_REGIONS = [(10 + VOICE_EVENT, "voice") + VOICE_REGION + (VOICE, event_name(VOICE_EVENT), 0)]


def add_content(content):
    content["special_eventgraphic"] = ROWS
    content.setdefault("__columns__", {})["special_eventgraphic"] = COLUMNS
    content["eventgraphicclick_info"] = list(content.get("eventgraphicclick_info", [])) + VIEWER_PIECES
    content["eventgraphicclick_rect"] = list(content.get("eventgraphicclick_rect", [])) + VIEWER_REGIONS


def _inside(x, y):
    """Whether (x, y) of a thumbnail picture lies in its parallelogram."""
    width, height = THUMB
    shift = LEAN * (height - y) / height
    return shift <= x < width - LEAN + shift


def _thumbnail(ui, objects, n):
    width, height = THUMB
    colour = EVENT_COLOURS[n - 1]
    light = tuple(min(255, c + 60) for c in colour)
    word = "EV %02d" % n

    def paint(canvas):
        for state, (ground, ink) in enumerate([(colour, WHITE), (light, DARK_WORD), (light, DARK_WORD), LOCKED]):
            rect = (0, height * state, width, height)
            fill(canvas, width, rect, RIM if state in (1, 2) else ground)
            if state in (1, 2):
                fill(canvas, width, (6, height * state + 4, width - 12, height - 8), ground)
            draw_word(canvas, width, rect, "LOCKED" if state == 3 else word, ink, 3)
        for y in range(4 * height):
            for x in range(width):
                if not _inside(x, y % height):
                    canvas[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes(4)
    write_canvas(os.path.join(ui, thumb_name(n) + ".png"), width, 4 * height, paint, frames=len(STATES))
    frames = [[0, height * i, width, height] for i in range(4)]
    qzobj.write(os.path.join(objects, thumb_name(n) + ".qzobj"),
                {"kind": "button", "name": thumb_name(n), "image": thumb_name(n) + ".png", "clickSound": "",
                 "normal": frames[0], "hover": frames[1], "pressed": frames[2], "disabled": frames[3]})


def _word_picture(path, size, colours, word, scale):
    width, height = size

    def paint(canvas):
        fill(canvas, width, (0, 0, width, height), colours[1])
        draw_word(canvas, width, (0, 0, width, height), word, colours[0], scale)
    write_canvas(path, width, height, paint)


def layout(ui):
    elements = [board("sp_graphic_bg", "sp_graphic_bg.png", (0, 0), (0, 0, 1024, 576)),
                board("sp_graphic_title", "sp_graphic_title.png", (312, 60), (0, 0, 400, 48))]
    for n, (x, y) in enumerate(THUMB_PLACES, start=1):
        elements.append(placed(thumb_name(n), thumb_name(n), x, y))
        elements.append(board(mark_name(n), "sp_graphic_new.png", (x + THUMB[0] - 60, y - 12), (0, 0, 56, 20)))
    elements.append(placed("sp_graphic_back", "!_back", 870, 520))
    return {"elements": elements}


def write(resource):
    """Writes the gallery's layout, buttons and pictures and the viewer's event pictures."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    event = os.path.join(resource, "Texture", "Event")
    for folder in (ui, objects, event, os.path.join(resource, "Layout")):
        os.makedirs(folder, exist_ok=True)
    write_canvas(os.path.join(ui, "sp_graphic_bg.png"), 1024, 576,
                 lambda canvas: fill(canvas, 1024, (0, 0, 1024, 576), BACKGROUND))
    _word_picture(os.path.join(ui, "sp_graphic_title.png"), (400, 48), TITLE, "GALLERY", 4)
    _word_picture(os.path.join(ui, "sp_graphic_new.png"), (56, 20), (NEW[1], NEW[0]), "NEW", 2)
    for n in range(1, len(THUMB_PLACES) + 1):
        _thumbnail(ui, objects, n)
    button(ui, objects, "sp_graphic_back", (96, 32), COMMAND, "BACK")
    qzlay.write(os.path.join(resource, "Layout", "SP_Graphic.qzlay"), layout(ui))
    for _, name, image, *_ in VIEWER_PIECES:
        n = int(name[2:])
        _event_picture(os.path.join(event, image), n)
    voices = os.path.join(resource, "Sound", "Voice")
    os.makedirs(voices, exist_ok=True)
    sounds.write_ogg(os.path.join(voices, VOICE + ".ogg"), 22050, 1, 2.0, 660)


def _event_picture(path, n):
    """The whole screen in the event's colour with "EVENT 0n"; a lighter square where a voice is."""
    colour = EVENT_COLOURS[n - 1]

    def paint(canvas):
        fill(canvas, 1024, (0, 0, 1024, 576), colour)
        draw_word(canvas, 1024, (0, 0, 1024, 576), "EVENT %02d" % n, (255, 255, 255), 8)
        if n == VOICE_EVENT:
            fill(canvas, 1024, VOICE_REGION, tuple(min(255, c + 60) for c in colour))
    write_canvas(path, 1024, 576, paint)
