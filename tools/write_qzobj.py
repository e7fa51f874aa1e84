#!/usr/bin/env python3
"""Writes one object file (".qzobj") from its readable description, a JSON file whose
form tools/orvtools/qzobj.py describes.

  write_qzobj.py OUT DESCRIPTION.json
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import qzobj  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="the object file to write")
    parser.add_argument("description", help="JSON description (UTF-8)")
    args = parser.parse_args()
    with open(args.description, encoding="utf-8") as f:
        qzobj.write(args.out, json.load(f))


if __name__ == "__main__":
    main()
