"""Pictures and layout pieces the sample game's screens share: PNG canvases with words of the
pixel font, buttons of four labelled states and the layout elements that place them.

A button that can stay chosen (an option, a tab, a page) is drawn chosen with its hover
picture, the same picture it shows under the pointer. Such a button gets a second, clear one
of its size over it ("over_" + its name, pointer_look and over): only its hover and pressed
pictures are drawn, in POINTER's own look with the word, so that the pointer's button stands
apart from the chosen one. Under the pointer a chosen button shows that look too: the engine
draws it with the same hover picture either way.

Letters are light on a dark ground or dark on a light one, in every state of a button. Every
word drawn on a canvas is kept in LETTERS with its ink and its ground, and the sample game
lists them next to itself as LETTERS_LIST, one word a line, tab-separated, in UTF-8:

  picture   the picture's path below the game's folder ("Resource/Texture/UI/a.png"), or its
            file name when it is written elsewhere (a movie's frame)
  state     the button state of the picture's frame that holds the word ("normal", "hover",
            "pressed", "disabled"), or "-" in a picture that is no button
  word      the word
  ink       the letters' colour, "rrggbb"
  grounds   every colour the picture has within one letter pixel of the strokes before the
            word is drawn, "rrggbbaa", separated by ","
"""
import os

from . import pixelfont, png, qzobj

WHITE = (255, 255, 255)
# A disabled button's ground and letters, dim and still readable.
DISABLED, DISABLED_WORD = (56, 56, 60), (170, 170, 170)
# Letters on a light ground.
DARK_WORD = (36, 24, 16)
# The label's colour in each button state: normal, hover, pressed, disabled.
WORD = [WHITE, (255, 255, 160), WHITE, DISABLED_WORD]
# The label's colours on a button whose hover picture is light.
LIT_WORD = [WHITE, DARK_WORD, WHITE, DISABLED_WORD]
# The pointer's look over a button that can stay chosen: dark letters on a pale blue ground in
# a blue rim, unlike every chosen look of the sample.
POINTER, POINTER_RIM, POINTER_WORD = (226, 236, 255), (40, 130, 230), DARK_WORD
POINTER_RIM_WIDTH = 2
# The four pictures of a button, one under the other.
STATES = ["normal", "hover", "pressed", "disabled"]
# Every word drawn since the list was last emptied: (picture path, state, word, ink, grounds).
LETTERS = []
LETTERS_LIST = "letters.txt"


def write_letters(out):
    """Writes LETTERS into `out`, the game's folder, as LETTERS_LIST."""
    lines = {}
    for path, state, word, ink, grounds in LETTERS:
        inside = os.path.relpath(path, out)
        name = os.path.basename(path) if inside.startswith("..") else inside.replace(os.sep, "/")
        lines["%s\t%s\t%s\t%s\t%s\n" % (name, state or "-", word, "%02x%02x%02x" % ink,
                                         ",".join("%02x%02x%02x%02x" % ground for ground in grounds))] = None
    with open(os.path.join(out, LETTERS_LIST), "w", encoding="utf-8") as listing:
        listing.writelines(lines)


class Canvas(bytearray):
    """A picture's RGBA rows, with its path and how many button states stand one under the
    other in it."""

    def __init__(self, path, width, height, frames):
        super().__init__(width * height * 4)
        self.path, self.frames = path, frames
        self.frame_height = height // frames


def write_canvas(path, width, height, paint, frames=1):
    """Writes a PNG of the size whose pixels `paint(canvas)` sets in a Canvas of RGBA rows;
    `frames` button states stand one under the other in it."""
    canvas = Canvas(path, width, height, frames)
    paint(canvas)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(canvas[y * width * 4:(y + 1) * width * 4])
    with open(path, "wb") as out:
        out.write(png.encode_rows(width, height, rows))


def fill(canvas, stride, rect, colour):
    """The rectangle, as far as it lies on the canvas, in the colour."""
    left, top, width, height = rect
    rows = len(canvas) // (stride * 4)
    right, bottom = min(left + width, stride), min(top + height, rows)
    left, top = max(left, 0), max(top, 0)
    rgba = bytes(colour if len(colour) == 4 else colour + (255,))
    for y in range(top, bottom):
        at = (y * stride + left) * 4
        canvas[at:at + (right - left) * 4] = rgba * max(right - left, 0)


def _cell_rects(cells, scale, origin, rect):
    """The pixel rectangles of the cells drawn at `scale` from `origin`, clipped to `rect`."""
    left, top, width, height = rect
    for column, row in cells:
        x, y = origin[0] + column * scale, origin[1] + row * scale
        x1, y1 = max(x, left), max(y, top)
        x2, y2 = min(x + scale, left + width), min(y + scale, top + height)
        if x1 < x2 and y1 < y2:
            yield x1, y1, x2 - x1, y2 - y1


def draw_word(canvas, stride, rect, word, colour, scale, outline=None):
    """The word centred in the rectangle, at `scale`; with `outline`, on a rim of that colour
    one letter pixel wide. Kept in LETTERS with its ground: the colours the canvas has within
    one letter pixel of its strokes."""
    if not word:
        return
    word_width, word_height = pixelfont.size(word, scale)
    origin = (rect[0] + (rect[2] - word_width) // 2, rect[1] + (rect[3] - word_height) // 2)
    strokes = pixelfont.cells(word)
    near = {(column + dx, row + dy) for column, row in strokes for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    if outline:
        for box in _cell_rects(near, scale, origin, rect):
            fill(canvas, stride, box, outline)
    grounds = set()
    for x, y, width, height in _cell_rects(near, scale, origin, rect):
        for row in range(y, y + height):
            at = (row * stride + x) * 4
            line = canvas[at:at + width * 4]
            grounds.update(tuple(line[i:i + 4]) for i in range(0, len(line), 4))
    for box in _cell_rects(strokes, scale, origin, rect):
        fill(canvas, stride, box, colour)
    state = STATES[max(origin[1], rect[1]) // canvas.frame_height] if canvas.frames == len(STATES) else ""
    LETTERS.append((canvas.path, state, word, tuple(colour), sorted(grounds)))


def picture(path, size, ground, word="", colour=WHITE, scale=2):
    width, height = size

    def paint(canvas):
        fill(canvas, width, (0, 0, width, height), ground)
        draw_word(canvas, width, (0, 0, width, height), word, colour, scale)
    write_canvas(path, width, height, paint)


def button(ui, objects, name, size, colours, word, click_sound="", scale=None, word_colours=WORD):
    """A button of four pictures one under the other (normal, hover, pressed, disabled), the
    word at `scale` (by default 2, 1 on buttons lower than 24)."""
    width, height = size
    scale = scale or (2 if height >= 24 else 1)

    def paint(canvas):
        for state in range(4):
            rect = (0, height * state, width, height)
            fill(canvas, width, rect, colours[state])
            draw_word(canvas, width, rect, word, word_colours[state], scale)
    write_canvas(os.path.join(ui, name + ".png"), width, 4 * height, paint, frames=len(STATES))
    frames = [[0, height * i, width, height] for i in range(4)]
    qzobj.write(os.path.join(objects, name + ".qzobj"),
                {"kind": "button", "name": name, "image": name + ".png", "clickSound": click_sound,
                 "normal": frames[0], "hover": frames[1], "pressed": frames[2], "disabled": frames[3]})


def pointer_look(ui, objects, name, size, word, scale=None):
    """The clear button name + "_over" of the size over the button `name`: its hover and
    pressed pictures show the word in the pointer's look, the others nothing."""
    width, height = size
    scale = scale or (2 if height >= 24 else 1)
    rim = POINTER_RIM_WIDTH

    def paint(canvas):
        for state in (1, 2):
            rect = (0, height * state, width, height)
            fill(canvas, width, rect, POINTER_RIM)
            fill(canvas, width, (rim, height * state + rim, width - 2 * rim, height - 2 * rim), POINTER)
            draw_word(canvas, width, rect, word, POINTER_WORD, scale)
    over = name + "_over"
    write_canvas(os.path.join(ui, over + ".png"), width, 4 * height, paint, frames=len(STATES))
    frames = [[0, height * i, width, height] for i in range(4)]
    qzobj.write(os.path.join(objects, over + ".qzobj"),
                {"kind": "button", "name": over, "image": over + ".png", "clickSound": "",
                 "normal": frames[0], "hover": frames[1], "pressed": frames[2], "disabled": frames[3]})


def over(element):
    """The layout element of the pointer's look (pointer_look) over a placed button, to
    follow it in the layout so that it is drawn above it."""
    file = element["file"][:-len(".qzobj")] + "_over"
    return placed(file, "over_" + element["label"], element["x"], element["y"])


def placed(file, label, x, y):
    return {"kind": "button", "x": x, "y": y, "file": file + ".qzobj", "label": label}


def board(name, image, at, rect):
    return {"kind": "board", "x": at[0], "y": at[1], "name": name, "image": image, "rect": list(rect)}
