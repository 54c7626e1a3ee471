#include <gtest/gtest.h>

#include <array>

#include "PieceGenerator.h"
#include "Random.h"

namespace {
int BlockCount(const PieceShape& shape) {
    int n = 0;
    for (int r = 0; r < ShapeHeight(shape); ++r)
        for (int c = 0; c < ShapeWidth(shape); ++c) n += IsBlock(shape, c, r) ? 1 : 0;
    return n;
}
}  // namespace

// Saved games and the tutorial name pieces by id, so a shape out of place changes old records.
TEST(PieceCatalogue, HoldsTheNineteenShapesInIdOrder) {
    struct Expected {
        int width, height, blocks;
    };
    const Expected expected[] = {
        {1, 5, 5}, {1, 4, 4}, {1, 3, 3}, {1, 2, 2}, {1, 1, 1},  // vertical bars
        {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 1, 5},             // horizontal bars
        {2, 2, 3}, {2, 2, 3}, {2, 2, 3}, {2, 2, 3},             // small corners
        {3, 3, 5}, {3, 3, 5}, {3, 3, 5}, {3, 3, 5},             // big corners
        {3, 3, 9}, {2, 2, 4},                                   // squares
    };
    const auto& pieces = PieceGenerator::Catalogue();
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (std::size_t id = 0; id < pieces.size(); ++id) {
        EXPECT_EQ(ShapeWidth(pieces[id]), expected[id].width) << "id " << id;
        EXPECT_EQ(ShapeHeight(pieces[id]), expected[id].height) << "id " << id;
        EXPECT_EQ(BlockCount(pieces[id]), expected[id].blocks) << "id " << id;
    }
}

TEST(PieceCatalogue, CornersHaveTheirGapWhereTheTableSays) {
    // Which cell of the bounding box is the gap (small corners) or the gap's corner (big ones).
    const auto& pieces = PieceGenerator::Catalogue();
    EXPECT_FALSE(IsBlock(pieces[9], 1, 0));   // "10" / "11"
    EXPECT_FALSE(IsBlock(pieces[10], 0, 0));  // "01" / "11"
    EXPECT_FALSE(IsBlock(pieces[11], 0, 1));  // "11" / "01"
    EXPECT_FALSE(IsBlock(pieces[12], 1, 1));  // "11" / "10"
    EXPECT_FALSE(IsBlock(pieces[13], 2, 0));  // "100" / "100" / "111"
    EXPECT_FALSE(IsBlock(pieces[14], 0, 2));  // "111" / "001" / "001"
    EXPECT_FALSE(IsBlock(pieces[15], 0, 0));  // "001" / "001" / "111"
    EXPECT_FALSE(IsBlock(pieces[16], 2, 2));  // "111" / "100" / "100"
}

// Every id equally likely: a chi-square test over a million draws with a fixed seed, at the 0.1 %
// level for 18 degrees of freedom. An id never drawn (or drawn twice as often) fails it by far.
TEST(PieceCatalogue, DealsEveryShapeEquallyOften) {
    constexpr int kDraws = 1'000'000;
    const int count = static_cast<int>(PieceGenerator::Catalogue().size());
    std::array<int, 19> drawn{};
    Random::Seed(20261223);
    for (int i = 0; i < kDraws; ++i) {
        const int id = DrawPieceId(count);
        ASSERT_GE(id, 0);
        ASSERT_LT(id, count);
        ++drawn[static_cast<std::size_t>(id)];
    }
    const double expected = double(kDraws) / count;
    double chiSquare = 0;
    for (int n : drawn) chiSquare += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chiSquare, 42.31) << "draws per id: " << ::testing::PrintToString(drawn);
}
