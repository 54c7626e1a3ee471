#!/usr/bin/python3
"""Makes the game's own sounds: the wooden effects (modal synthesis) and the calm background songs
(MIDI written here, played through the General MIDI soundfont with FluidSynth), all as Ogg Vorbis
under content/audio/. Every run writes the same bytes: fixed seeds, fixed stream serial numbers and
a comment header that carries no encoder name, version or date.

    tools/install-audio-tools.sh          # once: numpy, scipy, fluidsynth, the soundfont, oggenc
    tools/make_audio.py [CONTENT_FOLDER]  # default: content/ of this source tree
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

import numpy as np
from scipy import signal

import measure_audio

RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SOUNDFONT_LICENCE = "/usr/share/doc/fluid-soundfont-gm/copyright"
# Loud enough to sit over the music, with room for the encoder's overshoot under -1 dBFS.
EFFECT_PEAK_DB = -3.0
SONG_PEAK_DB = -3.0
EFFECT_FADE_OUT_SECONDS = 0.02
LEAD_IN_SAMPLES = 256
COMMENT_VENDOR = b"Zelto"


# ---------------------------------------------------------------- deterministic noise

class Noise:
    """A small fixed generator (64-bit LCG), so that a new numpy or Python never changes a clip."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next_unit(self):
        """Uniform in [0, 1)."""
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.state >> 11) / float(1 << 53)

    def uniform(self, low, high):
        return low + (high - low) * self.next_unit()

    def choice(self, items):
        return items[int(self.next_unit() * len(items))]

    def white(self, count):
        return np.array([self.next_unit() * 2.0 - 1.0 for _ in range(count)])


# ---------------------------------------------------------------- effect synthesis

def seconds(length):
    """Sample times of a clip of that many seconds."""
    return np.arange(int(round(length * RATE))) / RATE


def one_pole_lowpass(signal, cutoff):
    a = np.exp(-2.0 * np.pi * cutoff / RATE)
    out = np.empty_like(signal)
    state = 0.0
    for i, x in enumerate(signal):
        state = (1.0 - a) * x + a * state
        out[i] = state
    return out


def bandpass_noise(noise, length, low, high):
    """White noise kept between low and high Hz (difference of two one-pole low-passes)."""
    white = noise.white(int(round(length * RATE)))
    return one_pole_lowpass(white, high) - one_pole_lowpass(white, low)


def modes(t, fundamental, partials):
    """Damped sine partials: (frequency ratio, amplitude, decay time in seconds)."""
    out = np.zeros_like(t)
    for ratio, amplitude, decay in partials:
        frequency = fundamental * ratio
        if frequency < RATE / 2 * 0.9:
            out += amplitude * np.sin(2 * np.pi * frequency * t) * np.exp(-t / decay)
    return out


def wood_knock(noise, fundamental, length=0.22, hardness=1.0):
    """A mallet on a small wooden block: a handful of slightly inharmonic, fast-dying partials (wood
    loses its high partials first) over the few milliseconds of the hit's own noise."""
    t = seconds(length)
    spread = [noise.uniform(-0.015, 0.015) for _ in range(5)]
    partials = [
        (1.00, 1.00, 0.045),
        (2.57 + spread[1], 0.55 * hardness, 0.030),
        (4.21 + spread[2], 0.32 * hardness, 0.018),
        (6.83 + spread[3], 0.18 * hardness, 0.010),
        (9.40 + spread[4], 0.10 * hardness, 0.006),
    ]
    body = modes(t, fundamental * (1 + spread[0]), partials)
    hit = bandpass_noise(noise, length, 800, 7000) * np.exp(-t / 0.0025) * 1.6 * hardness
    return body + hit


def place(track, clip, start):
    """Mixes a hit into a longer clip. The hit's ringing is tapered off over the last quarter of its
    buffer, or it would stop short with an audible tick."""
    count = max(2, len(clip) // 4)
    clip = clip.copy()
    clip[-count:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(count) / (count - 1))
    begin = int(round(start * RATE))
    track[begin:begin + len(clip)] += clip[:max(0, len(track) - begin)]


def destroy(seed, fundamental, second_hit):
    """A piece knocking into place; some variants rattle once more against a neighbour."""
    noise = Noise(seed)
    track = np.zeros(int(0.28 * RATE))
    place(track, wood_knock(noise, fundamental, 0.24), 0.0)
    if second_hit:
        place(track, 0.35 * wood_knock(noise, fundamental * 1.19, 0.20, 0.8), 0.045)
    return track


def woodyput(seed):
    """A new hand laid out: three softer, lower blocks set down one after another. Each block's low
    knock is answered by the board it lands on, higher up, which is what a phone's small speaker
    still plays."""
    noise = Noise(seed)
    track = np.zeros(int(0.42 * RATE))
    for start, fundamental, level in [(0.0, 300, 1.0), (0.07, 340, 0.8), (0.14, 280, 0.7)]:
        block = wood_knock(noise, fundamental, 0.24, 0.7)
        board = wood_knock(noise, fundamental * 2.2, 0.24, 0.55)
        place(track, level * (block + 0.7 * board), start)
    return track


def woodydestroy(seed):
    """Blocks breaking loose together: a quick clatter of knocks at scattered pitches."""
    noise = Noise(seed)
    track = np.zeros(int(0.50 * RATE))
    start = 0.0
    for _ in range(7):
        fundamental = noise.uniform(380, 900)
        level = noise.uniform(0.45, 1.0)
        place(track, level * wood_knock(noise, fundamental, 0.22), start)
        start += noise.uniform(0.02, 0.045)
    return track


def woosh(seed):
    """Air pushed aside by a sliding panel: noise whose band rises and falls with its swell."""
    noise = Noise(seed)
    length = 0.55
    t = seconds(length)
    white = noise.white(len(t))
    # A band-pass whose centre follows the swell, recomputed at every sample. Three low-pass poles
    # above the band keep it a soft rush of air rather than hiss.
    out = np.zeros_like(white)
    upper = [0.0, 0.0, 0.0]
    lower = 0.0
    for i, x in enumerate(white):
        centre = 300 + 1500 * np.sin(np.pi * t[i] / length) ** 2
        a_upper = np.exp(-2 * np.pi * centre * 1.5 / RATE)
        a_lower = np.exp(-2 * np.pi * centre / 1.5 / RATE)
        for pole in range(3):
            x = upper[pole] = (1 - a_upper) * x + a_upper * upper[pole]
        lower = (1 - a_lower) * x + a_lower * lower
        out[i] = x - lower
    swell = np.sin(np.pi * np.clip(t / length, 0, 1)) ** 1.5
    return out * swell


def gong(seed):
    """A small gong for a fine move: inharmonic partials in close pairs that beat slowly, the low
    ones ringing on for seconds. Its hum lies below what a phone's small speaker plays, so the
    shimmer of upper partials above it rings on nearly as long, and the mallet strikes bright."""
    noise = Noise(seed)
    t = seconds(3.0)
    fundamental = 196.0
    out = np.zeros_like(t)
    for ratio, amplitude, decay in [(1.00, 1.0, 1.6), (1.52, 0.7, 1.3), (2.15, 0.55, 1.0),
                                    (2.71, 0.75, 1.2), (3.33, 0.75, 1.1), (4.08, 0.65, 0.95),
                                    (5.17, 0.55, 0.8), (6.30, 0.4, 0.6), (7.60, 0.3, 0.5),
                                    (9.10, 0.2, 0.4)]:
        detune = noise.uniform(0.6, 1.6)  # Hz of beating between the pair
        frequency = fundamental * ratio
        pair = np.sin(2 * np.pi * frequency * t) + np.sin(2 * np.pi * (frequency + detune) * t + 1.0)
        out += amplitude * 0.5 * pair * np.exp(-t / decay)
    # A felt mallet: the tone blooms over a few milliseconds instead of clicking in.
    bloom = 1 - np.exp(-t / 0.006)
    thump = bandpass_noise(noise, 3.0, 80, 900) * np.exp(-t / 0.015) * 0.8
    # The mallet's hard core: a short bright tick over the thump.
    strike = bandpass_noise(noise, 3.0, 1500, 6000) * np.exp(-t / 0.006) * 2.0
    # Damped by hand over the last second, so the ringing dies away instead of being cut.
    release = np.clip(3.0 - t, 0, 1) ** 2
    return (out * bloom + thump + strike) * release


def mallet_note(noise, fundamental, length, level):
    """A tuned wooden bar (marimba-like): the overtones sit near 4 and 10 times the fundamental."""
    t = seconds(length)
    partials = [(1.0, 1.0, 0.45), (3.93, 0.35, 0.12), (9.9, 0.12, 0.04)]
    hit = bandpass_noise(noise, length, 1000, 6000) * np.exp(-t / 0.002) * 0.5
    return level * (modes(t, fundamental, partials) + hit)


def note_frequency(midi_note):
    return 440.0 * 2 ** ((midi_note - 69) / 12)


def hint(seed):
    """The lose screen: two soft falling wooden notes, a gentle "oh well". Each is played in
    octaves, as marimba players do: the low one is warm, the high one what a phone's small speaker
    plays of it."""
    noise = Noise(seed)
    track = np.zeros(int(1.1 * RATE))
    for start, note, length, level in [(0.0, 67, 0.8, 0.9), (0.2, 62, 0.9, 1.0)]:  # G4, D4
        place(track, mallet_note(noise, note_frequency(note), length, level), start)
        place(track, mallet_note(noise, note_frequency(note + 12), length, 0.75 * level), start)
    return track


def match(seed):
    """A tutorial step done: a quick rising wooden arpeggio."""
    noise = Noise(seed)
    track = np.zeros(int(0.9 * RATE))
    for i, note in enumerate([72, 76, 79, 84]):  # C5 E5 G5 C6
        place(track, mallet_note(noise, note_frequency(note), 0.6, 0.7 + 0.1 * i), 0.075 * i)
    return track


EFFECTS = {
    "destroy1": lambda: destroy(11, 520, False),
    "destroy2": lambda: destroy(12, 610, True),
    "destroy3": lambda: destroy(13, 450, False),
    "destroy4": lambda: destroy(14, 700, True),
    "woodyput": lambda: woodyput(21),
    "woodydestroy": lambda: woodydestroy(22),
    "woosh": lambda: woosh(31),
    "gong": lambda: gong(41),
    "hint": lambda: hint(51),
    "match": lambda: match(61),
}


# ---------------------------------------------------------------- finishing and writing

def finish(samples, peak_db, fade_in, fade_out):
    """Level to the given peak and fade both ends, so that no clip clicks when it starts or stops."""
    samples = samples * (10 ** (peak_db / 20) / np.max(np.abs(samples)))
    envelope = np.ones(len(samples))
    for length, ends in [(fade_in, slice(None, None)), (fade_out, slice(None, None, -1))]:
        count = max(2, int(round(length * RATE)))
        rise = 0.5 - 0.5 * np.cos(np.pi * np.arange(count) / (count - 1))
        envelope[ends][:count] *= rise
    return samples * (envelope if samples.ndim == 1 else envelope[:, None])


def write_wav(path, samples):
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    pcm = np.clip(np.round(samples * 32767), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())


def encode_ogg(samples, path, serial, quality, title):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "clip.wav")
        encoded = os.path.join(folder, "clip.ogg")
        write_wav(source, samples)
        subprocess.run(["oggenc", "--quiet", "-q", str(quality), "-s", str(serial), "-o", encoded,
                        source], check=True)
        with open(encoded, "rb") as stream:
            data = stream.read()
    with open(path, "wb") as out:
        out.write(replace_vorbis_comments(data, [b"TITLE=" + title.encode()]))


# ---------------------------------------------------------------- Ogg comment header

def ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def ogg_pages(data):
    """(header type, granule, serial, sequence, segment sizes, body) per page."""
    pages, offset = [], 0
    while offset < len(data):
        assert data[offset:offset + 4] == b"OggS", "not an Ogg page"
        kind, granule, serial, sequence = struct.unpack_from("<BqII", data, offset + 5)
        count = data[offset + 26]
        sizes = list(data[offset + 27:offset + 27 + count])
        start = offset + 27 + count
        pages.append([kind, granule, serial, sequence, sizes, data[start:start + sum(sizes)]])
        offset = start + sum(sizes)
    return pages


def ogg_page_bytes(kind, granule, serial, sequence, sizes, body):
    header = b"OggS" + struct.pack("<BBqIII", 0, kind, granule, serial, sequence, 0)
    header += bytes([len(sizes)]) + bytes(sizes)
    crc = ogg_crc(header + body)
    return header[:22] + struct.pack("<I", crc) + header[26:] + body


def header_pages(packets, serial, first_sequence):
    """Lays out whole header packets on pages, as few as fit; all granule 0."""
    segments = []
    for packet in packets:
        sizes = [255] * (len(packet) // 255) + [len(packet) % 255]
        offset = 0
        for size in sizes:
            segments.append((packet[offset:offset + size], size < 255))
            offset += size
    pages, sequence, continued = [], first_sequence, False
    while segments:
        chunk, segments = segments[:255], segments[255:]
        ends_packet = chunk[-1][1]
        pages.append([1 if continued else 0, 0 if ends_packet else -1, serial, sequence,
                      [len(part) for part, _ in chunk], b"".join(part for part, _ in chunk)])
        continued = not ends_packet
        sequence += 1
    return pages


def replace_vorbis_comments(data, comments):
    """The encoder's comment header names its own version and build date; swap it for ours so that
    a newer encoder build does not change a clip's bytes for no audible reason."""
    pages = ogg_pages(data)
    # Page 0 holds the identification header; the comment and setup headers follow on their own
    # pages, and the audio starts on a fresh page.
    packets, current, used = [], b"", 1
    while len(packets) < 2:
        _, _, _, _, sizes, body = pages[used]
        offset = 0
        for size in sizes:
            current += body[offset:offset + size]
            offset += size
            if size < 255:
                packets.append(current)
                current = b""
        used += 1
    assert len(packets) == 2 and current == b"", "audio shares a page with the headers"
    comment = b"\x03vorbis" + struct.pack("<I", len(COMMENT_VENDOR)) + COMMENT_VENDOR
    comment += struct.pack("<I", len(comments))
    for entry in comments:
        comment += struct.pack("<I", len(entry)) + entry
    comment += b"\x01"
    serial = pages[0][2]
    rebuilt = [pages[0]] + header_pages([comment, packets[1]], serial, 1)
    for page in pages[used:]:
        page[3] = len(rebuilt)
        rebuilt.append(page)
    return b"".join(ogg_page_bytes(*page) for page in rebuilt)


# ---------------------------------------------------------------- songs

class Midi:
    """A type-1 Standard MIDI File with one track per instrument."""

    TICKS = 480  # per quarter note

    def __init__(self, tempo_bpm):
        self.tempo_bpm = tempo_bpm
        self.tracks = []

    def track(self, channel, program, volume, pan, reverb=64):
        events = [(0, bytes([0xC0 | channel, program])),
                  (0, bytes([0xB0 | channel, 7, volume])),
                  (0, bytes([0xB0 | channel, 10, pan])),
                  (0, bytes([0xB0 | channel, 91, reverb])),
                  (0, bytes([0xB0 | channel, 93, 0]))]
        self.tracks.append((channel, events))
        return len(self.tracks) - 1

    def note(self, track, beat, length, pitch, velocity):
        channel, events = self.tracks[track]
        start = int(round(beat * self.TICKS))
        end = int(round((beat + length) * self.TICKS))
        events.append((start, bytes([0x90 | channel, pitch, velocity])))
        events.append((end, bytes([0x80 | channel, pitch, 0])))

    @staticmethod
    def varlen(value):
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.insert(0, (value & 0x7F) | 0x80)
            value >>= 7
        return bytes(out)

    def encode_track(self, events, end_tick):
        # Note-offs before note-ons at the same tick, so a repeated pitch is struck again.
        events = sorted(events, key=lambda e: (e[0], (e[1][0] & 0xF0) != 0x80))
        body, last = b"", 0
        for tick, message in events:
            body += self.varlen(tick - last) + message
            last = tick
        body += self.varlen(max(0, end_tick - last)) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body

    def save(self, path, end_beat):
        end_tick = int(round(end_beat * self.TICKS))
        tempo = int(round(60_000_000 / self.tempo_bpm))
        conductor = [(0, b"\xFF\x51\x03" + tempo.to_bytes(3, "big")),
                     (0, b"\xFF\x58\x04\x04\x02\x18\x08")]
        data = b"MThd" + struct.pack(">IHHH", 6, 1, len(self.tracks) + 1, self.TICKS)
        data += self.encode_track(conductor, end_tick)
        for _, events in self.tracks:
            data += self.encode_track(events, end_tick)
        with open(path, "wb") as out:
            out.write(data)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """"C4" -> 60, "F#3" -> 54, "Bb2" -> 46."""
    base = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def chord(names):
    return [pitch(name) for name in names.split()]


def melody_over(noise, chords, scale, start_note, beats_per_chord, rhythm_choices):
    """A calm melody that walks mostly by step, lands on a chord tone at each chord change and
    breathes with a rest at the end of every four chords."""
    notes, current = [], start_note
    for index, tones in enumerate(chords):
        beat = index * beats_per_chord
        rhythm = noise.choice(rhythm_choices)
        if index % 4 == 3:
            rhythm = [2, 2] if beats_per_chord == 4 else [3]
        used = 0
        for position, length in enumerate(rhythm):
            if position == 0:
                # Nearest chord tone, in the melody's octave.
                candidates = [t + 12 * k for t in tones for k in range(-1, 4)]
                candidates = [c for c in candidates if 64 <= c <= 84]
                current = min(candidates, key=lambda c: (abs(c - current), c))
            else:
                step = noise.choice([-2, -1, -1, 1, 1, 2, 0])
                degree = min(range(len(scale)), key=lambda i: abs(scale[i] - current))
                degree = max(0, min(len(scale) - 1, degree + step))
                current = scale[degree]
            if not (index % 4 == 3 and position == len(rhythm) - 1 and beats_per_chord == 4):
                notes.append((beat + used, length * 0.95, current))
            used += length
    return notes


def scale_notes(root_pitch_class, steps):
    out = []
    for octave in range(4, 7):
        for step in steps:
            note = 12 * (octave + 1) + root_pitch_class + step
            if 62 <= note <= 86:
                out.append(note)
    return out


MAJOR = [0, 2, 4, 5, 7, 9, 11]


def song_workshop(path):
    """"Workshop morning": nylon guitar picking, a soft string bed and a marimba tune, in F major at
    an easy walking pace."""
    midi = Midi(76)
    guitar = midi.track(0, 24, 92, 44)        # acoustic guitar (nylon)
    strings = midi.track(1, 49, 58, 84, 80)   # slow strings
    marimba = midi.track(2, 12, 100, 70, 50)  # marimba
    bass = midi.track(3, 32, 72, 64, 30)      # acoustic bass
    verse = ["F3 A3 C4", "D3 F3 A3", "Bb2 D3 F3", "C3 E3 G3",
             "F3 A3 C4", "A2 C3 E3", "Bb2 D3 F3", "C3 E3 G3"]
    bridge = ["D3 F3 A3", "Bb2 D3 F3", "G2 Bb2 D3", "C3 E3 G3",
              "D3 F3 A3", "Bb2 D3 F3", "G2 Bb2 D3", "C3 E3 Bb3"]
    # Intro (4 bars of guitar), verse, bridge, verse, a closing bar on F.
    form = verse[:4] + verse + bridge + verse + ["F3 A3 C4"]
    noise = Noise(1001)
    scale = scale_notes(5, MAJOR)
    tune = melody_over(noise, [chord(c) for c in verse + bridge + verse], scale,
                       pitch("A4"), 4, [[2, 1, 1], [1, 1, 2], [3, 1], [1.5, 0.5, 2], [2, 2]])
    for beat, length, note in tune:
        midi.note(marimba, 16 + beat, length, note, 74)
    for index, names in enumerate(form):
        beat = index * 4
        tones = chord(names)
        last = index == len(form) - 1
        # The bass keeps to the octave from C2 up and stays a little back: the encoder smears its
        # lower, louder notes into a rumble below 20 Hz that no speaker plays.
        root = tones[0] - 12 if tones[0] - 12 >= pitch("C2") else tones[0]
        midi.note(bass, beat, 3.8 if not last else 6, root, 70)
        if not last:
            midi.note(bass, beat + 2.5, 1.4, root + 7, 56)
        if index >= 4:
            for tone in tones:
                midi.note(strings, beat, 4 if not last else 6, tone + 12, 46)
        # Guitar picks root, fifth, tenth in a gentle rolling figure.
        figure = [tones[0], tones[1] + 12, tones[2], tones[1] + 12,
                  tones[0] + 12, tones[1] + 12, tones[2], tones[1] + 12]
        for step, note in enumerate(figure if not last else figure[:1]):
            midi.note(guitar, beat + step * 0.5, 0.9 if not last else 5, note, 62 - (step % 2) * 8)
    midi.save(path, len(form) * 4 + 2)


def song_evening(path):
    """"Evening by the fire": a slow waltz in C, music box over warm pad and harp."""
    midi = Midi(84)
    harp = midi.track(0, 46, 88, 50)            # orchestral harp
    pad = midi.track(1, 89, 60, 64, 90)         # warm pad
    musicbox = midi.track(2, 10, 86, 76, 70)    # music box
    cello = midi.track(3, 42, 70, 58, 50)       # cello
    verse = ["C3 E3 G3", "A2 C3 E3", "F2 A2 C3", "G2 B2 D3",
             "C3 E3 G3", "E2 G2 B2", "F2 A2 C3", "G2 B2 D3",
             "A2 C3 E3", "F2 A2 C3", "D3 F3 A3", "G2 B2 D3",
             "C3 E3 G3", "F2 A2 C3", "G2 B2 D3", "C3 E3 G3"]
    # Intro (4 bars of harp), verse, its second half again, verse, a closing bar on C.
    form = verse[:4] + verse + verse[8:] + verse + ["C3 E3 G3"]
    noise = Noise(2002)
    scale = scale_notes(0, MAJOR)
    tune_chords = [chord(c) for c in verse + verse[8:] + verse]
    tune = melody_over(noise, tune_chords, scale, pitch("E5"), 3, [[2, 1], [1, 1, 1], [3], [1, 2]])
    for beat, length, note in tune:
        # The music box sounds high on its own; an octave down keeps it soft.
        midi.note(musicbox, 12 + beat, length, note - 12, 74)
    for index, names in enumerate(form):
        beat = index * 3
        tones = chord(names)
        last = index == len(form) - 1
        midi.note(cello, beat, 2.9 if not last else 6, tones[0], 60)
        if index >= 4:
            for tone in tones:
                midi.note(pad, beat, 3 if not last else 6, tone + 12, 50)
        for step, note in enumerate([tones[0] + 12, tones[1] + 12, tones[2] + 12]):
            midi.note(harp, beat + step, 1.8 if not last else 5, note, 58 if step else 66)
    midi.save(path, len(form) * 3 + 2)


SONGS = {
    "workshop": song_workshop,
    "evening": song_evening,
}


def render_song(compose):
    with tempfile.TemporaryDirectory() as folder:
        score = os.path.join(folder, "song.mid")
        raw = os.path.join(folder, "song.raw")
        compose(score)
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", "0.6",
                        "-o", "synth.cpu-cores=1", "-o", "synth.chorus.active=0",
                        "-o", "audio.file.type=raw", "-o", "audio.file.format=float",
                        "-o", "audio.file.endian=little",
                        "-F", raw, SOUNDFONT, score],
                       check=True, stdout=subprocess.DEVNULL)
        stereo = np.fromfile(raw, dtype="<f4").astype(np.float64).reshape(-1, 2)
    # Trim the silent tail after the reverb has died away.
    loud = np.nonzero(np.max(np.abs(stereo), axis=1) > 1e-4)[0]
    stereo = stereo[:loud[-1] + 1] if len(loud) else stereo
    return without_drift(stereo)


# Some of the soundfont's samples sit off zero, so a song drifts off zero as they play: energy no
# speaker plays, that only takes headroom from the music and thumps where the song starts and
# stops. The lowest note of either song, the bass's C2 at 65 Hz, lies well above the cut.
DRIFT_CUTOFF_HZ = 20.0


def without_drift(samples):
    """The song high-passed at 20 Hz, forwards and backwards, so that no note's phase moves."""
    sections = signal.butter(4, DRIFT_CUTOFF_HZ, "highpass", fs=RATE, output="sos")
    return signal.sosfiltfilt(sections, samples, axis=0)


# ---------------------------------------------------------------- checks on the written files

EFFECTS_BUDGET = 200 * 1024
SONGS_BUDGET = 2 * 1024 * 1024
PEAK_LIMIT_DB = -1.0
# A clip that is still sounding in its first 2 ms or last 5 ms starts or stops with a click.
EDGE_LIMIT = 0.003  # -50 dBFS
EDGE_SECONDS = (0.002, 0.005)
SONG_SECONDS = (60, 120)


def clip_problems(path):
    samples, _ = measure_audio.decoded(path)
    peak_db = 20 * np.log10(max(np.max(np.abs(samples)), 1e-9))
    problems = []
    if peak_db >= PEAK_LIMIT_DB:
        problems.append(f"peak {peak_db:.2f} dBFS")
    head, tail = (int(length * RATE) for length in EDGE_SECONDS)
    for end, edge in [("start", samples[:head]), ("end", samples[-tail:])]:
        if np.max(np.abs(edge)) > EDGE_LIMIT:
            problems.append(f"still sounding at its {end}: {np.max(np.abs(edge)):.4f}")
    print(f"  {os.path.basename(path):18s} {os.path.getsize(path):7d} B {len(samples) / RATE:7.3f} s"
          f" peak {peak_db:6.2f} dBFS")
    return problems, len(samples) / RATE


def check(content, effects_folder, music_folder):
    """Refuses clips that would clip, click, break the size budgets, vanish on a phone's speaker
    or drift off zero, after decoding them."""
    failures = []
    for folder, names, budget, lengths in [(effects_folder, EFFECTS, EFFECTS_BUDGET, (0, 5)),
                                           (music_folder, SONGS, SONGS_BUDGET, SONG_SECONDS)]:
        paths = [os.path.join(folder, name + ".ogg") for name in names]
        for path in paths:
            problems, length = clip_problems(path)
            if not lengths[0] <= length <= lengths[1]:
                problems.append(f"length {length:.1f} s")
            failures += [f"{path}: {problem}" for problem in problems]
        total = sum(os.path.getsize(path) for path in paths)
        print(f"  total {total} B of {budget}")
        if total > budget:
            failures.append(f"{folder}: {total} bytes, over the budget of {budget}")
    failures += measure_audio.report(content)
    for failure in failures:
        print("make_audio:", failure, file=sys.stderr)
    return not failures


# ---------------------------------------------------------------- main

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    effects_folder = os.path.join(content, "audio", "effects")
    music_folder = os.path.join(content, "audio", "music")
    os.makedirs(effects_folder, exist_ok=True)
    os.makedirs(music_folder, exist_ok=True)

    # Serial numbers fixed per clip (distinct, so two streams are never mistaken for each other).
    for serial, (name, make) in enumerate(EFFECTS.items(), start=0x5A100):
        samples = finish(make(), EFFECT_PEAK_DB, 0.0015, EFFECT_FADE_OUT_SECONDS)
        # The encoder smears a sharp hit a few milliseconds back in time; a short silence in front
        # takes that smear, so the clip still starts at zero.
        samples = np.concatenate([np.zeros(LEAD_IN_SAMPLES), samples])
        encode_ogg(samples, os.path.join(effects_folder, name + ".ogg"), serial, 4, name)
        print("effect", name)
    for serial, (name, compose) in enumerate(SONGS.items(), start=0x5A200):
        samples = finish(render_song(compose), SONG_PEAK_DB, 0.01, 0.5)
        encode_ogg(samples, os.path.join(music_folder, name + ".ogg"), serial, 0, name)
        print("song", name)
    shutil.copyfile(SOUNDFONT_LICENCE, os.path.join(music_folder, "SOUNDFONT-COPYRIGHT"))
    if not check(content, effects_folder, music_folder):
        sys.exit(1)


if __name__ == "__main__":
    main()
