"""The sample game's extras menu and its two lists (1024 x 576 game): layouts, buttons, name
plates, the tables `special_menu` and `special_subscenario_item`, the recollection and
sub-scenario scripts, and the story's lines that unlock them.

Layout "SP_Menu":
  board "sp_menu_bg"      the whole screen of MENU_GROUND, the word "EXTRAS" at the top
  menu buttons            MENU_BUTTONS: (name, label, scene, column, row) at
                          (MENU_LEFT[column], MENU_TOP + MENU_STEP row), each a parallelogram
                          leaning right in a BUTTON_SIZE picture: corners (x + LEAN, y),
                          (x + 300, y), (x + 300 - LEAN, y + 60), (x, y + 60), which is also its
                          hit area; its hover area is the hexagon around it (hover_area)
                          Pictures: normal in the button's colour, hover lighter with dark
                          letters, pressed darker, disabled dark grey with its label dim and
                          "LOCKED" under it
  "sp_menu_star"          a 32 x 32 star at STAR_AT that opens nothing: its row has a hit area
                          (the star's diamond) and no hover area
  "!_back"                at (870, 520), 96 x 32, "BACK"
Table special_menu: one row per menu button, then the star's; columns id, button name, scene
  name, hit corners 1 to 4 and hover corners 1 to 6 as (x, y), -1 ending a polygon.

Layouts "SP_Memory" (recollections) and "SP_Subscenario" (sub-scenarios), <p> being
"sp_memory_" or "sp_subscenario_":
  board "<p>bg"           the whole screen of the list's ground, its heading at the top left
  tabs "<p>ch01", "02"    at TAB_AT[k], TAB_SIZE, the character's name; the hover picture is
                          also the selected tab's; "over_<p>chNN" over each, the pointer's look
                          (sampleui)
  slot boxes              "<p>box01" .. "10" at (40, 104 + 42 (i - 1)), 1 x 1 clear
  name plate              board "sp_memory_charaname" / "sp_secret_charabase" at PLATE_AT,
                          PLATE_SIZE; pictures "sp_memory_ch<t>a.png" / "sp_secret_ch<t>a.png"
                          (t the 0-based tab): the character's colour with the name and the
                          list's word
  explanation             board "<p>explain" at PANEL_AT, PANEL_SIZE of PANEL with a light rim;
                          board "textbox" at TEXT_AT, 1 x 1 clear, where the text starts
  page buttons            "<p>back" and "<p>next" at PAGE_AT, 120 x 36, "PREV" and "NEXT"
  "!_back"                at (870, 520), "BACK"
Table special_subscenario_item (type, is_memory, title, explanation, flag_name, script,
  achivement): recollections, tab 0 twelve entries (two pages) and tab 1 three;
  sub-scenarios, tab 0 three ("sub01" with its achievement) and tab 1 two. Every entry has
  a short script of its own in the scenario folder. The story's closing block marks the
  ending reached ("案内人ED", a system variable of its own, and "ED_A"), unlocks recollections 1 to 3 and 13 and the first sub-scenario.
"""
import os

from . import qzlay, qzobj, sampleui, script
from . import samplemenu, sampletitle  # noqa: F401  (the pixel font's letters and digits)

MENU_GROUND = (28, 22, 48)
MENU_LEFT = (150, 574)
MENU_TOP, MENU_STEP = 136, 84
BUTTON_SIZE = (300, 60)
LEAN = 24
BACK_AT, BACK_SIZE = (870, 520), (96, 32)
BACK_COLOURS = [(70, 70, 160), (96, 96, 200), (40, 40, 110), sampleui.DISABLED]
LOCKED_GROUND = (52, 52, 56)
LOCKED_WORD = sampleui.DISABLED_WORD
STAR_AT, STAR = (930, 40), 32
STAR_COLOURS = [(230, 200, 60), (255, 240, 140), (200, 170, 40), (100, 100, 100)]

# (button, label, scene, column, row, colour)
MENU_BUTTONS = [
    ("sp_menu_memory", "MEMORY", "SpecialSubScenarioScene", 0, 0, (190, 80, 120)),
    ("sp_menu_subscenario", "STORIES", "SpecialSubScenarioScene", 0, 1, (80, 110, 190)),
    ("sp_menu_graphic", "GALLERY", "SpecialGraphicScene", 0, 2, (40, 120, 80)),
    ("sp_menu_blog", "PHOTOS", "SpecialBlogScene", 0, 3, (160, 100, 30)),
    ("sp_menu_sound", "MUSIC", "SpecialSoundScene", 1, 0, (120, 80, 180)),
    ("sp_menu_extra_voice", "VOICES", "SpecialVoiceScene", 1, 1, (40, 110, 140)),
    ("sp_menu_vs", "BATTLES", "SpecialVSScene", 1, 2, (190, 70, 60)),
    ("sp_menu_information", "INFO", "SpecialInformationScene", 1, 3, (100, 120, 130)),
]

# The two lists: (prefix, layout, heading, ground, plate board, plate picture format).
LISTS = {
    1: ("sp_memory_", "SP_Memory", "MEMORIES", (40, 24, 40), "sp_memory_charaname", "sp_memory_ch%da.png"),
    0: ("sp_subscenario_", "SP_Subscenario", "STORIES", (24, 30, 50), "sp_secret_charabase", "sp_secret_ch%da.png"),
}
CHARACTERS = [("MINA", (170, 60, 90)), ("YUI", (50, 100, 170))]
TAB_AT = [(40, 56), (180, 56)]
TAB_SIZE = (128, 36)
# The selected tab and a page button under the pointer: dark letters on a light ground.
TAB_COLOURS = [(60, 50, 80), (220, 170, 70), (150, 110, 40), sampleui.DISABLED]
SLOT_LEFT, SLOT_TOP, SLOT_STEP = 40, 104, 42
PLATE_AT, PLATE_SIZE = (560, 52), (400, 72)
PANEL_AT, PANEL_SIZE, PANEL = (560, 140), (420, 220), (16, 16, 28)
PANEL_RIM = (150, 150, 180)
TEXT_AT = (580, 160)
PAGE_AT = {"back": (560, 384), "next": (700, 384)}
PAGE_SIZE = (120, 36)
PAGE_COLOURS = [(60, 90, 60), (110, 170, 110), (40, 60, 40), sampleui.DISABLED]
CLEAR = (0, 0, 0, 0)

# The ending's flags: the menu's lock counts names ending in "ED"; the voice gallery reads "ED_A".
ENDING_FLAGS = ["案内人ED", "ED_A"]
ITEM_COLUMNS = ("type INTEGER, is_memory INTEGER, title TEXT, explanation TEXT, flag_name TEXT, script TEXT, "
                "achivement TEXT")
MENU_COLUMNS = ", ".join(["id INTEGER", "button_name TEXT", "scene_name TEXT"] +
                         ["hit_%s%d INTEGER" % (axis, k) for k in range(1, 5) for axis in "xy"] +
                         ["hover_%s%d INTEGER" % (axis, k) for k in range(1, 7) for axis in "xy"])

# (title, explanation, speaker, line)
MEMORY_ENTRIES = {
    0: [("春の校門", "入学式の朝、<br>校門で初めて出会った。", "ミナ", "はじめまして、同じクラスだね。"),
        ("図書室の午後", "静かな図書室で、<br>同じ本に手を伸ばした。", "ミナ", "その本、わたしも読みたかったの。"),
        ("雨宿り", "突然の雨に、<br>二人で軒下に駆け込んだ。", "ミナ", "傘、忘れちゃった。"),
        ("屋上の昼休み", "屋上で、<br>お弁当を分け合った。", "ミナ", "卵焼き、ひとつどうぞ。"),
        ("放課後の教室", "夕日の差す教室で、<br>将来の話をした。", "ミナ", "わたし、絵を描く人になりたい。"),
        ("夏祭り", "浴衣で出かけた、<br>夏祭りの夜。", "ミナ", "金魚すくい、勝負しよう。"),
        ("花火", "河原から見上げた、<br>大きな花火。", "ミナ", "……きれいだね。"),
        ("文化祭の準備", "遅くまで残って、<br>看板を仕上げた。", "ミナ", "あと少しで完成！"),
        ("文化祭当日", "二人で作った看板が、<br>校門に飾られた。", "ミナ", "みんな見てくれてるよ。"),
        ("初雪", "帰り道に、<br>今年最初の雪が降った。", "ミナ", "手、冷たいね。"),
        ("卒業式", "桜の下で、<br>最後の写真を撮った。", "ミナ", "また、ここで会おうね。"),
        ("約束の日", "約束の場所で、<br>もう一度会えた。", "ミナ", "ちゃんと来てくれたんだ。")],
    1: [("朝の通学路", "毎朝同じ電車で、<br>目が合うようになった。", "ユイ", "おはよう。今日も同じ車両だね。"),
        ("雨の商店街", "一本の傘で、<br>商店街を歩いた。", "ユイ", "肩、濡れてない？"),
        ("星空", "丘の上で、<br>流れ星を数えた。", "ユイ", "願い事、決まった？")],
}
SUB_ENTRIES = {
    0: [("ミナの秘密", "ミナが隠していた、<br>スケッチブックの話。", "ミナ", "これ、誰にも見せたことないの。"),
        ("ミナの休日", "ミナの、<br>なんでもない一日。", "ミナ", "今日は一日、絵を描くよ。"),
        ("ミナの夢", "ミナが見た、<br>不思議な夢の話。", "ミナ", "空を飛ぶ夢を見たの。")],
    1: [("ユイの放課後", "部活帰りのユイと、<br>寄り道した日。", "ユイ", "クレープ、半分こしよう。"),
        ("ユイの手紙", "ユイが書きかけた、<br>一通の手紙。", "ユイ", "まだ読んじゃだめだよ。")],
}


def _memory_flag(number):
    return "シーン回想%02d" % number


def _sub_flag(number):
    return "sub01" if number == 1 else "サブシナリオ%02d" % number


def _rows():
    """(type, is_memory, title, explanation, flag, script, achievement, speaker, line) of every entry."""
    rows, number = [], 0
    for tab in (0, 1):
        for title, explanation, speaker, line in MEMORY_ENTRIES[tab]:
            number += 1
            rows.append((tab, 1, title, explanation, _memory_flag(number), "memory_%02d" % number, "", speaker, line))
    number = 0
    for tab in (0, 1):
        for title, explanation, speaker, line in SUB_ENTRIES[tab]:
            number += 1
            achievement = "ach_sub01" if number == 1 else ""
            rows.append((tab, 0, title, explanation, _sub_flag(number), "sub_%02d" % number, achievement, speaker, line))
    return rows


ITEM_ROWS = [row[:7] for row in _rows()]
# What the story's closing block unlocks.
UNLOCKED_FLAGS = [_memory_flag(n) for n in (1, 2, 3, 13)] + [_sub_flag(1)]
SCRIPT_LINES = ["<value name=\"%s\" value=\"1\">" % flag for flag in ENDING_FLAGS + UNLOCKED_FLAGS] + [
    "＠案内人",
    "エンディングです。EXTRASで思い出を見返せます。<pb>",
]


def button_origin(column, row):
    return MENU_LEFT[column], MENU_TOP + MENU_STEP * row


def hit_area(x, y):
    width, height = BUTTON_SIZE
    return [(x + LEAN, y), (x + width, y), (x + width - LEAN, y + height), (x, y + height)]


def hover_area(x, y):
    """A hexagon a few pixels around the parallelogram: once entered, the button keeps its
    hover until the pointer leaves this."""
    width, height = BUTTON_SIZE
    return [(x + LEAN - 4, y - 6), (x + width + 8, y - 6), (x + width + 8, y + 20),
            (x + width - LEAN + 4, y + height + 6), (x - 8, y + height + 6), (x - 8, y + height - 20)]


def star_area():
    x, y = STAR_AT
    half = STAR // 2
    return [(x + half, y), (x + STAR, y + half), (x + half, y + STAR), (x, y + half)]


def _menu_row(index, name, scene, hit, hover):
    hit_columns = [v for corner in hit for v in corner] + [-1, -1] * (4 - len(hit))
    hover_columns = [v for corner in hover for v in corner] + [-1, -1] * (6 - len(hover))
    return (index, name, scene) + tuple(hit_columns) + tuple(hover_columns)


MENU_ROWS = [_menu_row(i + 1, name, scene, hit_area(*button_origin(column, row)),
                       hover_area(*button_origin(column, row)))
             for i, (name, _label, scene, column, row, _colour) in enumerate(MENU_BUTTONS)]
MENU_ROWS.append(_menu_row(len(MENU_ROWS) + 1, "sp_menu_star", "", star_area(), []))


def add_content(content):
    """The tables special_menu and special_subscenario_item of the game database."""
    columns = content.setdefault("__columns__", {})
    columns["special_menu"] = MENU_COLUMNS
    columns["special_subscenario_item"] = ITEM_COLUMNS
    content["special_menu"] = MENU_ROWS
    content["special_subscenario_item"] = ITEM_ROWS
    content["systemvariable"] = content["systemvariable"] + [(ENDING_FLAGS[0], 0)]


def join(lines):
    """The unlocking block, before the script's closing page."""
    lines[-2:-2] = SCRIPT_LINES


def _lighter(colour, amount):
    return tuple(min(255, max(0, c + amount)) for c in colour)


def _parallelogram_button(ui, objects, name, label, colour):
    """Four parallelogram pictures one under the other: normal, hover, pressed, locked."""
    width, height = BUTTON_SIZE
    grounds = [colour, _lighter(colour, 50), _lighter(colour, -50), LOCKED_GROUND]

    def paint(canvas):
        for state, ground in enumerate(grounds):
            top = height * state
            for y in range(height):
                left = LEAN * (height - y) // height
                right = width - LEAN * y // height
                sampleui.fill(canvas, width, (left, top + y, right - left, 1), ground)
            if state == 3:
                sampleui.draw_word(canvas, width, (0, top + 4, width, 34), label, LOCKED_WORD, 2)
                sampleui.draw_word(canvas, width, (0, top + 38, width, 16), "LOCKED", LOCKED_WORD, 1)
            else:
                sampleui.draw_word(canvas, width, (0, top, width, height), label, sampleui.LIT_WORD[state], 3)
    sampleui.write_canvas(os.path.join(ui, name + ".png"), width, 4 * height, paint, frames=len(sampleui.STATES))
    _object(objects, name, width, height)


def _object(objects, name, width, height):
    frames = [[0, height * i, width, height] for i in range(4)]
    qzobj.write(os.path.join(objects, name + ".qzobj"),
                {"kind": "button", "name": name, "image": name + ".png", "clickSound": "",
                 "normal": frames[0], "hover": frames[1], "pressed": frames[2], "disabled": frames[3]})


def _star(ui, objects):
    def paint(canvas):
        for state, ground in enumerate(STAR_COLOURS):
            for y in range(STAR):
                reach = STAR // 2 - abs(y - STAR // 2 + 0.5) + 0.5
                left = int(STAR // 2 - reach)
                sampleui.fill(canvas, STAR, (left, STAR * state + y, 2 * (STAR // 2 - left), 1), ground)
    sampleui.write_canvas(os.path.join(ui, "sp_menu_star.png"), STAR, 4 * STAR, paint)
    _object(objects, "sp_menu_star", STAR, STAR)


def _write_menu(ui, objects, layouts):
    def ground(canvas):
        sampleui.fill(canvas, 1024, (0, 0, 1024, 576), MENU_GROUND)
        sampleui.fill(canvas, 1024, (0, 96, 1024, 2), (90, 70, 130))
        sampleui.draw_word(canvas, 1024, (0, 24, 1024, 56), "EXTRAS", (240, 220, 255), 6)
    sampleui.write_canvas(os.path.join(ui, "sp_menu_bg.png"), 1024, 576, ground)
    elements = [sampleui.board("sp_menu_bg", "sp_menu_bg.png", (0, 0), (0, 0, 1024, 576))]
    for name, label, _scene, column, row, colour in MENU_BUTTONS:
        _parallelogram_button(ui, objects, name, label, colour)
        elements.append(sampleui.placed(name, name, *button_origin(column, row)))
    _star(ui, objects)
    elements.append(sampleui.placed("sp_menu_star", "sp_menu_star", *STAR_AT))
    sampleui.button(ui, objects, "sp_menu_back", BACK_SIZE, BACK_COLOURS, "BACK")
    elements.append(sampleui.placed("sp_menu_back", "!_back", *BACK_AT))
    qzlay.write(os.path.join(layouts, "SP_Menu.qzlay"), {"elements": elements})


def _write_plates(ui, is_memory):
    prefix, _layout, heading, _ground, _board, picture = LISTS[is_memory]
    word = "MEMORY" if is_memory else "STORY"
    width, height = PLATE_SIZE
    for tab, (name, colour) in enumerate(CHARACTERS):
        def paint(canvas, colour=colour, name=name):
            sampleui.fill(canvas, width, (0, 0, width, height), _lighter(colour, -60))
            sampleui.fill(canvas, width, (4, 4, width - 8, height - 8), colour)
            sampleui.draw_word(canvas, width, (0, 0, 260, height), name, (255, 255, 255), 5)
            sampleui.draw_word(canvas, width, (260, 0, width - 260, height), word, (255, 240, 200), 2)
        sampleui.write_canvas(os.path.join(ui, picture % tab), width, height, paint)


def _write_list(ui, objects, layouts, is_memory):
    prefix, layout, heading, ground, plate, picture = LISTS[is_memory]

    def paint_ground(canvas):
        sampleui.fill(canvas, 1024, (0, 0, 1024, 576), ground)
        sampleui.draw_word(canvas, 1024, (40, 8, 400, 40), heading, (240, 230, 255), 4)
    sampleui.write_canvas(os.path.join(ui, prefix + "bg.png"), 1024, 576, paint_ground)
    elements = [sampleui.board(prefix + "bg", prefix + "bg.png", (0, 0), (0, 0, 1024, 576))]
    for k, (name, _colour) in enumerate(CHARACTERS, 1):
        button = "%stab%02d" % (prefix, k)
        sampleui.button(ui, objects, button, TAB_SIZE, TAB_COLOURS, name, word_colours=sampleui.LIT_WORD)
        sampleui.pointer_look(ui, objects, button, TAB_SIZE, name)
        tab = sampleui.placed(button, "%sch%02d" % (prefix, k), *TAB_AT[k - 1])
        elements += [tab, sampleui.over(tab)]
    elements += [sampleui.board("%sbox%02d" % (prefix, i), "sp_list_place.png",
                                (SLOT_LEFT, SLOT_TOP + SLOT_STEP * (i - 1)), (0, 0, 1, 1)) for i in range(1, 11)]
    _write_plates(ui, is_memory)
    elements.append(sampleui.board(plate, picture % 0, PLATE_AT, (0, 0) + PLATE_SIZE))

    def paint_panel(canvas):
        width, height = PANEL_SIZE
        sampleui.fill(canvas, width, (0, 0, width, height), PANEL_RIM)
        sampleui.fill(canvas, width, (2, 2, width - 4, height - 4), PANEL)
    sampleui.write_canvas(os.path.join(ui, "sp_list_panel.png"), PANEL_SIZE[0], PANEL_SIZE[1], paint_panel)
    elements.append(sampleui.board(prefix + "explain", "sp_list_panel.png", PANEL_AT, (0, 0) + PANEL_SIZE))
    elements.append(sampleui.board("textbox", "sp_list_place.png", TEXT_AT, (0, 0, 1, 1)))
    for kind, word in (("back", "PREV"), ("next", "NEXT")):
        sampleui.button(ui, objects, "sp_list_" + kind, PAGE_SIZE, PAGE_COLOURS, word, word_colours=sampleui.LIT_WORD)
        elements.append(sampleui.placed("sp_list_" + kind, prefix + kind, *PAGE_AT[kind]))
    elements.append(sampleui.placed("sp_menu_back", "!_back", *BACK_AT))
    qzlay.write(os.path.join(layouts, layout + ".qzlay"), {"elements": elements})


def _write_scripts(scenario):
    for (_tab, _memory, title, _explanation, _flag, name, _achievement, speaker, line) in _rows():
        script.write(os.path.join(scenario, name + ".qz"), [
            "<set position=\"背景下\" object=\"sample_room.png\">",
            "<set position=\"立ち絵中\" object=\"sample_girl\">",
            "＠%s" % speaker,
            "「%s」<pb>" % line,
            "＠案内人",
            "――%s。<pb>" % title,
        ])


def write(resource):
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    layouts = os.path.join(resource, "Layout")
    scenario = os.path.join(resource, "Scenario")
    for folder in (ui, objects, layouts, scenario):
        os.makedirs(folder, exist_ok=True)
    sampleui.write_canvas(os.path.join(ui, "sp_list_place.png"), 1, 1, lambda canvas: None)
    _write_menu(ui, objects, layouts)
    for is_memory in (1, 0):
        _write_list(ui, objects, layouts, is_memory)
    _write_scripts(scenario)
