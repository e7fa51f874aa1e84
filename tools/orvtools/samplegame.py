"""The sample game folder: base folder with the executable's folder and the resources."""
import os

from orvtools import databases

PROGRAM = "Program"
RESOURCE_FOLDERS = ["Movie", "Object", "Scenario", "Sound", "Texture", "Layout"]

VOICES = [("chr_a", 1), ("chr_b", 1), ("Other", 1)]

GAME_CONTENT = {
    "systemvariable": [("シーン回想01", 0), ("ED_A", 0), ("フォトS01", 0)],
    "keyvalue": [("lastfirstname", ""), ("lastfamilyname", "")],
    "playvariable": [("day", 0), ("route", 0), ("フォト01", 0)],
    "tips": [(1, "あお", "青", "空の色。", "TIPS_青")],
    "special_eventgraphic": [("ev01",)],
    "special_subscenario_item": [("sub01", 0, "")],
}


def build(out):
    """Creates the folder tree under `out` with the databases next to the executable;
    returns the executable's folder."""
    program = os.path.join(out, PROGRAM)
    os.makedirs(program, exist_ok=True)
    os.makedirs(os.path.join(out, "Module"), exist_ok=True)
    for name in RESOURCE_FOLDERS:
        os.makedirs(os.path.join(out, "Resource", name), exist_ok=True)
    # Both the plain and the scrambled names, so either setting finds its files.
    for name, invert in (("savedata.qzed", False), ("sd.dat", True)):
        databases.write_save_template(os.path.join(program, name), voices=VOICES, invert=invert)
    for name, invert in (("gamedata.qzed", False), ("gd.dat", True)):
        databases.write_game_database(os.path.join(program, name), GAME_CONTENT, invert=invert)
    return program
