#include "FinishedGame.h"

#include "LocalClock.h"
#include "Log.h"
#include "ScoreManager.h"
#include "ScoreSubmission.h"

void RecordFinishedGame(ScoreManager& book, int score) {
    // The game's periods are those of the moment it ends.
    book.FollowClock(LocalClock::Now());
    // Judged by the bests from before this game, so before the book records it.
    if (book.BeatsMonthlyBest(score) && !ScoreSubmission::Start(score, book.BeatsAllTimeBest(score)))
        Log::Info("scores: no score submission component; the new best is not sent");
    book.SaveNewScore(score);
}
