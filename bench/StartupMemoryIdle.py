#!/usr/bin/env python3
"""The game against the bare SDL programs of bench/bare, side by side in one run, whole processes:
start to first presented frame, peak memory at the first frame and after a scripted game, CPU per
second of an idle board in a window, and the steady frame of bench/IdleSteadyFrame.cpp with and
without drawing. Run through scripts/bench.sh, which supplies the X server and the two cores."""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# A player who has seen the tutorial, on the title's play button, then the board once dealt.
START_PREFS = '{"tutorial":1,"music":0}'
TO_THE_GAME = ["until-scene 1", "wait 2.1", "tap playBtn", "until-scene 2", "wait 0.5"]
# A short game: the hand dealt to seed 0 laid along the board's edges, a pause, a while of play.
SCRIPTED_GAME = TO_THE_GAME + ["drag 0 0 0", "drag 1 0 4", "drag 2 4 0", "wait 1", "pause-app", "resume-app",
                               "wait 2", "quit"]
IDLE_SCRIPT = TO_THE_GAME + ["wait 1000"]


def run_measured(command, env):
    """Wall seconds, peak resident KiB and exit status of one whole process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(command, env, settle, seconds):
    """CPU seconds per second of a process left alone, measured after it settled."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)
    before, start = cpu_seconds(process.pid), time.perf_counter()
    time.sleep(seconds)
    used = cpu_seconds(process.pid) - before
    elapsed = time.perf_counter() - start
    process.send_signal(signal.SIGTERM)
    process.wait()
    return used / elapsed


def line(what, game, bare, unit, goal=None):
    ratio = game / bare if bare else float("inf")
    verdict = "" if goal is None else ("  (goal <= %.2fx: %s)" % (goal, "met" if ratio <= goal else "NOT met"))
    print("%-34s game %10.3f %-4s bare %10.3f %-4s ratio %6.2fx%s" % (what, game, unit, bare, unit, ratio, verdict))
    return ratio


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=15, help="start-up runs of each program")
    parser.add_argument("--idle-seconds", type=float, default=10)
    args = parser.parse_args()
    game = os.path.join(args.build, "zelto")
    env = dict(os.environ)
    # A machine without a sound card: the real audio drivers, nothing to find.
    env.pop("SDL_AUDIODRIVER", None)
    env.pop("SDL_VIDEODRIVER", None)
    work = tempfile.mkdtemp(prefix="zelto-bench-")

    def game_command(*extra):
        data = tempfile.mkdtemp(dir=work)
        with open(os.path.join(data, "prefs.json"), "w") as prefs:
            prefs.write(START_PREFS)
        return [game, "--data-dir", data, "--seed", "0"] + list(extra)

    def script(name, lines):
        path = os.path.join(work, name)
        with open(path, "w") as out:
            out.write("\n".join(lines) + "\n")
        return path

    # Alternating runs, so that a busy moment of the machine falls on both.
    first = {"game": [], "bare": []}
    for _ in range(args.runs):
        first["game"].append(run_measured(game_command("--quit-after-first-frame"), env))
        first["bare"].append(run_measured([os.path.join(args.build, "zelto_bare_first_frame")], env))
    for name, runs in first.items():
        if any(status != 0 for _, _, status in runs):
            sys.exit("bench: the %s first-frame program failed" % name)
    ratios = {}
    ratios["first frame"] = line("start to first frame (median)", statistics.median(r[0] for r in first["game"]) * 1000,
                                 statistics.median(r[0] for r in first["bare"]) * 1000, "ms", 1.5)
    ratios["memory at first frame"] = line("peak memory at first frame", statistics.median(r[1] for r in first["game"]) / 1024,
                                           statistics.median(r[1] for r in first["bare"]) / 1024, "MiB", 1.5)

    played_time, played_peak, played_status = run_measured(game_command("--script", script("game.txt", SCRIPTED_GAME)), env)
    if played_status != 0:
        sys.exit("bench: the scripted game failed (exit %d)" % played_status)
    _, bare_peak, _ = run_measured([os.path.join(args.build, "zelto_bare_paced_loop"), "%.1f" % played_time], env)
    ratios["memory after a game"] = line("peak memory after a scripted game", played_peak / 1024, bare_peak / 1024, "MiB", 1.5)

    settle = 7  # the title, the play button, the game scene appearing
    game_idle = idle_cpu(game_command("--script", script("idle.txt", IDLE_SCRIPT)), env, settle, args.idle_seconds)
    bare_idle = idle_cpu([os.path.join(args.build, "zelto_bare_paced_loop")], env, 1, args.idle_seconds)
    ratios["idle CPU"] = line("idle board CPU per second", game_idle * 1000, bare_idle * 1000, "ms/s", 1.0)

    report = os.path.join(work, "frame.json")
    subprocess.run([os.path.join(args.build, "zelto_bench"), "--benchmark_filter=SteadyFrame|SaveOnTheFrameThread",
                    "--benchmark_out=" + report, "--benchmark_out_format=json"],
                   env=dict(env, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as data:
        frames = {b["name"]: b["cpu_time"] for b in json.load(data)["benchmarks"]}
    alone = frames["SteadyFrameWithoutDrawing"]
    ratios["steady frame drawn"] = line("steady frame, drawn when changed", frames["SteadyFrameDrawnWhenChanged"] / 1000,
                                        alone / 1000, "us")
    line("steady frame, drawn in full", frames["SteadyFrameDrawnInFull"] / 1000, alone / 1000, "us")
    print("(the steady frame's 'bare' column is the same frame without drawing)")
    save = frames["SaveOnTheFrameThread"] / 1000
    print("file work of a save on the frame thread %10.3f us (goal <= 1000 us: %s)" % (save, "met" if save <= 1000 else "NOT met"))


if __name__ == "__main__":
    main()
