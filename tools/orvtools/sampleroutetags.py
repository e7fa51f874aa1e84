"""The first route's own pages for the tags no other part of the sample script has: the route
variable that the play screen's blog button reads, a touch of the stage, a window opened by
its type, and the script ended by its tag.

Route variable  ROUTE_VARIABLE (the settings' RouteFlagName) set to ROUTE at the script's start:
                the blog button opens that route's blog
Touch           on the garden TOUCH_GROUND, the page TOUCH_WORDS, then "skinship" TOUCH: one area TOUCH_AREA (x, y, width,
                height) that sets the play variable TOUCH to 1; the dialogue window is opened
                again by "textboxtype" and the page TOUCHED_WORDS follows, or another page
                for a player who declined; then a choice of two, either way on to the close
Layout "Skinship" (the settings' Skinship Object): the caption board "touch_caption" at
                CAPTION_AT, the word "TOUCH" over the area, and the decline button
                "adv_skinship" at DECLINE_AT, labelled "NO"
Table skinship  name, x, y, width, height, value
End             "scenarioend" after the closing page: back to the title
"""
import os

from . import qzlay, sampleui

ROUTE_VARIABLE = "ルート"
ROUTE = 1
TOUCH = "タッチ01"
TOUCH_AREA = (412, 160, 200, 150)
TOUCH_WORDS = "光の輪に触れてください"
TOUCHED_WORDS = "触れました"
CAPTION_AT = (412, 120)
CAPTION_SIZE = (200, 32)
DECLINE_AT = (880, 200)
DECLINE_SIZE = (96, 32)
CAPTION_GROUND = (40, 40, 90)
DECLINE_COLOURS = [(120, 60, 60), (160, 80, 80), (90, 40, 40), sampleui.DISABLED]
# The ground the touch's markers stand out on.
TOUCH_GROUND = "sample_garden.png"
COLUMNS = "name TEXT, x INTEGER, y INTEGER, width INTEGER, height INTEGER, value INTEGER"

TOUCH_LINES = [
    "<set position=\"背景下\" object=\"%s\">" % TOUCH_GROUND,
    "＠案内人",
    "%s。<pb>" % TOUCH_WORDS,
    "<skinship name=\"%s\">" % TOUCH,
    "<textboxtype type=\"dialogue\">",
    "<if condition=\"%s==1\">" % TOUCH,
    "＠案内人",
    "%s。<pb>" % TOUCHED_WORDS,
    "<else>",
    "＠案内人",
    "触れずに進みました。<pb>",
    "</if>",
    "最後に、星と月のどちらかを選んでください。<pb>",
    "<select>",
    "<case value=\"星\" block=\"last_star\">",
    "<case value=\"月\" block=\"last_moon\">",
    "</select>",
    "<block name=\"last_star\">",
    "<block name=\"last_moon\">",
]


def configure(tree):
    """Names the touch's layout in the settings."""
    tree["Skinship"]["Object"] = "Skinship"


def join(lines, content):
    """Sets the route first, adds the touch before the closing page and the end after it, and
    the touch's table and variables; called after every other part has joined the script."""
    lines.insert(0, "<value name=\"%s\" value=\"%d\">" % (ROUTE_VARIABLE, ROUTE))
    lines[-2:-2] = TOUCH_LINES
    lines.append("<scenarioend>")
    content.setdefault("__columns__", {})["skinship"] = COLUMNS
    content["skinship"] = [(TOUCH,) + TOUCH_AREA + (1,)]
    content["playvariable"] = content["playvariable"] + [(ROUTE_VARIABLE, 0), (TOUCH, 0)]


def write(resource):
    """Writes the touch's layout and its pictures below the resource folder."""
    ui = os.path.join(resource, "Texture", "UI")
    objects = os.path.join(resource, "Object", "UI")
    for folder in (ui, objects, os.path.join(resource, "Layout")):
        os.makedirs(folder, exist_ok=True)
    sampleui.picture(os.path.join(ui, "touch_caption.png"), CAPTION_SIZE, CAPTION_GROUND, "TOUCH")
    sampleui.button(ui, objects, "touch_decline", DECLINE_SIZE, DECLINE_COLOURS, "NO")
    elements = [sampleui.board("touch_caption", "touch_caption.png", CAPTION_AT, (0, 0) + CAPTION_SIZE),
                sampleui.placed("touch_decline", "adv_skinship", *DECLINE_AT)]
    qzlay.write(os.path.join(resource, "Layout", "Skinship.qzlay"), {"elements": elements})
