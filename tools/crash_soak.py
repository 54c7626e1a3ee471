#!/usr/bin/env python3
"""Crash soak: scripted games of the headless game, each killed with SIGKILL at a random instant,
then a check that prefs.json is exactly what the last completed save point wrote.

Every run is planned from its seed: boot, title, game; moves through `drag` chosen at random among
the places where a hand piece fits; pauses (pause-app, some frames, resume-app), waits long
enough for an autosave, game overs, and new games through the lose screen's restart button. The
planner learns each new hand from a dump of the state so far, taken from one planning game that
plays the script as it is written (the driver's `await` holds it, running no frame, until the next
part is there), and checks its own board against the game's. Runs are deterministic, so the full
run of the finished script, from one file, plays the same game.

Each script is first run to its end without a kill, recording the digest of every `prefs-flush`.
The killed run of the same script must then leave on disk the snapshot of its last traced flush,
or of the next one (a write that completed while the kill cut off its trace line); before any
flush, the file the run started with. The trace of the killed run must be a prefix of the full
run's. A loopback score server (tests/servers/score_server.py) answers every request, so server
answers are save points too.

    python3 tools/crash_soak.py --runs 200 --binary build/zelto
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOARD = 10
START_PREFS = '{"tutorial":1,"music":0}'
SERVER_ANSWER = '{"p":"soak-player","a":{"r":7,"t":900},"m":{"r":2,"t":80}}'
TO_THE_GAME = ["until-scene 1", "wait 4.1", "tap playBtn", "until-scene 2"]
# Long enough for the three pieces of a deal to arrive (0.1 s apart) before the next drag.
AFTER_DEAL = "wait 0.5"
# The lose screen takes taps 2.5 s after the losing move; the final score then slides in.
RESTART = ["wait 2.6", "tap ShowFinalScore", "wait 0.8", "tap restartBtn"] + TO_THE_GAME
MAX_DRAGS = 120


class SoakError(Exception):
    pass


def fnv1a64(data):
    value = 14695981039346656037
    for byte in data:
        value = ((value ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % value


def piece_catalogue():
    """The shapes by id, read from the game's own catalogue so that the two never disagree."""
    with open(os.path.join(SOURCE_DIR, "game", "PieceGenerator.cpp")) as source:
        text = source.read()
    body = text[text.index("Catalogue()"):]
    body = body[: body.index("};")]
    shapes = [re.findall(r'"([01]+)"', row) for row in re.findall(r"\{([^{}]*)\}", body)]
    shapes = [shape for shape in shapes if shape]
    if not shapes:
        raise SoakError("no piece shapes found in game/PieceGenerator.cpp")
    return shapes


class Board:
    """The board as the planner expects it: cells[y][x], rows from the top, 0 for empty."""

    def __init__(self, rows):
        self.cells = [[1 if cell else 0 for cell in row] for row in rows]

    @staticmethod
    def blocks(shape):
        return [(c, r) for r, line in enumerate(shape) for c, ch in enumerate(line) if ch != "0"]

    def fits(self, shape, x, y):
        return all(0 <= x + c < BOARD and 0 <= y + r < BOARD and not self.cells[y + r][x + c]
                   for c, r in self.blocks(shape))

    def places(self, shape):
        return [(x, y) for y in range(BOARD) for x in range(BOARD) if self.fits(shape, x, y)]

    def lay(self, shape, x, y):
        for c, r in self.blocks(shape):
            self.cells[y + r][x + c] = 1
        full_rows = [y for y in range(BOARD) if all(self.cells[y])]
        full_columns = [x for x in range(BOARD) if all(self.cells[y][x] for y in range(BOARD))]
        for y in full_rows:
            self.cells[y] = [0] * BOARD
        for x in full_columns:
            for y in range(BOARD):
                self.cells[y][x] = 0

    def occupancy(self):
        return [[1 if cell else 0 for cell in row] for row in self.cells]


class Run:
    """One run's seed (of its plan, its kill and the game's --seed), binary, server and folder."""

    def __init__(self, seed, binary, work, server):
        self.seed = seed
        self.binary = binary
        self.server = server
        self.folder = os.path.join(work, "run-%d" % seed)
        os.makedirs(self.folder, exist_ok=True)


def run_game(run, script_lines, timeout=60):
    """Runs the script headless in the run's folder (with a fresh data folder) and waits for its end."""
    process = start_game(run, script_lines)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise SoakError("the game did not finish within %d s" % timeout)
    return process.returncode


def start_game(run, script_lines):
    folder = run.folder
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    for name in os.listdir(data):
        os.unlink(os.path.join(data, name))
    with open(os.path.join(data, "prefs.json"), "w") as prefs:
        prefs.write(START_PREFS)
    for name in ("trace.jsonl", "state.json", "stderr.txt"):
        if os.path.exists(os.path.join(folder, name)):
            os.unlink(os.path.join(folder, name))
    with open(os.path.join(folder, "script.txt"), "w") as script:
        script.write("\n".join(script_lines) + "\n")
    command = [run.binary, "--headless", "--seed", str(run.seed), "--data-dir", "data", "--trace", "trace.jsonl",
               "--script", "script.txt", "--now", "2026-03-04T10:00:00", "--score-server", run.server]
    with open(os.path.join(folder, "stderr.txt"), "w") as stderr:
        return subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=stderr)


class PlanningGame:
    """One game that plays a script while it is planned: each part ends with a dump of the state and
    an `await` of the next part, which the planner writes once it has read the dump."""

    def __init__(self, run, timeout=60):
        self.run = run
        self.timeout = timeout
        self.parts = 0
        self.process = None

    def state_after(self, script_lines):
        """Plays the lines after those given before, and the state the game is in then."""
        dump = "state-%d.json" % self.parts
        lines = script_lines + ["dump " + dump, "await " + self.part_name(self.parts + 1)]
        if self.process is None:
            self.process = start_game(self.run, lines)
        else:
            self.write_part(self.parts, lines)
        self.parts += 1
        path = os.path.join(self.run.folder, dump)
        deadline = time.monotonic() + self.timeout
        # The dump is one line of JSON: whole once its newline is there.
        while not read_bytes(path).endswith(b"\n"):
            if self.process.poll() is not None:
                raise SoakError("planning run failed with status %s: %s"
                                % (self.process.returncode, read_text(self.run.folder, "stderr.txt")))
            if time.monotonic() > deadline:
                raise SoakError("the planning game wrote no %s within %d s" % (dump, self.timeout))
            time.sleep(0.0005)
        with open(path) as state:
            return json.load(state)

    def end(self):
        """Ends the game as `kill` does and removes its parts and dumps."""
        if self.process is None:
            return
        if self.process.poll() is None:
            self.write_part(self.parts, ["kill"])
            try:
                self.process.wait(self.timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for name in os.listdir(self.run.folder):
            if re.fullmatch(r"(state-\d+\.json|part-\d+\.txt)", name):
                os.unlink(os.path.join(self.run.folder, name))
        self.process = None

    @staticmethod
    def part_name(index):
        return "part-%d.txt" % index

    def write_part(self, index, lines):
        # Renamed into place whole: the waiting game never reads half a part.
        path = os.path.join(self.run.folder, self.part_name(index))
        with open(path + ".tmp", "w") as part:
            part.write("\n".join(lines) + "\n")
        os.replace(path + ".tmp", path)


def read_text(folder, name):
    try:
        with open(os.path.join(folder, name), errors="replace") as f:
            return f.read().strip()
    except OSError:
        return ""


def plan_script(run, shapes):
    """The script of one run, how many game overs it holds, and the state at its end."""
    game = PlanningGame(run)
    try:
        return plan_with(game, run, shapes)
    finally:
        game.end()


def plan_with(game, run, shapes):
    rng = random.Random(run.seed)
    games = rng.randint(1, 3)
    lines = TO_THE_GAME + [AFTER_DEAL]
    game_overs = drags = 0
    state = game.state_after(lines)
    while True:
        if state.get("scene") != 2 or state.get("gamePaused"):
            raise SoakError("planning: not in a running game after line %d: %s" % (len(lines), state))
        if state["gameEnded"]:
            game_overs += 1
            if game_overs == games or drags >= MAX_DRAGS:
                break
            lines += RESTART + [AFTER_DEAL]
            state = game.state_after(RESTART + [AFTER_DEAL])
            continue
        if drags >= MAX_DRAGS:
            break
        board = Board(state["grid"])
        hand = [slot for slot in range(3) if state["box"][slot] >= 0]
        rng.shuffle(hand)
        drags_before = drags
        planned = len(lines)
        for slot in hand:
            shape = shapes[state["box"][slot]]
            places = board.places(shape)
            if not places:
                continue  # another piece of the hand may still fit; the game goes on
            x, y = rng.choice(places)
            first_column = next(c for c, r in Board.blocks(shape) if r == 0)
            lines.append("drag %d %d %d" % (slot, x + first_column, y))
            board.lay(shape, x, y)
            drags += 1
            roll = rng.random()
            if roll < 0.12:
                lines += ["pause-app", "frames %d" % rng.randint(1, 30), "resume-app"]
            elif roll < 0.16:
                lines.append("wait 61")  # the next lay autosaves
        if drags == drags_before:
            raise SoakError("planning: no piece of the hand fits, yet the game goes on after line %d" % len(lines))
        lines.append(AFTER_DEAL)
        expected = board.occupancy()
        state = game.state_after(lines[planned:])
        if Board(state["grid"]).occupancy() != expected:
            raise SoakError("planning: the board after line %d is not the one the moves should leave" % len(lines))
    tail = ["pause-app", "frames 5", "resume-app"] if rng.random() < 0.5 else []
    return lines + tail, game_overs, game.state_after(tail)


def flush_digests(folder):
    """The digests of the complete prefs-flush lines of the trace (a line cut by a kill is not one)."""
    text = read_bytes(os.path.join(folder, "trace.jsonl"))
    lines = text.split(b"\n")[:-1]  # the part after the last newline is incomplete or empty
    digests = []
    for line in lines:
        event = json.loads(line)
        if event.get("ev") == "prefs-flush":
            digests.append(event["digest"])
    return digests


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def wait_for_flushes(folder, count, process):
    while process.poll() is None and len(flush_digests(folder)) < count:
        time.sleep(0.0002)


def soak_one(seed, binary, work, server, shapes):
    run = Run(seed, binary, work, server)
    folder = run.folder
    lines, game_overs, _ = plan_script(run, shapes)

    started = time.monotonic()
    status = run_game(run, lines)
    duration = time.monotonic() - started
    if status != 0:
        raise SoakError("full run failed with status %s: %s" % (status, read_text(folder, "stderr.txt")))
    snapshots = [fnv1a64(START_PREFS.encode())] + flush_digests(folder)
    final = read_bytes(os.path.join(folder, "data", "prefs.json"))
    if fnv1a64(final) != snapshots[-1]:
        raise SoakError("after the full run prefs.json is not what its last flush wrote")

    rng = random.Random(seed * 7919 + 1)
    process = start_game(run, lines)
    if seed % 2 == 0:
        time.sleep(rng.uniform(0, duration))
    else:
        # Aimed near a save point: after a chosen number of traced flushes, a moment more, so
        # that kills also land inside the next write.
        wait_for_flushes(folder, rng.randrange(len(snapshots) - 1) if len(snapshots) > 1 else 0, process)
        time.sleep(rng.uniform(0, 0.003))
    process.send_signal(signal.SIGKILL)
    process.wait()
    killed = process.returncode == -signal.SIGKILL

    traced = flush_digests(folder)
    if traced != snapshots[1:len(traced) + 1]:
        raise SoakError("the killed run's flushes differ from the full run's: the runs are not deterministic")
    on_disk = read_bytes(os.path.join(folder, "data", "prefs.json"))
    try:
        if not isinstance(json.loads(on_disk), dict):
            raise ValueError("not an object")
    except ValueError as error:
        raise SoakError("prefs.json after the kill does not parse: %s" % error)
    digest = fnv1a64(on_disk)
    last = len(traced)
    if digest == snapshots[last]:
        held = "last"
    elif last + 1 < len(snapshots) and digest == snapshots[last + 1]:
        held = "next"
    else:
        raise SoakError("prefs.json after the kill (after %d traced flushes) is neither the last save point "
                        "nor the next one" % last)
    return {"killed": killed, "flushes": len(snapshots) - 1, "traced": last, "held": held,
            "mid_write": os.path.exists(os.path.join(folder, "data", "prefs.json.tmp")),
            "game_overs": game_overs, "drags": sum(line.startswith("drag") for line in lines)}


def start_server(work):
    server = subprocess.Popen([sys.executable, os.path.join(SOURCE_DIR, "tests", "servers", "score_server.py"),
                               "--body", SERVER_ANSWER, "--log", os.path.join(work, "server.log")],
                              stdout=subprocess.PIPE, text=True)
    first = server.stdout.readline().split()
    if len(first) != 2 or first[0] != "port":
        server.kill()
        raise SoakError("the score server did not start")
    return server, "http://127.0.0.1:%s" % first[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--binary", default=os.path.join(SOURCE_DIR, "build", "zelto"))
    parser.add_argument("--seed", type=int, default=1, help="seed of the first run; run i uses seed + i")
    parser.add_argument("--jobs", type=int, default=min(2, os.cpu_count() or 1))
    parser.add_argument("--keep", action="store_true", help="keep the runs' folders")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    shapes = piece_catalogue()
    work = tempfile.mkdtemp(prefix="crash-soak-")
    server, url = start_server(work)
    results, failures = [], []
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {pool.submit(soak_one, args.seed + i, binary, work, url, shapes): args.seed + i
                       for i in range(args.runs)}
            for future in concurrent.futures.as_completed(futures):
                seed = futures[future]
                try:
                    results.append(future.result())
                except SoakError as error:
                    failures.append(seed)
                    print("seed %d: FAILED: %s (folder %s)" % (seed, error, os.path.join(work, "run-%d" % seed)))
    finally:
        server.kill()
        server.wait()

    kills = [r for r in results if r["killed"]]
    print("crash soak: %d runs, %d kills, %d save points checked (%d held the next one, its trace line cut), "
          "%d kills before any flush, %d during a write; %d game overs, %d drags, %d flushes in full runs; "
          "%d failures" % (
              len(results) + len(failures), len(kills), sum(r["traced"] > 0 for r in kills),
              sum(r["held"] == "next" for r in kills), sum(r["traced"] == 0 for r in kills),
              sum(r["mid_write"] for r in kills), sum(r["game_overs"] for r in results),
              sum(r["drags"] for r in results), sum(r["flushes"] for r in results), len(failures)))
    if failures:
        print("kept the failed runs in %s" % work)
    elif not args.keep:
        subprocess.run(["rm", "-rf", work])
    else:
        print("runs kept in %s" % work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
