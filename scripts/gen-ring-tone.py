#!/usr/bin/env python3
"""Writes the doorbell ring tone the app ships, app/bundle/jvwarning.wav:
two chime strikes (a falling major third, each note a struck bell's
partials under an exponential decay), 16-bit mono at 22.05 kHz, 1.8 s.

    scripts/gen-ring-tone.py [out.wav]
"""
import math
import struct
import sys
import wave

RATE = 22050
NOTES = [(0.0, 659.26), (0.6, 523.25)]  # E5, then C5
LENGTH = 1.8
# A bell's partials: ratio to the note, loudness.
PARTIALS = [(1.0, 1.0), (2.0, 0.35), (3.01, 0.12), (4.17, 0.05)]


def sample(t):
    value = 0.0
    for start, freq in NOTES:
        d = t - start
        if d < 0:
            continue
        attack = min(1.0, d / 0.004)
        for ratio, gain in PARTIALS:
            value += attack * gain * math.exp(-d * (2.5 + ratio)) * math.sin(2 * math.pi * freq * ratio * d)
    return value


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "app/bundle/jvwarning.wav"
    frames = [sample(i / RATE) for i in range(int(LENGTH * RATE))]
    peak = max(abs(v) for v in frames) or 1.0
    fade = int(0.05 * RATE)
    data = bytearray()
    for i, v in enumerate(frames):
        tail = min(1.0, (len(frames) - i) / fade)
        data += struct.pack("<h", int(round(v / peak * 0.7 * tail * 32767)))
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


if __name__ == "__main__":
    main()
