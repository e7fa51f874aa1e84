#!/usr/bin/env python3
"""Builds the sample game folder: the executable's folder with the settings file, and the
resource folders (packed when --pack is not 0). A folder already built by the same tools
with the same options is left as it is, so that a second start costs nothing."""
import argparse
import hashlib
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import samplegame  # noqa: E402

STAMP = ".sample-game"


def _inputs_digest(pack):
    """What the folder is made from: these tools' sources and the options."""
    here = os.path.dirname(os.path.abspath(__file__))
    sources = [os.path.abspath(__file__)]
    package = os.path.join(here, "orvtools")
    sources += sorted(os.path.join(package, name) for name in os.listdir(package) if name.endswith(".py"))
    digest = hashlib.sha256(("pack=%d\n" % pack).encode())
    for source in sources:
        with open(source, "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()


def _up_to_date(out, digest):
    try:
        with open(os.path.join(out, STAMP)) as f:
            return f.read() == digest
    except OSError:
        return False


def _install_executable(exe, program):
    """Copies the executable unless the same one is there. The copy is renamed into place,
    so that a game still running from the old file keeps it."""
    target = os.path.join(program, "orvane")
    try:
        source, there = os.stat(exe), os.stat(target)
        if (source.st_size, source.st_mtime_ns) == (there.st_size, there.st_mtime_ns):
            return
    except OSError:
        pass
    partial = target + ".new"
    shutil.copy2(exe, partial)
    os.replace(partial, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="game folder to create")
    parser.add_argument("--exe", help="the built game executable, copied into the executable's folder")
    parser.add_argument("--pack", type=int, default=0, help="the Pack setting; not 0 packs the resources")
    args = parser.parse_args()
    digest = _inputs_digest(args.pack)
    program = os.path.join(args.out, samplegame.PROGRAM)
    if not _up_to_date(args.out, digest):
        program = samplegame.build(args.out, args.pack)
        with open(os.path.join(args.out, STAMP), "w") as f:
            f.write(digest)
    if args.exe:
        _install_executable(args.exe, program)


if __name__ == "__main__":
    main()
