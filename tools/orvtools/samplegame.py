"""The sample game folder: base folder with the executable's folder and the resources."""
import copy
import os

from . import databases
from . import frm
from . import movies
from . import pack as packfile
from . import png
from . import samplecond
from . import samplecontent
from . import sampleending
from . import sampledialog
from . import samplebattle
from . import sampleblog
from . import sampleeffects
from . import sampleextramenu
from . import sampleselect
from . import samplehistory
from . import samplejump
from . import samplestagefxa
from . import samplecharfxa
from . import samplegallery
from . import samplemenu
from . import samplephone
from . import sampleroutetags
from . import samplescreens
from . import samplesounds
from . import samplecharfxb
from . import samplescenery
from . import samplestage
from . import samplestagefxb
from . import sampletitle
from . import sampleui
from . import sampletextbox
from . import samplewalk
from . import script
from . import settingsfile

PROGRAM = "Program"
RESOURCE_FOLDERS = ["Movie", "Object", "Scenario", "Sound", "Texture", "Layout"]
# Movies are always loose files; the other resource folders can be packed.
PACKED_FOLDERS = ["Object", "Scenario", "Sound", "Texture", "Layout"]
# The intro's logo movie, and the opening movie that the OpeningMovieName setting names.
LOGO_MOVIE = "Morvel_logo"
OPENING_MOVIE = "opening"
# The intro's fiction card in the texture folder, drawn over the whole 1024x576 screen.
FICTION_CARD = ("UI", "fiction.png")
FICTION_SIZE = (1024, 576)
FICTION_BACKGROUND = (16, 16, 40)
FICTION_PANEL = ((192, 188, 640, 200), (230, 230, 240))
# The letters of a typed name.
TYPED_INK = 0xFF1E1E3C
# Layouts the sample game has no use for: it names none, so that it ships every file it names.
UNUSED_LAYOUTS = [("System", "AutoMode"), ("System", "SkipMode"), ("System", "JumpMode"),
                  ("Place", "Object05"), ("Place", "Object10"), ("Place", "Object15")]

# The sample script that the StartScriptFile setting names: pages with and without a speaker,
# the guide greeting the player by the names entered and the player speaking under them,
# a voice, a coloured word, a reading, a glossary word, a timed wait, the monologue box and
# the box hidden and shown again by the script, then the stage commands' scenery and the
# screen exchanges.
SAMPLE_SCRIPT = "sample"
# The guide's voice on the first page.
SAMPLE_VOICES = ["chr_a_001"]
# A page's text stays left of the message window's wait marker and above its menu row; a page
# after a line that ends in <pb> begins with that line's line break, so it has room for one
# row of text.
SAMPLE_LINES = sampletitle.SCRIPT_LINES + [
    "<voice name=\"chr_a_001\">",
    "＠案内人",
    "ようこそ、%family%%name%さん。<color value=\"ff4040\">サンプル</color>の台詞です。<pb>",
    "＠%name%",
    "%name%です。クリックでページが進むのですね。<ruby value=\"そら\">空</ruby>の<tips name=\"TIPS_青\">青</tips>もきれい。<pb>",
    "名前のない地の文です。<wait time=\"1000\">一秒待ちました。<pb>",
    "<monologue>",
    "（これは%name%の心の声です）<pb>",
    "</monologue>",
    "<textbox visible=\"off\">",
    "<wait time=\"500\">",
    "<textbox>",
] + samplescenery.SCRIPT_LINES + sampleeffects.SCRIPT_LINES + sampleselect.SCRIPT_LINES + samplecond.SCRIPT_LINES + samplestagefxb.SCRIPT_LINES + samplehistory.SCRIPT_LINES + samplestagefxa.SCRIPT_LINES + samplemenu.SCRIPT_LINES + samplecharfxb.SCRIPT_LINES + samplephone.SCRIPT_LINES + samplebattle.SCRIPT_LINES + [
    "＠案内人",
    "<font name=\"メイリオ\" size=\"28\">おしまい</font>です。<pb>",
]

VOICES = [("chr_a", 1), ("chr_b", 1), ("Other", 1)]

GAME_CONTENT = {
    "systemvariable": [("シーン回想01", 0), ("ED_A", 0), ("フォトS01", 0), ("WVTED判定", 0)],
    "keyvalue": [("lastfirstname", ""), ("lastfamilyname", "")],
    "playvariable": [("day", 0), ("route", 0), ("フォト01", 0)] + samplecond.PLAY_VARIABLES,
    "tips": [(1, "あお", "青", "空の色。", "TIPS_青")] + samplescreens.TIPS,
    "special_eventgraphic": [("ev01",)],
    "effect": sampleeffects.EFFECT_ROWS + samplestagefxb.EFFECT_ROWS + samplestagefxa.EFFECT_ROWS
    + samplecharfxb.EFFECT_ROWS,
}
GAME_CONTENT.update(samplescreens.GAME_CONTENT)
samplehistory.add_content(GAME_CONTENT)
samplecharfxa.join(SAMPLE_LINES, GAME_CONTENT)
sampletitle.add_content(GAME_CONTENT)
samplebattle.add_content(GAME_CONTENT)
sampleending.join(SAMPLE_LINES, GAME_CONTENT)
samplegallery.add_content(GAME_CONTENT)
sampleextramenu.add_content(GAME_CONTENT)
sampleextramenu.join(SAMPLE_LINES)
sampleblog.add_content(GAME_CONTENT)
samplewalk.join(SAMPLE_LINES)
sampleroutetags.join(SAMPLE_LINES, GAME_CONTENT)
samplejump.join(SAMPLE_LINES)


def _cursor(shape):
    """pixel(x, y) of a 16x16 cursor: an arrow, a hand-like block or a text beam."""
    def arrow(x, y):
        inside = x <= y and x + y < 24
        return (0, 0, 0, 255) if inside and (x == 0 or x == y or x + y == 23) else (
            (255, 255, 255, 255) if inside else (0, 0, 0, 0))

    def hand(x, y):
        inside = 3 <= x <= 12 and (y >= 6 or 5 <= x <= 7) and y <= 14
        return (80, 40, 0, 255) if inside else (0, 0, 0, 0)

    def ibeam(x, y):
        inside = (x == 7 and 1 <= y <= 14) or (y in (1, 14) and 4 <= x <= 10)
        return (0, 0, 0, 255) if inside else (0, 0, 0, 0)

    return {"arrow": arrow, "hand": hand, "ibeam": ibeam}[shape]


def _sparkle(x, y):
    """pixel(x, y) of the sample animation's sheet: four 16x16 cells of a dot that grows
    and fades, from cell 0 on the left."""
    cell, cx, cy = x // 16, x % 16 - 7.5, y - 7.5
    radius = 2 + 2 * cell
    inside = cx * cx + cy * cy <= radius * radius
    return (255, 230, 120, 255 - 50 * cell) if inside else (0, 0, 0, 0)


def _fiction(x, y):
    """pixel(x, y) of the fiction card: a light panel on a dark ground, with four dark
    lines standing for its text."""
    (left, top, width, height), panel = FICTION_PANEL
    if not (left <= x < left + width and top <= y < top + height):
        return FICTION_BACKGROUND + (255,)
    row = y - top - 40
    if 64 <= x - left < width - 64 and row >= 0 and row % 32 < 8 and row < 128:
        return (60, 60, 80, 255)
    return panel + (255,)


def _text_field(width, height):
    """pixel(x, y) of the text-entry field: white inside a grey frame."""
    def pixel(x, y):
        edge = x in (0, width - 1) or y in (0, height - 1)
        return (128, 128, 128, 255) if edge else (255, 255, 255, 255)
    return pixel


def settings(pack=0):
    tree = copy.deepcopy(settingsfile.sample())
    system = tree["System"]
    system["Window"]["Title"] = "Orvane サンプル"
    system["Window"]["Size"] = {"Width": 1024, "Height": 576}
    system["GameFps"] = 60
    system["DebugWindow"] = 0
    system["StartSceneName"] = "LogoScene"
    system["OpeningMovieName"] = OPENING_MOVIE
    system["Pack"] = pack
    for record, field in UNUSED_LAYOUTS:
        tree[record][field] = ""
    system["StartScriptFile"] = SAMPLE_SCRIPT
    tree[settingsfile.TITLE_SCENE] = "TitleScene"
    # Typed names in dark letters, the field as high as their line.
    tree["TextEdit"]["Font"] = settingsfile.font("メイリオ", 24, fore=TYPED_INK, with_shadow=0, with_line=0)
    tree["TextEdit"]["BaseSize"]["Height"] = 28
    # The chosen recollection in dark letters on its light cursor (samplehistory's CURSOR).
    tree["Special"]["MemorySelectColor"] = samplehistory.CHOSEN_INK
    samplehistory.configure(tree)
    samplephone.configure(tree)
    samplebattle.configure(tree)
    sampleending.configure(tree)
    sampleroutetags.configure(tree)
    return tree


def build(out, pack=0):
    """Creates the folder tree, the settings file and the databases under `out`; with
    `pack` not 0 the resource folders are also packed. Returns the executable's folder."""
    program = os.path.join(out, PROGRAM)
    os.makedirs(program, exist_ok=True)
    os.makedirs(os.path.join(out, "Module"), exist_ok=True)
    sampleui.LETTERS.clear()
    resource = os.path.join(out, "Resource")
    for name in RESOURCE_FOLDERS:
        os.makedirs(os.path.join(resource, name), exist_ok=True)
    tree = settings(pack)
    samplescenery.place_layers(tree)
    settingsfile.write(program, tree)
    ui = os.path.join(resource, "Texture", "UI")
    os.makedirs(ui, exist_ok=True)
    for shape in ("arrow", "hand", "ibeam"):
        png.write_rgba(os.path.join(ui, "cursor_%s.png" % shape), 16, 16, _cursor(shape))
    animation = os.path.join(resource, "Texture", "Animation")
    os.makedirs(animation, exist_ok=True)
    png.write_rgba(os.path.join(animation, "sparkle.png"), 64, 16, _sparkle)
    png.write_rgba(os.path.join(resource, "Texture", *FICTION_CARD), FICTION_SIZE[0], FICTION_SIZE[1], _fiction)
    # The text-entry field's picture, of the size its setting gives.
    field = tree["TextEdit"]["BaseSize"]
    png.write_rgba(os.path.join(resource, "Texture", *tree["TextEdit"]["TextureFile"].split("\\")),
                   field["Width"], field["Height"], _text_field(field["Width"], field["Height"]))
    frm.write(os.path.join(animation, "sparkle.frm"), "sparkle.png", (64, 16), (16, 16),
              [(80, 0), (80, 1), (80, 2), (160, 3)])
    # Both the plain and the scrambled names, so either setting finds its files.
    for name, invert in (("savedata.qzed", False), ("sd.dat", True)):
        databases.write_save_template(os.path.join(program, name), voices=VOICES, invert=invert)
    for name, invert in (("gamedata.qzed", False), ("gd.dat", True)):
        databases.write_game_database(os.path.join(program, name), GAME_CONTENT, invert=invert)
    samplestage.write(resource)
    samplescenery.write(resource)
    sampletextbox.write(resource)
    script.write(os.path.join(resource, "Scenario", SAMPLE_SCRIPT + ".qz"), SAMPLE_LINES)
    sampledialog.write(resource)
    sampleeffects.write(resource)
    samplestagefxb.write(resource)
    sampleselect.write(resource)
    samplestagefxa.write(resource)
    samplecharfxa.write(resource)
    samplecond.write(resource)
    samplecharfxb.write(resource)
    samplesounds.write(resource, tree)
    samplescreens.write(resource)
    samplehistory.write_screens(resource)
    samplephone.write(resource)
    sampletitle.write(resource, (field["Width"], field["Height"]), tree["TextEdit"]["TextureFile"].split("\\", 1)[1])
    samplebattle.write(resource)
    samplesounds.write_voices(resource, SAMPLE_VOICES)
    sampleending.write(resource)
    samplegallery.write(resource)
    sampleextramenu.write(resource)
    sampleblog.write(resource)
    sampleroutetags.write(resource)
    samplesounds.write_voices(resource, sampleending.VOICES)
    if pack:
        for name in PACKED_FOLDERS:
            packfile.pack_folder(resource, name)
    movie_folder = os.path.join(resource, "Movie")
    movies.sample_game(os.path.join(movie_folder, LOGO_MOVIE + ".dat"),
                       os.path.join(movie_folder, OPENING_MOVIE + ".dat"))
    samplecontent.write(out, program)
    sampleui.write_letters(out)
    return program


def build_for_scene(out, scene, system=None):
    """A game folder for a test that starts on `scene`: the executable's folder with the
    settings (save folder named after `out`, the `system` settings changed), the save
    template and the game database. Returns the texture folder."""
    program = os.path.join(out, PROGRAM)
    texture = os.path.join(out, "Resource", "Texture")
    os.makedirs(program, exist_ok=True)
    os.makedirs(texture, exist_ok=True)
    tree = settings()
    tree["System"]["CompanyName"] = os.path.basename(out)
    tree["System"]["StartSceneName"] = scene
    tree["System"].update(system or {})
    settingsfile.write(program, tree)
    databases.write_save_template(os.path.join(program, "savedata.qzed"))
    databases.write_game_database(os.path.join(program, "gamedata.qzed"), GAME_CONTENT)
    return texture
