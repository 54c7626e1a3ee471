// What the rules answer, shown: a best passed opens its praise banner, big points start the star
// burst, and every cleared block flies off with some of them sounding.

#include "GameManager.h"
#include "GameSession.h"
#include "LanguageManager.h"
#include "LocalClock.h"

PeriodBests GameManager::StoredBests() {
    ScoreManager& book = Session().scores;
    // A day, week or month that has turned since the process started has no best yet.
    book.FollowClock(LocalClock::Now());
    return {book.bestAllTimeScore, book.bestMonthlyScore, book.bestWeeklyScore, book.bestDailyScore};
}

void GameManager::ShowLineClear(const LineClear& clear) {
    for (int i = 0; i < clear.blockCount; ++i) {
        const ClearedBlock& block = clear.blocks[static_cast<std::size_t>(i)];
        auto& rect = gridRect[block.cell.x][block.cell.y];
        StartSequence(DestroyBlockOnBoard(rect, block.delay, block.colorIndex));
        rect.reset();
        if (block.withSound) StartSequence(PlaySoundWithDelay(block.delay * 4));
    }
}

void GameManager::ShowPointsAdded(const PointsAdded& added) {
    switch (added.praise) {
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
    if (added.starBurst) StartSequence(StarsAnimation(0.5f));
}
