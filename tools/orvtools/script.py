#!/usr/bin/env python3
"""Writer of scenario scripts (".qz").

A script is text in code page 932 (Windows-31J), one script line per text line, each line
ended by CR LF (LF alone is read the same). Tags are written <name attribute="value" ...>,
a line beginning with the full-width at sign is a speaker line, "//" starts a comment, and
"%name%" and "%family%" stand for the player's names. This writer only encodes the lines
it is given; it does not check them.
"""
import argparse
import json
import os
import sys

CRLF = b"\r\n"
LF = b"\n"


def encode(lines, newline=CRLF):
    """The bytes of a script made of `lines` (str, or bytes taken as they are)."""
    out = bytearray()
    for line in lines:
        out += line if isinstance(line, bytes) else line.encode("cp932")
        out += newline
    return bytes(out)


def write(path, lines, newline=CRLF):
    """Writes the script at `path`, creating its folder when missing."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as out:
        out.write(encode(lines, newline))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="script file to write from --line")
    parser.add_argument("--line", action="append", default=[], help="one script line (in order)")
    parser.add_argument("--lf", action="store_true", help="end lines with LF alone")
    parser.add_argument("--many", metavar="JSON",
                        help='a UTF-8 JSON file: a list of {"out": path, "lines": [...], "lf": false} to write')
    args = parser.parse_args(argv)
    if not args.out and not args.many:
        parser.error("--out or --many is required")
    if args.out:
        write(args.out, args.line, LF if args.lf else CRLF)
    if args.many:
        with open(args.many, encoding="utf-8") as listing:
            for script in json.load(listing):
                write(script["out"], script["lines"], LF if script.get("lf") else CRLF)
    return 0


if __name__ == "__main__":
    sys.exit(main())
