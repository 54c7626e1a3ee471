// The rules of the board: whether a piece fits, whether the hand can still be played, clearing
// full lines and counting points.

#include <cstdint>
#include <limits>

#include "GameManager.h"
#include "LanguageManager.h"
#include "LineClear.h"
#include "PieceGenerator.h"
#include "PraisedBest.h"
#include "ScoreManager.h"

bool GameManager::CanPlacePieceInCoord(int piece_id, int x, int y) const {
    if (piece_id < 0 || piece_id >= pieceCount) return false;
    const PieceShape& shape = _PG->pieces[static_cast<std::size_t>(piece_id)];
    const int w = ShapeWidth(shape);
    const int h = ShapeHeight(shape);
    if (x < 0 || y < 0 || x + w > kBoardSize || y + h > kBoardSize) return false;
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r)
            if (IsBlock(shape, c, r) && grid[x + c][y + r] > 0) return false;
    return true;
}

bool GameManager::HasPossibleMove() const {
    for (std::size_t slot = 0; slot < 3; ++slot) {
        if (!boxHasPiece[slot]) continue;
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (CanPlacePieceInCoord(boxPieceId[slot], x, y)) return true;
    }
    return false;
}

void GameManager::ClearLines() {
    const LineClear clear = FindLineClear(grid);
    for (int i = 0; i < clear.blockCount; ++i) {
        const ClearedBlock& block = clear.blocks[static_cast<std::size_t>(i)];
        auto& rect = gridRect[block.cell.x][block.cell.y];
        StartSequence(DestroyBlockOnBoard(rect, block.delay, block.colorIndex));
        rect.reset();
        if (block.withSound) StartSequence(PlaySoundWithDelay(block.delay * 4));
        // The board is free at once; the blocks only look like they are still there.
        grid[block.cell.x][block.cell.y] = 0;
    }
    AddPointsToScore(clear.points);
}

void GameManager::AddPointsToScore(int points) {
    if (points == 0 || isOnTutorial) return;
    const std::int64_t after = std::int64_t(currentScore) + points;
    const PeriodBests bests{ScoreManager::bestAllTimeScore, ScoreManager::bestMonthlyScore,
                            ScoreManager::bestWeeklyScore, ScoreManager::bestDailyScore};
    switch (BestPassed(currentScore, points, bests)) {
        case PraisedBest::AllTime:
            bestScoreTitle->SetText(language->previousBest);
            CenterScoreText();
            TextPraise(language->newbestscoreeverPraise);
            break;
        case PraisedBest::Monthly: TextPraise(language->newmonthlybestPraise); break;
        case PraisedBest::Weekly: TextPraise(language->newweeklybestPraise); break;
        case PraisedBest::Daily: TextPraise(language->newdailybestPraise); break;
        case PraisedBest::None: break;
    }
    if (points >= 20) StartSequence(StarsAnimation(0.5f));
    // Saturates rather than wrapping round to a negative score.
    currentScore = after > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(after);
}
