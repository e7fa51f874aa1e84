"""The sample game folder: base folder with the executable's folder and the resources."""
import os

PROGRAM = "Program"
RESOURCE_FOLDERS = ["Movie", "Object", "Scenario", "Sound", "Texture", "Layout"]


def build(out):
    """Creates the folder tree under `out`; returns the executable's folder."""
    program = os.path.join(out, PROGRAM)
    os.makedirs(program, exist_ok=True)
    os.makedirs(os.path.join(out, "Module"), exist_ok=True)
    for name in RESOURCE_FOLDERS:
        os.makedirs(os.path.join(out, "Resource", name), exist_ok=True)
    return program
