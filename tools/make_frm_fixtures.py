#!/usr/bin/env python3
"""Writes the stop-motion animation files of tests/fixtures/frm (see its README)."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import frm  # noqa: E402


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "frm")
    os.makedirs(out, exist_ok=True)
    whole = frm.encode("cells.png", (300, 100), (100, 50), [(100, 0), (50, 1), (200, 2), (0, 3)])
    files = {
        "valid.frm": whole,
        "no-frames.frm": frm.encode("cells.png", (300, 100), (100, 50), []),
        "name-with-zero.frm": frm.encode(b"cells.png\0junk", (300, 100), (100, 50), [(100, 0)]),
        "cut-in-frames.frm": whole[:-5],
        "cut-in-header.frm": whole[:20],
        "empty.frm": b"",
        "negative-name.frm": struct.pack("<i", -1) + whole[4:],
        "name-past-end.frm": struct.pack("<i", 1000) + whole[4:],
        "count-past-end.frm": whole[:-4 * 8 - 4] + struct.pack("<i", 0x10000000) + whole[-4 * 8:],
        "zero-cell.frm": frm.encode("cells.png", (300, 100), (0, 50), [(100, 0)]),
        "cell-wider-than-sheet.frm": frm.encode("cells.png", (300, 100), (400, 50), [(100, 0)]),
        # Headers that claim more than the 300 x 100 picture holds.
        "cell-larger-than-picture.frm": frm.encode("cells.png", (0x7FFFFFFF, 0x7FFFFFFF), (0x7FFFFFFF, 0x40000000),
                                                   [(100, 0), (100, 1), (100, 2)]),
        "sheet-larger-than-picture.frm": frm.encode("cells.png", (0x7FFFFFFF, 0x7FFFFFFF), (100, 50),
                                                    [(100, n) for n in range(9)]),
        "image-outside.frm": frm.encode("..\\..\\secret.png", (300, 100), (100, 50), [(100, 0)]),
        "image-absolute.frm": frm.encode("/etc/secret.png", (300, 100), (100, 50), [(100, 0)]),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
