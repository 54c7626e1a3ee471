#pragma once
// The catalogue of the shapes a hand can be dealt. A piece is known everywhere by its id, the
// index of its shape here; a shape is its rows of "1" (block) and "0" (gap), top row first.

#include <string>
#include <vector>

#include "Component.h"

using PieceShape = std::vector<std::string>;

class PieceGenerator : public Component {
public:
    std::vector<PieceShape> pieces;

    void OnCreate() override;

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
