#pragma once
// Which blocks one move clears, in what order and with what timing. Full columns and rows are both
// found on the board as it was, so a crossing cell counts for both lines; it is removed once, with
// its column. Kept apart from the controller so the wave can be checked without a scene.

#include <array>

#include "Board.h"

struct ClearedBlock {
    CellCoord cell;
    int colorIndex = 0;
    float delay = 0;        // seconds from the move until the block goes
    bool withSound = false; // a clear sound plays at 4 x delay
};

struct LineClear {
    int points = 0;  // the k-th line found scores 10 k
    int blockCount = 0;
    std::array<ClearedBlock, kBoardSize * kBoardSize> blocks{};
};

LineClear FindLineClear(const BoardGrid& grid);
