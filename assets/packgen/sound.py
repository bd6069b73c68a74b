"""Placeholder sounds: short tone patterns, 16-bit mono WAV at 22050 Hz.

The pitch, the number of notes, the tune and the length come from the file's
name, so two sounds can be told apart by ear. The files keep the names the game
asks for (".mp3"); audio players detect WAV by its content.
"""

import array
import hashlib
import io
import math
import sys
import wave

RATE = 22050
SHORTEST, LONGEST = 0.15, 0.6     # seconds
_SCALE = (0, 2, 4, 5, 7, 9, 11, 12)  # major scale steps in semitones
_ATTACK = 0.005                   # seconds; soft edges so that loops do not click


def tone_plan(name):
    """(seconds, [note frequencies in Hz], harmonic share) for a name."""
    d = hashlib.sha256(name.encode('utf-8')).digest()
    seconds = SHORTEST + d[0] / 255 * (LONGEST - SHORTEST)
    notes = 1 + d[1] % 4
    base = 330 * 2 ** (d[2] / 255 * 1.5)
    frequencies = [base * 2 ** (_SCALE[d[3 + i] % len(_SCALE)] / 12) for i in range(notes)]
    harmonic = d[8] / 255 * 0.4
    return seconds, frequencies, harmonic


def samples(name):
    """The 16-bit samples of the tone pattern for a name."""
    seconds, frequencies, harmonic = tone_plan(name)
    total = round(seconds * RATE)
    slot = total // len(frequencies)
    sounding = int(slot * 0.75)           # each note, then a short rest
    attack = max(1, int(_ATTACK * RATE))
    release = max(1, sounding // 3)
    peak = 0.45 * 32767 / (1 + harmonic)
    out = array.array('h', bytes(2 * total))
    sin = math.sin
    for n, f in enumerate(frequencies):
        step = 2 * math.pi * f / RATE
        envelope = [min(1.0, i / attack, (sounding - 1 - i) / release) for i in range(sounding)]
        note = [int(round(peak * e * (sin(step * i) + harmonic * sin(2 * step * i))))
                for i, e in enumerate(envelope)]
        out[n * slot:n * slot + sounding] = array.array('h', note)
    return out


def wav(name):
    """The WAV file bytes for a name."""
    data = samples(name)
    if sys.byteorder != 'little':
        data.byteswap()
    buffer = io.BytesIO()
    with wave.open(buffer, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
    return buffer.getvalue()
