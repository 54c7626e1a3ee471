// The rules as a plain value, with the real catalogue and no scene: whether a piece fits, whether
// the hand can still be played, and what one lay changes.

#include <gtest/gtest.h>

#include "BoardGame.h"
#include "Random.h"

namespace {
// Each test sets up a position by writing straight into a BoardGame's grid and hand, asks the
// rules one question or makes one lay, then reads the outcome and the changed fields. The grid is
// indexed [x][y] with y counted from the top; 0 is a free cell and any other number a block's
// colour. A hand is two arrays side by side, the ids and the flags saying which slots still hold
// their piece. Nothing is shared between tests but the random generator, so those that deal seed
// it first.
struct Rules {
    BoardGame game;

    void Fill(int x, int y) { game.grid[x][y] = 1; }
    void FillAllBut(std::initializer_list<CellCoord> free) {
        for (auto& column : game.grid) column.values.fill(1);
        for (CellCoord c : free) game.grid[c.x][c.y] = 0;
    }
    // Ids and flags are set apart so that a slot can keep a playable id while its flag says the
    // piece is gone.
    void Hand(std::array<int, 3> ids, std::array<bool, 3> inHand) {
        game.boxPieceId = ids;
        game.boxHasPiece = inHand;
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
    // The anchor is the top-left cell of the shape's box, not necessarily a block. Piece 9 has
    // blocks at (0, 0), (0, 1) and (1, 1): laid at (4, 4) it ignores a taken (5, 4) but collides
    // with (5, 5). The bar of five at x = 5 covers 5..9, while at x = 6 it would need column 10.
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
        EXPECT_EQ(r.game.CanPlacePieceInCoord(c.piece, c.x, c.y), c.fits) << c.what;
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
    // An initializer_list only points at its elements, so this one has to outlive the cases that
    // copy it.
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
        EXPECT_EQ(r.game.HasPossibleMove(), c.possible) << c.what;
    }
}

TEST(BoardRules, AnchorsThatPutABlockOffTheBoardNeverFit) {
    // Every side: the bounding box leaving the board always takes a block with it.
    Rules r;
    // The board is empty, so only the edges can refuse a piece. The anchors run well past every
    // side, negative ones included.
    for (int id = 0; id < 19; ++id)
        for (int x = -5; x < 15; ++x)
            for (int y = -5; y < 15; ++y) {
                const PieceShape& shape = BoardGame::Shape(id);
                const bool inside = x >= 0 && y >= 0 && x + ShapeWidth(shape) <= kBoardSize && y + ShapeHeight(shape) <= kBoardSize;
                ASSERT_EQ(r.game.CanPlacePieceInCoord(id, x, y), inside) << id << " at " << x << "," << y;
            }
    // Ids outside 0..18 must be answered with false before the catalogue is indexed.
    EXPECT_FALSE(r.game.CanPlacePieceInCoord(-1, 0, 0));
    EXPECT_FALSE(r.game.CanPlacePieceInCoord(19, 0, 0));
}

TEST(BoardRules, ALayFillsTheShapeFromItsAnchorAndClearsLines) {
    Rules r;
    // Row 0 full but for columns 3..5, where the bar of three lands; column 9 full already.
    for (int x = 0; x < kBoardSize; ++x)
        if (x < 3 || x > 5) r.game.grid[x][0] = 2;
    // Starts at y = 1 because the loop above already filled (9, 0), the cell where both lines
    // cross.
    for (int y = 1; y < kBoardSize; ++y) r.game.grid[9][y] = 2;
    r.Hand({6, 15, 4}, {true, true, true});
    r.game.currentScore = 40;

    // Three blocks and the piece make 44, the two lines make 74. Only the last best, 45, lies
    // between them, so the praise belongs to the lines. The three zeros stand for no best yet: 44
    // is above them and still earns nothing.
    const LayOutcome lay = r.game.Lay(0, {3, 0}, PeriodBests{0, 0, 0, 45});
    ASSERT_TRUE(lay.laid);
    EXPECT_EQ(lay.colorIndex, 6 % 6 + 1);
    ASSERT_EQ(lay.cellCount, 3);
    EXPECT_EQ(lay.cells[0], (CellCoord{3, 0}));
    EXPECT_EQ(lay.cells[2], (CellCoord{5, 0}));
    // Column 9 is found first, then row 0: 10 + 20.
    EXPECT_EQ(lay.clear.points, 10 + 20);
    EXPECT_EQ(lay.placement.praise, PraisedBest::None) << "40 + 4 does not pass 45";
    EXPECT_EQ(lay.lines.praise, PraisedBest::Daily);
    EXPECT_TRUE(lay.lines.starBurst);
    EXPECT_EQ(r.game.currentScore, 40 + 4 + 30);
    for (int x = 0; x < kBoardSize; ++x) EXPECT_EQ(r.game.grid[x][0], 0) << x;
    for (int y = 0; y < kBoardSize; ++y) EXPECT_EQ(r.game.grid[9][y], 0) << y;
    EXPECT_FALSE(r.game.boxHasPiece[0]);
    EXPECT_FALSE(lay.handEmptied);
    EXPECT_FALSE(lay.lost);
}

TEST(BoardRules, ALayThatDoesNotFitChangesNothing) {
    Rules r;
    r.Fill(5, 5);
    // Slot 2 holds a valid id but is flagged empty, so a lay from it must be refused although the
    // single block would fit at (0, 0).
    r.Hand({18, 4, 4}, {true, true, false});
    const BoardGame before = r.game;
    // In order: a block on the taken (5, 5), over the right edge, over the left edge, an empty
    // slot, and slot numbers past either end of the hand.
    for (const auto& [slot, anchor] : {std::pair{0, CellCoord{4, 4}}, {0, CellCoord{9, 0}}, {0, CellCoord{-1, 0}},
                                       {2, CellCoord{0, 0}}, {3, CellCoord{0, 0}}, {-1, CellCoord{0, 0}}}) {
        EXPECT_FALSE(r.game.Lay(slot, anchor, {}).laid) << slot << " at " << anchor.x << "," << anchor.y;
        EXPECT_EQ(r.game.grid, before.grid);
        EXPECT_EQ(r.game.boxHasPiece, before.boxHasPiece);
        EXPECT_EQ(r.game.currentScore, before.currentScore);
    }
}

TEST(BoardRules, TheHandsLastPieceDealsANewHandBeforeTheLoseTest) {
    Random::Seed(7);
    Rules r;
    // Two free cells in every row and column, no two of them touching: a lay on one clears nothing
    // and only the single block fits what is left.
    const auto fillAllButTwoDiagonals = [](Rules& rules) {
        rules.FillAllBut({});
        // Row i is free at columns i and (i + 5) mod 10. Row 0 keeps (0, 0) and (5, 0), column 0
        // keeps (0, 0) and (0, 5), so filling (0, 0) leaves a gap in both and no line clears.
        for (int i = 0; i < kBoardSize; ++i) rules.game.grid[i][i] = rules.game.grid[(i + 5) % kBoardSize][i] = 0;
    };
    fillAllButTwoDiagonals(r);
    r.Hand({4, 4, 4}, {true, false, false});
    const LayOutcome lay = r.game.Lay(0, {0, 0}, {});
    ASSERT_TRUE(lay.laid);
    EXPECT_TRUE(lay.handEmptied);
    EXPECT_EQ(r.game.boxHasPiece, (std::array<bool, 3>{true, true, true}));
    // The new hand fits only when it holds the single block.
    const bool single = r.game.boxPieceId[0] == 4 || r.game.boxPieceId[1] == 4 || r.game.boxPieceId[2] == 4;
    // The deal is random, so the expected result is worked out from the hand that came, not fixed
    // by the seed.
    EXPECT_EQ(lay.lost, !single);
    EXPECT_EQ(lay.lost, !r.game.HasPossibleMove());

    Rules last;
    fillAllButTwoDiagonals(last);
    // Slot 2 still holds its corner, so nothing is dealt. Slot 1's single block would fit, but it
    // is flagged as laid and must not rescue the game.
    last.Hand({4, 4, 9}, {true, false, true});
    const LayOutcome stuck = last.game.Lay(0, {0, 0}, {});
    EXPECT_FALSE(stuck.handEmptied);
    EXPECT_TRUE(stuck.lost) << "the corner left in the hand has no room";
}

TEST(BoardRules, TheTutorialCountsNoPointsDealsNothingAndLosesNothing) {
    Rules r;
    r.game.isOnTutorial = true;
    r.Hand({4, 4, 4}, {true, false, false});
    for (int x = 1; x < kBoardSize; ++x) r.game.grid[x][0] = 1;
    // Outside the tutorial this lay would be worth 2 + 10 points and pass every best of 1. The
    // hand is also empty afterwards, which HasPossibleMove answers with false, so the tutorial has
    // to skip the lose test too.
    const LayOutcome lay = r.game.Lay(0, {0, 0}, PeriodBests{1, 1, 1, 1});
    ASSERT_TRUE(lay.laid);
    EXPECT_EQ(lay.clear.blockCount, 10) << "the line still clears";
    EXPECT_EQ(r.game.currentScore, 0);
    EXPECT_EQ(lay.lines.praise, PraisedBest::None);
    EXPECT_FALSE(lay.handEmptied);
    EXPECT_FALSE(lay.lost);
    EXPECT_EQ(r.game.boxHasPiece, (std::array<bool, 3>{false, false, false}));
}

TEST(BoardRules, TheSavedGameRoundTripsAndABadRecordChangesNothing) {
    Rules r;
    r.game.grid[3][7] = 5;
    // Slot 1 is flagged empty, so its id 2 is written as -1.
    r.Hand({17, 2, 0}, {true, false, true});
    r.game.currentScore = 321;
    const std::string text = r.game.SavedGameText();
    EXPECT_EQ(text.substr(0, 20), R"({"score":321,"grid":)");
    EXPECT_NE(text.find(R"("box":[17,-1,0])"), std::string::npos) << text;

    Rules back;
    ASSERT_TRUE(back.game.LoadSavedGame(text));
    EXPECT_EQ(back.game.grid, r.game.grid);
    // Compared through RecordedHand because the id of an empty slot does not survive the save;
    // boxPieceId itself would differ.
    EXPECT_EQ(back.game.RecordedHand(), r.game.RecordedHand());
    EXPECT_EQ(back.game.currentScore, 321);

    // Two of these carry a readable score of 1. A loader that stored it before checking the rest
    // would overwrite the 321 loaded above.
    for (const char* bad : {"", "[]", R"({"score":1})", R"({"score":1,"grid":[],"box":[1,2,3]})"}) {
        EXPECT_FALSE(back.game.LoadSavedGame(bad)) << bad;
        EXPECT_EQ(back.game.currentScore, 321) << bad;
    }
}

TEST(BoardRules, DealsGiveEveryShapeInEverySlot) {
    // A fixed seed makes the run repeatable: with even draws, 200 deals give each slot about ten
    // of every shape, but chance could still miss one.
    Random::Seed(3);
    BoardGame game;
    std::array<std::array<bool, 19>, 3> seen{};
    for (int deal = 0; deal < 200; ++deal) {
        game.DealHand();
        for (std::size_t slot = 0; slot < 3; ++slot) {
            ASSERT_TRUE(game.boxHasPiece[slot]);
            ASSERT_TRUE(BoardGame::IsPieceId(game.boxPieceId[slot]));
            seen[slot][static_cast<std::size_t>(game.boxPieceId[slot])] = true;
        }
    }
    for (std::size_t slot = 0; slot < 3; ++slot)
        for (std::size_t id = 0; id < 19; ++id) EXPECT_TRUE(seen[slot][id]) << "slot " << slot << " never got " << id;
}
