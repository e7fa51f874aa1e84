#!/usr/bin/env python3
"""Writer of the settings file: "Preference.xml" and its inverted twin "pf.dat".

The file is an XML archive in the form of Boost.Serialization's XML output archive:
declaration, document type, the root `boost_serialization` and inside it the fourteen
records, then an optional `TitleSceneName`. Elements are named after the members with the first letter in upper case;
texts are code page 932; colours are hexadecimal; lists hold `count`, `item_version`
(archive versions above 3 only) and one `item` per entry. A type's first element
carries `class_id`, `tracking_level` and `version`, as the library writes them.
"""
import argparse
import copy
import os
import sys

INT, UINT, TEXT, COLOUR = "int", "uint", "text", "colour"

FONT = [("Name", TEXT), ("Size", INT), ("ForeColor", COLOUR), ("ShadowColor", COLOUR),
        ("LineColor", COLOUR), ("WithShadow", INT), ("WithLine", INT)]
POINT = [("X", INT), ("Y", INT)]
SIZE = [("Width", INT), ("Height", INT)]

# Each record type: its name (for the class numbering) and its elements in file order.
TYPES = {
    "Font": FONT, "Point": POINT, "Size": SIZE,
    "Window": [("Size", "Size"), ("Title", TEXT)],
    "Save": [("ThumnailSize", "Size")],
    "System": [
        ("Window", "Window"), ("CompanyName", TEXT), ("ProductName", TEXT), ("Version", INT),
        ("DiskName", TEXT), ("AutoMode", TEXT), ("SkipMode", TEXT), ("JumpMode", TEXT),
        ("Save", "Save"), ("GameHeroineName", INT), ("GameFps", INT), ("CursorArrow", TEXT),
        ("CursorHand", TEXT), ("CursorIBeam", TEXT), ("AlreadyReadTextDelimiter", TEXT),
        ("StartSceneName", TEXT), ("StartScriptFile", TEXT), ("Pack", INT), ("DebugWindow", INT),
        ("SaveDataCrypt", INT), ("GameDataCrypt", INT), ("CgClick", TEXT),
        ("ScreenExchangeSe", TEXT), ("SaveLoadSe", TEXT), ("DialogSe", TEXT),
        ("SelectBoxSe", TEXT), ("OpeningMovieName", TEXT), ("DayFlagName", TEXT),
        ("RouteFlagName", TEXT), ("DefaultFont", "Font")],
    "Position": [(name, "Point") for name in (
        "BackgroundLower", "BackgroundUpper", "EffectLower", "CharacterLeftOut",
        "CharacterRightOut", "CharacterLeft", "CharacterRight", "CharacterCenterLeft",
        "CharacterCenterRight", "CharacterCenter", "Character01", "Character02", "Character03",
        "Character04", "EventLower", "EventUpper", "EffectUpper", "FaceLower", "FaceUpper",
        "EffectFace", "Mostfront")],
    "Select": [("Font", "Font")],
    "Tips": [("Object", TEXT), ("WordFont", "Font"), ("WordPoint", "Point"),
             ("ExplainFont", "Font"), ("ExplainPoint", "Point"), ("OpenSEFile", TEXT),
             ("CloseSEFile", TEXT), ("TextBoxColor", COLOUR)],
    "Messages": [("End", TEXT), ("Save", TEXT), ("Title", TEXT), ("Load", TEXT),
                 ("ConfigSave", TEXT), ("ConfigReset", TEXT), ("OverWrite", TEXT)],
    "Dialog": [("Object", TEXT), ("Position", "Point"), ("Font", "Font"),
               ("Messages", "Messages"), ("Se", TEXT)],
    "Voice": [("MouseThresholdLow", INT), ("MouseThresholdHigh", INT),
              ("CharacterVoiceName", ("list", TEXT))],
    "BgmItem": [("Name", TEXT), ("LoopStart", UINT), ("LoopEnd", UINT)],
    "Bgm": [("Bgm", ("list", "BgmItem"))],
    "TextBoxItem": [("Type", TEXT), ("Font", "Font"), ("TextPosition", "Point"),
                    ("NameFont", "Font"), ("NamePosition", "Point"), ("Object", TEXT),
                    ("IsSlide", INT), ("IconFile", TEXT), ("IconPosition", "Point")],
    "TextBox": [("TextBox", ("list", "TextBoxItem"))],
    "Place": [("Font", "Font"), ("TextPosition", "Point"), ("Object05", TEXT),
              ("Object10", TEXT), ("Object15", TEXT)],
    "History": [("NameFont", "Font"), ("WordFont", "Font")],
    "Skinship": [("Object", TEXT), ("StartSe", TEXT), ("ClickSe", TEXT)],
    "Special": [("MemoryNameFont", "Font"), ("MemoryExplainFont", "Font"),
                ("MemorySelectColor", COLOUR), ("VoiceInformationFont", "Font")],
    "Config": [("ExplainFont", "Font"), ("CharacterCount", INT)],
    "TextEdit": [("Font", "Font"), ("TextureFile", TEXT), ("BaseUV", "Point"),
                 ("BaseSize", "Size")],
}
# The optional element after the records.
TITLE_SCENE = "TitleSceneName"
RECORDS = ["System", "Position", "Select", "Tips", "Dialog", "Voice", "Bgm", "TextBox",
           "Place", "History", "Skinship", "Special", "Config", "TextEdit"]
ARCHIVE_VERSION = 17


def font(name, size, fore=0xFFFFFFFF, shadow=0xFF000000, line=0xFF202020, with_shadow=1,
         with_line=1):
    return {"Name": name, "Size": size, "ForeColor": fore, "ShadowColor": shadow,
            "LineColor": line, "WithShadow": with_shadow, "WithLine": with_line}


def point(x, y):
    return {"X": x, "Y": y}


def text_box(kind, slide):
    return {"Type": kind, "Font": font("メイリオ", 22), "TextPosition": point(180, 470),
            "NameFont": font("メイリオ", 20, fore=0xFFFFE0A0), "NamePosition": point(160, 430),
            "Object": "TextBox_" + kind, "IsSlide": slide, "IconFile": "WaitIcon",
            "IconPosition": point(960, 540)}


def sample():
    """A complete settings tree: every element of the fourteen records has a value."""
    positions = ["BackgroundLower", "BackgroundUpper", "EffectLower", "CharacterLeftOut",
                 "CharacterRightOut", "CharacterLeft", "CharacterRight", "CharacterCenterLeft",
                 "CharacterCenterRight", "CharacterCenter", "Character01", "Character02",
                 "Character03", "Character04", "EventLower", "EventUpper", "EffectUpper",
                 "FaceLower", "FaceUpper", "EffectFace", "Mostfront"]
    return {
        "System": {
            "Window": {"Size": {"Width": 1024, "Height": 576}, "Title": "Orvane サンプル"},
            "CompanyName": "Orvane", "ProductName": "Sample", "Version": 100, "DiskName": "",
            "AutoMode": "AutoMode", "SkipMode": "SkipMode", "JumpMode": "JumpMode",
            "Save": {"ThumnailSize": {"Width": 160, "Height": 90}},
            "GameHeroineName": 0, "GameFps": 60, "CursorArrow": "cursor_arrow.png",
            "CursorHand": "cursor_hand.png", "CursorIBeam": "cursor_ibeam.png",
            "AlreadyReadTextDelimiter": "", "StartSceneName": "", "StartScriptFile": "",
            "Pack": 0, "DebugWindow": 0, "SaveDataCrypt": 0, "GameDataCrypt": 0,
            "CgClick": "CgClick", "ScreenExchangeSe": "se_exchange", "SaveLoadSe": "se_save",
            "DialogSe": "se_dialog", "SelectBoxSe": "se_select", "OpeningMovieName": "opening",
            "DayFlagName": "日付", "RouteFlagName": "ルート",
            "DefaultFont": font("メイリオ", 20)},
        "Position": {name: point(0, 0) for name in positions},
        "Select": {"Font": font("メイリオ", 24)},
        "Tips": {"Object": "Tips", "WordFont": font("メイリオ", 22), "WordPoint": point(20, 16),
                 "ExplainFont": font("メイリオ", 18), "ExplainPoint": point(20, 56),
                 "OpenSEFile": "se_open", "CloseSEFile": "se_close", "TextBoxColor": 0xFF4080FF},
        "Dialog": {"Object": "Dialog", "Position": point(312, 220), "Font": font("メイリオ", 22),
                   "Messages": {"End": "ゲームを終了しますか？", "Save": "セーブしますか？",
                                "Title": "タイトルに戻りますか？", "Load": "ロードしますか？",
                                "ConfigSave": "設定を保存しますか？",
                                "ConfigReset": "設定を初期値に戻しますか？",
                                "OverWrite": "上書きしますか？"},
                   "Se": "se_dialog"},
        "Voice": {"MouseThresholdLow": 2000, "MouseThresholdHigh": 8000,
                  "CharacterVoiceName": ["ヒロイン", "友人"]},
        "Bgm": {"Bgm": [{"Name": "bgm01", "LoopStart": 0, "LoopEnd": 0},
                        {"Name": "bgm02", "LoopStart": 0, "LoopEnd": 1}]},
        "TextBox": {"TextBox": [text_box("dialogue", 1), text_box("monologue", 0)]},
        "Place": {"Font": font("メイリオ", 28), "TextPosition": point(40, 40),
                  "Object05": "Place05", "Object10": "Place10", "Object15": "Place15"},
        "History": {"NameFont": font("メイリオ", 20), "WordFont": font("メイリオ", 20)},
        "Skinship": {"Object": "Skinship", "StartSe": "se_start", "ClickSe": "se_click"},
        "Special": {"MemoryNameFont": font("メイリオ", 20),
                    "MemoryExplainFont": font("メイリオ", 18), "MemorySelectColor": 0xFFFFC040,
                    "VoiceInformationFont": font("メイリオ", 18)},
        "Config": {"ExplainFont": font("メイリオ", 18), "CharacterCount": 2},
        "TextEdit": {"Font": font("メイリオ", 22), "TextureFile": "UI\\textedit.png",
                     "BaseUV": point(0, 0), "BaseSize": {"Width": 400, "Height": 40}},
    }


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


class _Writer:
    def __init__(self, archive_version):
        self.archive_version = archive_version
        self.class_ids = {}
        self.lines = []

    def _start(self, name, type_key, depth):
        attributes = ""
        if type_key not in self.class_ids:
            self.class_ids[type_key] = len(self.class_ids)
            attributes = ' class_id="%d" tracking_level="0" version="0"' % self.class_ids[type_key]
        self.lines.append("\t" * depth + "<%s%s>" % (name, attributes))

    def _leaf(self, name, text, depth):
        self.lines.append("\t" * depth + "<%s>%s</%s>" % (name, text, name))

    def value(self, name, kind, value, depth):
        if kind in (INT, UINT):
            self._leaf(name, str(int(value)), depth)
        elif kind == TEXT:
            self._leaf(name, escape(value), depth)
        elif kind == COLOUR:
            self._leaf(name, value if isinstance(value, str) else "%08X" % value, depth)
        elif isinstance(kind, tuple):
            self._start(name, kind, depth)
            self._leaf("count", str(len(value)), depth + 1)
            if self.archive_version > 3:
                self._leaf("item_version", "0", depth + 1)
            for item in value:
                self.value("item", kind[1], item, depth + 1)
            self.lines.append("\t" * depth + "</%s>" % name)
        else:
            self._start(name, kind, depth)
            for child, child_kind in TYPES[kind]:
                self.value(child, child_kind, value[child], depth + 1)
            self.lines.append("\t" * depth + "</%s>" % name)


def to_xml(tree, archive_version=ARCHIVE_VERSION, newline="\r\n"):
    """The settings file's bytes (code page 932) for a complete tree."""
    writer = _Writer(archive_version)
    for record in RECORDS:
        writer.value(record, record, tree[record], 0)
    # A game without a title screen of its own names the scene that stands in for it.
    if tree.get(TITLE_SCENE):
        writer.value(TITLE_SCENE, TEXT, tree[TITLE_SCENE], 0)
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>',
             "<!DOCTYPE boost_serialization>",
             '<boost_serialization signature="serialization::archive" version="%d">'
             % archive_version] + writer.lines + ["</boost_serialization>", ""]
    return newline.join(lines).encode("cp932")


def invert(data):
    return bytes(b ^ 0xFF for b in data)


def apply_setting(tree, assignment):
    """Sets one value from "System.Window.Title=text"; list items by index ("Bgm.Bgm.0.Name").

    Numbers are converted; colours are kept as the text given, so that any spelling can
    be written."""
    path, _, text = assignment.partition("=")
    parts = path.split(".")
    kind, parent, key = parts[0], tree, parts[0]
    for part in parts[1:]:
        parent = parent[key]
        if isinstance(kind, tuple):
            kind, key = kind[1], int(part)
        else:
            kind, key = dict(TYPES[kind])[part], part
    parent[key] = int(text) if kind in (INT, UINT) else text
    return tree


def write(folder, tree, inverted=False, plain=True, archive_version=ARCHIVE_VERSION):
    """Writes "Preference.xml" and/or "pf.dat" into `folder`."""
    data = to_xml(tree, archive_version)
    os.makedirs(folder, exist_ok=True)
    if plain:
        with open(os.path.join(folder, "Preference.xml"), "wb") as out:
            out.write(data)
    if inverted:
        with open(os.path.join(folder, "pf.dat"), "wb") as out:
            out.write(invert(data))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder to write the settings file into")
    parser.add_argument("--pf", action="store_true", help='also write the inverted "pf.dat"')
    parser.add_argument("--pf-only", action="store_true", help='write only "pf.dat"')
    parser.add_argument("--archive-version", type=int, default=ARCHIVE_VERSION)
    parser.add_argument("--set", action="append", default=[], metavar="PATH=VALUE",
                        help="change one value of the sample, e.g. System.GameFps=30")
    args = parser.parse_args(argv)
    tree = copy.deepcopy(sample())
    for assignment in args.set:
        apply_setting(tree, assignment)
    write(args.out, tree, inverted=args.pf or args.pf_only, plain=not args.pf_only,
          archive_version=args.archive_version)


if __name__ == "__main__":
    sys.exit(main())
