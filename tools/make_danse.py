#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
"""Writes the About dialog's music, "danse.mid": a short round dance in D dorian, 3/4 time.

Usage: tools/make_danse.py [OUTPUT]   (default: resources/music/danse.mid next to tools/)

The tune is our own: an A strain and a B strain of eight bars, each played twice (A A B B),
with a recorder on the tune, a nylon guitar strumming the chords on beats two and three,
pizzicato strings on the bass and a conga and tambourine keeping time. About 40 seconds.
Written as a type-1 Standard MIDI File with nothing but the standard library.
"""

import os
import struct
import sys

TICKS = 480          # per quarter note
TEMPO_BPM = 150
BEATS_PER_BAR = 3

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'D5' -> 74, 'F#4' -> 66 (middle C is C4 = 60)."""
    step = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        step += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        step -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


# The tune, bar by bar: (note, length in beats). Each bar holds three beats.
STRAIN_A = [
    [("D5", 1), ("E5", .5), ("F5", .5), ("G5", 1)],
    [("A5", 2), ("F5", 1)],
    [("G5", 1), ("F5", .5), ("E5", .5), ("D5", 1)],
    [("E5", 2), ("C5", 1)],
    [("D5", 1), ("E5", .5), ("F5", .5), ("G5", 1)],
    [("A5", 1), ("C6", 1), ("A5", 1)],
    [("G5", .5), ("F5", .5), ("E5", 1), ("C5", 1)],
    [("D5", 3)],
]
STRAIN_B = [
    [("A5", 1), ("A5", .5), ("B5", .5), ("C6", 1)],
    [("D6", 2), ("A5", 1)],
    [("C6", 1), ("B5", .5), ("A5", .5), ("G5", 1)],
    [("A5", 2), ("E5", 1)],
    [("F5", 1), ("G5", .5), ("A5", .5), ("B5", 1)],
    [("C6", 1), ("A5", 1), ("F5", 1)],
    [("G5", .5), ("A5", .5), ("G5", 1), ("E5", 1)],
    [("D5", 3)],
]
# One chord per bar: the bass root and the chord tones.
CHORDS = {
    "Dm": ("D3", ["D4", "F4", "A4"]),
    "C": ("C3", ["C4", "E4", "G4"]),
    "F": ("F2", ["C4", "F4", "A4"]),
    "G": ("G2", ["B3", "D4", "G4"]),
    "Am": ("A2", ["C4", "E4", "A4"]),
}
HARMONY_A = ["Dm", "Dm", "C", "C", "Dm", "F", "C", "Dm"]
HARMONY_B = ["Am", "Dm", "C", "Am", "G", "F", "C", "Dm"]

FORM = [(STRAIN_A, HARMONY_A), (STRAIN_A, HARMONY_A), (STRAIN_B, HARMONY_B), (STRAIN_B, HARMONY_B)]

# Channels and General MIDI programs (numbered from 0).
MELODY, CHORD, BASS, DRUMS = 0, 1, 2, 9
RECORDER, NYLON_GUITAR, PIZZICATO = 74, 24, 45
CONGA_LOW, CONGA_HIGH, TAMBOURINE = 64, 63, 54


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes); note-offs sort before note-ons at one tick

    def add(self, tick, data, order=1):
        self.events.append((int(round(tick)), order, bytes(data)))

    def note(self, channel, start, length, key, velocity):
        self.add(start, (0x90 | channel, key, velocity))
        self.add(start + length, (0x80 | channel, key, 0), order=0)

    def encode(self):
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def meta(kind, payload):
    return bytes((0xFF, kind)) + vlq(len(payload)) + payload


def compose():
    beat = TICKS
    bar = BEATS_PER_BAR * beat

    conductor = Track()
    conductor.add(0, meta(0x03, b"Danse"))
    conductor.add(0, meta(0x58, bytes((3, 2, 24, 8))))        # 3/4
    conductor.add(0, meta(0x59, bytes((0xFF, 1))))            # D minor (one flat)
    conductor.add(0, meta(0x51, struct.pack(">I", 60_000_000 // TEMPO_BPM)[1:]))

    melody, chords, bass, drums = Track(), Track(), Track(), Track()
    setup = [(melody, MELODY, RECORDER, 100, 64), (chords, CHORD, NYLON_GUITAR, 80, 44),
             (bass, BASS, PIZZICATO, 96, 84)]
    for track, channel, program, volume, pan in setup:
        track.add(0, (0xC0 | channel, program))
        track.add(0, (0xB0 | channel, 7, volume))
        track.add(0, (0xB0 | channel, 10, pan))
        track.add(0, (0xB0 | channel, 91, 50))               # a little reverb
    drums.add(0, (0xB0 | DRUMS, 7, 90))
    drums.add(0, (0xB0 | DRUMS, 91, 30))

    # One bar of drums before the tune comes in.
    start = bar
    drums.note(DRUMS, 0, beat // 2, CONGA_LOW, 100)
    drums.note(DRUMS, beat, beat // 2, CONGA_HIGH, 70)
    drums.note(DRUMS, 2 * beat, beat // 2, CONGA_HIGH, 80)

    for round_no, (strain, harmony) in enumerate(FORM):
        for bar_no, (notes, chord_name) in enumerate(zip(strain, harmony)):
            at = start + (round_no * len(strain) + bar_no) * bar
            t = at
            for i, (name, beats) in enumerate(notes):
                length = beats * beat
                accent = 100 if t == at else 84
                # The tune plays a little detached, as a dance tune should.
                melody.note(MELODY, t, length * 0.9, pitch(name), accent + (4 if round_no % 2 else 0))
                t += length
            root, tones = CHORDS[chord_name]
            final = round_no == len(FORM) - 1 and bar_no == len(strain) - 1
            bass.note(BASS, at, beat * (3 if final else 0.9), pitch(root), 104)
            if not final:
                bass.note(BASS, at + 2 * beat, beat * 0.8, pitch(root) + 7, 80)
            for b in ((0,) if final else (1, 2)):
                for k, tone in enumerate(tones):
                    # Strum from the lowest string up.
                    chords.note(CHORD, at + b * beat + k * 12, beat * (3 if final else 0.7) - k * 12,
                                pitch(tone), 70 if b == 1 else 62)
            drums.note(DRUMS, at, beat // 2, CONGA_LOW, 100)
            if final:
                drums.note(DRUMS, at, beat, TAMBOURINE, 90)
            else:
                drums.note(DRUMS, at + beat, beat // 2, TAMBOURINE, 60)
                drums.note(DRUMS, at + 2 * beat, beat // 2, TAMBOURINE, 70)
                if bar_no % 2:
                    drums.note(DRUMS, at + 2.5 * beat, beat // 2, CONGA_HIGH, 64)

    tracks = [conductor, melody, chords, bass, drums]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    return header + b"".join(t.encode() for t in tracks)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "resources", "music", "danse.mid")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(compose())


if __name__ == "__main__":
    main()
