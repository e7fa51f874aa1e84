#!/usr/bin/env python3
"""Writes the pictures the graphics tests draw into a folder.

sheet.png      400 x 100; texel (x, y) is (x % 256, y, x // 256 * 100 + 7, 255), so every
               texel of the sheet differs from its neighbours
solid.png      8 x 8 of (200, 0, 0, 128): red 200 at half alpha
picture.png    300 x 200 of (x % 256, y, 50, 255)
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import png  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("out", help="folder to write into")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    png.write_rgba(os.path.join(args.out, "sheet.png"), 400, 100,
                   lambda x, y: (x % 256, y, x // 256 * 100 + 7, 255))
    png.write_rgba(os.path.join(args.out, "solid.png"), 8, 8, lambda x, y: (200, 0, 0, 128))
    png.write_rgba(os.path.join(args.out, "picture.png"), 300, 200, lambda x, y: (x % 256, y, 50, 255))


if __name__ == "__main__":
    main()
