#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops.

Run: python3 tools/sounds/make_sounds.py
Writes assets/sounds/NonLanguage/ as OGG Vorbis through the system's libsndfile (mono,
22050 Hz), or as 16-bit WAV when libsndfile cannot be loaded. Every sound is made from the
same seed, so the files come out the same each run.
"""
import ctypes
import ctypes.util
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds", "NonLanguage")
rng = random.Random(7)


def envelope(t, attack, decay):
    """A fast rise and an exponential fall, in seconds."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def tone(freq, seconds, attack=0.005, decay=0.1, shape="sine", sweep=0.0, amp=0.6):
    out = []
    phase = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = freq * (1 + sweep * t)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 0.6 if math.sin(phase) >= 0 else -0.6
        else:  # triangle
            v = 2 / math.pi * math.asin(math.sin(phase))
        out.append(amp * v * envelope(t, attack, decay))
    return out


def noise(seconds, decay, amp=0.5, smooth=0.0):
    out, last = [], 0.0
    for i in range(int(seconds * RATE)):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(amp * last * envelope(i / RATE, 0.002, decay))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def concat(*parts):
    return [v for p in parts for v in p]


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def at(offset, part):
    return silence(offset) + part


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int),
                ("channels", ctypes.c_int), ("format", ctypes.c_int),
                ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


SF_WRITE = 0x20
SF_FORMAT_OGG_VORBIS = 0x200000 | 0x0060
SF_SET_VBR_ENCODING_QUALITY = 0x1300


def load_sndfile():
    path = ctypes.util.find_library("sndfile")
    if not path:
        return None
    try:
        lib = ctypes.CDLL(path)
    except OSError:
        return None
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    lib.sf_writef_float.restype = ctypes.c_int64
    lib.sf_command.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    return lib


SNDFILE = load_sndfile()


def write_ogg(path, samples):
    info = SfInfo(0, RATE, 1, SF_FORMAT_OGG_VORBIS, 0, 0)
    handle = SNDFILE.sf_open(path.encode(), SF_WRITE, ctypes.byref(info))
    if not handle:
        return False
    quality = ctypes.c_double(0.3)
    SNDFILE.sf_command(handle, SF_SET_VBR_ENCODING_QUALITY, ctypes.byref(quality),
                       ctypes.sizeof(quality))
    data = (ctypes.c_float * len(samples))(*samples)
    SNDFILE.sf_writef_float(handle, data, len(samples))
    SNDFILE.sf_close(handle)
    return True


def write(name, samples, peak=0.7):
    top = max(1e-6, max(abs(v) for v in samples))
    scale = peak / top
    samples = [max(-1.0, min(1.0, v * scale)) for v in samples]
    os.makedirs(OUT, exist_ok=True)
    if SNDFILE and write_ogg(os.path.join(OUT, name + ".ogg"), samples):
        return
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(v * 32767)) for v in samples))


NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name, octave):
    return 440.0 * 2 ** ((NOTES[name] + 12 * (octave - 4) - 9) / 12)


def music(melody, bass, beat, seconds):
    """A loop of whole bars lasting at least `seconds`, every note decayed by its end so the
    last sample meets the first."""
    bar = len(melody) * beat
    repeats = int(math.ceil(seconds / bar))
    lead, low, drums = [], [], []
    for r in range(repeats):
        for i, (n, o) in enumerate(melody):
            octave = o + (1 if r % 4 == 3 and i % 2 else 0)  # a lift every fourth bar
            lead += tone(note(n, octave), beat, decay=beat * 0.6, shape="triangle", amp=0.4)
        for n, o in bass:
            low += tone(note(n, o), bar / len(bass), decay=beat, shape="sine", amp=0.5)
        for i in range(len(melody)):
            hit = tone(60, 0.12, decay=0.05, sweep=-3, amp=0.5) if i % 2 == 0 else \
                noise(0.05, 0.015, 0.15)
            drums += (hit + silence(beat))[: int(beat * RATE)]
    return mix(lead, low, drums)


def cheer(seconds):
    """A crowd: many noisy voices rising and falling."""
    crowd = noise(seconds, seconds, 0.3, smooth=0.6)
    voices = [tone(rng.uniform(300, 700), seconds, attack=0.2, decay=seconds, amp=0.08,
                   sweep=rng.uniform(-0.1, 0.2)) for _ in range(8)]
    out = mix(crowd, *voices)
    n = len(out)
    return [v * math.sin(math.pi * i / n) for i, v in enumerate(out)]


def main():
    write("Button - Click", mix(tone(1800, 0.04, decay=0.01), noise(0.03, 0.005, 0.2)), 0.5)
    for i, f in enumerate([70, 85, 60]):
        write("kick%d" % (i + 1), mix(tone(f, 0.25, decay=0.06, sweep=-2), noise(0.06, 0.01, 0.4)))
    for i, f in enumerate([900, 1100]):
        write("can_hit%d" % (i + 1), mix(tone(f, 0.4, decay=0.08, shape="square", amp=0.3),
                                         tone(f * 1.49, 0.4, decay=0.06, amp=0.3),
                                         noise(0.05, 0.01, 0.4)))
    for i, (a, b) in enumerate([(988, 1319), (1175, 1568)]):
        write("coin%d" % (i + 1), concat(tone(a, 0.08, decay=0.05), tone(b, 0.3, decay=0.12)), 0.5)
    write("cheer_hit", cheer(1.6), 0.5)
    write("miss1", concat(tone(392, 0.18, decay=0.1, shape="triangle"),
                          tone(330, 0.4, decay=0.2, shape="triangle")), 0.5)
    write("miss2", tone(300, 0.6, decay=0.3, sweep=-0.6, shape="triangle"), 0.5)
    step = mix(noise(0.06, 0.02, 0.5, smooth=0.7), tone(120, 0.06, decay=0.02, amp=0.3))
    write("footsteps", concat(*[at(0, step) + silence(0.25 - 0.06)] * 4), 0.4)
    for i, f in enumerate([2200, 2600]):
        write("whistle%d" % (i + 1), mix(tone(f, 0.6, attack=0.02, decay=0.5, sweep=0.05),
                                         tone(f * 1.03, 0.6, attack=0.02, decay=0.5, amp=0.3)), 0.5)
    write("win1", concat(*[tone(note(n, 5), 0.14, decay=0.1, shape="triangle") for n in "CEGC"]),
          0.6)
    write("win2", concat(*[tone(note(n, 5), 0.12, decay=0.09, shape="triangle") for n in "GECG"]),
          0.6)
    shower = mix(*[at(rng.uniform(0, 1.2), tone(rng.uniform(1200, 2400), 0.2, decay=0.06, amp=0.3))
                   for _ in range(24)])
    write("coin_shower", shower, 0.5)
    write("win_sting", mix(concat(*[tone(note(n, o), 0.12, decay=0.1, shape="square", amp=0.3)
                                    for n, o in [("C", 5), ("E", 5), ("G", 5)]],
                                  tone(note("C", 6), 0.8, decay=0.4, shape="triangle")),
                           at(0.36, tone(note("C", 3), 0.8, decay=0.4))), 0.6)
    write("coins", concat(*[tone(1568, 0.05, decay=0.02) + silence(0.05)] * 4), 0.4)
    intro = [("C", 5), ("E", 5), ("G", 5), ("C", 6), ("G", 5), ("E", 5), ("D", 5), ("G", 5)]
    write("menu_intro", music(intro, [("C", 3), ("G", 2)], 0.35, 20), 0.5)
    melody = [("E", 5), ("G", 5), ("A", 5), ("G", 5), ("E", 5), ("D", 5), ("C", 5), ("D", 5)]
    write("menu_theme", music(melody, [("C", 3), ("A", 2), ("F", 2), ("G", 2)], 0.3, 20), 0.5)
    melody = [("C", 5), ("E", 5), ("G", 5), ("E", 5), ("F", 5), ("A", 5), ("G", 5), ("E", 5)]
    write("playground", music(melody, [("C", 3), ("F", 2), ("G", 2), ("C", 3)], 0.25, 20), 0.5)


if __name__ == "__main__":
    main()
