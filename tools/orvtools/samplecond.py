"""The sample script's branches, jumps, sounds, movie and save place: a block for each
value of the choice made before it ("choice" 1, 2 or 3, 0 while none was made), a random
value and a branch on it with an else, a jump into a second script that jumps back to a
block, music that changes and fades, sound effects (one delayed), a save place, the system
variables saved, and the short logo movie."""
import os

from . import script

# The play variables the lines below use, added to the game database's.
PLAY_VARIABLES = [("choice", 0), ("dice", 0)]

SUB_SCRIPT = "sample_sub"
START_BLOCK = "cond_start"
BACK_BLOCK = "cond_back"
MOVIE = "Morvel_logo"

SCRIPT_LINES = [
    "<block name=\"%s\">" % START_BLOCK,
    "＠案内人",
    "音楽を流します。<bgm name=\"bgm01\"><se name=\"se_select\"><pb>",
    "<if condition=\"choice==1\">",
    "一つ目を選びました。<pb>",
    "</if>",
    "<if condition=\"choice==2\">",
    "二つ目を選びました。<pb>",
    "</if>",
    "<if condition=\"choice==3\">",
    "三つ目を選びました。<pb>",
    "</if>",
    "<if condition=\"choice==0\">",
    "まだ何も選んでいません。<pb>",
    "</if>",
    "<random value=\"dice\" upper=\"6\">",
    "<if condition=\"dice>=3\">",
    "さいころの目は大きい方でした。<pb>",
    "<else>",
    "さいころの目は小さい方でした。<pb>",
    "</if>",
    "<jump file=\"%s\">" % SUB_SCRIPT,
    "<block name=\"%s\">" % BACK_BLOCK,
    "＠案内人",
    "戻ってきました。<se name=\"se_dialog\" time=\"300\"><pb>",
    "<bgm name=\"bgm02\">",
    "曲が替わりました。<pb>",
    "<asksave>",
    "<save>",
    "ここでセーブできます。<pb>",
    "<movie file=\"%s\">" % MOVIE,
    "短い動画でした。<pb>",
]

SUB_LINES = [
    "＠案内人",
    "ここは二つ目のスクリプトです。<pb>",
    "<jump file=\"sample\" block=\"%s\">" % BACK_BLOCK,
]


def write(resource):
    """Writes the second script into the scenario folder."""
    script.write(os.path.join(resource, "Scenario", SUB_SCRIPT + ".qz"), SUB_LINES)
