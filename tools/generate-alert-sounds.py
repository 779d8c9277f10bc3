#!/usr/bin/env python3
"""Synthesises the five alert sounds shipped with Sorvane.

Each sound is a sum of sine partials shaped by envelopes, written as 44.1 kHz 16-bit mono WAV.
The output is deterministic, so running the script again reproduces the committed files byte for
byte. Standard library only.

Usage: tools/generate-alert-sounds.py [output folder]   (default: Sorvane/resources/sounds)
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK = 0.7  # about -3 dBFS, loud enough to notice without clipping after resampling


def note(name):
    """Frequency of a note such as "A4" or "C#5" in equal temperament (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semitone + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def tone(frequency, seconds, partials, attack=0.005, decay=None, release=0.03):
    """One note: partials are (frequency ratio, amplitude, decay time constant in seconds or None).

    The envelope rises linearly over `attack`, falls exponentially with the partial's own time
    constant (or `decay`) and closes with a short cosine release so that the note never clicks.
    """
    count = int(round(seconds * RATE))
    samples = [0.0] * count
    attack_samples = max(1, int(attack * RATE))
    release_samples = max(1, int(release * RATE))
    for ratio, amplitude, partial_decay in partials:
        tau = partial_decay if partial_decay is not None else decay
        step = 2.0 * math.pi * frequency * ratio / RATE
        if frequency * ratio >= RATE / 2:
            continue
        for i in range(count):
            t = i / RATE
            level = amplitude * (math.exp(-t / tau) if tau else 1.0)
            samples[i] += level * math.sin(step * i)
    for i in range(count):
        if i < attack_samples:
            samples[i] *= i / attack_samples
        remaining = count - 1 - i
        if remaining < release_samples:
            samples[i] *= 0.5 - 0.5 * math.cos(math.pi * remaining / release_samples)
    return samples


def mix(length, *placed):
    """Adds (start seconds, samples) pairs into one buffer of `length` seconds."""
    out = [0.0] * int(round(length * RATE))
    for start, samples in placed:
        offset = int(round(start * RATE))
        for i, value in enumerate(samples):
            if offset + i < len(out):
                out[offset + i] += value
    return out


def normalised(samples):
    peak = max(abs(s) for s in samples) or 1.0
    return [s * PEAK / peak for s in samples]


def clear_bell():
    # A struck bell: slightly inharmonic partials, the upper ones dying first.
    f = note("A5")
    partials = [(1.0, 1.0, 0.55), (2.0, 0.45, 0.35), (2.76, 0.3, 0.22), (5.4, 0.12, 0.1), (8.93, 0.05, 0.06)]
    return tone(f, 1.6, partials, attack=0.002, release=0.05)


def tri_tone():
    # Three quick rising notes of a major triad, with a little second harmonic for warmth.
    partials = [(1.0, 1.0, 0.3), (2.0, 0.25, 0.15), (3.0, 0.08, 0.08)]
    notes = [("E5", 0.0), ("G#5", 0.16), ("B5", 0.32)]
    placed = [(start, tone(note(name), 0.42, partials, attack=0.004, release=0.04)) for name, start in notes]
    return mix(0.8, *placed)


def ui_beep():
    # Two short, clean beeps.
    partials = [(1.0, 1.0, None), (2.0, 0.12, None)]
    beep = tone(1046.5, 0.09, partials, attack=0.004, release=0.02)
    return mix(0.32, (0.0, beep), (0.16, beep))


def achievement():
    # A rising arpeggio that lands on a held octave with a fifth underneath.
    partials = [(1.0, 1.0, 0.25), (2.0, 0.3, 0.12), (3.0, 0.1, 0.08)]
    held = [(1.0, 1.0, 0.6), (2.0, 0.3, 0.3), (3.0, 0.1, 0.15)]
    placed = [
        (0.00, tone(note("C5"), 0.25, partials, release=0.04)),
        (0.10, tone(note("E5"), 0.25, partials, release=0.04)),
        (0.20, tone(note("G5"), 0.25, partials, release=0.04)),
        (0.30, tone(note("C6"), 0.95, held, attack=0.006, release=0.12)),
        (0.30, tone(note("G5"), 0.95, [(1.0, 0.35, 0.5)], attack=0.006, release=0.12)),
    ]
    return mix(1.3, *placed)


def soft_melody():
    # Four gentle notes with slow attacks, a descending-then-resolving phrase.
    partials = [(1.0, 1.0, 0.5), (2.0, 0.15, 0.3)]
    notes = [("G5", 0.0), ("E5", 0.34), ("F5", 0.68), ("C5", 1.02)]
    placed = []
    for index, (name, start) in enumerate(notes):
        length = 0.75 if index == len(notes) - 1 else 0.5
        placed.append((start, tone(note(name), length, partials, attack=0.04, release=0.12)))
    return mix(1.8, *placed)


SOUNDS = {
    "clear-bell": clear_bell,
    "tri-tone": tri_tone,
    "ui-beep": ui_beep,
    "achievement": achievement,
    "soft-melody": soft_melody,
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Sorvane", "resources", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, build in SOUNDS.items():
        samples = normalised(build())
        assert len(samples) < 2 * RATE, name
        path = os.path.join(folder, name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
