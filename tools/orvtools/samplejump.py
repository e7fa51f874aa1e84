"""What the JUMP button of the sample script's play screen lands on.

A jump clears the stage, silences the music and runs the script without showing it up to
the next place where it stops: the choice of a colour, the save place, the "selectitem"
stretch of the ending's block (sampleending.SCRIPT_LINES, before the page that moves to its
second place) and the last choice (after the stage's touch, which a jump passes by). While it runs, the stage and music commands run
only between "selectitem" and "/selectitem", and the end of such a stretch ends the jump.
So each of these places is preceded by a stretch that puts up the stage and the music that
normal play shows there:

  colour choice   SCENERY_STAGE: the scenery's backgrounds, slid left, the face and the
                  flying star
  save place      SCENERY_STAGE (no music: the save place fades every sound out itself)
  last choice     the garden

Normal play passes by these commands, so that its screens stay as they were. The stretch
stands right before the command that waits there (the list, the save place), whose wait
gives the jump button back as the stretch's end has taken it.
"""

SCENERY_STAGE = [
    "<set position=\"背景下\" object=\"sample_room.png\">",
    "<set position=\"背景下\" object=\"sample_garden.png\" section=\"right, middle\">",
    "<move source=\"背景下\" destination=\"-100, 0\" speed=\"500\" fcurve=\"acc\">",
    "<set position=\"フェイス下\" object=\"sample_face\">",
    "<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\" movex=\"1.5\">",
    "<animation object=\"star\" type=\"glint\" loop=\"on\">",
]
LAST_STAGE = ["<set position=\"背景下\" object=\"sample_garden.png\">"]


def stretch(lines):
    """The lines as a "selectitem" stretch."""
    return ["<selectitem>"] + list(lines) + ["</selectitem>"]


def join(lines):
    """Puts a stretch before the first choice, the save place and the last choice; called
    once every other part has joined the script."""
    choices = [i for i, line in enumerate(lines) if line == "<select>"]
    save = lines.index("<asksave>")
    # From the last place to the first, so that the places found stay where they are.
    for at, stage in sorted([(choices[0], SCENERY_STAGE),
                             (save, SCENERY_STAGE),
                             (choices[-1], LAST_STAGE)], reverse=True):
        lines[at:at] = stretch(stage)
