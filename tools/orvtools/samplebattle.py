"""The sample game's points battle: the battle list, the battle screen's gauge and windows,
two battle scripts, the battle, parade, photo-open and affection-icon effects with their
pictures, animations and sounds, and the battle list's table `special_vs`.

The partners are the cast's nine names, in the engine's one order; partner k (1 to 9) keys
the gauge's elements numbered k, the battle picture "sp_vs_0k.png", the sound "VS_se_0k"
and the animation "LoveCH0k"; number 0 is the protagonist ("主人公").

Layout "SP_VS_bar" (the gauge, top left of the screen):
  board "vs_bar_base"    at (0, 0), 290 x 80 of BAR_BASE
  faces                  "normal_chara%d", "pinchi_chara%d", "lost_chara%d": 64 x 64 at (8, 8)
                         for number 0, at (218, 8) for the partners; the face's colour with a
                         band across its lower half: none (normal), yellow (pinch), black (lost)
  point sprites          "point_chara%d", 24 x 24 in the character's colour
  slot markers           "point_1" .. "point_5" at (80 + 26 (k - 1), 28), 1 x 1 clear
Layout "SP_VS" (the list): board "sp_vs_base" at (0, 0), 1024 x 576 of LIST_BASE; buttons
  "sp_vs_select_chara01" .. "03" at (112 + 280 (k - 1), 200), 240 x 120, labelled "VS1" ..
  "VS3" in the partner's colour; "!_back" at (870, 500) labelled "BACK"
Table special_vs: three battles; the first two unlocked ("VS解放01" is 1, "VS解放02" is 2),
  the third locked ("VS解放03" is 0); each with its hover and start voice
Texture/Effect/バトル: sp_vs_00 .. 09 (1024 x 576, the character's colour on the side it
  enters from), sp_vs_card (380 x 326), sp_vs_v (170 x 162), sp_vs_s (155 x 166),
  sp_vs_loveapearl and sp_vs_round1 .. 3 (512 x 128), labelled in the upper and the lower
  half (the rest clear), so that the round card sliding in lower leaves the banner readable
Texture/Effect/キャラ上昇: CharaUpIcon_01 .. 09 and CharaDownIcon_01 .. 09, 196 x 80
Texture/Animation/LoveCH00: the protagonist's affection animation
Texture/Background/デート・遊園地内パレード.png: the parade's background
"""
import os

from . import frm
from . import pixelfont
from . import qzlay
from . import sampleui
from . import script
from . import sounds

CAST = ["ミナ", "ユイ", "サキ", "レイ", "アヤ", "ノア", "リコ", "マオ", "ハル"]
# The cast's names in the letters of the pictures' words.
CAST_NAMES = ["MINA", "YUI", "SAKI", "REI", "AYA", "NOA", "RIKO", "MAO", "HARU"]
PROTAGONIST = "主人公"
# The character colour of numbers 0 (protagonist) to 9.
COLOURS = [(250, 120, 170), (240, 80, 80), (80, 160, 240), (90, 200, 110), (240, 200, 60), (170, 100, 230),
           (60, 200, 200), (250, 150, 60), (150, 150, 160), (200, 90, 150)]
BAR_BASE = (20, 20, 40)
LIST_BASE = (30, 20, 50)
PINCH_BAND = (255, 230, 0)
LOST_BAND = (0, 0, 0)
FACE = 64
POINT = 24
PROTAGONIST_FACE = (8, 8)
PARTNER_FACE = (218, 8)
SLOTS = [(80 + 26 * k, 28) for k in range(5)]
BUTTONS = [(112 + 280 * k, 200) for k in range(3)]
BUTTON_SIZE = (240, 120)
BACK_BUTTON = (870, 500)
BACK_SIZE = (96, 32)
# The painted height of the round effect's two cards (512 x 128 each).
CARD_BAND = 64
# The "LOVE APPEAL" banner's ground.
BANNER = (190, 50, 110)
# The letters V and S flying in over any character's picture: yellow on a dark rim.
LETTER, LETTER_RIM, LETTER_SCALE = (255, 220, 40), (40, 20, 60), 18
# The battle buttons' labels: dark on the partner's light colour, white when pressed darker.
PARTNER_WORDS = [sampleui.DARK_WORD, sampleui.DARK_WORD, sampleui.WHITE, sampleui.DISABLED_WORD]

PARADE_BACKGROUND = "デート・遊園地内パレード.png"
BATTLE = ("Effect", "バトル")
ICONS = ("Effect", "キャラ上昇")

SCRIPTS = ["vs_battle01", "vs_battle02", "vs_battle03"]
FLAGS = [("VS解放01", 1), ("VS解放02", 2), ("VS解放03", 0)]
HOVER_VOICES = ["vs_hover01", "vs_hover02", "vs_hover03"]
START_VOICES = ["vs_start01", "vs_start02", "vs_start03"]
SPECIAL_VS = [(k + 1, SCRIPTS[k], HOVER_VOICES[k], START_VOICES[k], FLAGS[k][0]) for k in range(3)]
COLUMNS = {"special_vs": "id INTEGER, script TEXT, hover_voice TEXT, start_voice TEXT, flag_name TEXT"}

SOUNDS = [("S_se_009b", 990), ("S_se_01", 520), ("S_se_007b", 1100), ("S_se_004", 200)] + [
    ("VS_se_%02d" % k, 300 + 60 * k) for k in range(1, 10)]

# (name, issave, isexchange, isskip): the parade lasts until it is removed and is kept with
# a save; the others are short and are not started while skipping.
EFFECT_ROWS = [("背景パレード", 1, 0, 0)] + [
    (name, 0, 0, 1) for name in ("バトル開始", "バトルラウンド", "バトル好感度アップ", "フォトオープン", "キャラ上昇",
                                 "キャラ上昇アイコン", "キャラ下降アイコン")]

# The battle screen's windows: the plain windows' layouts under the battle's types.
TEXT_BOXES = [("vs_dialogue", "TextBox_dialogue", 1), ("vs_monologue", "TextBox_monologue", 0),
              ("vs_mobilephone", "TextBox_monologue", 0)]


def _battle_lines(partner, rounds):
    lines = [
        "<set position=\"背景下\" object=\"%s\">" % PARADE_BACKGROUND,
        "<vsbar partner=\"%s\">" % partner,
        "<effect name=\"バトル開始\" argument=\"%s\">" % partner,
        "<wait time=\"2400\">",
        "＠%s" % partner,
        "勝負よ！　先に五点取った方の勝ち。<pb>",
    ]
    for number, (target, value, character) in enumerate(rounds, 1):
        side = PROTAGONIST if target == PROTAGONIST else "相手"
        lines += [
            "<effect name=\"バトルラウンド\" argument=\"%d\">" % number,
            "<wait time=\"2200\">",
            "<vspoint target=\"%s\" value=\"%s\">" % (target, value),
            "<effect name=\"バトル好感度アップ\" position=\"%s\" argument=\"%s\">" % (side, character),
            "＠案内人",
            "第%d戦、%sに点が入りました。<pb>" % (number, "主人公" if target == PROTAGONIST else partner),
        ]
    lines += [
        "<if condition=\"VS主人公==5\">",
        "＠案内人",
        "主人公の勝ちです。<pb>",
        "<else>",
        "＠案内人",
        "勝負はまだつきません。<pb>",
        "</if>",
    ]
    return lines


BATTLE_SCRIPTS = {
    "vs_battle01": _battle_lines(CAST[0], [(PROTAGONIST, "+2", PROTAGONIST), ("相手", "+3", CAST[0]),
                                           (PROTAGONIST, "+3", PROTAGONIST)]),
    "vs_battle02": _battle_lines(CAST[1], [("相手", "+4", CAST[1]), (PROTAGONIST, "+1", PROTAGONIST)]),
    "vs_battle03": _battle_lines(CAST[2], [(PROTAGONIST, "+1", PROTAGONIST)]),
}

# The game layer's other effects on the sample script's stage; each page's effects end once
# it has been read, so that the next page stands on its own stage.
SCRIPT_LINES = [
    "<set position=\"背景下\" object=\"%s\">" % PARADE_BACKGROUND,
    "<effect name=\"背景パレード\">",
    "<effect name=\"フォトオープン\">",
    "＠案内人",
    "遊園地のパレードです。右下で写真が開きます。<pb>",
    "<clear target=\"effect\" argument=\"背景パレード\">",
    "<clear target=\"effect\" argument=\"フォトオープン\">",
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "<effect name=\"キャラ上昇\" position=\"立ち絵中\">",
    "<effect name=\"キャラ上昇アイコン\" position=\"上\" argument=\"%s\">" % CAST[0],
    "<effect name=\"キャラ下降アイコン\" position=\"下\" argument=\"%s\">" % CAST[1],
    "好感度が上がり、別の子の好感度が下がりました。<pb>",
    "<clear target=\"effect\" argument=\"キャラ上昇\">",
    "<clear target=\"effect\" argument=\"キャラ上昇アイコン\">",
    "<clear target=\"effect\" argument=\"キャラ下降アイコン\">",
]

# The affection icons' plus sign, which the pixel font has from no other screen.
pixelfont.GLYPHS.setdefault("+", [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."])


def _write_picture(path, width, height, painted, words=(), outline=None):
    """A clear PNG painted with ((left, top, width, height), rgba) rectangles, later ones over
    earlier ones, then with the words ((left, top, width, height), word, colour, scale), each
    centred in its rectangle (on a rim of the `outline` colour)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)

    def paint(canvas):
        for rect, rgba in painted:
            sampleui.fill(canvas, width, rect, rgba)
        for rect, word, colour, scale in words:
            sampleui.draw_word(canvas, width, rect, word, colour, scale, outline)
    sampleui.write_canvas(path, width, height, paint)


def _centred(word, scale, width, height, colour):
    return ((0, 0, width, height), word, colour, scale)


def _opaque(colour):
    return tuple(colour) + (255,)


def _face(path, colour, band):
    painted = [((0, 0, FACE, FACE), _opaque(colour)), ((16, 16, 8, 8), (0, 0, 0, 255)),
               ((40, 16, 8, 8), (0, 0, 0, 255))]
    if band is not None:
        painted.append(((0, 40, FACE, 24), _opaque(band)))
    _write_picture(path, FACE, FACE, painted)


def _board(name, at, image, size):
    return sampleui.board(name, image, at, (0, 0) + tuple(size))


def _write_gauge(resource):
    ui = os.path.join(resource, "Texture", "UI")
    _write_picture(os.path.join(ui, "vs_bar_base.png"), 290, 80, [((0, 0, 290, 80), _opaque(BAR_BASE))])
    _write_picture(os.path.join(ui, "vs_slot.png"), 1, 1, [])
    elements = [_board("vs_bar_base", (0, 0), "vs_bar_base.png", (290, 80))]
    for number, colour in enumerate(COLOURS):
        at = PROTAGONIST_FACE if number == 0 else PARTNER_FACE
        for stem, band in (("normal", None), ("pinchi", PINCH_BAND), ("lost", LOST_BAND)):
            image = "vs_%s_%d.png" % (stem, number)
            _face(os.path.join(ui, image), colour, band)
            elements.append(_board("%s_chara%d" % (stem, number), at, image, (FACE, FACE)))
        image = "vs_point_%d.png" % number
        _write_picture(os.path.join(ui, image), POINT, POINT, [((0, 0, POINT, POINT), _opaque(colour)),
                                                               ((8, 8, 8, 8), (255, 255, 255, 255))])
        elements.append(_board("point_chara%d" % number, SLOTS[0], image, (POINT, POINT)))
    elements += [_board("point_%d" % (k + 1), at, "vs_slot.png", (1, 1)) for k, at in enumerate(SLOTS)]
    qzlay.write(os.path.join(resource, "Layout", "SP_VS_bar.qzlay"), {"elements": elements})


def _button(resource, name, size, colour, word, words):
    """A button of four frames (normal, hover lighter, pressed darker, disabled) with its label
    in the `words` colours."""
    shades = [colour, tuple(min(c + 50, 255) for c in colour), tuple(c // 2 for c in colour), sampleui.DISABLED]
    sampleui.button(os.path.join(resource, "Texture", "UI"), os.path.join(resource, "Object", "UI"), name, size,
                    shades, word, scale=4 if size[1] > 40 else 2, word_colours=words)


def _write_list(resource):
    ui = os.path.join(resource, "Texture", "UI")
    _write_picture(os.path.join(ui, "sp_vs_base.png"), 1024, 576, [((0, 0, 1024, 576), _opaque(LIST_BASE))],
                   [_centred("VS", 8, 1024, 200, (240, 220, 255))])
    elements = [_board("sp_vs_base", (0, 0), "sp_vs_base.png", (1024, 576))]
    for k, at in enumerate(BUTTONS):
        name = "sp_vs_button%d" % (k + 1)
        _button(resource, name, BUTTON_SIZE, COLOURS[k + 1], "VS%d" % (k + 1), PARTNER_WORDS)
        elements.append(sampleui.placed(name, "sp_vs_select_chara%02d" % (k + 1), *at))
    _button(resource, "sp_vs_back", BACK_SIZE, (70, 40, 100), "BACK", [sampleui.WHITE] * 3 + [sampleui.DISABLED_WORD])
    elements.append(sampleui.placed("sp_vs_back", "!_back", *BACK_BUTTON))
    qzlay.write(os.path.join(resource, "Layout", "SP_VS.qzlay"), {"elements": elements})


def _write_battle_pictures(resource):
    folder = os.path.join(resource, "Texture", *BATTLE)
    for number, colour in enumerate(COLOURS):
        # The protagonist's picture enters from the right, the partners' from the left: each
        # shows its character on the half that stays on the screen.
        left = 150 if number == 0 else 0
        painted = [((left, 0, 874, 576), _opaque(tuple(c // 3 for c in colour))),
                   ((left + 300 if number == 0 else 300, 120, 280, 456), _opaque(colour))]
        _write_picture(os.path.join(folder, "sp_vs_%02d.png" % number), 1024, 576, painted)
    _write_picture(os.path.join(folder, "sp_vs_card.png"), 380, 326,
                   [((0, 0, 380, 326), (255, 255, 255, 255)), ((10, 10, 360, 306), (200, 30, 60, 255))],
                   [_centred("VS", 16, 380, 326, (255, 255, 255))])
    for image, letter, size in (("sp_vs_v.png", "V", (170, 162)), ("sp_vs_s.png", "S", (155, 166))):
        _write_picture(os.path.join(folder, image), size[0], size[1], [],
                       [_centred(letter, LETTER_SCALE, size[0], size[1], LETTER)], outline=LETTER_RIM)
    # The round's number slides in half a card lower than the banner, over the banner's
    # lower half: the banner is painted in its upper half only, the number in its lower.
    upper, lower = (0, 0, 512, CARD_BAND), (0, 128 - CARD_BAND, 512, CARD_BAND)
    _write_picture(os.path.join(folder, "sp_vs_loveapearl.png"), 512, 128, [(upper, _opaque(BANNER))],
                   [(upper, "LOVE APPEAL", (255, 255, 255), 6)])
    for number in range(1, 4):
        _write_picture(os.path.join(folder, "sp_vs_round%d.png" % number), 512, 128, [(lower, (60, 60, 200, 255))],
                       [(lower, "ROUND %d" % number, (255, 255, 255), 6)])


def _write_icons(resource):
    folder = os.path.join(resource, "Texture", *ICONS)
    for k in range(1, 10):
        colour = COLOURS[k]
        for stem, mark, ground in (("CharaUpIcon", "+", (200, 50, 100)), ("CharaDownIcon", "-", (60, 60, 120))):
            painted = [((0, 0, 196, 80), _opaque(ground)), ((8, 8, 64, 64), _opaque(colour))]
            word = mark + str(k)
            _write_picture(os.path.join(folder, "%s_%02d.png" % (stem, k)), 196, 80, painted,
                           [((96, 19) + pixelfont.size(word, 6), word, (255, 255, 255), 6)])


def _write_animations(resource):
    animation = os.path.join(resource, "Texture", "Animation")
    cell = 64
    painted = []
    for frame in range(2):
        inset = 16 - 8 * frame
        painted.append(((cell * frame + inset, inset, cell - 2 * inset, cell - 2 * inset), _opaque(COLOURS[0])))
    _write_picture(os.path.join(animation, "LoveCH00.png"), 2 * cell, cell, painted)
    frm.write(os.path.join(animation, "LoveCH00.frm"), "LoveCH00.png", (2 * cell, cell), (cell, cell),
              [(100, 0), (100, 1)])


def _write_sounds(resource):
    effects = os.path.join(resource, "Sound", "SE")
    voices = os.path.join(resource, "Sound", "Voice")
    os.makedirs(effects, exist_ok=True)
    os.makedirs(voices, exist_ok=True)
    for name, frequency in SOUNDS:
        sounds.write_ogg(os.path.join(effects, name + ".ogg"), 22050, 1, 0.3, frequency, amplitude=4000)
    for index, name in enumerate(HOVER_VOICES + START_VOICES):
        sounds.write_ogg(os.path.join(voices, name + ".ogg"), 22050, 1, 1.0, 500 + 60 * index, amplitude=4000)


def configure(tree):
    """Adds the battle screen's text-box styles to a settings tree: one for each plain
    window the tree styles, unless the tree has it already."""
    styles = tree["TextBox"]["TextBox"]
    present = {style["Type"]: style for style in styles}
    for kind, layout, slide in TEXT_BOXES:
        plain = present.get(kind[len("vs_"):])
        if plain is None or kind in present:
            continue
        style = dict(plain)
        style.update({"Type": kind, "Object": layout, "IsSlide": slide})
        styles.append(style)


def add_content(content):
    """Adds the battle list's table, its flags and the effects' rows to the game database."""
    content.setdefault("__columns__", {}).update(COLUMNS)
    content["special_vs"] = SPECIAL_VS
    content["systemvariable"] = content["systemvariable"] + FLAGS
    content["effect"] = content["effect"] + EFFECT_ROWS


def write(resource):
    for folder in (("Texture", "UI"), ("Object", "UI"), ("Layout",), ("Scenario",)):
        os.makedirs(os.path.join(resource, *folder), exist_ok=True)
    _write_gauge(resource)
    _write_list(resource)
    _write_battle_pictures(resource)
    _write_icons(resource)
    _write_animations(resource)
    _write_sounds(resource)
    _write_picture(os.path.join(resource, "Texture", "Background", PARADE_BACKGROUND), 1024, 576,
                   [((0, 0, 1024, 576), (40, 20, 70, 255)), ((0, 400, 1024, 176), (70, 60, 50, 255))] +
                   [((80 + 120 * k, 220, 60, 180), _opaque(COLOURS[k % 10])) for k in range(8)])
    for name, lines in BATTLE_SCRIPTS.items():
        script.write(os.path.join(resource, "Scenario", name + ".qz"), lines)
