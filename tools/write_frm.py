#!/usr/bin/env python3
"""Writes one stop-motion animation file (".frm").

  write_frm.py OUT --image sheet.png --sheet 300 100 --cell 100 50 --frame 100 0 --frame 200 1
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import frm  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="the file to write")
    parser.add_argument("--image", required=True, help="the sheet's file name, beside the file")
    parser.add_argument("--sheet", type=int, nargs=2, required=True, metavar=("WIDTH", "HEIGHT"))
    parser.add_argument("--cell", type=int, nargs=2, required=True, metavar=("WIDTH", "HEIGHT"))
    parser.add_argument("--frame", type=int, nargs=2, action="append", default=[],
                        metavar=("MILLISECONDS", "CELL"), help="one frame; repeat in order")
    args = parser.parse_args()
    frm.write(args.out, args.image, args.sheet, args.cell, args.frame)


if __name__ == "__main__":
    main()
