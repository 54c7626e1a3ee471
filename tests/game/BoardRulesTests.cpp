// Whether a piece fits and whether the hand can still be played, on a controller with the real
// catalogue and no scene.

#include <gtest/gtest.h>

#include <memory>

#include "GameManager.h"
#include "PieceGenerator.h"

namespace {
struct Rules {
    std::shared_ptr<PieceGenerator> catalogue = std::make_shared<PieceGenerator>();
    GameManager gm;

    Rules() {
        catalogue->OnCreate();
        gm._PG = catalogue.get();
        gm.pieceCount = static_cast<int>(catalogue->pieces.size());
    }
    void Fill(int x, int y) { gm.grid[x][y] = 1; }
    void FillAllBut(std::initializer_list<CellCoord> free) {
        for (auto& column : gm.grid) column.fill(1);
        for (CellCoord c : free) gm.grid[c.x][c.y] = 0;
    }
    void Hand(std::array<int, 3> ids, std::array<bool, 3> inHand) {
        gm.boxPieceId = ids;
        gm.boxHasPiece = inHand;
    }
};
}  // namespace

TEST(BoardRules, PlacementTestsOnlyTheBlocksOfTheShape) {
    struct Case {
        const char* what;
        int piece, x, y;
        std::initializer_list<CellCoord> occupied;
        bool fits;
    };
    const Case cases[] = {
        {"corner over its own gap", 9, 4, 4, {{5, 4}}, true},
        {"corner over one of its blocks", 9, 4, 4, {{5, 5}}, false},
        {"bar of five reaching the right edge", 8, 5, 0, {}, true},
        {"bar of five crossing the right edge", 8, 6, 0, {}, false},
        {"vertical bar crossing the bottom edge", 0, 0, 6, {}, false},
        {"box crossing the edge even where its cells would be free", 15, 8, 0, {}, false},
        {"3 x 3 square on a free 3 x 3 area", 17, 7, 7, {{6, 6}}, true},
        {"3 x 3 square with one cell taken", 17, 7, 7, {{9, 9}}, false},
        {"single block on a free cell", 4, 9, 9, {{8, 9}, {9, 8}}, true},
        {"single block on a taken cell", 4, 9, 9, {{9, 9}}, false},
    };
    for (const Case& c : cases) {
        Rules r;
        for (CellCoord cell : c.occupied) r.Fill(cell.x, cell.y);
        EXPECT_EQ(r.gm.CanPlacePieceInCoord(c.piece, c.x, c.y), c.fits) << c.what;
    }
}

TEST(BoardRules, AnyMoveLooksOnlyAtPiecesStillInTheHand) {
    struct Case {
        const char* what;
        std::initializer_list<CellCoord> free;
        std::array<int, 3> ids;
        std::array<bool, 3> inHand;
        bool possible;
    };
    const std::initializer_list<CellCoord> square{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Case cases[] = {
        {"single block and one free cell", {{7, 2}}, {17, 4, 17}, {true, true, true}, true},
        {"no free cell", {}, {4, 4, 4}, {true, true, true}, false},
        {"a free 2 x 2 area but only 3 x 3 squares", square, {17, 17, 17}, {true, true, true}, false},
        {"the 2 x 2 square fits from the right slot", square, {17, 17, 18}, {true, true, true}, true},
        {"a laid slot's piece is not tried", square, {18, 17, 17}, {false, true, true}, false},
        {"an empty hand", square, {4, 4, 4}, {false, false, false}, false},
        {"corner fits around a taken cell", {{0, 0}, {0, 1}, {1, 1}}, {9, 17, 17}, {true, true, true}, true},
    };
    for (const Case& c : cases) {
        Rules r;
        r.FillAllBut(c.free);
        r.Hand(c.ids, c.inHand);
        EXPECT_EQ(r.gm.HasPossibleMove(), c.possible) << c.what;
    }
}
