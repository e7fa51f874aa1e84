"""Ogg Vorbis sine tones, encoded with oggenc (vorbis-tools)."""
import math
import os
import struct
import subprocess
import tempfile
import wave


def write_wav(path, rate, channels, seconds, frequency, amplitude, fade=0.0):
    """A 16-bit WAV file of one sine tone; `fade` seconds of rise at the start and of fall
    at the end keep a short sound from clicking."""
    frames = int(rate * seconds)
    ramp = int(rate * fade)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = bytearray()
        for i in range(frames):
            gain = min(1.0, (i + 1) / ramp, (frames - i) / ramp) if ramp else 1.0
            s = int(round(gain * amplitude * math.sin(2 * math.pi * frequency * i / rate)))
            data += struct.pack("<h", s) * channels
        w.writeframes(bytes(data))


def write_ogg(path, rate, channels, seconds, frequency, amplitude=8000, fade=0.0):
    """Writes the tone of `write_wav` as an Ogg Vorbis file at `path`; returns its bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, rate, channels, seconds, frequency, amplitude, fade)
        subprocess.run(["oggenc", "-Q", "-q", "2", "--serial", "1", "-o", path, wav], check=True)
    with open(path, "rb") as f:
        return f.read()
