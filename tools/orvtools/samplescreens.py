"""The sample game's option, glossary and music-room screens (1024 x 576 game): their layouts, the
buttons' object files and pictures. Every button picture is four frames of one colour
each, one under the other: normal, hover (also the selected look), pressed, disabled.
Every button that can stay chosen (choices, voice switches, volume steps, tabs, the player's
buttons, the voice gallery's characters, volumes and slots) is followed in its layout by
"over_" + its name, the pointer's look over it (sampleui).

Layout "Config" (what the option screen reads); every button carries its word (sampleui):
  ground          board "config_bg", the whole screen in SCREEN_BG
  label buttons   "config_<option>" at (40, 40 + 30 i), 150 x 20, LABEL colours (one but
                  for the disabled look) with OPTION_WORDS (they take no click); "config_voicebase" ("VOICE")
                  at (560, 40) and "config_volumebase" ("VOLUME") at (560, 160)
  choice buttons  of option i at (200 + 50 k, 40 + 30 i), 40 x 20 of CHOICE colours with
                  CHOICE_WORDS, "ON" or "OFF"
  name plates     "config_chara01", "config_chara02" at (560, 70 + 30 (n - 1)), 80 x 20,
                  PLATE colours with PLATE_WORDS; the voice switches "config_voice_on<n>",
                  "config_voice_off<n>" at (650, ...) and (700, ...), CHOICE colours
  volume steps    "config_BGM_<1..7>", "config_SE_<1..7>", "config_VOICE_<1..7>" at
                  (560 + 30 k, 190 / 220 / 250), 24 x 20 of STEP colours with their digit;
                  word boards "BGM", "SE", "VOICE" at (480, ...) before each row
  "config_reset"  at (560, 300), the standard "!_back", "!_title", "!_quit" at (650, 500),
                  (760, 500), (870, 500), 96 x 32 of COMMAND colours with COMMAND_WORDS
  board "textbox" at (40, 420), 600 x 60, HELP_BASE colour; the help line starts there,
                  and the word "HELP" stands in its top right corner

Layout "Word" (the glossary) and "Word_Box" (one word slot):
  ground          board "word_bg" (SCREEN_BG) and the panel "word_panel" at (350, 60),
                  640 x 260 of WORD_PANEL under the opened word, "MEANING" at its foot
  tabs            "word_01" .. "word_11" at (40 + 56 (n - 1), 20), 48 x 24 of TAB colours
                  with TAB_WORDS
  scroll bar      "word_scroll" at (300, 70), vertical, track 12 x 300, thumb 12 x 40 from 0
                  to 260: track SCROLL_TRACK, thumb SCROLL_THUMB
  slot places     boards "word_box01" .. "word_box10" at (40, 70 + 30 (n - 1)), 1 x 1 clear
  title, text     boards "word_textbox_title" at (360, 70), "word_textbox_exp" at (360, 120)
  standard        "!_back" ("BACK") at (870, 500), COMMAND colours
  "Word_Box"      boards "word_cursor" at (0, 0), 240 x 28 of WORD_CURSOR, "word_new" at
                  (220, 4), 16 x 16 of WORD_NEW, "word_title" at (8, 0), 1 x 1 clear

Layout "SP_Sound" (the music room) and the table special_sound:
  ground          board "sp_sound_bg", the whole screen in SCREEN_BG, the heading "MUSIC ROOM"
                  at the top left and "NOW PLAYING" over the caption
  title buttons   "sp_sound_title01" .. "03" ("TRACK 1" .. "3") at (100, 120 + 70 i), 240 x 48
                  of TITLE colours; each track's region is the parallelogram of its button
                  leaning right: (x + 40, y), (x + 240, y), (x + 200, y + 48), (x, y + 48)
  caption         board "sp_sound_nowplay" at (600, 120), 240 x 40 of sp_sound_caption.png,
                  whose rows of 40 are "CHOOSE A TRACK", then "TRACK 1" .. "3" on
                  CAPTION_GROUND beside a band of the track's colour in CAPTIONS
  player          SOUND_PLAYER: "sp_sound_play", "sp_sound_stop", "sp_sound_pause" at
                  (600 + 110 k, 200), 96 x 32 of COMMAND colours; "!_back" ("BACK") at
                  (870, 500); every button carries its word (sampleui)
  tracks          TRACKS: BGM "sp_track01" .. "03", two-second tones (the second stored
                  with spaces around its name)
  menu music      MENU_TRACKS: BGM "BGM01_system" and, once an ending is cleared,
                  "WVTQD_ED", which start again when the room closes

Layout "SP_Graphic_click" (the event-graphic viewer) and the event "ev01":
  buttons         VIEWER_BUTTONS: "sp_graphic_click_x" ("CLOSE") around (984, 44), "_icon"
                  ("VOICE") around (984, 524), "_up" around (512, 34), "_down" around
                  (512, 544), each 72 x 32, "_left" around (34, 288) and "_right" around
                  (990, 288), 64 x 32; ARROW colours, the word in ARROW_WORD
  voices          ten-second tones in the sound folder's "Voice"
  page 0          one piece, Event/ev01_a.png 1024 x 576 of EVENT_A, with the region
                  (400, 200, 200, 150) playing the voice "ev01_v1"
  page 1          Event/ev01_b.png at (0, 0) and Event/ev01_c.png at (800, 0), each 800 x 576
                  of EVENT_B and EVENT_C: 1600 wide, it pans left-right between offsets 0,
                  -288 and -576; the region (700, 100, 100, 100) plays "ev01_v2"

Layout "SP_Voice" (the voice gallery) and its tables:
  characters      "sp_voice_chara01", "02" (PLATE_WORDS) at (600, 20 + 40 i), 120 x 32 of
                  COMMAND colours; board "sp_voice_charname" at (740, 20), 200 x 20 of
                  sp_voice_names.png, whose rows of 20 from x 360 are the characters' names
                  in NAME_INK on NAME_CAPTIONS
  volumes         "sp_voice_VOL1", "2" ("VOL 1", "VOL 2") at (600, 120 + 40 i), 120 x 32 of
                  COMMAND colours
  voice slots     "sp_voice_titlebase1", "2" ("VOICE 1", "VOICE 2") at (600, 240 + 50 i),
                  260 x 40 of TITLE colours
  voice buttons   VOICE_BUTTONS ("PLAY"), 64 x 32 of COMMAND colours, at x 870 beside the
                  slots; "!_back" ("BACK") at (870, 500); every button carries its word
  "textbox"       a clear point at (600, 420), where the volume's information starts
  backgrounds     Background/sp_voice_bg01 .. 03.png, the whole screen in BACKGROUNDS with the
                  heading "VOICE ROOM" at the top left
  character       the stage's "sample_girl" (faces 1 "normal", 2 "smile") on "立ち絵中", and
                  for the second character the stage's "sample_friend"
  voices          one-second tones "vo_a01", "vo_a02", "vo_a03", "vo_b01"
  VOICE_MENU, VOICE_VOLUMES and VOICE_TIMELINE hold the rows: "vo_a01" needs no flag,
  the others "ED_A" (and "vo_a03" a flag no table defines); the timeline of "vo_a01"
  smiles at 0, is normal at 300, loads the character again smiling and then normal at
  600, and smiles at 5000, after the voice's end
"""
import os

from . import png, qzlay, qzobj, sounds
# sampletitle adds the digits and samplemenu the letters its words need to the pixel font.
from . import sampletitle  # noqa: F401
from . import sampleui

LABEL = [(30, 80, 100)] * 3 + [sampleui.DISABLED]
# The chosen option and volume steps, the glossary's open tab, the track or voice under the
# pointer: dark letters on a light ground (LIT_BUTTONS).
CHOICE = [(60, 60, 90), (220, 180, 60), (130, 100, 30), sampleui.DISABLED]
PLATE = [(90, 40, 90), (140, 70, 140), (60, 20, 60), sampleui.DISABLED]
STEP = [(40, 90, 40), (120, 220, 120), (30, 60, 30), sampleui.DISABLED]
COMMAND = [(70, 70, 160), (96, 96, 200), (40, 40, 110), sampleui.DISABLED]
TAB = [(80, 50, 30), (230, 140, 60), (160, 90, 40), sampleui.DISABLED]
HELP_BASE = (20, 20, 30)
# The dim words in the corners of the help line and the glossary's panel.
HINT = (150, 150, 180)
SCROLL_TRACK = (50, 50, 60)
SCROLL_THUMB = (220, 220, 230)
WORD_CURSOR = (40, 90, 160)
WORD_NEW = (250, 60, 60)
CLEAR = (0, 0, 0, 0)

OPTIONS = [
    ("message speed", ["config_message_all", "config_message_fast", "config_message_normal", "config_message_slow"]),
    ("auto mode speed", ["config_auto_fast", "config_auto_normal", "config_auto_slow"]),
    ("skip mode", ["config_skip_read", "config_skip_all"]),
    ("jump mode", ["config_on_jump", "config_off_jump"]),
    ("stop at choice", ["config_on_stop", "config_off_stop"]),
    ("full screen", ["config_on_full", "config_off_full"]),
    ("heroine face", ["config_on_heroine", "config_off_heroine"]),
    ("cursor auto move", ["config_on_cursor", "config_off_cursor"]),
    ("design cursor", ["config_on_design", "config_off_design"]),
    ("screen fade", ["config_on_screen", "config_off_screen"]),
]
CHARACTERS = 2
VOLUMES = [("BGM", 190), ("SE", 220), ("VOICE", 250)]
TABS = 11
SLOTS = 10

# The glossary's words of the first tab (kanatype 0): eleven, one more than the list shows,
# each behind its own flag "TIPS_<word>".
WORDS = [("あい", "藍", "濃い青色。"), ("あかね", "茜", "夕焼けの色。"), ("あさぎ", "浅葱", "緑がかった青。"),
         ("あずき", "小豆", "赤みのある茶色。"), ("あまいろ", "亜麻色", "薄い黄褐色。"), ("あめ", "飴", "透ける黄色。"),
         ("あやめ", "菖蒲", "紫の花の色。"), ("あらい", "洗", "薄い藍色。"), ("あんず", "杏", "杏の実の色。"),
         ("あおたけ", "青竹", "青竹の色。"), ("あさひ", "朝日", "朝の光の色。")]
TIPS = [(0, kana, word, explain, "TIPS_" + word) for kana, word, explain in WORDS]
TITLE = [(90, 60, 30), (200, 150, 70), (60, 40, 20), sampleui.DISABLED]
LIT_BUTTONS = [CHOICE, STEP, TAB, TITLE]
CAPTIONS = [(10, 10, 10), (200, 40, 40), (40, 200, 40), (40, 40, 200)]
CAPTION_GROUND, CAPTION_BAND = (10, 10, 10), 12
# The caption's words: none chosen, then each track's.
CAPTION_WORDS = [((150, 150, 170), "CHOOSE A TRACK")] + [((255, 255, 255), "TRACK %d" % n) for n in (1, 2, 3)]
HEADING = (240, 230, 255)
TITLE_SIZE = (240, 48)
SOUND_COLUMNS = ("[index] INTEGER, name TEXT, captionx INTEGER, captiony INTEGER, x1 INTEGER, y1 INTEGER, "
                 "x2 INTEGER, y2 INTEGER, x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER")


def _title_region(i):
    x, y = 100, 120 + 70 * i
    w, h = TITLE_SIZE
    return (x + 40, y, x + w, y, x + w - 40, y + h, x, y + h)


TRACK_NAMES = ["sp_track01", " sp_track02 ", "sp_track03"]
TRACKS = [(i + 1, name, 0, 40 * (i + 1)) + _title_region(i) for i, name in enumerate(TRACK_NAMES)]
MENU_TRACKS = ["BGM01_system", "WVTQD_ED"]
SOUND_PLAYER = [("sp_sound_play", "PLAY"), ("sp_sound_stop", "STOP"), ("sp_sound_pause", "PAUSE")]

ARROW = [(200, 200, 200), (255, 255, 255), (150, 150, 150), sampleui.DISABLED]
ARROW_WORD = [(30, 30, 60), (200, 60, 20), (30, 30, 60), sampleui.DISABLED_WORD]
# The viewer's buttons: name, word, middle, size.
VIEWER_BUTTONS = [("x", "CLOSE", (984, 44), (72, 32)), ("icon", "VOICE", (984, 524), (72, 32)),
                  ("up", "UP", (512, 34), (72, 32)), ("down", "DOWN", (512, 544), (72, 32)),
                  ("left", "LEFT", (34, 288), (64, 32)), ("right", "RIGHT", (990, 288), (64, 32))]
EVENT_A, EVENT_B, EVENT_C = (180, 120, 60), (180, 60, 60), (60, 60, 180)
EVENT_PIECES = [(1, "ev01", "ev01_a.png", 0, 0, 0, 1024, 576), (2, "ev01", "ev01_b.png", 1, 0, 0, 800, 576),
                (3, "ev01", "ev01_c.png", 1, 800, 0, 800, 576)]
EVENT_REGIONS = [(1, "face", 400, 200, 200, 150, "ev01_v1", "ev01", 0),
                 (2, "hand", 700, 100, 100, 100, "ev01_v2", "ev01", 1)]
EVENT_COLUMNS = {
    "eventgraphicclick_info": "id INTEGER, eventname TEXT, image TEXT, display_order INTEGER, x INTEGER, y INTEGER, "
                              "width INTEGER, height INTEGER",
    "eventgraphicclick_rect": "id INTEGER, label TEXT, x INTEGER, y INTEGER, width INTEGER, height INTEGER, "
                              "voice TEXT, event_name TEXT, display_order INTEGER"}

NAME_CAPTIONS = [(220, 200, 60), (60, 200, 220)]
NAME_INK = (20, 20, 40)
BACKGROUNDS = [(30, 60, 30), (30, 30, 60), (60, 30, 30)]
VOICE_BUTTONS = [("sp_voice_a01", 0), ("sp_voice_a02", 1), ("sp_voice_a03", 0), ("sp_voice_b01", 0)]
VOICE_MENU = [(0, 0, 0, "vo_a01", "", "sp_voice_a01"), (0, 0, 1, "vo_a02", "ED_A", "sp_voice_a02"),
              (0, 1, 0, "vo_a03", "ED_A;未定義の旗", "sp_voice_a03"), (1, 0, 0, "vo_b01", "ED_A", "sp_voice_b01")]
VOICE_VOLUMES = [(0, 0, "sp_voice_bg01", "sample_girl", "第一巻の声"), (0, 1, "sp_voice_bg02", "sample_girl", "第二巻の声"),
                 (1, 0, "sp_voice_bg03", "sample_friend", "友人の声")]
VOICE_TIMELINE = [("vo_a01", 1, 0, "", "", 2), ("vo_a01", 1, 300, "", "", 1),
                  ("vo_a01", 0, 600, "立ち絵中", "sample_girl", 2), ("vo_a01", 1, 600, "", "", 1),
                  ("vo_a01", 1, 5000, "", "", 2)]
VOICE_COLUMNS = {
    "special_voice_menu": "character_id INTEGER, vol_id INTEGER, voice_id INTEGER, voice_name TEXT, flags TEXT, "
                          "button_name TEXT",
    "special_voice_vol": "character_id INTEGER, vol_id INTEGER, background TEXT, character TEXT, information TEXT",
    "special_voice_character": "voice_name TEXT, kind INTEGER, time INTEGER, layer TEXT, character TEXT, face INTEGER"}

# What the game database holds of the screens beyond the glossary's words.
GAME_CONTENT = {"__columns__": dict(EVENT_COLUMNS, special_sound=SOUND_COLUMNS, **VOICE_COLUMNS),
                "special_sound": TRACKS, "eventgraphicclick_info": EVENT_PIECES, "eventgraphicclick_rect": EVENT_REGIONS,
                "special_voice_menu": VOICE_MENU, "special_voice_vol": VOICE_VOLUMES,
                "special_voice_character": VOICE_TIMELINE}

# The glossary's open sound, in the sound folder's "SE".
OPEN_SOUND = "S_se_001"


def _board(ui, name, image, at, size, colour):
    """A board element over a picture of one colour (written once per image)."""
    path = os.path.join(ui, image)
    if not os.path.exists(path):
        png.write_rgba(path, size[0], size[1], lambda x, y: colour if len(colour) == 4 else colour + (255,))
    return {"kind": "board", "x": at[0], "y": at[1], "name": name, "image": image, "rect": [0, 0, size[0], size[1]]}


def _placed(file, label, x, y):
    return {"kind": "button", "x": x, "y": y, "file": file + ".qzobj", "label": label}


def _folders(resource):
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    layouts = os.path.join(resource, "Layout")
    for folder in (ui, objects, layouts):
        os.makedirs(folder, exist_ok=True)
    return ui, objects, layouts


# The words on the option screen's buttons: each option's label, each choice's word.
OPTION_WORDS = ["MESSAGE SPEED", "AUTO SPEED", "SKIP MODE", "JUMP MODE", "STOP AT CHOICE", "FULL SCREEN",
                "HEROINE FACE", "CURSOR MOVE", "DESIGN CURSOR", "SCREEN FADE"]
CHOICE_WORDS = {"config_message_all": "MAX", "config_message_fast": "FAST", "config_message_normal": "NORM",
                "config_message_slow": "SLOW", "config_auto_fast": "FAST", "config_auto_normal": "NORM",
                "config_auto_slow": "SLOW", "config_skip_read": "READ", "config_skip_all": "ALL"}
PLATE_WORDS = ["MINA", "YUI"]
COMMAND_WORDS = {"config_reset": "RESET", "!_back": "BACK", "!_title": "TITLE", "!_quit": "QUIT"}
SCREEN_BG = (28, 32, 48)
CAPTION = ((200, 200, 220), SCREEN_BG)
# The glossary's tabs: the rows of the kana table, then the rest.
TAB_WORDS = ["A", "KA", "SA", "TA", "NA", "HA", "MA", "YA", "RA", "WA", "ETC"]
WORD_PANEL = (16, 20, 36)


def _choice_word(name):
    if name in CHOICE_WORDS:
        return CHOICE_WORDS[name]
    return "ON" if name.startswith("config_on_") or name.startswith("config_voice_on") else "OFF"


def _caption(ui, image, size, word, scale=1, colours=CAPTION):
    """A word picture of the size, light on the screen's ground, for a board."""
    sampleui.picture(os.path.join(ui, image), size, colours[1], word, colours[0], scale)


def _labelled(ui, objects, file, size, colours, word):
    words = sampleui.LIT_WORD if colours in LIT_BUTTONS else sampleui.WORD
    sampleui.button(ui, objects, file, size, colours, word, word_colours=words)
    return file


def _choosable(ui, objects, file, size, colours, word, label, x, y):
    """A button that can stay chosen, followed by the pointer's look over it (sampleui)."""
    element = _placed(_labelled(ui, objects, file, size, colours, word), label, x, y)
    sampleui.pointer_look(ui, objects, file, size, word)
    return [element, sampleui.over(element)]


def config_layout(ui, objects):
    elements = [_board(ui, "config_bg", "config_bg.png", (0, 0), (1024, 576), SCREEN_BG),
                _board(ui, "textbox", "config_textbox.png", (40, 420), (600, 60), HELP_BASE)]
    _caption(ui, "config_help.png", (40, 12), "HELP", colours=(HINT, HELP_BASE))
    elements.append(sampleui.board("config_help", "config_help.png", (596, 424), (0, 0, 40, 12)))
    for i, ((option, buttons), word) in enumerate(zip(OPTIONS, OPTION_WORDS)):
        y = 40 + 30 * i
        label = _labelled(ui, objects, "config_label%02d" % i, (150, 20), LABEL, word)
        elements.append(_placed(label, "config_" + option, 40, y))
        for k, name in enumerate(buttons):
            elements += _choosable(ui, objects, name, (40, 20), CHOICE, _choice_word(name), name, 200 + 50 * k, y)
    elements.append(_placed(_labelled(ui, objects, "config_voicebase", (150, 20), LABEL, "VOICE"),
                            "config_voicebase", 560, 40))
    for n in range(1, CHARACTERS + 1):
        y = 70 + 30 * (n - 1)
        plate = _labelled(ui, objects, "config_chara%02d" % n, (80, 20), PLATE, PLATE_WORDS[n - 1])
        elements.append(_placed(plate, "config_chara%02d" % n, 560, y))
        for k, switch in enumerate(("config_voice_on%d" % n, "config_voice_off%d" % n)):
            elements += _choosable(ui, objects, switch, (40, 20), CHOICE, _choice_word(switch), switch, 650 + 50 * k, y)
    elements.append(_placed(_labelled(ui, objects, "config_volumebase", (150, 20), LABEL, "VOLUME"),
                            "config_volumebase", 560, 160))
    for volume, y in VOLUMES:
        image = "config_%s_name.png" % volume.lower()
        _caption(ui, image, (72, 20), volume)
        elements.append(sampleui.board("config_%s_name" % volume.lower(), image, (480, y), (0, 0, 72, 20)))
        for k in range(7):
            elements += _choosable(ui, objects, "config_step%d" % (k + 1), (24, 20), STEP, str(k + 1),
                                   "config_%s_%d" % (volume, k + 1), 560 + 30 * k, y)
    elements.append(_placed(_labelled(ui, objects, "config_cmd_reset", (96, 32), COMMAND, "RESET"),
                            "config_reset", 560, 300))
    for label, x in (("!_back", 650), ("!_title", 760), ("!_quit", 870)):
        file = _labelled(ui, objects, "config_cmd_" + COMMAND_WORDS[label].lower(), (96, 32), COMMAND,
                         COMMAND_WORDS[label])
        elements.append(_placed(file, label, x, 500))
    return {"elements": elements}


def write_config(resource):
    """Writes the option screen's layout, buttons and pictures below the resource folder."""
    ui, objects, layouts = _folders(resource)
    qzlay.write(os.path.join(layouts, "Config.qzlay"), config_layout(ui, objects))


def word_layouts(ui, objects):
    elements = [_board(ui, "word_bg", "config_bg.png", (0, 0), (1024, 576), SCREEN_BG),
                _board(ui, "word_panel", "word_panel.png", (350, 60), (640, 260), WORD_PANEL)]
    _caption(ui, "word_panel_caption.png", (64, 12), "MEANING", colours=(HINT, WORD_PANEL))
    elements.append(sampleui.board("word_panel_caption", "word_panel_caption.png", (920, 304), (0, 0, 64, 12)))
    for n in range(1, TABS + 1):
        elements += _choosable(ui, objects, "word_tab%02d" % n, (48, 24), TAB, TAB_WORDS[n - 1], "word_%02d" % n,
                               40 + 56 * (n - 1), 20)
    elements.append({"kind": "scrollbar", "x": 300, "y": 70, "file": "word_scroll.qzobj"})
    elements += [_board(ui, "word_box%02d" % n, "word_place.png", (40, 70 + 30 * (n - 1)), (1, 1), CLEAR)
                 for n in range(1, SLOTS + 1)]
    elements.append(_board(ui, "word_textbox_title", "word_place.png", (360, 70), (1, 1), CLEAR))
    elements.append(_board(ui, "word_textbox_exp", "word_place.png", (360, 120), (1, 1), CLEAR))
    elements.append(_placed(_labelled(ui, objects, "word_back", (96, 32), COMMAND, "BACK"), "!_back", 870, 500))
    box = [_board(ui, "word_cursor", "word_cursor.png", (0, 0), (240, 28), WORD_CURSOR),
           _board(ui, "word_new", "word_new.png", (220, 4), (16, 16), WORD_NEW),
           _board(ui, "word_title", "word_place.png", (8, 0), (1, 1), CLEAR)]
    return {"elements": elements}, {"elements": box}


def write_word(resource):
    """Writes the glossary's layouts, buttons, scroll bar and pictures below the resource folder."""
    ui, objects, layouts = _folders(resource)
    png.write_rgba(os.path.join(ui, "word_scroll.png"), 24, 300,
                   png.regions([((0, 0, 12, 300), SCROLL_TRACK + (255,)), ((12, 0, 12, 40), SCROLL_THUMB + (255,))]))
    qzobj.write(os.path.join(objects, "word_scroll.qzobj"),
                {"kind": "scrollbar", "name": "word_scroll", "image": "word_scroll.png", "vertical": 1,
                 "minimum": 0, "maximum": 260, "track": [0, 0, 12, 300], "thumb": [12, 0, 12, 40],
                 "thumbPressed": [12, 0, 12, 40]})
    word, box = word_layouts(ui, objects)
    qzlay.write(os.path.join(layouts, "Word.qzlay"), word)
    qzlay.write(os.path.join(layouts, "Word_Box.qzlay"), box)


def _room_ground(ui, image, heading, paint_more=lambda canvas: None):
    """A whole screen of SCREEN_BG with the room's heading at the top left."""
    def paint(canvas):
        sampleui.fill(canvas, 1024, (0, 0, 1024, 576), SCREEN_BG)
        sampleui.draw_word(canvas, 1024, (40, 8, 400, 40), heading, HEADING, 4)
        paint_more(canvas)
    sampleui.write_canvas(os.path.join(ui, image), 1024, 576, paint)


def _sound_caption(ui):
    width, height = 240, 40

    def paint(canvas):
        for row, (ink, word) in enumerate(CAPTION_WORDS):
            sampleui.fill(canvas, width, (0, height * row, width, height), CAPTION_GROUND)
            if row:
                sampleui.fill(canvas, width, (0, height * row, CAPTION_BAND, height), CAPTIONS[row])
            sampleui.draw_word(canvas, width, (CAPTION_BAND, height * row, width - CAPTION_BAND, height), word, ink, 2)
    sampleui.write_canvas(os.path.join(ui, "sp_sound_caption.png"), width, height * len(CAPTION_WORDS), paint)


def write_sound_room(resource):
    """Writes the music room's layout, buttons, caption picture and tracks."""
    ui, objects, layouts = _folders(resource)
    _sound_caption(ui)
    _room_ground(ui, "sp_sound_bg.png", "MUSIC ROOM",
                 lambda canvas: sampleui.draw_word(canvas, 1024, (600, 96, 240, 20), "NOW PLAYING", CAPTION[0], 2))
    elements = [sampleui.board("sp_sound_bg", "sp_sound_bg.png", (0, 0), (0, 0, 1024, 576))]
    for i in range(len(TRACKS)):
        title = _labelled(ui, objects, "sp_sound_title%02d" % (i + 1), TITLE_SIZE, TITLE, "TRACK %d" % (i + 1))
        elements.append(_placed(title, title, 100, 120 + 70 * i))
    elements.append({"kind": "board", "x": 600, "y": 120, "name": "sp_sound_nowplay", "image": "sp_sound_caption.png",
                     "rect": [0, 0, 240, 40]})
    for k, (name, word) in enumerate(SOUND_PLAYER):
        elements += _choosable(ui, objects, name, (96, 32), COMMAND, word, name, 600 + 110 * k, 200)
    elements.append(_placed(_labelled(ui, objects, "sp_sound_back", (96, 32), COMMAND, "BACK"), "!_back", 870, 500))
    qzlay.write(os.path.join(layouts, "SP_Sound.qzlay"), {"elements": elements})
    music = os.path.join(resource, "Sound", "BGM")
    os.makedirs(music, exist_ok=True)
    for i, name in enumerate(TRACK_NAMES + MENU_TRACKS):
        sounds.write_ogg(os.path.join(music, name.strip() + ".ogg"), 22050, 1, 2.0, 330 + 110 * i, amplitude=4000)


def write_event_viewer(resource):
    """Writes the viewer's layout and buttons, the event's pieces and its voices."""
    ui, objects, layouts = _folders(resource)
    elements = []
    for name, word, (x, y), size in VIEWER_BUTTONS:
        file = "sp_graphic_click_" + name
        sampleui.button(ui, objects, file, size, ARROW, word, word_colours=ARROW_WORD)
        elements.append(_placed(file, file, x - size[0] // 2, y - size[1] // 2))
    qzlay.write(os.path.join(layouts, "SP_Graphic_click.qzlay"), {"elements": elements})
    event = os.path.join(resource, "Texture", "Event")
    os.makedirs(event, exist_ok=True)
    for image, colour, width in (("ev01_a.png", EVENT_A, 1024), ("ev01_b.png", EVENT_B, 800),
                                 ("ev01_c.png", EVENT_C, 800)):
        png.write_rgba(os.path.join(event, image), width, 576, lambda x, y, c=colour: c + (255,))
    voice = os.path.join(resource, "Sound", "Voice")
    os.makedirs(voice, exist_ok=True)
    for index, name in enumerate(("ev01_v1", "ev01_v2")):
        sounds.write_ogg(os.path.join(voice, name + ".ogg"), 22050, 1, 10.0, 440 + 220 * index)


def write_voice_gallery(resource):
    """Writes the gallery's layout, buttons, pictures and voices (the character is the stage's)."""
    ui, objects, layouts = _folders(resource)
    def paint_names(canvas):
        sampleui.fill(canvas, 560, (0, 0, 560, 20 * len(NAME_CAPTIONS)), (0, 0, 0))
        for row, (ground, name) in enumerate(zip(NAME_CAPTIONS, PLATE_WORDS)):
            sampleui.fill(canvas, 560, (360, 20 * row, 200, 20), ground)
            sampleui.draw_word(canvas, 560, (360, 20 * row, 200, 20), name, NAME_INK, 2)
    sampleui.write_canvas(os.path.join(ui, "sp_voice_names.png"), 560, 20 * len(NAME_CAPTIONS), paint_names)
    elements = []
    for i, word in enumerate(PLATE_WORDS):
        chara = "sp_voice_chara%02d" % (i + 1)
        elements += _choosable(ui, objects, chara, (120, 32), COMMAND, word, chara, 600, 20 + 40 * i)
    elements.append({"kind": "board", "x": 740, "y": 20, "name": "sp_voice_charname", "image": "sp_voice_names.png",
                     "rect": [360, 0, 200, 20]})
    for i in range(2):
        volume = "sp_voice_VOL%d" % (i + 1)
        elements += _choosable(ui, objects, volume, (120, 32), COMMAND, "VOL %d" % (i + 1), volume, 600, 120 + 40 * i)
        slot = "sp_voice_titlebase%d" % (i + 1)
        elements += _choosable(ui, objects, slot, (260, 40), TITLE, "VOICE %d" % (i + 1), slot, 600, 240 + 50 * i)
    play = _labelled(ui, objects, "sp_voice_play", (64, 32), COMMAND, "PLAY")
    elements += [_placed(play, name, 870, 244 + 50 * slot) for name, slot in VOICE_BUTTONS]
    elements.append(_board(ui, "textbox", "word_place.png", (600, 420), (1, 1), CLEAR))
    elements.append(_placed(_labelled(ui, objects, "sp_voice_back", (96, 32), COMMAND, "BACK"), "!_back", 870, 500))
    qzlay.write(os.path.join(layouts, "SP_Voice.qzlay"), {"elements": elements})
    background = os.path.join(resource, "Texture", "Background")
    os.makedirs(background, exist_ok=True)
    for i, colour in enumerate(BACKGROUNDS):
        def paint(canvas, colour=colour):
            sampleui.fill(canvas, 1024, (0, 0, 1024, 576), colour)
            sampleui.draw_word(canvas, 1024, (40, 8, 400, 40), "VOICE ROOM", HEADING, 4)
        sampleui.write_canvas(os.path.join(background, "sp_voice_bg%02d.png" % (i + 1)), 1024, 576, paint)
    voice = os.path.join(resource, "Sound", "Voice")
    os.makedirs(voice, exist_ok=True)
    for index, (_, _, _, name, _, _) in enumerate(VOICE_MENU):
        sounds.write_ogg(os.path.join(voice, name + ".ogg"), 22050, 1, 1.0, 550 + 110 * index)


def write(resource):
    write_voice_gallery(resource)
    write_config(resource)
    write_word(resource)
    write_sound_room(resource)
    write_event_viewer(resource)
    effects = os.path.join(resource, "Sound", "SE")
    os.makedirs(effects, exist_ok=True)
    sounds.write_ogg(os.path.join(effects, OPEN_SOUND + ".ogg"), 22050, 1, 0.15, 1320, fade=0.02)
