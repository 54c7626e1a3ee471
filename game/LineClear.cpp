/*
 * Finds the full columns and rows on the untouched grid, then empties a working copy line by line,
 * columns first. Each removed block is recorded with its colour and a delay that keeps growing
 * across the whole wave instead of restarting per line.
 */
#include "LineClear.h"

namespace {
bool ColumnIsFull(const BoardGrid& grid, int x) {
    for (int y = 0; y < kBoardSize; ++y)
        if (grid[x][y] == 0) return false;
    return true;
}

bool RowIsFull(const BoardGrid& grid, int y) {
    for (int x = 0; x < kBoardSize; ++x)
        if (grid[x][y] == 0) return false;
    return true;
}

// Removes one cell from the working board and schedules it. The delay is summed in float, step by
// step, because which blocks still get a sound (delay < 0.25) depends on that exact sum.
void Take(BoardGrid& board, CellCoord cell, int indexInLine, float& delay, LineClear& out) {
    delay += 0.01f;
    // The colour must be copied before the cell is zeroed below. Only even positions in a line can
    // sound.
    out.blocks[static_cast<std::size_t>(out.blockCount++)] = {cell, board[cell.x][cell.y], delay,
                                                               indexInLine % 2 == 0 && delay < 0.25f};
    board[cell.x][cell.y] = 0;
}
}  // namespace

LineClear FindLineClear(const BoardGrid& grid) {
    LineClear out;
    std::array<int, kBoardSize> columns{};
    std::array<int, kBoardSize> rows{};
    int columnCount = 0;
    int rowCount = 0;
    int k = 1;
    for (int x = 0; x < kBoardSize; ++x)
        if (ColumnIsFull(grid, x)) {
            columns[static_cast<std::size_t>(columnCount++)] = x;
            out.points += 10 * k++;
        }
    for (int y = 0; y < kBoardSize; ++y)
        if (RowIsFull(grid, y)) {
            rows[static_cast<std::size_t>(rowCount++)] = y;
            // k carries on from the columns: two columns and one row score 10 + 20 + 30 = 60.
            out.points += 10 * k++;
        }

    BoardGrid board = grid;
    float delay = 0;
    for (int i = 0; i < columnCount; ++i)
        for (int y = 0; y < kBoardSize; ++y) Take(board, {columns[static_cast<std::size_t>(i)], y}, y, delay, out);
    for (int i = 0; i < rowCount; ++i)
        for (int x = 0; x < kBoardSize; ++x) {
            const int y = rows[static_cast<std::size_t>(i)];
            // A cell already taken with its column adds neither a block nor a delay step, so the
            // wave has no gap and blockCount cannot outgrow the array.
            if (board[x][y] != 0) Take(board, {x, y}, x, delay, out);
        }
    return out;
}
