#!/usr/bin/env python3
"""Builds the sample game folder: the executable's folder with the settings file, and the
resource folders (packed when --pack is not 0)."""
import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import samplegame  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="game folder to create")
    parser.add_argument("--exe", help="the built game executable, copied into the executable's folder")
    parser.add_argument("--pack", type=int, default=0, help="the Pack setting; not 0 packs the resources")
    args = parser.parse_args()
    program = samplegame.build(args.out, args.pack)
    if args.exe:
        shutil.copy2(args.exe, os.path.join(program, "orvane"))


if __name__ == "__main__":
    main()
