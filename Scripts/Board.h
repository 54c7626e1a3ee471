#pragma once
// The 10 x 10 board as plain values: a cell's colour index (0 empty, 1..6 a block) by [x][y],
// x the column from the left, y the row from the top.

#include <array>

inline constexpr int kBoardSize = 10;

using BoardGrid = std::array<std::array<int, kBoardSize>, kBoardSize>;

struct CellCoord {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(CellCoord, CellCoord) = default;
};

constexpr bool IsOnBoard(CellCoord c) { return c.x >= 0 && c.x < kBoardSize && c.y >= 0 && c.y < kBoardSize; }
