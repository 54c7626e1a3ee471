/*
 * Checks which blocks FindLineClear removes from a grid, what they score and when they go and
 * sound. The helpers paint whole lines onto a board, and the tests then read the flat block list
 * in order: columns before rows, with a crossing cell listed once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LineClear.h"

namespace {
// Works on its own copy and returns it, so calls can be nested. Cells are addressed column first,
// as grid[x][y].
BoardGrid WithColumns(BoardGrid grid, std::initializer_list<int> columns, int color = 2) {
    for (int x : columns)
        for (int y = 0; y < kBoardSize; ++y) grid[x][y] = color;
    return grid;
}

// Painted over an earlier column, the row's colour replaces the column's where they cross.
BoardGrid WithRows(BoardGrid grid, std::initializer_list<int> rows, int color = 3) {
    for (int y : rows)
        for (int x = 0; x < kBoardSize; ++x) grid[x][y] = color;
    return grid;
}

std::vector<float> SoundTimes(const LineClear& clear) {
    std::vector<float> times;
    for (int i = 0; i < clear.blockCount; ++i) {
        const ClearedBlock& block = clear.blocks[static_cast<std::size_t>(i)];
        if (block.withSound) times.push_back(block.delay * 4);
    }
    return times;
}
}  // namespace

// Points add up line by line: two lines give 10 + 20 = 30, six give 10 + 20 + ... + 60 = 210.
// Crossing cells count once, so three columns and three rows clear 60 - 9 = 51 blocks.
TEST(LineClear, KthLineScoresTenK) {
    struct Case {
        const char* what;
        BoardGrid grid;
        int points;
        int blocks;
    };
    // The last grid empties one cell of row 2 again; 0 means empty, so nine filled cells clear
    // nothing.
    const Case cases[] = {
        {"nothing full", WithRows({}, {}), 0, 0},
        {"one row", WithRows({}, {9}), 10, 10},
        {"one column", WithColumns({}, {0}), 10, 10},
        {"a column and a row", WithRows(WithColumns({}, {4}), {4}), 30, 19},
        {"three columns and three rows", WithRows(WithColumns({}, {5, 6, 7}), {3, 4, 5}), 210, 51},
        {"a nearly full row is not full", [] { BoardGrid g = WithRows({}, {2}); g[7][2] = 0; return g; }(), 0, 0},
    };
    for (const Case& c : cases) {
        const LineClear clear = FindLineClear(c.grid);
        EXPECT_EQ(clear.points, c.points) << c.what;
        EXPECT_EQ(clear.blockCount, c.blocks) << c.what;
    }
}

TEST(LineClear, ColumnFourAndRowFourClearAsOneWaveColumnFirst) {
    const BoardGrid grid = WithRows(WithColumns({}, {4}, 2), {4}, 3);
    const LineClear clear = FindLineClear(grid);
    ASSERT_EQ(clear.blockCount, 19);

    // The column, top to bottom, 0.01 s apart; the crossing cell goes with it, in its colour.
    for (int y = 0; y < 10; ++y) {
        const ClearedBlock& b = clear.blocks[static_cast<std::size_t>(y)];
        EXPECT_EQ(b.cell, (CellCoord{4, y}));
        EXPECT_NEAR(b.delay, 0.01f * static_cast<float>(y + 1), 1e-5f);
        // The row was painted last, so the crossing cell holds 3 although it leaves with the
        // column.
        EXPECT_EQ(b.colorIndex, y == 4 ? 3 : 2);
    }
    // Then the row without the crossing cell: nine blocks at 0.11 .. 0.19 s.
    const int rowXs[] = {0, 1, 2, 3, 5, 6, 7, 8, 9};
    for (int i = 0; i < 9; ++i) {
        // The column took entries 0 to 9, so the row starts at 10.
        const ClearedBlock& b = clear.blocks[static_cast<std::size_t>(10 + i)];
        EXPECT_EQ(b.cell, (CellCoord{rowXs[i], 4}));
        EXPECT_NEAR(b.delay, 0.11f + 0.01f * static_cast<float>(i), 1e-5f);
    }
    // Even positions within their line sound, at four times their delay.
    const std::vector<float> expected{0.04f, 0.12f, 0.20f, 0.28f, 0.36f, 0.44f, 0.52f, 0.64f, 0.72f};
    // A block's position in the row is its x, not its place in the list. Skipping x = 4 puts x = 6
    // at 0.16 s, so its sound comes at 0.64 s, and the gap after 0.52 is wider than the others.
    const std::vector<float> times = SoundTimes(clear);
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-4f) << "sound " << i;
}

TEST(LineClear, OnlyTheFirstTwentyFourBlocksCanSound) {
    // Three full columns: 30 blocks; the float sum of 0.01 stays below 0.25 for 24 of them.
    const LineClear clear = FindLineClear(WithColumns({}, {0, 1, 2}));
    ASSERT_EQ(clear.blockCount, 30);
    EXPECT_LT(clear.blocks[23].delay, 0.25f);
    // Blocks count from 0, so block 24 is the 25th and its delay is 25 steps of 0.01 s.
    EXPECT_GE(clear.blocks[24].delay, 0.25f);
    // Column 2 still sounds at y = 0 and y = 2 (blocks 20 and 22); y = 4 comes at 0.25.
    int lastSounding = -1;
    for (int i = 0; i < clear.blockCount; ++i)
        if (clear.blocks[static_cast<std::size_t>(i)].withSound) lastSounding = i;
    EXPECT_EQ(lastSounding, 22);
    // Five from each of the first two columns and two from the third.
    EXPECT_EQ(SoundTimes(clear).size(), 12u);
}
