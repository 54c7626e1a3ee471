#include "PieceGenerator.h"

#include "Random.h"

int DrawPieceId(int pieceCount) { return Random::Range(0, pieceCount); }

const std::vector<PieceShape>& PieceGenerator::Catalogue() {
    // Saved games and the tutorial store these ids, so the order is part of the game's data.
    static const std::vector<PieceShape> shapes = {
        {"1", "1", "1", "1", "1"},
        {"1", "1", "1", "1"},
        {"1", "1", "1"},
        {"1", "1"},
        {"1"},
        {"11"},
        {"111"},
        {"1111"},
        {"11111"},
        {"10", "11"},
        {"01", "11"},
        {"11", "01"},
        {"11", "10"},
        {"100", "100", "111"},
        {"111", "001", "001"},
        {"001", "001", "111"},
        {"111", "100", "100"},
        {"111", "111", "111"},
        {"11", "11"},
    };
    return shapes;
}
