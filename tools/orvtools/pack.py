#!/usr/bin/env python3
"""Builder of resource packs ("*.rpd").

A pack starts with the index size N (32-bit little-endian, stored plain), then the index
of N bytes and then the entries' data, both with every byte inverted. The decoded index
holds the entry count and, per entry, the name length, the name (code page 932), the data
size and the data's absolute file offset as low and high 32-bit halves. An entry's name
is its path below the resource folder with "/" separators and lower-case ASCII letters,
beginning with the pack's own name ("texture/ui/button.png" in "texture.rpd").
"""
import argparse
import os
import struct
import sys


def invert(data):
    return bytes(b ^ 0xFF for b in data)


def ascii_lower(name):
    """Lowers A to Z only, as the engine's keys do (other letters stay as they are)."""
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in name)


def build(path, entries):
    """Writes a pack of (name, data) entries in the given order (duplicates kept)."""
    names = [n if isinstance(n, bytes) else n.encode("cp932") for n, _ in entries]
    index_size = 4 + sum(16 + len(n) for n in names)
    offset = 4 + index_size
    index = struct.pack("<I", len(entries))
    for name, (_, data) in zip(names, entries):
        index += struct.pack("<I", len(name)) + name
        index += struct.pack("<III", len(data), offset & 0xFFFFFFFF, offset >> 32)
        offset += len(data)
    with open(path, "wb") as out:
        out.write(struct.pack("<I", index_size))
        out.write(invert(index))
        for _, data in entries:
            out.write(invert(data))


def folder_entries(resource_folder, name):
    """The entries of a pack standing for `resource_folder`/`name`, keyed below it."""
    entries = []
    top = os.path.join(resource_folder, name)
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for file in sorted(files):
            full = os.path.join(root, file)
            relative = os.path.relpath(full, resource_folder).replace(os.sep, "/")
            with open(full, "rb") as source:
                entries.append((ascii_lower(relative), source.read()))
    return entries


def pack_folder(resource_folder, name):
    """Packs `resource_folder`/`name` into `resource_folder`/`name`.rpd (lower-cased)."""
    path = os.path.join(resource_folder, ascii_lower(name) + ".rpd")
    build(path, folder_entries(resource_folder, name))
    return path


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="pack file to write from --entry and --file")
    parser.add_argument("--entry", action="append", default=[], metavar="NAME=TEXT",
                        help="an entry holding the given text (UTF-8)")
    parser.add_argument("--file", action="append", default=[], metavar="NAME=PATH",
                        help="an entry holding a file's bytes")
    parser.add_argument("--folder", nargs=2, metavar=("RESOURCE", "NAME"),
                        help="pack the folder RESOURCE/NAME into RESOURCE/NAME.rpd")
    args = parser.parse_args(argv)
    if args.folder:
        pack_folder(*args.folder)
        return 0
    if not args.out:
        parser.error("--out or --folder is required")
    entries = []
    for item in args.entry:
        name, _, text = item.partition("=")
        entries.append((name, text.encode("utf-8")))
    for item in args.file:
        name, _, path = item.partition("=")
        with open(path, "rb") as source:
            entries.append((name, source.read()))
    build(args.out, entries)
    return 0


if __name__ == "__main__":
    sys.exit(main())
