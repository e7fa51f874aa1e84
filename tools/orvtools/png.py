"""PNG writer (RGBA, 8 bits a channel), written from the PNG format description."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_rows(width, height, rows):
    """PNG bytes of an RGBA picture from its rows' bytes, each row led by its filter byte."""
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(rows))) + _chunk(b"IEND", b""))


def encode_rgba(width, height, pixel):
    """PNG bytes of a picture whose pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    return encode_rows(width, height, rows)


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


# Channels of each colour type: grey, RGB, palette index, grey and alpha, RGBA.
_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
# Adam7: the first column and row of each pass and the steps between its pixels.
_ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def _row_bytes(values, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", v) for v in values)
    if depth == 8:
        return bytes(values)
    packed = bytearray()
    per_byte = 8 // depth
    for start in range(0, len(values), per_byte):
        byte = 0
        for i, v in enumerate(values[start:start + per_byte]):
            byte |= v << (8 - depth * (i + 1))
        packed.append(byte)
    return bytes(packed)


def _scanlines(width, height, samples, depth, columns, rows):
    data = bytearray()
    for y in rows:
        values = [v for x in columns for v in samples(x, y)]
        if values:
            data.append(0)  # filter: none
            data.extend(_row_bytes(values, depth))
    return data


def encode(width, height, samples, colour_type, depth=8, interlaced=False, palette=None, transparent=None,
           gamma=None):
    """PNG bytes of any colour type and bit depth: samples(x, y) gives the pixel's channel
    values (palette index for colour type 3). palette: (r, g, b, a) entries; transparent:
    the tRNS colour of a grey or RGB picture; gamma: the gAMA value times 100000."""
    chunks = [_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlaced else 0))]
    if gamma is not None:
        chunks.append(_chunk(b"gAMA", struct.pack(">I", gamma)))
    if palette is not None:
        chunks.append(_chunk(b"PLTE", bytes(c for entry in palette for c in entry[:3])))
        chunks.append(_chunk(b"tRNS", bytes(entry[3] for entry in palette)))
    if transparent is not None:
        chunks.append(_chunk(b"tRNS", b"".join(struct.pack(">H", v) for v in transparent)))
    if interlaced:
        data = bytearray()
        for x0, y0, dx, dy in _ADAM7:
            data.extend(_scanlines(width, height, samples, depth, range(x0, width, dx), range(y0, height, dy)))
    else:
        data = _scanlines(width, height, samples, depth, range(width), range(height))
    return (b"\x89PNG\r\n\x1a\n" + b"".join(chunks) + _chunk(b"IDAT", zlib.compress(bytes(data))) +
            _chunk(b"IEND", b""))
