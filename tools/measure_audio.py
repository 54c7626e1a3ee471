#!/usr/bin/python3
"""Listens to the game's clips by numbers: how much of each effect a phone's small speaker plays,
and whether a song drifts off zero.

    tools/measure_audio.py [CONTENT_FOLDER]   # default: content/ of this source tree

For every clip under audio/effects/ and audio/music/ (Ogg Vorbis or WAV) it prints the full-band
RMS, the RMS through a 500 Hz high-pass (a phone's speaker gives little below it) and the
difference, the DC offset, and the content below 20 Hz relative to the RMS. Exits 1 when an
effect loses more than 6 dB through the high-pass, or a song is off zero by more than 0.005 of
full scale or keeps content below 20 Hz less than 40 dB under its RMS.
Needs numpy, scipy and sox (tools/install-audio-tools.sh).
"""

import glob
import os
import subprocess
import sys

import numpy as np
from scipy import fft, signal

# A phone's speaker: it gives little below about 500 Hz. A steep high-pass (48 dB an octave)
# stands for it, so that an effect does not pass on the little a gentler one would let through.
PHONE_CUTOFF_HZ = 500.0
PHONE_ORDER = 8
# An effect that loses more than this on a phone is hardly heard over the music.
PHONE_LOSS_LIMIT_DB = 6.0
# A song's drift: its mean off zero, and what lies under the lowest note it plays.
DRIFT_CUTOFF_HZ = 20.0
DC_LIMIT = 0.005
SUBSONIC_LIMIT_DB = -40.0
SILENCE_DB = -200.0


def decoded(path):
    """The clip as the game hears it, decoded by sox: (samples by channel, sample rate)."""
    def info(option):
        return subprocess.run(["soxi", option, path], capture_output=True, text=True,
                              check=True).stdout.strip()
    channels, rate = int(info("-c")), int(float(info("-r")))
    raw = subprocess.run(["sox", path, "-t", "f32", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, "<f4").astype(np.float64).reshape(-1, channels), rate


def db(value):
    return 20 * np.log10(value) if value > 0 else SILENCE_DB


def rms(samples):
    return float(np.sqrt(np.mean(np.square(samples)))) if samples.size else 0.0


def phone_rms(samples, rate):
    """The RMS of what a phone's speaker would play: a Butterworth high-pass at 500 Hz."""
    if len(samples) == 0:
        return 0.0
    sections = signal.butter(PHONE_ORDER, PHONE_CUTOFF_HZ, "highpass", fs=rate, output="sos")
    return rms(signal.sosfilt(sections, samples, axis=0))


def subsonic_rms(samples, rate):
    """The RMS of the content below 20 Hz, DC included: the clip's spectrum summed up to 20 Hz
    (Parseval), so that the bass notes just above do not leak into the figure as a filter's skirt
    would let them."""
    count = len(samples)
    if count == 0:
        return 0.0
    # Padded with silence to a length the transform is quick at (a song's own length may be a
    # large prime, which takes seconds). Every clip of the game starts and ends in silence, so the
    # padding adds no edge; a clip cut off short would show its click here as content below 20 Hz.
    padded = fft.next_fast_len(count, real=True)
    spectrum = fft.rfft(samples, n=padded, axis=0)
    low = fft.rfftfreq(padded, 1.0 / rate) < DRIFT_CUTOFF_HZ
    power = np.abs(spectrum[low]) ** 2
    # Bins other than DC (and the Nyquist bin of an even length, never below 20 Hz) stand for
    # their mirror image too.
    weights = np.full(power.shape[0], 2.0)
    weights[0] = 1.0
    return float(np.sqrt(np.sum(power * weights[:, None]) / (count * padded) / samples.shape[1]))


def measure(samples, rate):
    """The figures of one clip: RMS levels in dBFS, differences in dB, the DC offset in full
    scale (the worst channel's)."""
    full = db(rms(samples))
    phone = db(phone_rms(samples, rate))
    return {
        "rms_db": full,
        "phone_db": phone,
        "phone_loss_db": full - phone,
        "dc": float(np.max(np.abs(np.mean(samples, axis=0)))) if samples.size else 0.0,
        "subsonic_db": db(subsonic_rms(samples, rate)) - full,
    }


def problems(kind, figures):
    """What keeps a clip of that kind ("effect" or "song") from sounding right on a phone."""
    found = []
    if kind == "effect" and figures["phone_loss_db"] > PHONE_LOSS_LIMIT_DB:
        found.append(f"loses {figures['phone_loss_db']:.1f} dB through a phone's speaker "
                     f"(at most {PHONE_LOSS_LIMIT_DB:g})")
    if kind == "song":
        if figures["dc"] > DC_LIMIT:
            found.append(f"DC offset {figures['dc']:.4f} (at most {DC_LIMIT:g})")
        if figures["subsonic_db"] > SUBSONIC_LIMIT_DB:
            found.append(f"content below {DRIFT_CUTOFF_HZ:g} Hz only "
                         f"{-figures['subsonic_db']:.1f} dB under the RMS "
                         f"(at least {-SUBSONIC_LIMIT_DB:g})")
    return found


def clips(content):
    """(kind, path) of every clip the game can play, effects first, by name."""
    found = []
    for kind, folder in [("effect", "effects"), ("song", "music")]:
        paths = []
        for extension in ("ogg", "wav"):
            paths += glob.glob(os.path.join(content, "audio", folder, "*." + extension))
        found += [(kind, path) for path in sorted(paths)]
    return found


HEADER = (f"{'clip':18s} {'RMS':>7s} {'>500Hz':>7s} {'loss':>6s} {'DC':>7s} {'<20Hz':>7s}"
          "   (dBFS, dBFS, dB, full scale, dB re RMS)")


def row(name, figures):
    return (f"{name:18s} {figures['rms_db']:7.1f} {figures['phone_db']:7.1f} "
            f"{figures['phone_loss_db']:6.1f} {figures['dc']:7.4f} {figures['subsonic_db']:7.1f}")


def report(content, out=sys.stdout):
    """Prints the table of every clip; returns the problems found, one line each."""
    failures = []
    print(HEADER, file=out)
    for kind, path in clips(content):
        figures = measure(*decoded(path))
        print(row(os.path.basename(path), figures), file=out)
        failures += [f"{path}: {problem}" for problem in problems(kind, figures)]
    return failures


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    if not clips(content):
        print(f"measure_audio: no clips under {content}/audio", file=sys.stderr)
        return 1
    failures = report(content)
    for failure in failures:
        print("measure_audio:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
