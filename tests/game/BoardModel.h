#pragma once
// The board as a player of whole test games sees it, to choose where the hand's pieces go and to
// hold the game to its rules: which cells hold a block, what a piece laid somewhere clears and
// scores.

#include <array>
#include <vector>

#include "Board.h"
#include "PieceGenerator.h"

namespace testplay {
struct Placement {
    int slot;
    int x;  // the shape's top-left cell
    int y;
};

// The board as the player sees it: which cells hold a block, [x][y] with y from the top.
class BoardModel {
public:
    explicit BoardModel(const BoardGrid& grid) {
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y) filled_[x][y] = grid[x][y] != 0;
    }

    bool Fits(const PieceShape& shape, int x, int y) const {
        for (const CellCoord block : Blocks(shape)) {
            const CellCoord cell{x + block.x, y + block.y};
            if (!IsOnBoard(cell) || filled_[cell.x][cell.y]) return false;
        }
        return true;
    }

    // Every place of every piece of the hand, tried one by one.
    std::vector<Placement> Placements(const std::array<int, 3>& hand) const {
        std::vector<Placement> out;
        for (int slot = 0; slot < 3; ++slot) {
            const int piece = hand[static_cast<std::size_t>(slot)];
            if (piece < 0) continue;
            const PieceShape& shape = PieceGenerator::Catalogue()[static_cast<std::size_t>(piece)];
            for (int x = 0; x < kBoardSize; ++x)
                for (int y = 0; y < kBoardSize; ++y)
                    if (Fits(shape, x, y)) out.push_back({slot, x, y});
        }
        return out;
    }

    // Lays the piece, clears every full row and column at once, and answers the points: one per
    // block and one for the piece, then 10, 20, 30 ... for the first, second, third ... line.
    int Lay(const PieceShape& shape, int x, int y) {
        const std::vector<CellCoord> blocks = Blocks(shape);
        for (const CellCoord block : blocks) filled_[x + block.x][y + block.y] = true;
        std::vector<int> fullColumns, fullRows;
        for (int i = 0; i < kBoardSize; ++i) {
            bool column = true, row = true;
            for (int j = 0; j < kBoardSize; ++j) {
                column = column && filled_[i][j];
                row = row && filled_[j][i];
            }
            if (column) fullColumns.push_back(i);
            if (row) fullRows.push_back(i);
        }
        for (const int c : fullColumns)
            for (int j = 0; j < kBoardSize; ++j) filled_[c][j] = false;
        for (const int r : fullRows)
            for (int j = 0; j < kBoardSize; ++j) filled_[j][r] = false;
        const int lines = static_cast<int>(fullColumns.size() + fullRows.size());
        return static_cast<int>(blocks.size()) + 1 + 5 * lines * (lines + 1);
    }

    // How many lines a placement would clear, for the policy.
    int LinesCleared(const PieceShape& shape, int x, int y) const {
        BoardModel after = *this;
        const int points = after.Lay(shape, x, y) - static_cast<int>(Blocks(shape).size()) - 1;
        int lines = 0;
        while (5 * lines * (lines + 1) < points) ++lines;
        return lines;
    }

    bool SameAs(const BoardGrid& grid) const {
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (filled_[x][y] != (grid[x][y] != 0)) return false;
        return true;
    }

    static std::vector<CellCoord> Blocks(const PieceShape& shape) {
        std::vector<CellCoord> out;
        for (int r = 0; r < ShapeHeight(shape); ++r)
            for (int c = 0; c < static_cast<int>(shape[static_cast<std::size_t>(r)].size()); ++c)
                if (shape[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '1') out.push_back({c, r});
        return out;
    }

private:
    PerCell<bool> filled_{};
};
}  // namespace testplay
