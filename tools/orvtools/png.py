"""PNG writer (RGBA, 8 bits a channel), written from the PNG format description."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_rgba(width, height, pixel):
    """PNG bytes of a picture whose pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(rows))) + _chunk(b"IEND", b""))


def write_rgba(path, width, height, pixel):
    with open(path, "wb") as out:
        out.write(encode_rgba(width, height, pixel))


def regions(painted, background=(0, 0, 0, 0)):
    """pixel(x, y) of a picture painted with ((left, top, width, height), rgba) regions,
    later ones on top of earlier ones."""
    def pixel(x, y):
        colour = background
        for (left, top, width, height), rgba in painted:
            if left <= x < left + width and top <= y < top + height:
                colour = rgba
        return colour
    return pixel
