#!/usr/bin/env python3
"""Writes one object file (".qzobj") or layout file (".qzlay"), chosen by the name of the
file to write, from its readable description: a JSON file (UTF-8) whose form
tools/orvtools/qzobj.py and tools/orvtools/qzlay.py describe.

  write_content_file.py OUT.qzobj DESCRIPTION.json
  write_content_file.py OUT.qzlay DESCRIPTION.json
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import qzlay, qzobj  # noqa: E402

WRITERS = {".qzobj": qzobj.write, ".qzlay": qzlay.write}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="the file to write, ending in .qzobj or .qzlay")
    parser.add_argument("description", help="JSON description")
    args = parser.parse_args()
    writer = WRITERS.get(os.path.splitext(args.out)[1].lower())
    if not writer:
        parser.error("the file to write must end in .qzobj or .qzlay")
    with open(args.description, encoding="utf-8") as f:
        writer(args.out, json.load(f))


if __name__ == "__main__":
    main()
