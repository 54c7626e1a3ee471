#!/usr/bin/env python3
"""The game against the bare SDL programs of bench/bare, goal by goal, in one run: each figure the
median of alternating pairs (a game run, then a bare run) on the same cores. Run through
scripts/bench.sh, which builds, supplies the X server and picks the cores.

Figures in a window (an X server whose OpenGL is Mesa's software rasteriser):
  - a frame's time: from its first call into the renderer to the end of its present, clocked by
    bench/preload/FrameClock.cpp preloaded into both programs (milliseconds);
  - CPU: CPU seconds spent per wall second by all the process's threads over a window of the run;
  - first present: from starting the process to the end of its first present (milliseconds);
  - peak memory: the process's peak resident size (MiB).
The game's moments in a window come from driver scripts: a prepared board for the six-line clear,
and for the full game a plan made on headless runs (bench/FullGamePlan.py) that the window replays."""

import argparse
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import FullGamePlan

# A player who has seen the tutorial, on the title's play button, then the board once dealt.
START_PREFS = {"tutorial": 1, "music": 0}
TO_THE_GAME = ["until-scene 1", "wait 4.5", "tap playBtn", "until-scene 2", "wait 0.5"]
# Frames of a fixed length, so that a window replays exactly what the headless plan saw.
FIXED_DT = "0.016666667"
SCREEN = "540x960"

# The six-line clear: columns 3..5 and rows 3..5 full but for the square between them, a 3 x 3
# square in the hand, an all-time best the clear passes (so the banner and the confetti come).
CLEAR_SQUARE_PIECE = 17
SCORE_BEFORE_CLEAR = 100
ALL_TIME_BEST = 150
# Seconds of each phase of the clear's run, game time as a window measures it.
BOARD_SETTLES = 2.0
IDLE_SECONDS = 4.0
ANIMATION_MIDDLE = 1.0
ANIMATION_SECONDS = 5.6  # the flights, the confetti and the banner are over by then
COUNTER_SECONDS = 1.4  # the counter still climbs the clear's 220 points for about 1.7 s more
BARE_LOOP_SECONDS = 7.0
BARE_LOOP_SETTLES = 1.0


def six_line_clear_prefs():
    rows = [[0] * 10 for _ in range(10)]
    for i in range(10):
        for j in range(3, 6):
            rows[j][i] = rows[i][j] = 2
    for x in range(3, 6):
        for y in range(3, 6):
            rows[y][x] = 0
    game = {"score": SCORE_BEFORE_CLEAR, "grid": rows, "box": [CLEAR_SQUARE_PIECE, 4, 4]}
    return dict(START_PREFS, scores=json.dumps({"alltime": str(ALL_TIME_BEST)}),
                currentGame=json.dumps(game, separators=(",", ":")))


def thread_cpu(pid):
    """Nanoseconds of CPU of each live thread of the process so far, by thread id (the scheduler's count)."""
    threads = {}
    for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(stat) as f:
                threads[stat.split("/")[4]] = int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return threads


def cpu_per_second(first, last):
    """CPU seconds per wall second between two (instant, thread_cpu) readings: each thread alive at
    the later one counted from the earlier one (or from its start); a thread that ended between
    them is not counted."""
    (start, before), (end, after) = first, last
    return sum(spent - before.get(tid, 0) for tid, spent in after.items()) / (end - start)


class Bench:
    def __init__(self, build, source, cores):
        self.build = build
        self.source = source
        self.cores = cores
        self.work = tempfile.mkdtemp(prefix="zelto-bench-")
        self.runs = 0
        self.first_present_pairs = 0
        self.env = dict(os.environ)
        # A machine without a sound card: the real audio drivers, nothing to find.
        self.env.pop("SDL_AUDIODRIVER", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def folder(self):
        self.runs += 1
        path = os.path.join(self.work, "run%03d" % self.runs)
        os.mkdir(path)
        return path

    def game_command(self, folder, prefs, *extra):
        with open(os.path.join(folder, "prefs.json"), "w") as out:
            json.dump(prefs, out)
        return [os.path.join(self.build, "zelto"), "--data-dir", folder, "--seed", "0", "--screen", SCREEN] + list(extra)

    def bare(self, name):
        return os.path.join(self.build, name)

    def start(self, command, folder):
        """Starts a program on the bench's cores with the frame clock preloaded."""
        env = dict(self.env, LD_PRELOAD=os.path.abspath(os.path.join(self.build, "libzelto_frame_clock.so")),
                   ZELTO_FRAME_CLOCK=os.path.join(folder, "frames.txt"))
        with open(os.path.join(folder, "stderr.txt"), "w") as err:
            started = time.monotonic_ns()
            process = subprocess.Popen(["taskset", "-c", self.cores] + command, env=env, stdout=subprocess.DEVNULL,
                                       stderr=err)
        return process, started

    @staticmethod
    def finish(process, folder, what):
        """Waits for the process; its exit status must be 0. Returns its peak memory (MiB) and frames."""
        _, status, usage = os.wait4(process.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            with open(os.path.join(folder, "stderr.txt")) as err:
                sys.exit("bench: %s failed (exit %d): %s" % (what, os.waitstatus_to_exitcode(status), err.read()[-2000:]))
        frames = []
        clock = os.path.join(folder, "frames.txt")
        if not os.path.exists(clock):
            sys.exit("bench: %s left no frame clock: was libzelto_frame_clock.so preloaded?" % what)
        with open(clock) as log:
            for line in log:
                begin, present, end = map(int, line.split())
                frames.append((begin, present, end))
        return usage.ru_maxrss / 1024, frames

    @staticmethod
    def wait_for(path, process, what):
        """Polls until the run writes `path` (a dump the script makes at a phase's edge); the instant
        and the process's CPU then."""
        while not os.path.exists(path):
            if process.poll() is not None:
                sys.exit("bench: %s ended before writing %s" % (what, path))
            time.sleep(0.001)
        return time.monotonic_ns(), thread_cpu(process.pid)

    def script(self, folder, lines):
        path = os.path.join(folder, "script.txt")
        with open(path, "w") as out:
            out.write("\n".join(lines) + "\n")
        return path

    # The pairs, one function a kind of run.

    def first_present_pair(self):
        figures = {}
        sides = [("game", None), ("bare", [self.bare("zelto_bare_first_frame")])]
        # Which program starts first moves both a little (the page cache, the X server's state):
        # every other pair starts with the bare program.
        self.first_present_pairs += 1
        if self.first_present_pairs % 2 == 0:
            sides.reverse()
        for side, command in sides:
            folder = self.folder()
            if command is None:
                command = self.game_command(folder, START_PREFS, "--quit-after-first-frame")
            process, started = self.start(command, folder)
            peak, frames = self.finish(process, folder, "the %s first-frame run" % side)
            if not frames:
                sys.exit("bench: the %s first-frame run presented nothing" % side)
            figures[side] = ((frames[0][2] - started) / 1e6, peak)
        return figures

    def clear_pair(self):
        folder = self.folder()
        mark = lambda name: os.path.join(folder, name + ".json")
        lines = TO_THE_GAME + ["wait %s" % BOARD_SETTLES, "dump " + mark("idle"), "wait %s" % IDLE_SECONDS,
                               "dump " + mark("idleEnd"), "drag 0 3 3", "dump " + mark("drop"),
                               "wait %s" % ANIMATION_MIDDLE, "dump " + mark("middle"),
                               "wait %s" % (ANIMATION_SECONDS - ANIMATION_MIDDLE), "dump " + mark("animationEnd"),
                               "wait %s" % COUNTER_SECONDS, "dump " + mark("counterEnd"), "quit"]
        process, _ = self.start(self.game_command(folder, six_line_clear_prefs(), "--script", self.script(folder, lines)),
                                folder)
        what = "the six-line clear run"
        at = {name: self.wait_for(mark(name), process, what)
              for name in ("idle", "idleEnd", "drop", "middle", "animationEnd", "counterEnd")}
        _, frames = self.finish(process, folder, what)
        self.check_clear(mark)

        busiest = max((f for f in frames if at["drop"][0] <= f[2] <= at["animationEnd"][0]), key=lambda f: f[2] - f[0])
        game = {"busiest": (busiest[2] - busiest[0]) / 1e6, "busiestPresent": (busiest[2] - busiest[1]) / 1e6,
                "idle": cpu_per_second(at["idle"], at["idleEnd"]), "animation": cpu_per_second(at["drop"], at["animationEnd"]),
                "counter": cpu_per_second(at["animationEnd"], at["counterEnd"])}

        bare = self.bare_loop()
        # Every frame of the animation shows the still layer, one screen-sized copy: the same loop
        # making that copy each frame is the least the animation could cost on this renderer.
        bare["copyCpu"] = self.bare_loop("copy")["cpu"]
        return game, bare

    def bare_loop(self, *mode):
        """The bare loop's median frame (ms, clocked as the game's) and its CPU s/s once settled."""
        folder = self.folder()
        process, _ = self.start([self.bare("zelto_bare_paced_loop"), str(BARE_LOOP_SECONDS)] + list(mode), folder)
        time.sleep(BARE_LOOP_SETTLES)
        first = (time.monotonic_ns(), thread_cpu(process.pid))
        time.sleep(BARE_LOOP_SECONDS - BARE_LOOP_SETTLES - 0.5)
        last = (time.monotonic_ns(), thread_cpu(process.pid))
        _, frames = self.finish(process, folder, " ".join(["the bare loop"] + list(mode)))
        presents = [end - begin for begin, _, end in frames if first[0] <= end <= last[0]]
        return {"present": statistics.median(presents) / 1e6, "cpu": cpu_per_second(first, last)}

    @staticmethod
    def check_clear(mark):
        """The run must have measured what it says: six lines cleared at the drop, the praise and the
        confetti in the middle, and after the animation nothing but the counter moving."""
        dumps = {}
        for name in ("drop", "middle", "animationEnd", "counterEnd"):
            with open(mark(name)) as f:
                dumps[name] = json.load(f)
        drop = dumps["drop"]
        if drop["score"] <= SCORE_BEFORE_CLEAR or any(any(row) for row in drop["grid"]):
            sys.exit("bench: the square did not clear the six lines (score %s)" % drop["score"])
        shown = {o["name"] for o in dumps["middle"]["objects"]}
        if not {"praisePlaque", "confettiTemplate"} <= shown:
            sys.exit("bench: no praise banner or confetti in the middle of the clear's animation")

        def still(dump):
            return [(o["name"], o["rect"]) for o in dump["objects"] if o["name"] != "currentScoreText"]

        if still(dumps["animationEnd"]) != still(dumps["counterEnd"]):
            sys.exit("bench: something but the counter still moved after the clear's animation window")
        if int(dumps["counterEnd"]["shownScore"]) >= dumps["counterEnd"]["score"]:
            sys.exit("bench: the counter stopped climbing before its window ended")

    def full_game_plan(self):
        shapes = FullGamePlan.read_shapes(self.source)

        def dump_after(lines):
            folder = self.folder()
            dump = os.path.join(folder, "end.json")
            script = self.script(folder, lines + ["wait 0.5", "dump " + dump])
            subprocess.run(self.game_command(folder, START_PREFS, "--headless", "--dt", FIXED_DT, "--script", script),
                           env=dict(self.env, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(dump) as f:
                return json.load(f)

        return TO_THE_GAME + FullGamePlan.plan_full_game(shapes, TO_THE_GAME, dump_after)

    def full_game_pair(self, plan):
        folder = self.folder()
        end = os.path.join(folder, "end.json")
        script = self.script(folder, plan + ["wait 3", "dump " + end, "quit"])
        process, _ = self.start(self.game_command(folder, START_PREFS, "--dt", FIXED_DT, "--script", script), folder)
        game_peak, _ = self.finish(process, folder, "the full game in a window")
        with open(end) as f:
            if not json.load(f).get("gameEnded"):
                sys.exit("bench: the full game in a window did not end as planned")
        folder = self.folder()
        # The bare loop's peak comes with its first frames (it holds nothing that grows): a run as long
        # as the clear pair's shows it as well as one as long as the game.
        process, _ = self.start([self.bare("zelto_bare_paced_loop"), str(BARE_LOOP_SECONDS)], folder)
        bare_peak, _ = self.finish(process, folder, "the bare loop")
        return game_peak, bare_peak

    def google_benchmarks(self, pattern):
        """The cases of zelto_bench matching `pattern`, run once on the bench's cores, by name."""
        report = os.path.join(self.folder(), "report.json")
        subprocess.run(["taskset", "-c", self.cores, os.path.join(self.build, "zelto_bench"),
                        "--benchmark_filter=" + pattern, "--benchmark_out=" + report, "--benchmark_out_format=json"],
                       env=dict(self.env, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(report) as data:
            return {b["name"].split("/")[0]: b for b in json.load(data)["benchmarks"]}

    def software_renderer_pair(self):
        """Wall milliseconds of the busiest frame (a frame's share of its manual time) and of the copy."""
        cases = self.google_benchmarks("BusiestFrameDrawn1080x1920|FullScreenCopy1080x1920")
        frame, copy = cases["BM_BusiestFrameDrawn1080x1920"], cases["BM_FullScreenCopy1080x1920"]
        if frame["time_unit"] != "ms" or copy["time_unit"] != "ms":
            sys.exit("bench: the software renderer's cases no longer report milliseconds")
        return frame["real_time"], copy["real_time"]

    def steady_frame(self):
        """CPU nanoseconds of the steady frame of bench/IdleSteadyFrame.cpp and of a save, one run: not
        goals, kept beside them."""
        return {name: case["cpu_time"] for name, case in self.google_benchmarks("SteadyFrame|SaveOnTheFrameThread").items()}


HEADER = "%-44s %-7s %10s %10s %8s %-16s %s" % ("goal", "unit", "game", "bare", "ratio", "ratio spread", "goal")


def print_goal(what, unit, pairs, goal, against):
    """pairs: (game, bare) figures; the ratio is taken pair by pair, then the median. Without a goal
    the line is a figure kept beside the goals."""
    ratios = [game / bare if bare else float("inf") for game, bare in pairs]
    ratio = statistics.median(ratios)
    verdict = "<= %.2fx %s" % (goal, "met" if ratio <= goal else "NOT met") if goal else "(no goal)"
    print("%-44s %-7s %10.3f %10.3f %7.2fx %-16s %s" % (
        what, unit, statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs), ratio,
        "%.2f-%.2fx" % (min(ratios), max(ratios)), verdict))
    print("%-44s   (against %s)" % ("", against))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--cores", default="6,7", help="the cores every measured program runs on")
    parser.add_argument("--pairs", type=int, default=5, help="pairs of each kind (at least 5 for the figures)")
    parser.add_argument("--first-frame-pairs", type=int, default=15)
    parser.add_argument("--start-and-memory", action="store_true",
                        help="only the first present and the peak memory goals (about 2 minutes)")
    parser.add_argument("--clear-only", action="store_true",
                        help="only the six-line clear's runs: its window goals and the idle board (about 2 minutes)")
    args = parser.parse_args()
    bench = Bench(args.build, args.source, args.cores)
    print("zelto performance goals: medians of %d pairs (game, then bare; the first presents in turns) on cores %s; ratio = game / bare"
          % (args.pairs, args.cores))
    print("ms: milliseconds; CPU s/s: CPU seconds per wall second; MiB: peak resident memory\n")

    try:
        everything = not args.start_and_memory and not args.clear_only
        start_and_memory = not args.clear_only
        plan = bench.full_game_plan() if start_and_memory else []
        clears = [bench.clear_pair() for _ in range(args.pairs)] if not args.start_and_memory else []
        first = [bench.first_present_pair() for _ in range(args.first_frame_pairs)] if start_and_memory else []
        games = [bench.full_game_pair(plan) for _ in range(args.pairs)] if start_and_memory else []
        software = [bench.software_renderer_pair() for _ in range(args.pairs)] if everything else []
        frames = bench.steady_frame() if everything else {}
    except (SystemExit, RuntimeError, subprocess.CalledProcessError):
        print("bench: the runs' folders (scripts, dumps, frame clocks, stderr) are kept in " + bench.work, file=sys.stderr)
        raise
    shutil.rmtree(bench.work)

    print(HEADER)
    print("-" * len(HEADER))
    if clears:
        print_clear_goals(clears, software)
    if first:
        print_goal("first present", "ms", [(f["game"][0], f["bare"][0]) for f in first], 1.2,
                  "the program presenting one cleared frame")
        print_goal("peak memory at the first frame", "MiB", [(f["game"][1], f["bare"][1]) for f in first], 1.3,
                  "the program presenting one cleared frame")
        print_goal("peak memory after a full game (%d pieces)" % sum(l.startswith("drag") for l in plan), "MiB", games,
                  1.3, "the loop presenting at 60 Hz for %s s" % BARE_LOOP_SECONDS)
        print("\n(first present: %d pairs)" % args.first_frame_pairs)
    if clears:
        print("\n(the counter's pairs are its climb and the idle board of the same run)")
    if frames:
        print("\nsteady frame of the game scene, one run (us): alone %.3f, drawn when changed %.3f, drawn in full %.3f;"
              % (frames["SteadyFrameWithoutDrawing"] / 1000, frames["SteadyFrameDrawnWhenChanged"] / 1000,
                 frames["SteadyFrameDrawnInFull"] / 1000))
        print("file work of a save on the frame thread %.3f us (goal <= 1000 us)" % (frames["SaveOnTheFrameThread"] / 1000))


def print_clear_goals(clears, software):
    """The window's goals of the six-line clear and the idle board, and the software renderer's."""
    print_goal("busiest frame of a six-line clear, window", "ms", [(g["busiest"], b["present"]) for g, b in clears], 3,
              "the median frame of the loop presenting cleared frames")
    print("%-44s   (of the game's busiest frame, %.3f ms (median) inside the present)"
          % ("", statistics.median(g["busiestPresent"] for g, _ in clears)))
    print_goal("CPU during a six-line clear's animation", "CPU s/s", [(g["animation"], b["cpu"]) for g, b in clears], 5,
              "the loop presenting at 60 Hz")
    print_goal("  the same, against the copy loop", "CPU s/s", [(g["animation"], b["copyCpu"]) for g, b in clears], None,
              "the loop also copying one screen-sized picture a frame")
    print_goal("  the copy loop itself", "CPU s/s", [(b["copyCpu"], b["cpu"]) for _, b in clears], None,
              "the loop presenting at 60 Hz: the floor of a frame in motion")
    print_goal("CPU during the counter's climb", "CPU s/s", [(g["counter"], g["idle"]) for g, _ in clears], 1.5,
              "the game's own idle board, same run")
    print_goal("CPU of the idle board", "CPU s/s", [(g["idle"], b["cpu"]) for g, b in clears], 0.25,
              "the loop presenting at 60 Hz")
    if software:
        print_goal("busiest frame, software renderer 1080x1920", "ms", software, 3,
                  "one full-screen blended copy in that renderer")


if __name__ == "__main__":
    main()
