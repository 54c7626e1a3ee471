#!/usr/bin/env python3
"""Drives the headless game to each scene a store page shows, in every language at two phone sizes
and a tablet's (or in the languages and sizes given), and saves one picture of each:
OUT/LANG-SCENE-WxH.png. Runs several games at once."""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

LANGUAGES = ["en", "fr", "es", "pt", "de", "it", "ru", "zh-Hant", "zh-Hans", "vi", "pl", "hu", "th", "ko", "tr",
             "ro", "id", "bg", "el", "cs", "ja"]
# Two phones, a common one and a tall one, and a 3:4 tablet.
SIZES = ["1080x1920", "1440x3200", "1536x2048"]


def record(score, hand, rows):
    """A saved game as the game writes it: rows top first, '.' an empty cell."""
    grid = [[0 if c == "." else int(c) for c in row] for row in rows]
    return json.dumps({"score": score, "grid": grid, "box": hand}, separators=(",", ":"))


MID_GAME = record(86, [18, 6, 12], ["..........", "..........", "..........", "...11.....", "..2222....",
                                    ".33333....", "..4.44.5..", "5544.4.55.", "5.66666.55", "..66.6..55"])
# The bar of two on the left slot completes rows 8 and 9 when laid on (5, 8).
BEFORE_A_CLEAR = record(64, [3, 4, 17], ["..........", "..........", "..........", "..........", "..........",
                                         "..........", "1.........", "3.........", "44444.4444", "55555.5555"])
LAST_MOVE = record(140, [17, 4, 17], [".2222.2222", "2.2222.222", "22.2222.22", "222.2222.2", "2222.2222.",
                                      ".2222.2222", "2.2222.222", "22.2222.22", "222.2222.2", "2222.2222."])

TO_THE_GAME = "until-scene 1\nwait 4.1\ntap playBtn\nuntil-scene 2\nwait 1\n"
# name: (saved game or None, tutorial done, script)
SCENES = {
    "title": (None, True, "until-scene 1\nwait 3\n"),
    "tutorial": (None, False, "until-scene 2\nwait 2\n"),
    "board": (MID_GAME, True, TO_THE_GAME),
    "clear": (BEFORE_A_CLEAR, True, TO_THE_GAME + "drag 0 5 8\nwait 0.3\n"),
    "pause": (MID_GAME, True, TO_THE_GAME + "tap TogglePauseMenu\nwait 1\n"),
    "statistics": (MID_GAME, True, TO_THE_GAME + "tap ToggleStatContainer\nwait 1\n"),
    "final": (LAST_MOVE, True, TO_THE_GAME + "drag 1 0 0\nwait 3\ntap ShowFinalScore\nwait 2\n"),
}


def shoot(binary, out, lang, size, scene):
    saved, tutorial, script = SCENES[scene]
    picture = os.path.join(out, f"{lang}-{scene}-{size}.png")
    with tempfile.TemporaryDirectory() as run:
        prefs = {"music": 0, "scores": json.dumps({"alltime": "120"}, separators=(",", ":"))}
        if tutorial:
            prefs["tutorial"] = 1
        if saved:
            prefs["currentGame"] = saved
        os.makedirs(os.path.join(run, "data"))
        with open(os.path.join(run, "data", "prefs.json"), "w") as f:
            json.dump(prefs, f)
        with open(os.path.join(run, "script.txt"), "w") as f:
            f.write(script + f"screenshot {picture}\nkill\n")
        done = subprocess.run([binary, "--headless", "--lang", lang, "--screen", size, "--seed", "3",
                               "--data-dir", os.path.join(run, "data"), "--score-server", "http://127.0.0.1:9",
                               "--script", os.path.join(run, "script.txt")],
                              capture_output=True, text=True, timeout=120)
    return (lang, scene, size, done.returncode, done.stderr)


def screen_size(text):
    if not re.fullmatch(r"[1-9][0-9]{0,4}x[1-9][0-9]{0,4}", text):
        raise argparse.ArgumentTypeError(f"{text!r} is no screen size such as 1080x1920")
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", default="shots")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--lang", action="append", choices=LANGUAGES,
                        help="only these languages (repeatable; default: all)")
    parser.add_argument("--size", action="append", type=screen_size,
                        help=f"only these sizes, WxH (repeatable; default: {' '.join(SIZES)})")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    jobs = [(lang, size, scene) for lang in args.lang or LANGUAGES for size in args.size or SIZES
            for scene in SCENES]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for lang, scene, size, code, stderr in pool.map(lambda j: shoot(binary, out, *j), jobs):
            if code != 0:
                failed += 1
                print(f"screenshots: {lang} {scene} {size} failed ({code}):\n{stderr}", file=sys.stderr)
    print(f"screenshots: {len(jobs) - failed} of {len(jobs)} pictures in {out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
