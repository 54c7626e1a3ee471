#pragma once
// The catalogue of the shapes a hand can be dealt. A piece is known everywhere by its id, the
// index of its shape here; a shape is its rows of "1" (block) and "0" (gap), top row first.

#include <array>
#include <string>
#include <vector>

#include "Board.h"

using PieceShape = std::vector<std::string>;

// The 3 x 3 square has the most blocks of any shape.
inline constexpr int kMaxShapeBlocks = 9;

class PieceGenerator {
public:
    // The shapes in id order, the same for every game.
    static const std::vector<PieceShape>& Catalogue();
};

// A piece id for a deal, each of the catalogue's `pieceCount` ids equally likely.
int DrawPieceId(int pieceCount);

// Width is the length of the top row; anything but '0' is a block.
inline int ShapeWidth(const PieceShape& shape) { return shape.empty() ? 0 : static_cast<int>(shape[0].size()); }
inline int ShapeHeight(const PieceShape& shape) { return static_cast<int>(shape.size()); }
inline bool IsBlock(const PieceShape& shape, int column, int row) {
    const std::string& line = shape[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < line.size() && line[static_cast<std::size_t>(column)] != '0';
}

// The blocks of a shape as (column, row) offsets from its bounding box's top-left cell, in reading
// order: row by row from the top, each row from the left. The first is the piece's first block.
struct ShapeBlocks {
    std::array<CellCoord, kMaxShapeBlocks> offsets{};
    int count = 0;

    explicit ShapeBlocks(const PieceShape& shape) {
        for (int r = 0; r < ShapeHeight(shape); ++r)
            for (int c = 0; c < ShapeWidth(shape); ++c)
                if (IsBlock(shape, c, r) && count < kMaxShapeBlocks) offsets[static_cast<std::size_t>(count++)] = {c, r};
    }
};
