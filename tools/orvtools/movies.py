"""Movies for tests and the sample game: MPEG-1 video (and MPEG-1 Layer II sound) in an
MPEG program stream, made by the ffmpeg command-line program and named ".dat".

Test pattern ("pattern", 160x120, 25 frames a second, 2 s, no sound): black until 0.4 s,
then four quadrants of 80x60: red top-left, green top-right, blue bottom-left, white
bottom-right. PATTERN_POINTS gives the colour expected at the centre of each quadrant.
"""
import os
import shutil
import subprocess
import tempfile

from . import samplescenery, sampleui
# samplemenu adds the letters of the game's name to the pixel font.
from . import samplemenu  # noqa: F401

PATTERN_SIZE = (160, 120)
PATTERN_START = 0.4
PATTERN_POINTS = [
    ((40, 30), (255, 0, 0)),
    ((120, 30), (0, 255, 0)),
    ((40, 90), (0, 0, 255)),
    ((120, 90), (255, 255, 255)),
]
TONE_FREQUENCY = 1000


def _run(inputs, outputs, container="mpeg"):
    """One ffmpeg run. `inputs` are lavfi sources; each output is (path, input indexes),
    its pictures MPEG-1 and its sound MPEG-1 Layer II, in the ffmpeg `container`."""
    program = shutil.which("ffmpeg")
    if not program:
        raise RuntimeError("the ffmpeg program is not installed")
    args = [program, "-v", "error", "-nostdin", "-y"]
    for source in inputs:
        args += ["-f", "lavfi", "-i", source]
    for path, indexes in outputs:
        for index in indexes:
            args += ["-map", str(index)]
        args += ["-c:v", "mpeg1video", "-q:v", "3", "-c:a", "mp2", "-b:a", "128k", "-f", container, path]
    subprocess.run(args, check=True)


def _sine(seconds):
    return "sine=frequency=%d:sample_rate=44100:duration=%g" % (TONE_FREQUENCY, seconds)


# The opening's music: a soft C major chord that swells in and dies away with the pictures.
OPENING_CHORD = (261.63, 329.63, 392.00)


def _chord(seconds):
    notes = "+".join("sin(2*PI*%g*t)" % frequency for frequency in OPENING_CHORD)
    swell = "min(1,t/%g)*min(1,(%g-t)/%g)" % (OPENING_FADE, seconds, OPENING_FADE)
    return "aevalsrc='0.04*(%s)*%s':s=44100:d=%g" % (notes, swell, seconds)


def _ffmpeg(picture, out, seconds_of_tone=None):
    """Encodes the lavfi `picture` source, with a sine tone when `seconds_of_tone` is given."""
    if seconds_of_tone is None:
        _run([picture], [(out, [0])])
    else:
        _run([picture, _sine(seconds_of_tone)], [(out, [0, 1])])


def pattern(out):
    width, height = PATTERN_SIZE
    boxes = [
        "drawbox=x=%d:y=%d:w=%d:h=%d:color=0x%02X%02X%02X:t=fill:enable='gte(t,%g)'"
        % (x - width // 4, y - height // 4, width // 2, height // 2, r, g, b, PATTERN_START)
        for (x, y), (r, g, b) in PATTERN_POINTS
    ]
    _ffmpeg("color=c=black:s=%dx%d:r=25:d=2," % (width, height) + ",".join(boxes), out)


def transport(out):
    """A grey 160x120 second in an MPEG transport stream instead of a program stream."""
    _run(["color=c=gray:s=160x120:r=25:d=1"], [(out, [0])], container="mpegts")


def tone(out):
    """Grey 160x120 picture with a 1 kHz sine at 44.1 kHz, mono, 2 s, peaking at an eighth
    of full scale (4096)."""
    _ffmpeg("color=c=gray:s=160x120:r=25:d=2", out, seconds_of_tone=2)


def resize(out):
    """A red 64x48 second followed by a blue 32x24 second: two program streams back to back."""
    with tempfile.TemporaryDirectory() as folder:
        parts = []
        for colour, size in (("red", "64x48"), ("blue", "32x24")):
            part = os.path.join(folder, colour + ".mpg")
            _ffmpeg("color=c=%s:s=%s:r=25:d=1" % (colour, size), part)
            parts.append(part)
        with open(out, "wb") as target:
            for part in parts:
                with open(part, "rb") as source:
                    target.write(source.read())


def bench(out, seconds=4):
    """1024x576, 25 frames a second, 4 s (or `seconds`) of a moving test picture."""
    _ffmpeg("testsrc2=s=1024x576:r=25:d=%g" % seconds, out)


LOGO_SECONDS = 3
OPENING_SECONDS = 5
# The sample game's name on its logo: two lines on a white panel, apart around the middle
# of the picture, which stays white.
GAME_NAME = ("AMEYURI", "LANE")
LOGO_PANEL = (76, 94, 360, 100)
LOGO_INK = (40, 40, 90)
LOGO_SCALE = 4


def _logo_panel(path):
    """The logo's white panel with the game's name, as a PNG."""
    width, height = LOGO_PANEL[2:]
    middle, gap = height // 2, 6

    def paint(canvas):
        sampleui.fill(canvas, width, (0, 0, width, height), (255, 255, 255))
        sampleui.draw_word(canvas, width, (0, 0, width, middle - gap), GAME_NAME[0], LOGO_INK, LOGO_SCALE)
        sampleui.draw_word(canvas, width, (0, middle + gap, width, height - middle - gap), GAME_NAME[1], LOGO_INK,
                           LOGO_SCALE)
    sampleui.write_canvas(path, width, height, paint)


def _logo(seconds, panel):
    """The logo's source: `panel`, the panel's PNG, over the dark ground."""
    left, top = LOGO_PANEL[:2]
    return ("color=c=0x202040:s=512x288:r=30:d=%g[ground];movie=%s[panel];[ground][panel]overlay=%d:%d,"
            "fade=t=in:st=0:d=0.8,fade=t=out:st=%g:d=0.8" % (seconds, panel, left, top, seconds - 0.8))


# The game's name as the title screen shows it: light letters on a dark band.
TITLE_LOGO_SIZE = (600, 80)
TITLE_LOGO = ((255, 230, 150), (60, 40, 100))
TITLE_LOGO_SCALE = 6
# The title screen's name stands at TITLE_LOGO_PLACE of the 1024 x 576 screen; the opening,
# at half that size, ends with it there.
TITLE_LOGO_PLACE = (212, 90)
# The opening: the scenery's room, the view sliding on to its garden as the camera of the
# script's scenery does, under the game's name, which rises into its place on the title
# screen as it fades in; the whole fades in from black and out to it.
OPENING_SIZE = (512, 288)
OPENING_FADE = 0.8
OPENING_NAME_SHOWN = (0.8, 1.0)
OPENING_NAME_RISE = 20


def title_logo(path):
    """The title screen's picture of the game's name, as a PNG."""
    sampleui.picture(path, TITLE_LOGO_SIZE, TITLE_LOGO[1], " ".join(GAME_NAME), TITLE_LOGO[0], TITLE_LOGO_SCALE)


def _hex(colour):
    return "0x%02X%02X%02X" % colour


def _opening(seconds, name):
    """The opening's source at 30 frames a second: `name`, the title logo's PNG, over the scenery."""
    width, height = OPENING_SIZE
    left, top = (place // 2 for place in TITLE_LOGO_PLACE)
    name_start, name_fade = OPENING_NAME_SHOWN
    slide_start, slide_end = name_start + name_fade, seconds - OPENING_FADE - 0.2
    ground = "color=c=%s:s=%dx%d:r=30:d=%g"
    return (ground % (_hex(samplescenery.ROOM), width, height, seconds) + "[room];"
            + ground % (_hex(samplescenery.GARDEN), width, height, seconds) + "[garden];"
            + "[room][garden]hstack,crop=%d:%d:'%d*clip((t-%g)/%g,0,1)':0[scenery];"
            % (width, height, width, slide_start, slide_end - slide_start)
            + "movie=%s:loop=0,setpts=N/30/TB,scale=%d:%d:flags=neighbor,format=rgba,"
            % (name, TITLE_LOGO_SIZE[0] // 2, TITLE_LOGO_SIZE[1] // 2)
            + "fade=t=in:st=%g:d=%g:alpha=1[name];" % (name_start, name_fade)
            + "[scenery][name]overlay=%d:'%d+%d*clip(1-(t-%g)/%g,0,1)':shortest=1,"
            % (left, top, OPENING_NAME_RISE, name_start, name_fade)
            + "fade=t=in:st=0:d=%g,fade=t=out:st=%g:d=%g" % (OPENING_FADE, seconds - OPENING_FADE, OPENING_FADE))


def logo(out, seconds=LOGO_SECONDS):
    """The sample game's logo: 3 s (or `seconds`) at 512x288, a white panel with the game's
    name fading in and out, silent."""
    with tempfile.TemporaryDirectory() as folder:
        panel = os.path.join(folder, "panel.png")
        _logo_panel(panel)
        _ffmpeg(_logo(seconds, panel), out)


def opening(out, seconds=OPENING_SECONDS):
    """The sample game's opening: 5 s (or `seconds`) at 512x288, the game's name over its
    scenery, with a soft chord."""
    with tempfile.TemporaryDirectory() as folder:
        name = os.path.join(folder, "title_logo.png")
        title_logo(name)
        _run([_opening(seconds, name), _chord(seconds)], [(out, [0, 1])])


def sample_game(logo_out, opening_out):
    """The logo and the opening movies in one run of ffmpeg."""
    with tempfile.TemporaryDirectory() as folder:
        panel, name = os.path.join(folder, "panel.png"), os.path.join(folder, "title_logo.png")
        _logo_panel(panel)
        title_logo(name)
        _run([_logo(LOGO_SECONDS, panel), _opening(OPENING_SECONDS, name), _chord(OPENING_SECONDS)],
             [(logo_out, [0]), (opening_out, [1, 2])])


KINDS = {
    "pattern": pattern,
    "tone": tone,
    "transport": transport,
    "resize": resize,
    "bench": bench,
    "logo": logo,
    "opening": opening,
}


def write(kind, out, seconds=None):
    """`seconds` lengthens or shortens the sample game's movies and the bench movie."""
    if seconds is None:
        KINDS[kind](out)
    else:
        KINDS[kind](out, seconds)
