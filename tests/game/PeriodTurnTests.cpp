// A phone keeps the game's process alive for days: each game's day, week and month are those of
// the moment it ends, a best of a week or month of another year is no best of this one, and the
// last standing is kept, with its month, for launches without a connection.

#include <gtest/gtest.h>

#include <string>

#include "ScoreTestWorld.h"

namespace {
using PeriodTurn = ScoreWorld;

ScoreManager& Book() { return Session().scores; }

// Runs game time forward; the local clock advances with it.
void RunGameSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) SceneHost::RunFrame(1.0f / 60);
}
}  // namespace

// Started on the last evening of December, a game ends after midnight: recorded under the new
// day and month, judged against no best of theirs, and sent as a monthly best; the week (53 of
// 2026, from 28 December to 3 January) has not turned.
TEST_F(PeriodTurn, AGameEndingAfterMidnightCountsForTheNewDayAndMonth) {
    LocalClock::SetStart({2026, 12, 31, 23, 59, 0});
    PrefsStore::SetString("scores", R"({"alltime":"500","daily":{"score":"300","date":"2026-12-31"},)"
                                    R"("weekly":{"score":"300","date":"53"},"monthly":{"score":"300","date":"12"}})");
    FakeHttpClient& server = UseFakeClient();
    LeaderBoardManager& board = StartApplication();
    ASSERT_EQ(Book().bestDailyScore, 300);
    server.sent[0].request->Finish(0, "offline", "");
    ASSERT_TRUE(FinishUpload(board));
    RunGameSeconds(120);

    RecordFinishedGame(Book(), 200);
    EXPECT_EQ(Book().today, "2027-01-01");
    EXPECT_EQ(Book().currentMonth, 1);
    EXPECT_EQ(Book().bestDailyScore, 200);
    EXPECT_EQ(Book().bestMonthlyScore, 200);
    EXPECT_EQ(Book().bestWeeklyScore, 300) << "1 January 2027 is still in week 53 of 2026";
    EXPECT_FALSE(Book().isBestDailyScore) << "the new day had no best to beat";
    EXPECT_FALSE(Book().isBestMonthlyScore);
    EXPECT_EQ(server.sent.size(), 2u) << "a best of the new month is sent";
    const Json record = JsonRead::Parse(StoredScores());
    EXPECT_EQ(record["daily"]["date"], "2027-01-01");
    EXPECT_EQ(record["monthly"]["date"], "1");
    EXPECT_EQ(record["weekly"]["score"], "300");
}

// The praise of a move looks at the bests of the moment too: past midnight yesterday's best is
// no best of today.
TEST_F(PeriodTurn, PassingADaysBestAfterMidnightIsNoDailyPraise) {
    LocalClock::SetStart({2026, 12, 18, 23, 59, 30});
    PrefsStore::SetString("scores", R"({"alltime":"900","daily":{"score":"30","date":"2026-12-18"}})");
    StartApplication();
    ASSERT_EQ(Book().bestDailyScore, 30);
    Book().FollowClock(LocalClock::Now());
    EXPECT_EQ(Book().bestDailyScore, 30) << "still the same day";
    RunGameSeconds(60);
    Book().FollowClock(LocalClock::Now());
    EXPECT_EQ(Book().bestDailyScore, 0);
    EXPECT_EQ(Book().bestAllTimeScore, 900);
}

// A week or month member written in another year is no best of this one; one with no year known
// (written before the years were kept) counts as this year's until a game rewrites it.
TEST_F(PeriodTurn, AWeekOrMonthOfAnotherYearIsNoBestOfThisOne) {
    struct Case {
        const char* years;  // the "periodyears" key, or nullptr for none
        int weekly, monthly;
    };
    const Case cases[] = {
        {nullptr, 60, 70},
        {R"({"weekly":2025,"monthly":2025})", 0, 0},
        {R"({"weekly":2026,"monthly":2025})", 60, 0},
        {R"({"weekly":2026,"monthly":2026})", 60, 70},
    };
    for (const Case& c : cases) {
        StartFreshSession();
        PrefsStore::SetString("scores", R"({"alltime":"90","weekly":{"score":"60","date":"51"},)"
                                        R"("monthly":{"score":"70","date":"12"}})");
        if (c.years) PrefsStore::SetString("periodyears", c.years);
        else PrefsStore::DeleteKey("periodyears");
        Book().LoadScores();
        EXPECT_EQ(Book().bestWeeklyScore, c.weekly) << (c.years ? c.years : "no years");
        EXPECT_EQ(Book().bestMonthlyScore, c.monthly) << (c.years ? c.years : "no years");
    }
    // A game that writes the week and the month keeps their years.
    RecordFinishedGame(Book(), 80);
    EXPECT_EQ(JsonRead::Parse(PrefsStore::GetString("periodyears")), JsonRead::Parse(R"({"weekly":2026,"monthly":2026})"));
}

// The all-time rank outlives "alltime" turning into a plain best, and a monthly rank is shown in
// its own month only, also after a launch with no connection.
TEST_F(PeriodTurn, TheLastStandingIsKeptWithItsMonth) {
    StartApplication();
    RecordFinishedGame(Book(), 80);
    Book().TakeStanding({12, 3, 7, 2});
    ASSERT_TRUE(JsonRead::Parse(StoredScores())["alltime"].is_string()) << "a plain best";

    StartFreshSession();
    Book().LoadScores();
    EXPECT_EQ(Book().allTimeRank, 12);
    EXPECT_EQ(Book().allTimeTop, 3);
    EXPECT_EQ(Book().monthlyRank, 7);
    EXPECT_EQ(Book().monthlyTop, 2);

    StartFreshSession();
    LocalClock::SetStart({2027, 1, 5, 9, 0, 0});
    Book().LoadScores();
    EXPECT_EQ(Book().allTimeRank, 12);
    EXPECT_EQ(Book().monthlyRank, 0) << "December's rank is not January's";
    EXPECT_EQ(Book().monthlyTop, 0);
}

TEST_F(PeriodTurn, AMonthThatTurnsWhileTheProcessRunsTakesItsRankAway) {
    LocalClock::SetStart({2026, 12, 31, 23, 59, 50});
    StartApplication();
    Book().TakeStanding({12, 3, 7, 2});
    RunGameSeconds(20);
    Book().FollowClock(LocalClock::Now());
    EXPECT_EQ(Book().monthlyRank, 0);
    EXPECT_EQ(Book().allTimeRank, 12);
}

// A final score equal to a period's best is no new best of that period: no flag for the final
// screen's celebration, and the period's member stays as it was.
TEST_F(PeriodTurn, AScoreEqualToABestIsNoNewBest) {
    struct Case {
        const char* period;
        int ScoreManager::*best;
        bool ScoreManager::*beaten;
    };
    const Case cases[] = {
        {"daily", &ScoreManager::bestDailyScore, &ScoreManager::isBestDailyScore},
        {"weekly", &ScoreManager::bestWeeklyScore, &ScoreManager::isBestWeeklyScore},
        {"monthly", &ScoreManager::bestMonthlyScore, &ScoreManager::isBestMonthlyScore},
    };
    for (const Case& c : cases) {
        StartFreshSession();
        PrefsStore::SetString("scores", R"({"alltime":"900","daily":{"score":"60","date":"2026-12-18"},)"
                                        R"("weekly":{"score":"60","date":"51"},"monthly":{"score":"60","date":"12"}})");
        Book().LoadScores();
        // Only the period of the case stands at the final score; the others are not reached.
        Book().*c.best = 50;
        Book().SaveNewScore(50);
        EXPECT_FALSE(Book().*c.beaten) << c.period;
        EXPECT_EQ(JsonRead::Parse(StoredScores())[c.period]["score"], "60") << c.period << ": the member is not rewritten";
        Book().SaveNewScore(51);
        EXPECT_TRUE(Book().*c.beaten) << c.period << ": one more point beats it";
    }
}
