#!/usr/bin/env python3
"""Writes one layout file (".qzlay") from its readable description, a JSON file whose
form tools/orvtools/qzlay.py describes.

  write_qzlay.py OUT DESCRIPTION.json
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import qzlay  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="the layout file to write")
    parser.add_argument("description", help="JSON description (UTF-8)")
    args = parser.parse_args()
    with open(args.description, encoding="utf-8") as f:
        qzlay.write(args.out, json.load(f))


if __name__ == "__main__":
    main()
