"""The sample game folder: base folder with the executable's folder and the resources."""
import copy
import os

from . import pack as packfile
from . import settingsfile

PROGRAM = "Program"
RESOURCE_FOLDERS = ["Movie", "Object", "Scenario", "Sound", "Texture", "Layout"]
# Movies are always loose files; the other resource folders can be packed.
PACKED_FOLDERS = ["Object", "Scenario", "Sound", "Texture", "Layout"]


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
    """Creates the folder tree and the settings file under `out`; with `pack` not 0 the
    resource folders are also packed. Returns the executable's folder."""
    program = os.path.join(out, PROGRAM)
    os.makedirs(program, exist_ok=True)
    os.makedirs(os.path.join(out, "Module"), exist_ok=True)
    resource = os.path.join(out, "Resource")
    for name in RESOURCE_FOLDERS:
        os.makedirs(os.path.join(resource, name), exist_ok=True)
    settingsfile.write(program, settings(pack))
    if pack:
        for name in PACKED_FOLDERS:
            packfile.pack_folder(resource, name)
    return program
