"""A whole game, from the first deal to the lose screen, as driver-script lines: planned hand by
hand on headless runs of the same options, so that the same script replays it in a window.

Each piece goes to the first place it fits in a scattered order of the cells, which fills the board
unevenly: the game sees line clears and ends within a few dozen pieces. The game's own hand is read
back after every deal from a state dump; the shapes are read from the game's catalogue."""

import os
import random
import re

BOARD = 10
# Cells visited in a fixed shuffled order, so that the pieces land apart from one another.
SCATTERED_CELLS = [(x, y) for x in range(BOARD) for y in range(BOARD)]
random.Random(7).shuffle(SCATTERED_CELLS)
DEAL_SECONDS = 0.5
# A game this long has gone wrong: the plan would never end.
MAX_PIECES = 300


def read_shapes(source_dir):
    """The catalogue of game/PieceGenerator.cpp: for each piece id, its blocks as (column, row)
    offsets in reading order, top row first, as the game lists them."""
    with open(os.path.join(source_dir, "game", "PieceGenerator.cpp")) as source:
        text = source.read()
    body = text[text.index("shapes = {"):text.index("};", text.index("shapes = {"))]
    shapes = []
    for rows in re.findall(r"\{((?:\s*\"[01]+\",?)+)\s*\}", body):
        lines = re.findall(r"\"([01]+)\"", rows)
        shapes.append([(c, r) for r, line in enumerate(lines) for c, ch in enumerate(line) if ch != "0"])
    if len(shapes) < 2:
        raise RuntimeError("full game plan: no piece catalogue found in game/PieceGenerator.cpp")
    return shapes


def fits(grid, shape, x, y):
    return all(0 <= x + c < BOARD and 0 <= y + r < BOARD and grid[x + c][y + r] == 0 for c, r in shape)


def place(grid, shape, x, y):
    """Lays the blocks and clears every full row and column at once, as the board does."""
    for c, r in shape:
        grid[x + c][y + r] = 1
    full_columns = [cx for cx in range(BOARD) if all(grid[cx][cy] for cy in range(BOARD))]
    full_rows = [cy for cy in range(BOARD) if all(grid[cx][cy] for cx in range(BOARD))]
    for cx in full_columns:
        for cy in range(BOARD):
            grid[cx][cy] = 0
    for cy in full_rows:
        for cx in range(BOARD):
            grid[cx][cy] = 0


def first_fit(grid, shape):
    return next(((x, y) for x, y in SCATTERED_CELLS if fits(grid, shape, x, y)), None)


def board_of(dump):
    """The dump's grid (rows of columns) as grid[column][row], 1 where a block lies."""
    return [[1 if dump["grid"][y][x] else 0 for y in range(BOARD)] for x in range(BOARD)]


def plan_full_game(shapes, to_the_game, dump_after):
    """Lines that play a whole game after `to_the_game`. `dump_after(lines)` runs the game headless
    on those lines and returns the state dump at their end."""
    moves = []
    while sum(line.startswith("drag") for line in moves) < MAX_PIECES:
        dump = dump_after(to_the_game + moves)
        if dump.get("gameEnded"):
            return moves
        grid = board_of(dump)
        if moves and grid != expected:
            raise RuntimeError("full game plan: the board after %d lines of moves is not the one planned" % len(moves))
        hand = [(slot, piece) for slot, piece in enumerate(dump["box"]) if piece >= 0]
        if not hand:
            raise RuntimeError("full game plan: no piece in hand and the game not over")
        pieces_before = len(moves)
        while hand:
            # The first piece of the hand that fits anywhere; when none does the game is over.
            spots = [(slot, piece, first_fit(grid, shapes[piece])) for slot, piece in hand]
            laid = next((spot for spot in spots if spot[2] is not None), None)
            if laid is None:
                break
            slot, piece, (x, y) = laid
            first_c, first_r = shapes[piece][0]
            moves.append("drag %d %d %d" % (slot, x + first_c, y + first_r))
            place(grid, shapes[piece], x, y)
            hand.remove((slot, piece))
        if len(moves) == pieces_before:
            raise RuntimeError("full game plan: no piece fits and the game is not over")
        # A new hand slides into its slots for a moment; a press before it is there lifts nothing.
        moves.append("wait %s" % DEAL_SECONDS)
        expected = grid
    raise RuntimeError("full game plan: no end after %d pieces" % MAX_PIECES)
