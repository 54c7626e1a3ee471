#!/usr/bin/env python3
"""Plays two scripted games on two builds of the game and compares what they leave byte for byte:
the traces, the state dumps along the way and prefs.json. The two are the build machine's game and
the arm64 one run under emulation (scripts/test-arm64.sh): the same seed and script must play the
same game on a phone's processor as on the desktop.

The script is planned from the seed by the crash soak's planner on the reference game (moves that
fit, pauses, waits that autosave, game overs and new games), then visits the other screens of a
phone: a tablet and a tall phone (the layout of every object is in the dumps), the pause menu and
the statistics panel, and drops on the border between two columns, where the column is decided by
rounding a value exactly halfway. The second game is a first launch: the tutorial, then a game.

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
# A first launch: the title goes straight on to the tutorial, whose guide's finger slides over the
# board; its five moves are played on a tablet, then the title and a first game.
FIRST_LAUNCH = ["until-scene 2", "wait 2.3", "dump tutorial.json", "resize 1536 2048", "wait 1.7",
                "dump tutorial-tablet.json", "pause-app", "frames 3", "resume-app", "wait 0.5",
                "drag 1 3 4", "wait 2.4", "drag 1 4 6", "wait 2.4", "drag 0 7 0", "wait 0.4",
                "drag 1 5 0", "wait 0.4", "drag 2 5 3", "dump tutorial-done.json",
                "until-scene 1", "wait 4.1", "tap playBtn", "until-scene 2", "wait 0.5", "dump first-game.json"]
FIRST_LAUNCH_DUMPS = ["tutorial.json", "tutorial-tablet.json", "tutorial-done.json", "first-game.json"]


def border_touches():
    """Drops of each slot's piece in turn whose column is decided by rounding a value exactly halfway.

    On a 1080x1920 screen the pixel column 540 is UI x = 0 exactly, and the board (500 units wide,
    centred) puts a piece of odd width held there with its top-left block at 2.5, 3.5 or 4.5 cells
    from the left: the drop's column is the even neighbour, unless a fused multiply-add or another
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
    lines, game_overs, end = crash_soak.plan_script(run, crash_soak.piece_catalogue())
    # The screens and panels are visited in a game in play, a new one if the plan ended in a loss.
    if end["gameEnded"]:
        lines += crash_soak.RESTART + [crash_soak.AFTER_DEAL]
    return lines + extra_lines(), game_overs


def play(binary, seed, script, folder, timeout, prefs_text):
    os.makedirs(os.path.join(folder, "data"))
    if prefs_text is not None:
        with open(os.path.join(folder, "data", "prefs.json"), "w") as prefs:
            prefs.write(prefs_text)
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
    """The line and column where a and b first differ, and a stretch of each around it."""
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    line = a.count(b"\n", 0, at) + 1
    column = at - (a.rfind(b"\n", 0, at) + 1) + 1
    start = max(at - 120, a.rfind(b"\n", 0, at) + 1)
    return line, column, a[start:at + 120], b[start:at + 120]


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
    same = False
    try:
        script, game_overs = plan(args.seed, os.path.abspath(args.reference), os.path.join(work, "plan"))
        print("the planned game holds %d game overs" % game_overs)
        games = [("game", script, crash_soak.START_PREFS, DUMPS), ("first-launch", FIRST_LAUNCH, None, FIRST_LAUNCH_DUMPS)]
        differences = 0
        for game, lines, prefs_text, dumps in games:
            runs = {}
            for role, binary in (("reference", args.reference), ("candidate", args.candidate)):
                folder = os.path.join(work, game, role)
                shutil.rmtree(folder, ignore_errors=True)
                play(os.path.abspath(binary), args.seed, lines, folder, args.timeout, prefs_text)
                runs[role] = folder
            trace = read(runs["reference"], "trace.jsonl")
            print("%s, seed %d: %d script lines, %d drags, %d trace lines" % (
                game, args.seed, len(lines), sum(1 for line in lines if line.startswith("drag ")), trace.count(b"\n")))
            if trace.count(b'"ev":"scene"') < 3 or not read(runs["reference"], "data/prefs.json"):
                raise SystemExit("the reference run did not reach the game: nothing to compare")
            for name in ["trace.jsonl", "data/prefs.json"] + dumps:
                a, b = read(runs["reference"], name), read(runs["candidate"], name)
                if not a:
                    print("%s/%s: missing from the reference run" % (game, name))
                    differences += 1
                elif a != b:
                    line, column, x, y = first_difference(a, b)
                    print("%s/%s differs at line %d, column %d:\n  reference: ...%s\n  candidate: ...%s"
                          % (game, name, line, column, x.decode(errors="replace"), y.decode(errors="replace")))
                    differences += 1
        if differences:
            return 1
        same = True
        print("both games' traces, prefs.json and %d dumps are the same byte for byte"
              % (len(DUMPS) + len(FIRST_LAUNCH_DUMPS)))
        return 0
    finally:
        if same and not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        elif not same:
            print("runs kept in %s" % work)


if __name__ == "__main__":
    sys.exit(main())
