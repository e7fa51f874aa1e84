#!/usr/bin/env python3
"""Writes the save-database template or a game database.

  write_databases.py save OUT [--invert] [--systemdata 18 numbers] [--voices JSON]
  write_databases.py game OUT [--invert] [--content JSON file]

The JSON content file maps table names to lists of rows (UTF-8 text).
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import databases  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["save", "game"])
    parser.add_argument("out")
    parser.add_argument("--invert", action="store_true", help="scramble: every byte inverted")
    parser.add_argument("--systemdata", type=int, nargs=18, default=list(databases.DEFAULT_SYSTEMDATA))
    parser.add_argument("--voices", default="[]", help='JSON list of [name, play]')
    parser.add_argument("--content", help="JSON file of table rows")
    args = parser.parse_args()
    if args.kind == "save":
        databases.write_save_template(args.out, args.systemdata, json.loads(args.voices), args.invert)
    else:
        content = {}
        if args.content:
            with open(args.content, encoding="utf-8") as f:
                content = json.load(f)
        databases.write_game_database(args.out, content, args.invert)


if __name__ == "__main__":
    main()
