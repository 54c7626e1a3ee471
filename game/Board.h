#pragma once
// The 10 x 10 board as plain values: a cell's colour index (0 empty, 1..6 a block) by [x][y],
// x the column from the left, y the row from the top.

#include "BoardIndexed.h"

inline constexpr int kBoardSize = 10;

// Far above any real game; a stored score beyond it was not written by the game. Scores that high
// still leave room to add points without leaving the int range.
inline constexpr int kMaxScore = 100'000'000;

// A value for each cell of the board, by [x][y].
template <typename T>
using PerCell = BoardIndexed<BoardIndexed<T, kBoardSize>, kBoardSize>;

using BoardGrid = PerCell<int>;

struct CellCoord {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(CellCoord, CellCoord) = default;
};

constexpr bool IsOnBoard(CellCoord c) { return c.x >= 0 && c.x < kBoardSize && c.y >= 0 && c.y < kBoardSize; }
