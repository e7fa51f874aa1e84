"""The sample game folder: base folder with the executable's folder and the resources."""
import copy
import os

from . import databases
from . import pack as packfile
from . import settingsfile

PROGRAM = "Program"
RESOURCE_FOLDERS = ["Movie", "Object", "Scenario", "Sound", "Texture", "Layout"]
# Movies are always loose files; the other resource folders can be packed.
PACKED_FOLDERS = ["Object", "Scenario", "Sound", "Texture", "Layout"]

VOICES = [("chr_a", 1), ("chr_b", 1), ("Other", 1)]

GAME_CONTENT = {
    "systemvariable": [("シーン回想01", 0), ("ED_A", 0), ("フォトS01", 0)],
    "keyvalue": [("lastfirstname", ""), ("lastfamilyname", "")],
    "playvariable": [("day", 0), ("route", 0), ("フォト01", 0)],
    "tips": [(1, "あお", "青", "空の色。", "TIPS_青")],
    "special_eventgraphic": [("ev01",)],
    "special_subscenario_item": [("sub01", 0, "")],
}


def settings(pack=0):
    tree = copy.deepcopy(settingsfile.sample())
    system = tree["System"]
    system["Window"]["Title"] = "Orvane サンプル"
    system["Window"]["Size"] = {"Width": 1024, "Height": 576}
    system["GameFps"] = 60
    system["DebugWindow"] = 0
    system["StartSceneName"] = ""
    system["Pack"] = pack
    return tree


def build(out, pack=0):
    """Creates the folder tree, the settings file and the databases under `out`; with
    `pack` not 0 the resource folders are also packed. Returns the executable's folder."""
    program = os.path.join(out, PROGRAM)
    os.makedirs(program, exist_ok=True)
    os.makedirs(os.path.join(out, "Module"), exist_ok=True)
    resource = os.path.join(out, "Resource")
    for name in RESOURCE_FOLDERS:
        os.makedirs(os.path.join(resource, name), exist_ok=True)
    settingsfile.write(program, settings(pack))
    # Both the plain and the scrambled names, so either setting finds its files.
    for name, invert in (("savedata.qzed", False), ("sd.dat", True)):
        databases.write_save_template(os.path.join(program, name), voices=VOICES, invert=invert)
    for name, invert in (("gamedata.qzed", False), ("gd.dat", True)):
        databases.write_game_database(os.path.join(program, name), GAME_CONTENT, invert=invert)
    if pack:
        for name in PACKED_FOLDERS:
            packfile.pack_folder(resource, name)
    return program
