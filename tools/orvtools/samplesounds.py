"""The sample game's sounds: a short tone for each sound effect its settings name, in the
sound folder's "SE", a two-second tone for each music track, in "BGM", and the voices its
script plays, in "Voice"."""
import os

from . import sounds

# The settings that name a sound effect, as (record, field).
EFFECT_FIELDS = [("System", "ScreenExchangeSe"), ("System", "SaveLoadSe"), ("System", "DialogSe"),
                 ("System", "SelectBoxSe"), ("Tips", "OpenSEFile"), ("Tips", "CloseSEFile"),
                 ("Dialog", "Se"), ("Skinship", "StartSe"), ("Skinship", "ClickSe")]


def effect_names(tree):
    """The sound effects a settings tree names, each once, in field order."""
    names = [tree[record][field] for record, field in EFFECT_FIELDS if tree[record][field]]
    return list(dict.fromkeys(names))


def music_names(tree):
    return [track["Name"] for track in tree["Bgm"]["Bgm"] if track["Name"]]


def write(resource, tree):
    """Writes every sound the settings `tree` names below the resource folder."""
    effects = os.path.join(resource, "Sound", "SE")
    music = os.path.join(resource, "Sound", "BGM")
    os.makedirs(effects, exist_ok=True)
    os.makedirs(music, exist_ok=True)
    # Each effect a note higher than the one before; each track a fifth above the one before.
    for index, name in enumerate(effect_names(tree)):
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, 0.15, 660 + 110 * index, fade=0.02)
    for index, name in enumerate(music_names(tree)):
        sounds.write_ogg(os.path.join(music, name + ".ogg"), 22050, 1, 2.0, 220 * 1.5 ** index, amplitude=4000)


def write_voices(resource, names):
    """Writes a short rising pair of tones for each voice name, in the sound folder's "Voice"."""
    voices = os.path.join(resource, "Sound", "Voice")
    os.makedirs(voices, exist_ok=True)
    for index, name in enumerate(names):
        sounds.write_ogg(os.path.join(voices, name + ".ogg"), 22050, 1, 0.6, 330 + 55 * index, fade=0.05)
