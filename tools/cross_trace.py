#!/usr/bin/env python3
"""Plays one scripted game on two builds of the game and compares what they leave byte for byte:
the trace, the state dumps along the way and prefs.json. The two are the build machine's game and
the arm64 one run under emulation (scripts/test-arm64.sh): the same seed and script must play the
same game on a phone's processor as on the desktop.

The script is planned from the seed by the crash soak's planner on the reference game (moves that
fit, pauses, waits that autosave, game overs and new games), then visits the other screens of a
phone: a tablet and a tall phone (the layout of every object is in the dumps), the pause menu and
the statistics panel, and drops on the border between two columns, where the column is decided by
rounding a value exactly halfway.

    python3 tools/cross_trace.py --reference build/zelto --candidate build-arm64/zelto-emulated
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crash_soak  # noqa: E402  (the planner of scripted games)

NOW = "2026-03-04T10:00:00"
NO_SERVER = "http://127.0.0.1:9"  # a loopback port nobody listens on: every request fails at once
DUMPS = ["planned.json", "tablet.json", "tall.json", "paused.json", "stats.json", "borders.json", "end.json"]


def border_touches():
    """Drops of each slot's piece in turn whose column is decided by rounding a value exactly halfway.

    On a 1080x1920 screen the pixel column 540 is UI x = 0 exactly, and the board (500 units wide,
    centred) puts a piece of odd width held there with its top-left block at 3.5 or 4.5 cells from
    the left: the drop's column is the even neighbour, unless a fused multiply-add or another
    rounding moves the value off the half. The rows differ from drop to drop.
    """
    lines = []
    for drop, py in enumerate((760, 890, 1020, 1150, 1280, 1410)):
        slot_x = (205, 540, 874)[drop % 3]
        lines += ["down %d 200" % slot_x, "move 540 %d" % (py - 100), "move 540 %d" % py, "up", "wait 0.5"]
    return lines


def extra_lines():
    return (["dump planned.json",
             "resize 1536 2048", "frames 3", "dump tablet.json",
             "resize 1440 3200", "frames 3", "dump tall.json",
             "resize 1080 1920", "frames 3",
             "tap TogglePauseMenu", "wait 0.6", "dump paused.json", "tap TogglePauseMenu", "wait 0.6",
             "tap ToggleStatContainer", "wait 0.6", "dump stats.json", "back", "wait 0.6"]
            + border_touches() + ["dump borders.json", "pause-app", "frames 5", "resume-app", "dump end.json"])


def plan(seed, reference, work):
    crash_soak.MAX_DRAGS = 40  # a few hands past the first clears: enough for a game over or two
    run = crash_soak.Run(seed, reference, work, NO_SERVER)
    lines, game_overs = crash_soak.plan_script(run, crash_soak.piece_catalogue())
    # The screens and panels are visited in a game in play, a new one if the plan ended in a loss.
    if crash_soak.read_state(run, lines)["gameEnded"]:
        lines += crash_soak.RESTART + [crash_soak.AFTER_DEAL]
    return lines + extra_lines(), game_overs


def play(binary, seed, script, folder, timeout):
    os.makedirs(os.path.join(folder, "data"))
    with open(os.path.join(folder, "data", "prefs.json"), "w") as prefs:
        prefs.write(crash_soak.START_PREFS)
    with open(os.path.join(folder, "script.txt"), "w") as f:
        f.write("\n".join(script) + "\n")
    command = [binary, "--headless", "--seed", str(seed), "--data-dir", "data", "--trace", "trace.jsonl",
               "--script", "script.txt", "--now", NOW, "--score-server", NO_SERVER]
    with open(os.path.join(folder, "stderr.txt"), "w") as stderr:
        status = subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=stderr,
                                timeout=timeout).returncode
    if status != 0:
        raise SystemExit("%s ended with status %d: %s" % (binary, status, read(folder, "stderr.txt")))


def read(folder, name):
    try:
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()
    except OSError:
        return b""


def first_difference(a, b):
    a_lines, b_lines = a.split(b"\n"), b.split(b"\n")
    for number, (x, y) in enumerate(zip(a_lines, b_lines), 1):
        if x != y:
            return number, x, y
    number = min(len(a_lines), len(b_lines)) + 1
    return number, b"\n".join(a_lines[number - 1:])[:200], b"\n".join(b_lines[number - 1:])[:200]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--reference", required=True, help="the build machine's game")
    parser.add_argument("--candidate", required=True, help="the other processor's game (or its launcher)")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--timeout", type=int, default=600, help="seconds for one whole run")
    parser.add_argument("--keep", help="folder to keep the runs in (default: a temporary one, removed)")
    args = parser.parse_args()

    work = args.keep or tempfile.mkdtemp(prefix="zelto-cross-")
    os.makedirs(work, exist_ok=True)
    try:
        script, game_overs = plan(args.seed, os.path.abspath(args.reference), os.path.join(work, "plan"))
        runs = {}
        for role, binary in (("reference", args.reference), ("candidate", args.candidate)):
            folder = os.path.join(work, role)
            shutil.rmtree(folder, ignore_errors=True)
            play(os.path.abspath(binary), args.seed, script, folder, args.timeout)
            runs[role] = folder
        drags = sum(1 for line in script if line.startswith("drag "))
        trace = read(runs["reference"], "trace.jsonl")
        print("seed %d: %d script lines, %d drags, %d game overs, %d trace lines"
              % (args.seed, len(script), drags, game_overs, trace.count(b"\n")))
        if trace.count(b'"ev":"scene"') < 3 or not read(runs["reference"], "data/prefs.json"):
            raise SystemExit("the reference run did not play a game: nothing to compare")
        differences = 0
        for name in ["trace.jsonl", "data/prefs.json"] + DUMPS:
            a, b = read(runs["reference"], name), read(runs["candidate"], name)
            if not a:
                print("%s: missing from the reference run" % name)
                differences += 1
            elif a != b:
                number, x, y = first_difference(a, b)
                print("%s differs from line %d:\n  reference: %s\n  candidate: %s"
                      % (name, number, x.decode(errors="replace")[:400], y.decode(errors="replace")[:400]))
                differences += 1
        if differences:
            print("runs kept in %s" % work)
            args.keep = work
            return 1
        print("the trace, prefs.json and %d dumps are the same byte for byte" % len(DUMPS))
        return 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
