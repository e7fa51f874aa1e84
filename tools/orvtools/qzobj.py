"""Writer of object files (".qzobj").

Little-endian throughout. An integer is a signed 32-bit value; a string is its UTF-8 byte
count as an integer followed by that many bytes, no terminator (an empty string is the
count 0 alone). A board is four integers: x, y, width, height of a rectangle in the sheet.

The file is the kind string ("character", "accessory", "button" or "scrollbar") followed
by the body of that kind:

character  name, image, offset (two integers as stored: the engine negates the first),
           base board, the face, eye, cheek and mouth part lists, then the back and the
           front animation lists
accessory  name, image, offset, board, animation list
button     name, image, click sound, normal, hover, pressed and disabled boards, then
           optionally the click effect string, followed by one more string
scrollbar  name, image, orientation integer (1 vertical), minimum, maximum, track, thumb
           and dragged-thumb boards

A part list is a count, then per part a reserved integer, the name, x, y (where the part
goes in the character's picture), a frame count and that many boards. An animation list
is a count, then per animation its name, x, y, a frame count and per frame a reserved
integer, the duration in updates and the frame's board.

A description is a dict, the readable form of one file:

  {"kind": "character", "name": "ミナ", "image": "mina.png", "offset": [10, 20],
   "rect": [0, 0, 64, 96],
   "face": [{"name": "smile", "x": 8, "y": 8, "frames": [[64, 0, 16, 8]]}],
   "eyes": [...], "cheeks": [...], "mouth": [...],
   "back": [{"name": "hair", "x": 0, "y": 0,
             "frames": [{"duration": 3, "rect": [0, 96, 16, 16]}]}],
   "front": []}
  {"kind": "accessory", "name": ..., "image": ..., "offset": [a, b], "rect": [...],
   "animations": [...]}
  {"kind": "button", "name": ..., "image": ..., "clickSound": "",
   "normal": [...], "hover": [...], "pressed": [...], "disabled": [...],
   "clickEffect": "拡大", "second": ""}      (clickEffect and second may be left out)
  {"kind": "scrollbar", "name": ..., "image": ..., "vertical": 1, "minimum": 0,
   "maximum": 100, "track": [...], "thumb": [...], "thumbPressed": [...]}

Parts and frames may carry "reserved" (default 0). Strings may be given as bytes to
write them unconverted.
"""
import struct

KINDS = ("character", "accessory", "button", "scrollbar")
CHARACTER_GROUPS = ("face", "eyes", "cheeks", "mouth")


def integer(value):
    return struct.pack("<i", value)


def string(text):
    data = text if isinstance(text, bytes) else text.encode("utf-8")
    return integer(len(data)) + data


def board(rect):
    x, y, width, height = rect
    return struct.pack("<iiii", x, y, width, height)


def part_list(parts):
    data = integer(len(parts))
    for part in parts:
        data += integer(part.get("reserved", 0)) + string(part["name"])
        data += integer(part.get("x", 0)) + integer(part.get("y", 0))
        frames = part.get("frames", [])
        data += integer(len(frames)) + b"".join(board(f) for f in frames)
    return data


def animation(entry):
    data = string(entry["name"]) + integer(entry.get("x", 0)) + integer(entry.get("y", 0))
    frames = entry.get("frames", [])
    data += integer(len(frames))
    for frame in frames:
        data += integer(frame.get("reserved", 0)) + integer(frame.get("duration", 0)) + board(frame["rect"])
    return data


def animation_list(animations):
    return integer(len(animations)) + b"".join(animation(a) for a in animations)


def _head(description):
    return string(description.get("name", "")) + string(description.get("image", ""))


def _offset(description):
    a, b = description.get("offset", (0, 0))
    return integer(a) + integer(b)


def _character(d):
    data = _head(d) + _offset(d) + board(d["rect"])
    for group in CHARACTER_GROUPS:
        data += part_list(d.get(group, []))
    return data + animation_list(d.get("back", [])) + animation_list(d.get("front", []))


def _accessory(d):
    return _head(d) + _offset(d) + board(d["rect"]) + animation_list(d.get("animations", []))


def _button(d):
    data = _head(d) + string(d.get("clickSound", ""))
    for state in ("normal", "hover", "pressed", "disabled"):
        data += board(d[state])
    if "clickEffect" in d:
        data += string(d["clickEffect"]) + string(d.get("second", ""))
    return data


def _scrollbar(d):
    data = _head(d) + integer(d.get("vertical", 0)) + integer(d.get("minimum", 0)) + integer(d.get("maximum", 0))
    for rect in ("track", "thumb", "thumbPressed"):
        data += board(d[rect])
    return data


_BODIES = {"character": _character, "accessory": _accessory, "button": _button, "scrollbar": _scrollbar}


def encode(description):
    """Bytes of the object file the description stands for."""
    kind = description["kind"]
    if kind not in _BODIES:
        raise ValueError("unknown object kind: %r" % (kind,))
    return string(kind) + _BODIES[kind](description)


def write(path, description):
    with open(path, "wb") as out:
        out.write(encode(description))
