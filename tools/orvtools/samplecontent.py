"""The list of the sample game's content, written next to the game as LIST: every name the
game can ask its content for, one a line, "kind<TAB>name" in UTF-8, sorted:

file    a file below the resource folder, its path with "/" separators ("Texture/UI/a.png")
child   a child of one of the layouts: a board's name, a button's label or its object's name,
        then the layout files that hold it, "|" between them
table   a table of the game database or of the save database's template
row     a row of the game database that the game asks for by a key, "table<TAB>column=value"
unused  "unused<TAB>why<TAB>" and one of the names above: content that a walk through the
        game does not reach, and why it is shipped all the same

The tests walk the game and compare the names the engine looks up with this list: a name
looked up and not listed is missing, a name listed and never looked up (a child counts as
looked up when its layout was loaded) is unused, unless it is marked so here.
"""
import fnmatch
import os
import sqlite3
import struct

LIST = "content.txt"
DATABASES = ["gamedata.qzed", "savedata.qzed"]
# Layout elements whose body is an object file; every other kind is a board.
OBJECT_FOLDERS = {"button": "UI", "scrollbar": "UI", "accessory": "Accessory"}
# The game database's tables that the game reads a row of by a key, and the key columns.
ROW_KEYS = {
    "ending": ["name"],
    "history": ["name"],
    "tips": ["kanatype"],
    "blog": ["character_id"],
    # (by flag name too, for its achievement: every flag set asks so, in the table or not)
    "special_subscenario_item": ["type"],
    "skinship": ["name"],
    # (the click areas of a viewer's page too, by event and page: a page may have none)
    "eventgraphicclick_info": ["eventname"],
    "special_voice_character": ["voice_name"],
    "special_voice_menu": ["character_id"],
    "special_voice_vol": ["character_id"],
}
# Content a walk through the game leaves alone on purpose: (pattern over "kind<TAB>name",
# the reason). Patterns match file names in any letter case.
ROUTES = "the walk plays the first route; the other two play the same way"
RECOLLECTIONS = ("the walk opens one recollection from the first tab of the lists; the other recollections and "
                 "the second tabs work the same way")
BATTLES = "the walk fights the second battle; the others and their partners' pictures work the same way"
VARIANTS = ("an effect's pictures and sounds for the characters, kinds and outcomes that the walked "
            "scenes do not show")
ROOMS = "the engine's music and voice rooms, which the extras menu offers but the walk does not open"
VIEWER = "the gallery viewer's pages of the pictures the walk does not view"
BLOGS = ("the blogs of the other routes' characters, and the pictures of blog entries, which show when an "
         "entry is opened")
STAGE_TESTS = "a layout and an animation that the engine's stage tests load from this game; no screen names them"
UNUSED = [
    ("file\tscenario/route_[bc].qz", ROUTES),
    ("file\tsound/voice/sel_voice[23].ogg", ROUTES),
    ("file\tscenario/memory_0[2-9].qz", RECOLLECTIONS),
    ("file\tscenario/memory_1?.qz", RECOLLECTIONS),
    ("file\ttexture/ui/sp_memory_ch1a.png", RECOLLECTIONS),
    ("file\ttexture/ui/sp_secret_ch1a.png", RECOLLECTIONS),
    ("row\tspecial_subscenario_item\ttype=1", RECOLLECTIONS),
    ("file\tscenario/sub_*.qz", RECOLLECTIONS),
    ("file\tscenario/vs_battle0[13].qz", BATTLES),
    ("file\tsound/voice/vs_hover0[13].ogg", BATTLES),
    ("file\tsound/voice/vs_start0[13].ogg", BATTLES),
    ("file\tsound/se/vs_se_0[1345678].ogg", BATTLES),
    ("file\tsound/se/vs_se_09.ogg", BATTLES),
    ("file\ttexture/animation/lovech0[345789].*", BATTLES),
    ("file\ttexture/effect/バトル/sp_vs_0[13-9].png", BATTLES),
    ("file\ttexture/effect/バトル/sp_vs_round3.png", BATTLES),
    ("file\ttexture/effect/キャラ上昇/chara*icon_0[3-9].png", VARIANTS),
    ("file\ttexture/effect/キャラ上昇/charadownicon_01.png", VARIANTS),
    ("file\ttexture/effect/好感度上昇/koukan_up_ch0[2-9].png", VARIANTS),
    ("file\ttexture/effect/好感度上昇/koukan_up_ch1?.png", VARIANTS),
    ("file\ttexture/effect/ルート好感度/hito_*", VARIANTS),
    ("file\ttexture/effect/ルート好感度/neko_*", VARIANTS),
    ("file\ttexture/effect/シルエット/heishi0[123].png", VARIANTS),
    ("file\ttexture/effect/シルエット/murabito*", VARIANTS),
    ("file\ttexture/effect/シルエット/ookami*", VARIANTS),
    ("file\ttexture/effect/グルーミング/bad.png", VARIANTS),
    ("file\ttexture/effect/キラキラ/mouse_00.png", VARIANTS),
    ("file\tsound/se/se_cat_3.ogg", VARIANTS),
    ("file\tsound/se/se_human_3.ogg", VARIANTS),
    ("file\tsound/se/s_se_002b.ogg", VARIANTS),
    ("file\tsound/se/se_03_011.ogg", VARIANTS),
    ("file\tlayout/sp_sound.qzlay", ROOMS),
    ("file\tlayout/sp_voice.qzlay", ROOMS),
    ("file\tobject/ui/sp_sound_*", ROOMS),
    ("file\tobject/ui/sp_voice_*", ROOMS),
    ("file\ttexture/ui/sp_sound_*", ROOMS),
    ("file\ttexture/ui/sp_voice_*", ROOMS),
    ("file\ttexture/background/sp_voice_bg*", ROOMS),
    ("file\tobject/character/sample_friend.qzobj", ROOMS),
    ("file\ttexture/character/sample_friend.png", ROOMS),
    ("file\tsound/bgm/sp_track*", ROOMS),
    ("file\tsound/voice/vo_[ab]0*", ROOMS),
    ("child\tsp_sound_*", ROOMS),
    ("child\tsp_voice_*", ROOMS),
    ("child\tover_sp_sound_*", ROOMS),
    ("child\tover_sp_voice_*", ROOMS),
    ("table\tspecial_sound", ROOMS),
    ("table\tspecial_voice_*", ROOMS),
    ("row\tspecial_voice_*", ROOMS),
    ("file\ttexture/event/ev0[124]_*", VIEWER),
    ("file\tsound/voice/ev01_v*", VIEWER),
    ("row\teventgraphicclick_info\teventname=ev0[124]", VIEWER),
    ("file\tlayout/photo_ch0[23].qzlay", BLOGS),
    ("file\tobject/ui/blog_scroll_ch0[23].qzobj", BLOGS),
    ("child\tblog_scroll_ch0[23]", BLOGS),
    ("file\ttexture/ui/blog_[abc][0-9][0-9].png", BLOGS),
    ("file\ttexture/ui/blog_heading[23].png", BLOGS),
    ("file\ttexture/ui/blog_list_[bc].png", BLOGS),
    ("row\tblog\tcharacter_id=[12]", BLOGS),
    ("file\tsound/voice/sys_config.ogg", "the title's voice for its option button, which the walk does not press"),
    ("file\tsound/bgm/wvtqd_ed.ogg", "the menus' music once an ending has been seen, from the next start on"),
    ("file\tsound/se/s_se_01.ogg", BATTLES),
    ("file\tlayout/sample_stage.qzlay", STAGE_TESTS),
    ("file\tobject/ui/sample_*", STAGE_TESTS),
    ("file\ttexture/ui/sample_*", STAGE_TESTS),
    ("file\ttexture/animation/sparkle.*", STAGE_TESTS),
    ("child\t#quit", STAGE_TESTS),
    ("child\t#start", STAGE_TESTS),
    ("child\tpanel", STAGE_TESTS),
    ("child\tscroll", STAGE_TESTS),
    ("child\tstar", STAGE_TESTS),
    ("table\tsqlite_sequence", "SQLite's own table in the save template"),
]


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


def _rows(program):
    """The keys of the game database's rows that the game asks for by key."""
    connection = sqlite3.connect(os.path.join(program, DATABASES[0]))
    try:
        tables = {row[0] for row in connection.execute("select name from sqlite_master where type = 'table'")}
        for table, columns in ROW_KEYS.items():
            if table not in tables:
                continue
            for column in columns:
                for value, in connection.execute("select distinct [%s] from [%s]" % (column, table)):
                    if value is not None:
                        yield "%s\t%s=%s" % (table, column, value)
    finally:
        connection.close()


def entries(out, program):
    """(kind, name, what follows the name) of every listed name."""
    resource = os.path.join(out, "Resource")
    found = set()
    layouts = {}
    for file in _files(resource):
        found.add(("file", file, ""))
        if file.lower().endswith(".qzlay"):
            for name in layout_children(resource, os.path.join(resource, file)):
                layouts.setdefault(name, set()).add(file)
    found.update(("child", name, "|".join(sorted(files))) for name, files in layouts.items())
    found.update(("table", name, "") for name in _tables(program))
    found.update(("row", name, "") for name in _rows(program))
    return sorted(found)


def _unused_reason(kind, name):
    for pattern, reason in UNUSED:
        if fnmatch.fnmatchcase(("%s\t%s" % (kind, name)).lower(), pattern.lower()):
            return reason
    return None


def write(out, program):
    """Writes the list into `out`, the game's folder, for the resource folder's files (packed
    ones stay beside their packs) and the databases in `program`."""
    with open(os.path.join(out, LIST), "w", encoding="utf-8") as listing:
        marks = []
        for kind, name, more in entries(out, program):
            listing.write("%s\t%s%s\n" % (kind, name, "\t" + more if more else ""))
            reason = _unused_reason(kind, name)
            if reason:
                marks.append("unused\t%s\t%s\t%s\n" % (reason, kind, name))
        listing.writelines(marks)
