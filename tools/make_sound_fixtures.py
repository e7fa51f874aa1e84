#!/usr/bin/env python3
"""Writes the Ogg Vorbis fixtures of tests/fixtures/sound: sine tones encoded with oggenc,
and damaged files made from them (standard library only, besides oggenc)."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orvtools import sounds  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "sound")


def encode(name, rate, channels, seconds, frequency, amplitude=8000):
    return sounds.write_ogg(os.path.join(OUT, name), rate, channels, seconds, frequency, amplitude)


def crc32_ogg(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def pages(data):
    """(offset, length) of every Ogg page."""
    at = 0
    while at + 27 <= len(data) and data[at:at + 4] == b"OggS":
        count = data[at + 26]
        body = sum(data[at + 27:at + 27 + count])
        length = 27 + count + body
        yield at, length
        at += length


def with_last_granule(data, granule):
    offset, length = list(pages(data))[-1]
    page = bytearray(data[offset:offset + length])
    page[6:14] = struct.pack("<q", granule)
    page[22:26] = b"\0\0\0\0"
    page[22:26] = struct.pack("<I", crc32_ogg(page))
    return data[:offset] + bytes(page)


def save(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    music = encode("tone440_stereo_2s.ogg", 44100, 2, 2.0, 440)
    encode("tone1000_mono22k_2s.ogg", 22050, 1, 2.0, 1000)
    encode("tone2500_mono_2s.ogg", 44100, 1, 2.0, 2500)
    short = encode("tone440_stereo_half_second.ogg", 44100, 2, 0.5, 440)
    # 800 bytes a second: fewer than one byte a millisecond.
    encode("tone50_mono400_3s.ogg", 400, 1, 3.0, 50)
    save("not_ogg.ogg", b"This is not an Ogg Vorbis stream.\n" * 8)
    save("truncated_header.ogg", short[:200])
    save("truncated_audio.ogg", music[: len(music) * 6 // 10])
    save("huge_length.ogg", with_last_granule(music, 44100 * 2000))
    # Claims 1500 s (265 MB decoded, within one buffer's limit) for 2 s of sound.
    save("raised_length.ogg", with_last_granule(music, 44100 * 1500))
    save("zero_length.ogg", with_last_granule(short, 0))
    damaged = bytearray(music)
    middle = len(damaged) // 2
    damaged[middle:middle + 2000] = bytes((i * 37) & 0xFF for i in range(2000))
    save("corrupt_middle.ogg", bytes(damaged))
    return 0


if __name__ == "__main__":
    sys.exit(main())
