#!/usr/bin/python3
"""Tests of the audio measures and of the songs' drift filter, on made-up tones whose figures are
known: tools/test_measure_audio.py"""

import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import make_audio
import measure_audio

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))


def tone(frequency, amplitude=0.5, seconds=2.0):
    """Whole cycles only, so that the spectrum of the clip holds the tone and nothing else."""
    t = np.arange(int(seconds * RATE)) / RATE
    return amplitude * np.sin(2 * np.pi * frequency * t)


def faded(samples):
    """In and out over 20 ms, as every clip of the game starts and ends in silence."""
    count = int(0.02 * RATE)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(count) / count)
    envelope = np.ones(len(samples))
    envelope[:count] = ramp
    envelope[-count:] = ramp[::-1]
    return samples * (envelope if samples.ndim == 1 else envelope[:, None])


def mono(samples):
    return samples[:, None]


def write_clip(folder, relative, samples):
    path = os.path.join(folder, "audio", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    make_audio.write_wav(path, samples)
    return path


class Figures(unittest.TestCase):
    def test_levels_of_known_tones(self):
        # (what, samples, full-band RMS dBFS, loss through the phone's high-pass in dB: lo, hi)
        cases = [
            ("1 kHz", tone(1000), -9.03, (0.0, 0.05)),
            ("700 Hz, above the cut", tone(700), -9.03, (0.0, 0.1)),
            ("400 Hz, below the cut", tone(400), -9.03, (12.0, 20.0)),
            ("100 Hz hum", tone(100), -9.03, (40.0, 400.0)),
            ("half and half", tone(100, 0.5) + tone(1000, 0.5), -6.02, (2.9, 3.1)),
        ]
        for what, samples, rms_db, (lowest, highest) in cases:
            with self.subTest(what):
                figures = measure_audio.measure(mono(samples), RATE)
                self.assertAlmostEqual(figures["rms_db"], rms_db, delta=0.05)
                self.assertGreaterEqual(figures["phone_loss_db"], lowest)
                self.assertLessEqual(figures["phone_loss_db"], highest)

    def test_drift_figures(self):
        # (what, samples, DC offset, content below 20 Hz re RMS in dB)
        music = tone(440, 0.3)
        cases = [
            ("clean", music, 0.0, None),
            ("off zero", music + 0.01, 0.01, 20 * np.log10(0.01 / measure_audio.rms(music + 0.01))),
            ("a 5 Hz sway", music + tone(5, 0.003),
             0.0, 20 * np.log10(0.003 / np.sqrt(0.3 ** 2 + 0.003 ** 2))),
            ("a 60 Hz bass note is no drift", music + tone(60, 0.1), 0.0, None),
        ]
        for what, samples, dc, subsonic_db in cases:
            with self.subTest(what):
                figures = measure_audio.measure(mono(faded(samples)), RATE)
                # The fades take a little of the offset with them.
                self.assertAlmostEqual(figures["dc"], dc, delta=dc * 0.02 + 1e-6)
                if subsonic_db is None:
                    self.assertLess(figures["subsonic_db"], measure_audio.SUBSONIC_LIMIT_DB - 10)
                else:
                    self.assertAlmostEqual(figures["subsonic_db"], subsonic_db, delta=0.2)

    def test_the_worst_channel_counts(self):
        stereo = np.stack([tone(440, 0.3), tone(440, 0.3) - 0.02], axis=1)
        self.assertAlmostEqual(measure_audio.measure(stereo, RATE)["dc"], 0.02, delta=1e-6)

    def test_silence_and_emptiness_measure_without_failing(self):
        for samples in [np.zeros((RATE, 1)), np.zeros((0, 1))]:
            figures = measure_audio.measure(samples, RATE)
            self.assertEqual(figures["rms_db"], measure_audio.SILENCE_DB)
            self.assertEqual(figures["dc"], 0.0)


class Limits(unittest.TestCase):
    def test_each_kind_is_held_to_its_own_figures(self):
        fine = {"phone_loss_db": 5.9, "dc": 0.0049, "subsonic_db": -40.1}
        # (kind, figure changed, its value, problems expected)
        cases = [
            ("effect", None, None, 0),
            ("effect", "phone_loss_db", 6.1, 1),
            ("effect", "dc", 0.05, 0),            # a short effect is not held to the songs' drift
            ("song", None, None, 0),
            ("song", "phone_loss_db", 12.0, 0),   # a song's bass is meant to be low
            ("song", "dc", 0.0051, 1),
            ("song", "dc", -0.0, 0),
            ("song", "subsonic_db", -39.9, 1),
        ]
        for kind, figure, value, count in cases:
            with self.subTest(kind=kind, figure=figure, value=value):
                figures = dict(fine)
                if figure:
                    figures[figure] = value
                self.assertEqual(len(measure_audio.problems(kind, figures)), count)


class CommandLine(unittest.TestCase):
    def run_tool(self, content):
        return subprocess.run([sys.executable, os.path.join(HERE, "measure_audio.py"), content],
                              capture_output=True, text=True, timeout=60)

    def test_the_exit_status_tells_a_clip_that_misses(self):
        with tempfile.TemporaryDirectory() as content:
            write_clip(content, "effects/tick.wav", tone(1000))
            song = np.stack([tone(440, 0.3), tone(660, 0.3)], axis=1)
            write_clip(content, "music/song.wav", faded(song))
            done = self.run_tool(content)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("tick.wav", done.stdout)
            self.assertIn("song.wav", done.stdout)

            write_clip(content, "effects/hum.wav", tone(150))
            write_clip(content, "music/song.wav", faded(song + 0.02))
            done = self.run_tool(content)
            self.assertEqual(done.returncode, 1)
            problems = done.stderr.splitlines()
            self.assertEqual(len([p for p in problems if "hum.wav" in p]), 1, done.stderr)
            self.assertEqual(len([p for p in problems if "song.wav" in p]), 2, done.stderr)
            self.assertNotIn("tick.wav", done.stderr)

    def test_a_folder_without_clips_is_an_error(self):
        with tempfile.TemporaryDirectory() as content:
            done = self.run_tool(content)
            self.assertEqual(done.returncode, 1)
            self.assertIn("no clips", done.stderr)


class SongDrift(unittest.TestCase):
    def test_the_filter_takes_the_drift_and_keeps_the_bass(self):
        length = 4.0
        bass = np.stack([tone(65.4, 0.3, length), tone(98.0, 0.3, length)], axis=1)  # C2 and G2
        # The drift comes and goes with the notes that carry it, as the soundfont's do.
        t = np.arange(len(bass)) / RATE
        swell = np.clip(np.minimum(t, length - t) / 0.5, 0, 1) ** 2
        drift = (0.04 + np.stack([tone(3, 0.05, length), tone(8, 0.05, length)], axis=1))
        song = faded(bass + drift * swell[:, None])
        self.assertTrue(measure_audio.problems("song", measure_audio.measure(song, RATE)))
        filtered = make_audio.without_drift(song)
        figures = measure_audio.measure(faded(filtered), RATE)
        self.assertLess(figures["dc"], measure_audio.DC_LIMIT / 10)
        self.assertLess(figures["subsonic_db"], measure_audio.SUBSONIC_LIMIT_DB - 5)
        # The bass comes through whole, in level and in time (the filter runs both ways).
        middle = slice(RATE // 2, -RATE // 2)
        self.assertLess(np.max(np.abs(filtered[middle] - bass[middle])), 0.3 * 0.02)


if __name__ == "__main__":
    unittest.main()
