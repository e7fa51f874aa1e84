"""Writer of stop-motion animation files (".frm").

Little-endian: the sheet image's name as a signed 32-bit byte count and that many bytes
of code page 932 (no terminator); the sheet's width and height and the cell's width and
height, each a signed 32-bit integer; the frame count; then per frame its time in
milliseconds and its cell number, both signed 32-bit integers. The file and its sheet lie
in the texture folder's "Animation" subfolder.
"""
import struct


def encode(image, sheet, cell, frames):
    """Bytes of a file naming `image` (str or bytes), with `sheet` and `cell` as (width,
    height) and `frames` as (milliseconds, cell number) pairs."""
    name = image if isinstance(image, bytes) else image.encode("cp932")
    data = struct.pack("<i", len(name)) + name
    data += struct.pack("<iiiii", sheet[0], sheet[1], cell[0], cell[1], len(frames))
    for milliseconds, number in frames:
        data += struct.pack("<ii", milliseconds, number)
    return data


def write(path, image, sheet, cell, frames):
    with open(path, "wb") as out:
        out.write(encode(image, sheet, cell, frames))
