"""The list of the sample game's content, written next to the game as LIST: every name the
game can ask its content for, one a line, "kind<TAB>name" in UTF-8, sorted:

file   a file below the resource folder, its path with "/" separators ("Texture/UI/a.png")
child  a child of one of the layouts: a board's name, a button's label or its object's name
table  a table of the game database or of the save database's template

The tests walk the game and compare the names the engine looks up with this list.
"""
import os
import sqlite3
import struct

LIST = "content.txt"
DATABASES = ["gamedata.qzed", "savedata.qzed"]
# Layout elements whose body is an object file; every other kind is a board.
OBJECT_FOLDERS = {"button": "UI", "scrollbar": "UI", "accessory": "Accessory"}


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def integer(self):
        value, = struct.unpack_from("<i", self.data, self.at)
        self.at += 4
        return value

    def string(self):
        count = self.integer()
        text = self.data[self.at:self.at + max(count, 0)]
        self.at += max(count, 0)
        return text.decode("utf-8")


def _object_name(resource, folder, file):
    path = os.path.join(resource, "Object", folder, file)
    if not os.path.isfile(path):
        return ""
    with open(path, "rb") as source:
        reader = _Reader(source.read())
    reader.string()
    return reader.string()


def layout_children(resource, path):
    """The names of the children of the layout file at `path`."""
    with open(path, "rb") as source:
        reader = _Reader(source.read())
    names = []
    for _ in range(reader.integer()):
        reader.integer(), reader.integer(), reader.integer()
        kind = reader.string()
        if kind not in OBJECT_FOLDERS:
            names.append(reader.string())
            reader.string()
            reader.at += 16
            continue
        file, _, label = reader.string().partition("#")
        names.append(label or _object_name(resource, OBJECT_FOLDERS[kind], file))
    return [name for name in names if name]


def _files(resource):
    for folder, _, files in os.walk(resource):
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), resource).replace(os.sep, "/")


def _tables(program):
    for name in DATABASES:
        connection = sqlite3.connect(os.path.join(program, name))
        try:
            yield from (row[0] for row in connection.execute("select name from sqlite_master where type = 'table'"))
        finally:
            connection.close()


def entries(out, program):
    resource = os.path.join(out, "Resource")
    found = set()
    for file in _files(resource):
        found.add(("file", file))
        if file.lower().endswith(".qzlay"):
            found.update(("child", name) for name in layout_children(resource, os.path.join(resource, file)))
    found.update(("table", name) for name in _tables(program))
    return sorted(found)


def write(out, program):
    """Writes the list into `out`, the game's folder, for the resource folder's files (packed
    ones stay beside their packs) and the databases in `program`."""
    with open(os.path.join(out, LIST), "w", encoding="utf-8") as listing:
        for kind, name in entries(out, program):
            listing.write("%s\t%s\n" % (kind, name))
