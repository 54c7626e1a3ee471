/*
 * Turns a score, a board drawn as text rows and a hand of piece ids into the saved-game text,
 * storing cells column first.
 */
#include "GameSceneFixture.h"

std::string SavedGameOf(int score, const Rows& rows, std::array<int, 3> box) {
    BoardGrid grid{};
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][x];
            grid[x][y] = c == '.' ? 0 : c - '0';
        }
    return SavedGameText({score, grid, box});
}
