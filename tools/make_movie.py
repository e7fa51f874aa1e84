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
    args = parser.parse_args()
    movies.write(args.kind, args.out)


if __name__ == "__main__":
    main()
