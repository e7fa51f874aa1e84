"""Writer of layout files (".qzlay").

Little-endian, integers and strings as in object files (see qzobj): the element count,
then per element a reserved integer, x, y, the kind string and the body of that kind:

board      name, image file (below the texture folder's "UI" folder), then source x,
           source y, width and height
accessory  object file name below the object folder's "Accessory" folder
button     object file name below the object folder's "UI" folder, optionally followed
           by "#" and a label that renames the button
scrollbar  object file name below the object folder's "UI" folder

A description is a dict:

  {"elements": [
     {"kind": "board", "x": 10, "y": 20, "name": "bg", "image": "a.png", "rect": [0, 0, 100, 50]},
     {"kind": "accessory", "x": 0, "y": 0, "file": "star.qzobj"},
     {"kind": "button", "x": 5, "y": 5, "file": "ok.qzobj", "label": "yes"},
     {"kind": "scrollbar", "x": 900, "y": 40, "file": "bar.qzobj"}]}

An element with "file" gets the object file body, any other the board body, whatever its
kind. "label" appends "#" and the label to "file"; "file" is otherwise written as given.
Elements may carry "reserved" (default 0); "count" overrides the element count written.
"""
from .qzobj import board, integer, string


def element(entry):
    kind = entry["kind"]
    data = integer(entry.get("reserved", 0)) + integer(entry.get("x", 0)) + integer(entry.get("y", 0))
    data += string(kind)
    if "file" not in entry:
        return data + string(entry.get("name", "")) + string(entry.get("image", "")) + board(entry["rect"])
    text = entry["file"]
    if "label" in entry:
        text = text + ("#" if isinstance(text, str) else b"#") + entry["label"]
    return data + string(text)


def encode(description):
    """Bytes of the layout file the description stands for."""
    elements = description.get("elements", [])
    count = description.get("count", len(elements))
    return integer(count) + b"".join(element(e) for e in elements)


def write(path, description):
    with open(path, "wb") as out:
        out.write(encode(description))
