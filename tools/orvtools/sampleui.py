"""Pictures and layout pieces the sample game's screens share: PNG canvases with words of the
pixel font, buttons of four labelled states and the layout elements that place them."""
import os
import struct
import zlib

from . import pixelfont, png, qzobj

WHITE = (255, 255, 255)
# The label's colour in each button state: normal, hover, pressed, disabled.
WORD = [(255, 255, 255), (255, 255, 160), (255, 255, 255), (150, 150, 150)]


def write_canvas(path, width, height, paint):
    """Writes a PNG of the size whose pixels `paint(canvas)` sets in a bytearray of RGBA rows."""
    canvas = bytearray(width * height * 4)
    paint(canvas)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(canvas[y * width * 4:(y + 1) * width * 4])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + png._chunk(b"IHDR", header) +
                  png._chunk(b"IDAT", zlib.compress(bytes(rows))) + png._chunk(b"IEND", b""))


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


def draw_word(canvas, stride, rect, word, colour, scale):
    """The word centred in the rectangle, at `scale`."""
    if not word:
        return
    left, top, width, height = rect
    word_width, word_height = pixelfont.size(word, scale)
    x0, y0 = left + (width - word_width) // 2, top + (height - word_height) // 2
    inked = pixelfont.inked(word, scale, x0, y0)
    rgba = bytes(colour + (255,))
    for y in range(max(top, y0), min(top + height, y0 + word_height)):
        for x in range(max(left, x0), min(left + width, x0 + word_width)):
            if inked(x, y):
                at = (y * stride + x) * 4
                canvas[at:at + 4] = rgba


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
    write_canvas(os.path.join(ui, name + ".png"), width, 4 * height, paint)
    frames = [[0, height * i, width, height] for i in range(4)]
    qzobj.write(os.path.join(objects, name + ".qzobj"),
                {"kind": "button", "name": name, "image": name + ".png", "clickSound": click_sound,
                 "normal": frames[0], "hover": frames[1], "pressed": frames[2], "disabled": frames[3]})


def placed(file, label, x, y):
    return {"kind": "button", "x": x, "y": y, "file": file + ".qzobj", "label": label}


def board(name, image, at, rect):
    return {"kind": "board", "x": at[0], "y": at[1], "name": name, "image": image, "rect": list(rect)}
