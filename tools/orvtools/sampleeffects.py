"""The sample game's effects: the screen-exchange pictures, the fireworks' pictures and
sound, the rows of table `effect`, and the script lines that use each exchange family.

Flags of table `effect`: every Start and End of an exchange is an exchange (the script
waits for it); the fireworks are kept with a save and are not started while skipping."""
import math
import os

from . import png
from . import sounds

GAME_SIZE = (1024, 576)
EXCHANGE_FOLDER = ("Effect", "画面転換")
FIREWORKS_FOLDER = ("Effect", "花火")
FIREWORKS_SOUND = "se_04_033b"
SPARKLE_FOLDER = ("Effect", "キラキラ")
# (picture, width, height, colour): the choice list's burst, the touch burst and the cursor's.
SPARKLE_SHEETS = [("yellow.png", 448, 128, (255, 230, 120)), ("pink.png", 448, 128, (255, 170, 210)),
                  ("mouse_00.png", 448, 70, (255, 255, 255))]

EXCHANGES = ["場面転換開始", "場面転換終了", "フェードイン開始", "フェードイン終了", "フェードアウト開始",
             "フェードアウト終了", "ゆっくり暗転", "ゆっくり暗転終了", "フェード開始左から", "フェード終了左から"]
# (name, issave, isexchange, isskip)
EFFECT_ROWS = [(name, 0, 1, 0) for name in EXCHANGES] + [("花火", 1, 0, 1)]

SCRIPT_LINES = [
    "<effect name=\"場面転換開始\">",
    "<effect name=\"場面転換終了\">",
    "絵を重ねて場面が変わりました。<pb>",
    "<effect name=\"フェードアウト開始\" argument=\"FFFFFF\">",
    "<effect name=\"フェードアウト終了\">",
    "<effect name=\"フェードイン開始\" argument=\"000000\">",
    "<effect name=\"フェードイン終了\">",
    "<effect name=\"ゆっくり暗転\">",
    "<effect name=\"ゆっくり暗転終了\">",
    "<effect name=\"フェード開始左から\">",
    "<effect name=\"フェード終了左から\">",
    "<effect name=\"花火\">",
    "花火が上がりました。<pb>",
    # The fireworks go on until they are removed: they end with their page.
    "<clear target=\"effect\" argument=\"花火\">",
]


def _burst(size, rings):
    """pixel(x, y) of a firework: white rings around the centre on transparent black."""
    centre = size / 2.0

    def pixel(x, y):
        distance = math.hypot(x - centre, y - centre) / centre
        shade = max(0.0, 1.0 - abs(distance * rings % 1.0 - 0.5) * 6.0) if distance < 1.0 else 0.0
        value = int(255 * shade)
        return (value, value, value, value)
    return pixel


def _sparkle(colour):
    """pixel(x, y) of a sheet of 64 x 64 cells, each a four-pointed star fading from its middle."""
    def pixel(x, y):
        dx, dy = abs(x % 64 - 31.5), abs(y % 64 - 31.5)
        shade = max(0.0, 1.0 - (dx * dy) ** 0.5 / 6.0 - math.hypot(dx, dy) / 32.0)
        return tuple(int(c * shade) for c in colour) + (int(255 * shade),)
    return pixel


def write(resource):
    """Writes the pictures and the sound below the resource folder."""
    width, height = GAME_SIZE
    exchange = os.path.join(resource, "Texture", *EXCHANGE_FOLDER)
    os.makedirs(exchange, exist_ok=True)
    png.write_rgba(os.path.join(exchange, "screen.png"), width, height, lambda x, y: (40, 60, 120, 255))
    png.write_rgba(os.path.join(exchange, "mask.png"), width, height,
                   lambda x, y: (0, x * 255 // (width - 1), 0, 255))
    png.write_rgba(os.path.join(exchange, "黒演出.png"), width, height, lambda x, y: (0, 0, 0, 255))
    fireworks = os.path.join(resource, "Texture", *FIREWORKS_FOLDER)
    os.makedirs(fireworks, exist_ok=True)
    # Drawn at the centre at scale 0: it never shows.
    png.write_rgba(os.path.join(fireworks, "fireworks_00.png"), 64, 256, lambda x, y: (255, 255, 255, 255))
    png.write_rgba(os.path.join(fireworks, "fireworks_01.png"), 512, 512, _burst(512, 3))
    png.write_rgba(os.path.join(fireworks, "fireworks_02.png"), 512, 512, _burst(512, 5))
    sparkles = os.path.join(resource, "Texture", *SPARKLE_FOLDER)
    os.makedirs(sparkles, exist_ok=True)
    for name, sheet_width, sheet_height, colour in SPARKLE_SHEETS:
        png.write_rgba(os.path.join(sparkles, name), sheet_width, sheet_height, _sparkle(colour))
    effects = os.path.join(resource, "Sound", "SE")
    os.makedirs(effects, exist_ok=True)
    sounds.write_ogg(os.path.join(effects, FIREWORKS_SOUND + ".ogg"), 22050, 1, 0.3, 330, fade=0.1)
