#!/usr/bin/env python3
"""Writes the resource folders the stage benchmarks read, below RESOURCE:

  Character/bench.qzobj  a 600 x 900 character of a 1024 x 1024 sheet: two expressions,
                         eyes of three frames, cheeks, a mouth of three frames, a 300 x 300
                         back animation and a 100 x 100 front animation
  Layout/bench30.qzlay   30 elements: 10 boards, 10 buttons, 5 accessories, 5 scroll bars

  make_stage_bench.py RESOURCE
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import png, qzlay, qzobj  # noqa: E402

SKIN = (240, 200, 180, 255)


def frames(left, top, width, height, count, horizontal=False):
    return [[left + (i * width if horizontal else 0), top + (0 if horizontal else i * height), width, height]
            for i in range(count)]


CHARACTER = {
    "kind": "character", "name": "bench", "image": "bench.png", "offset": [0, 0], "rect": [0, 0, 600, 900],
    "face": [{"name": "a", "x": 220, "y": 200, "frames": [[640, 0, 160, 80]]},
             {"name": "b", "x": 220, "y": 200, "frames": [[640, 80, 160, 80]]}],
    "eyes": [{"name": "eyes", "x": 220, "y": 150, "frames": frames(800, 0, 160, 40, 3)}],
    "cheeks": [{"name": "blush", "x": 180, "y": 260, "frames": [[640, 160, 80, 40]]}],
    "mouth": [{"name": "mouth", "x": 270, "y": 320, "frames": frames(800, 160, 60, 30, 3)}],
    "back": [{"name": "hair", "x": 150, "y": 0,
              "frames": [{"duration": 7, "rect": r} for r in frames(640, 400, 300, 300, 2)]}],
    "front": [{"name": "sparkle", "x": 450, "y": 50,
               "frames": [{"duration": 3, "rect": r} for r in frames(0, 920, 100, 100, 2, horizontal=True)]}],
}

SHEET = [((0, 0, 600, 900), SKIN), ((640, 0, 160, 160), (120, 60, 60, 255)),
         ((800, 0, 160, 120), (30, 30, 90, 255)), ((640, 160, 80, 40), (255, 120, 120, 128)),
         ((800, 160, 60, 90), (150, 50, 50, 255)), ((640, 400, 300, 600), (90, 60, 40, 200)),
         ((0, 920, 200, 100), (255, 255, 200, 160))]

BUTTON = {"kind": "button", "name": "b", "image": "bench_button.png", "clickSound": "",
          "normal": [0, 0, 120, 40], "hover": [0, 40, 120, 40], "pressed": [0, 80, 120, 40],
          "disabled": [0, 120, 120, 40]}
ACCESSORY = {"kind": "accessory", "name": "a", "image": "bench_star.png", "offset": [0, 0], "rect": [0, 0, 64, 64],
             "animations": [{"name": "glint", "x": 16, "y": 16,
                             "frames": [{"duration": 4, "rect": r} for r in frames(64, 0, 32, 32, 2)]}]}
SCROLLBAR = {"kind": "scrollbar", "name": "s", "image": "bench_scroll.png", "vertical": 1, "minimum": 0,
             "maximum": 300, "track": [0, 0, 16, 360], "thumb": [16, 0, 16, 60], "thumbPressed": [32, 0, 16, 60]}


def layout():
    elements = []
    for i in range(10):
        elements.append({"kind": "board", "x": 20 * i, "y": 10, "name": "board%d" % i, "image": "bench_panel.png",
                         "rect": [(i % 5) * 200, (i // 5) * 100, 200, 100]})
    for i in range(10):
        elements.append({"kind": "button", "x": 40 + 130 * (i % 5), "y": 300 + 50 * (i // 5),
                         "file": "bench_button.qzobj", "label": "button%d" % i})
    for i in range(5):
        elements.append({"kind": "accessory", "x": 700 + 60 * i, "y": 40, "file": "bench_star.qzobj"})
    for i in range(5):
        elements.append({"kind": "scrollbar", "x": 960 + 10 * i, "y": 100, "file": "bench_scroll.qzobj"})
    return {"elements": elements}


def folder(*parts):
    path = os.path.join(*parts)
    os.makedirs(path, exist_ok=True)
    return path


def main():
    resource = sys.argv[1]
    texture, objects = os.path.join(resource, "Texture"), os.path.join(resource, "Object")
    png.write_rgba(os.path.join(folder(texture, "Character"), "bench.png"), 1024, 1024, png.regions(SHEET))
    qzobj.write(os.path.join(folder(objects, "Character"), "bench.qzobj"), CHARACTER)
    ui = folder(texture, "UI")
    png.write_rgba(os.path.join(ui, "bench_panel.png"), 1000, 200, lambda x, y: (x % 256, y, 90, 255))
    png.write_rgba(os.path.join(ui, "bench_button.png"), 120, 160, lambda x, y: (40, y, 160, 255))
    png.write_rgba(os.path.join(ui, "bench_scroll.png"), 48, 360, lambda x, y: (50, 50, 60 + x, 255))
    png.write_rgba(os.path.join(folder(texture, "Accessory"), "bench_star.png"), 96, 64,
                   lambda x, y: (255, 220, x, 255))
    qzobj.write(os.path.join(folder(objects, "UI"), "bench_button.qzobj"), BUTTON)
    qzobj.write(os.path.join(objects, "UI", "bench_scroll.qzobj"), SCROLLBAR)
    qzobj.write(os.path.join(folder(objects, "Accessory"), "bench_star.qzobj"), ACCESSORY)
    qzlay.write(os.path.join(folder(resource, "Layout"), "bench30.qzlay"), layout())


if __name__ == "__main__":
    main()
