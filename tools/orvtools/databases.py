"""Writers of the save-database template and of the game database (SQLite 3).

Columns read or written by position (`systemdata`, `playdata`) are created in that
order. Text is stored as SQLite text; the engine converts it to its own code page.
A scrambled file ("sd.dat", "gd.dat") is the plain database with every byte inverted.
"""
import os
import sqlite3
import tempfile

SAVE_TABLES = {
    "systemdata": (
        "id INTEGER PRIMARY KEY, version INTEGER, lastsaveid INTEGER, lastquicksaveid INTEGER, "
        "messagespeed INTEGER, automodespeed INTEGER, skipmode INTEGER, jumpmode INTEGER, "
        "selectstop INTEGER, fullscreen INTEGER, heroinefacevisible INTEGER, cursorautomode INTEGER, "
        "designcursor INTEGER, screenfade INTEGER, bgmvolume INTEGER, sevolume INTEGER, "
        "voicevolume INTEGER, voicebgmcontrol INTEGER"),
    "charactervoicedata": "name TEXT PRIMARY KEY, play INTEGER",
    "systemvariable": "name TEXT PRIMARY KEY, value INTEGER",
    "keyvalue": "key TEXT PRIMARY KEY, value TEXT",
    "alreadyreaddata": "scriptfile TEXT, scriptline INTEGER, value INTEGER",
    "playdata": (
        "id INTEGER PRIMARY KEY, reserved INTEGER, scriptfile TEXT, scriptline INTEGER, "
        "savedate TEXT, spare2 INTEGER, spare1 INTEGER, familyname TEXT, firstname TEXT, "
        "spare3 INTEGER, spare4 INTEGER, eventgraphic TEXT, jumplocked INTEGER, ifresult INTEGER, "
        "day INTEGER, route INTEGER, textboxname TEXT"),
    "playvariable": "playdata_id INTEGER, name TEXT, value INTEGER",
    "objectdata": (
        "id INTEGER PRIMARY KEY AUTOINCREMENT, playdata_id INTEGER, layer INTEGER, type TEXT, "
        "name TEXT, alpha INTEGER, x INTEGER, y INTEGER, faceindex INTEGER, cheekindex INTEGER, "
        "cheekvisible INTEGER, offsetx INTEGER, offsety INTEGER, colorlefttop INTEGER, "
        "colorleftbottom INTEGER, colorrighttop INTEGER, colorrightbottom INTEGER"),
    "accessorydata": (
        "playdata_id INTEGER, objectdata_id INTEGER, jumpfile TEXT, jumpblock TEXT, "
        "movex REAL, movey REAL, startx INTEGER, starty INTEGER"),
    "animationdata": (
        "playdata_id INTEGER, layer INTEGER, name TEXT, visible INTEGER, loop INTEGER, "
        "play INTEGER, objectdata_id INTEGER, animindex INTEGER, upper INTEGER, "
        "colorlefttop INTEGER, colorleftbottom INTEGER, colorrighttop INTEGER, colorrightbottom INTEGER"),
    "sounddata": "playdata_id INTEGER, filename TEXT, type INTEGER, loop INTEGER",
    "effectdata": "playdata_id INTEGER, position TEXT, classname TEXT, argument TEXT",
    "waitingcommand": "playdata_id INTEGER, commandorder INTEGER, time INTEGER, name TEXT, argument TEXT",
}

# The template's options: version 0, no saves yet, then the player's defaults.
DEFAULT_SYSTEMDATA = (0, 0, 0, 0, 2, 1, 0, 1, 1, 0, 1, 0, 0, 1, 3, 3, 3, 1)

GAME_TABLES = {
    "systemvariable": "name TEXT, value INTEGER",
    "keyvalue": "key TEXT, value TEXT",
    "playvariable": "name TEXT, value INTEGER",
    "tips": "kanatype INTEGER, kana TEXT, word TEXT, explain TEXT, variablename TEXT",
    "special_eventgraphic": "event_name TEXT",
    "special_subscenario_item": "flag_name TEXT, is_memory INTEGER, achivement TEXT",
    "effect": "name TEXT, issave INTEGER, isexchange INTEGER, isskip INTEGER",
}


def _write(path, tables, rows, invert):
    """Creates `tables` ({name: columns}) holding `rows` ({name: [tuple]}) at `path`."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, plain = tempfile.mkstemp(dir=folder, suffix=".tmp")
    os.close(fd)
    os.remove(plain)
    try:
        db = sqlite3.connect(plain)
        with db:
            for name, columns in tables.items():
                db.execute("CREATE TABLE %s (%s)" % (name, columns))
            for name, table_rows in rows.items():
                for row in table_rows:
                    marks = ",".join("?" * len(row))
                    db.execute("INSERT INTO %s VALUES (%s)" % (name, marks), tuple(row))
        db.close()
        with open(plain, "rb") as f:
            data = f.read()
    finally:
        if os.path.exists(plain):
            os.remove(plain)
    if invert:
        data = bytes(b ^ 0xFF for b in data)
    with open(path, "wb") as f:
        f.write(data)


def write_save_template(path, systemdata=DEFAULT_SYSTEMDATA, voices=(), invert=False):
    """Every table of the save database; one systemdata row and a row per voice switch
    (name, play)."""
    if len(systemdata) != 18:
        raise ValueError("systemdata has 18 columns")
    rows = {"systemdata": [tuple(systemdata)], "charactervoicedata": [tuple(v) for v in voices]}
    _write(path, SAVE_TABLES, rows, invert)


def write_game_database(path, content=None, invert=False):
    """The content tables; `content` maps a table name to its rows. Tables not in
    GAME_TABLES take their columns from `content["__columns__"][name]`."""
    content = dict(content or {})
    tables = dict(GAME_TABLES)
    tables.update(content.pop("__columns__", {}))
    _write(path, tables, content, invert)
