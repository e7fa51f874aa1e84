#!/usr/bin/env python3
"""Writes one generated movie: make_movie.py KIND OUT (kinds in orvtools/movies.py)."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import movies  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("kind", choices=sorted(movies.KINDS))
    parser.add_argument("out")
    parser.add_argument("--seconds", type=float, help="length of a logo, opening or bench movie")
    args = parser.parse_args()
    if args.seconds is not None and args.kind not in ("logo", "opening", "bench"):
        parser.error("--seconds is for the logo, opening and bench movies")
    movies.write(args.kind, args.out, args.seconds)


if __name__ == "__main__":
    main()
