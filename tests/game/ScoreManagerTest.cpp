/*
 * Checks how the stored "scores" text becomes the bests held in the session, and how a finished
 * game changes both and decides what is sent to the score server. A record has to be in the
 * preferences store before LoadScores, which is the call that reads it. The fixture fixes the
 * date, so a stored best counts as current only when dated 2026-12-18, week 51 or month 12. The
 * game-over cases also start the application against a fake server, whose kept requests show
 * whether a score was submitted. The last test follows the notices a watcher gets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScoreTestWorld.h"
#include "LocalClockEngine.h"
#include "PrefsStoreEngine.h"

namespace {

TEST(ScoreManagerWeekOfYear, MondayWeeksCountedInTheirOwnYear) {
    struct Case {
        LocalDateTime date;
        int week;
    };
    // Weeks begin on Monday, and 1 January opens week 1 only if it falls no later than Thursday: 1
    // January 2027 is a Friday, so week 53 lasts until Monday the 4th. The last days of December
    // keep 53 even when their week is also the next year's first: 31 December 2024 is 53 and the
    // next day, in the same Monday week, is 1.
    const Case cases[] = {
        {{2024, 12, 30}, 53}, {{2024, 12, 31}, 53}, {{2025, 1, 1}, 1},   {{2027, 1, 1}, 53},
        {{2026, 12, 18}, 51}, {{2026, 1, 1}, 1},    {{2027, 1, 3}, 53},  {{2027, 1, 4}, 1},
        {{2021, 1, 1}, 53},   {{2018, 1, 1}, 1},    {{2018, 12, 31}, 53}, {{2026, 2, 12}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" + std::to_string(c.date.day));
        EXPECT_EQ(ScoreManager::WeekOfYear(c.date), c.week);
    }
}

// A record whose bests all belong to the fixed date of the tests.
constexpr const char* kCurrentBests =
    R"({"alltime":"90","daily":{"score":"40","date":"2026-12-18"},"weekly":{"score":"60","date":"51"},)"
    R"("monthly":{"score":"60","date":"12","rank":"4","top":"2"}})";

struct Loaded {
    int allTime, daily, weekly, monthly;
    int allTimeRank, allTimeTop, monthlyRank, monthlyTop;
    bool operator==(const Loaded&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Loaded& l) {
    return out << "bests " << l.allTime << "/" << l.daily << "/" << l.weekly << "/" << l.monthly << " ranks "
               << l.allTimeRank << "/" << l.allTimeTop << "/" << l.monthlyRank << "/" << l.monthlyTop;
}

// The order must match the fields of Loaded: all are ints, so a swap would compile and compare the
// wrong values.
Loaded CurrentFields() {
    return {Session().scores.bestAllTimeScore, Session().scores.bestDailyScore, Session().scores.bestWeeklyScore,
            Session().scores.bestMonthlyScore, Session().scores.allTimeRank,    Session().scores.allTimeTop,
            Session().scores.monthlyRank,      Session().scores.monthlyTop};
}

using ScoreManagerLoad = ScoreWorld;

TEST_F(ScoreManagerLoad, ReadsTheBestsOfTheCurrentPeriodsLeniently) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        Loaded expected;
    };
    // Each member is read on its own, so a bad one costs only itself: "x" gives 0, while the
    // monthly top 5 beside a null score is kept. Numbers and numeric strings both count, with
    // fractions cut off, 12.7 to 12. A period best needs the current date beside it, but a monthly
    // rank is dropped with last month's date and kept with none. A best of 100000000 is still
    // accepted; 100000001 reads as 0.
    const Case cases[] = {
        {"no record", std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"current bests", kCurrentBests, {90, 40, 60, 60, 0, 0, 4, 2}},
        {"out-of-date periods; last month's rank is not this month's",
         R"({"alltime":"90","daily":{"score":"40","date":"2026-12-17"},"weekly":{"score":"60","date":"50"},)"
         R"("monthly":{"score":"60","date":"11","rank":"8","top":"9"}})",
         {90, 0, 0, 0, 0, 0, 0, 0}},
        {"a monthly rank given before any monthly best", R"({"monthly":{"rank":"8","top":"9"}})",
         {0, 0, 0, 0, 0, 0, 8, 9}},
        {"migrated all-time best as a number", R"({"alltime":1500})", {1500, 0, 0, 0, 0, 0, 0, 0}},
        {"all-time standing before any all-time best", R"({"alltime":{"rank":"12","top":"3"}})",
         {0, 0, 0, 0, 12, 3, 0, 0}},
        {"numbers, fractions, junk and null",
         R"({"alltime":"12.7","daily":{"score":77,"date":"2026-12-18"},"weekly":{"score":"x","date":51},)"
         R"("monthly":{"score":null,"date":"12","rank":null,"top":"5"}})",
         {12, 77, 0, 0, 0, 0, 0, 5}},
        {"periods without a date or of the wrong kind", R"({"daily":"40","weekly":{"score":"60"},"monthly":[60]})",
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"bests beyond any real game count as none",
         R"({"alltime":1e10,"daily":{"score":"99999999999999999999","date":"2026-12-18"},)"
         R"("weekly":{"score":100000001,"date":"51"},"monthly":{"score":100000000,"date":"12"}})",
         {0, 0, 0, 100000000, 0, 0, 0, 0}},
        {"not JSON", "{\"alltime\":\"90\"", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"not an object", "[90]", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session and the key are both cleared, so neither the bests nor the record of the
        // case before can show up in this one.
        StartFreshSession();
        PrefsStore::DeleteKey("scores");
        if (c.stored) PrefsStore::SetString("scores", *c.stored);
        Session().scores.LoadScores();
        EXPECT_EQ(CurrentFields(), c.expected);
        EXPECT_EQ(Session().scores.today, "2026-12-18");
        EXPECT_EQ(Session().scores.currentWeek, 51);
        EXPECT_EQ(Session().scores.currentMonth, 12);
    }
}

TEST_F(ScoreManagerLoad, PeriodKeysComeFromTheLocalDate) {
    LocalClock::SetStart({2024, 12, 31, 23, 59, 0});
    PrefsStore::SetString("scores", R"({"weekly":{"score":"33","date":"53"},"monthly":{"score":"44","date":"12"}})");
    Session().scores.LoadScores();
    EXPECT_EQ(Session().scores.today, "2024-12-31");
    EXPECT_EQ(Session().scores.currentWeek, 53);
    EXPECT_EQ(Session().scores.currentMonth, 12);
    EXPECT_EQ(Session().scores.bestWeeklyScore, 33);
    EXPECT_EQ(Session().scores.bestMonthlyScore, 44);

    // Loaded once: a game that runs past midnight still counts for the day the process started.
    SceneHost::RunFrame(61);
    // 61 s after 23:59:00 is 00:00:01 on 1 January. Without this check, an unmoved clock would let
    // the next line pass for nothing.
    EXPECT_EQ(LocalClock::Now().year, 2025);
    EXPECT_EQ(Session().scores.today, "2024-12-31");
}

struct GameOverCase {
    const char* name;
    std::optional<std::string> stored;
    int score;
    // Compared as text, so the order of the members and the quotes around the numbers count too.
    std::string record;  // the stored text afterwards
    int bestAfter[4];    // all time, daily, weekly, monthly
    bool flags[4];       // all time, daily, weekly, monthly
    std::string query;   // what the submission sends; empty: no submission
};

std::string Record57() {
    return R"({"alltime":"57","daily":{"score":"57","date":"2026-12-18"},"weekly":{"score":"57","date":"51"},)"
           R"("monthly":{"score":"57","date":"12"}})";
}

// A flag means that an earlier best of the current period was beaten: a first best, one replacing
// yesterday's 500, and a score equal to the best raise none. The query follows other rules. A new
// daily best alone sends nothing, nor does a first game of 0, while &at marks a changed all-time
// best even without a flag, as for 57 in the first game; an equal 90 is sent without it. In the
// record, members already there change in place and missing ones are added at the end.
const GameOverCase kGameOvers[] = {
    {"FirstGameEver", std::nullopt, 57, Record57(), {57, 57, 57, 57}, {}, "?p=abc&s=57&at"},
    {"FirstGameEverWithNoPoints",
     std::nullopt,
     0,
     R"({"alltime":"0","daily":{"score":"0","date":"2026-12-18"},"weekly":{"score":"0","date":"51"},)"
     R"("monthly":{"score":"0","date":"12"}})",
     {0, 0, 0, 0},
     {},
     ""},
    {"DailyBestOnly",
     kCurrentBests,
     50,
     R"({"alltime":"90","daily":{"score":"50","date":"2026-12-18"},"weekly":{"score":"60","date":"51"},)"
     R"("monthly":{"score":"60","date":"12","rank":"4","top":"2"}})",
     {90, 50, 60, 60},
     {false, true, false, false},
     ""},
    {"EveryBest",
     kCurrentBests,
     95,
     R"({"alltime":"95","daily":{"score":"95","date":"2026-12-18"},"weekly":{"score":"95","date":"51"},)"
     R"("monthly":{"score":"95","date":"12","rank":"4","top":"2"}})",
     {95, 95, 95, 95},
     {true, true, true, true},
     "?p=abc&s=95&at"},
    {"EqualToTheAllTimeBest",
     kCurrentBests,
     90,
     R"({"alltime":"90","daily":{"score":"90","date":"2026-12-18"},"weekly":{"score":"90","date":"51"},)"
     R"("monthly":{"score":"90","date":"12","rank":"4","top":"2"}})",
     {90, 90, 90, 90},
     {false, true, true, true},
     "?p=abc&s=90"},
    {"YesterdaysDailyBestIsReplacedWithoutAFlag",
     R"({"alltime":"90","daily":{"score":"500","date":"2026-12-17"},"weekly":{"score":"60","date":"51"},)"
     R"("monthly":{"score":"60","date":"12"}})",
     10,
     R"({"alltime":"90","daily":{"score":"10","date":"2026-12-18"},"weekly":{"score":"60","date":"51"},)"
     R"("monthly":{"score":"60","date":"12"}})",
     {90, 10, 60, 60},
     {},
     ""},
    {"MigratedAllTimeBestBecomesAString",
     R"({"alltime":1500})",
     1600,
     R"({"alltime":"1600","daily":{"score":"1600","date":"2026-12-18"},"weekly":{"score":"1600","date":"51"},)"
     R"("monthly":{"score":"1600","date":"12"}})",
     {1600, 1600, 1600, 1600},
     {true, false, false, false},
     "?p=abc&s=1600&at"},
    {"AllTimeStandingIsReplacedByTheFirstBest",
     R"({"alltime":{"rank":"12","top":"3"}})",
     5,
     R"({"alltime":"5","daily":{"score":"5","date":"2026-12-18"},"weekly":{"score":"5","date":"51"},)"
     R"("monthly":{"score":"5","date":"12"}})",
     {5, 5, 5, 5},
     {},
     "?p=abc&s=5&at"},
    {"OtherMembersKeepTheirPlaces",
     R"({"extra":"keep","daily":"junk","monthly":{"rank":"4","score":"1","date":"11"}})",
     3,
     R"({"extra":"keep","daily":{"score":"3","date":"2026-12-18"},"monthly":{"rank":"4","score":"3","date":"12"},)"
     R"("weekly":{"score":"3","date":"51"},"alltime":"3"})",
     {3, 3, 3, 3},
     {},
     "?p=abc&s=3&at"},
    {"UnreadableRecordIsStartedAfresh", "{\"alltime\":", 57, Record57(), {57, 57, 57, 57}, {}, "?p=abc&s=57&at"},
};

void PrintTo(const GameOverCase& c, std::ostream* out) { *out << c.name; }

class ScoreManagerGameOver : public ScoreWorld, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(ScoreManagerGameOver, UpdatesTheRecordTheBestsAndTheFlags) {
    const GameOverCase& c = GetParam();
    PrefsStore::SetString("pid", "abc");
    if (c.stored) PrefsStore::SetString("scores", *c.stored);
    // Set before the application starts, because creating the leaderboard already sends a request
    // and the fake has to receive it.
    FakeHttpClient& server = UseFakeClient();
    LeaderBoardManager& board = StartApplication();
    ASSERT_EQ(server.sent.size(), 1u);
    // The request made at start-up is ended as a failure, so no standing from it alters the bests.
    // It must be over before the game is recorded, because the checks below read uploadingData as
    // the state of the game's own submission.
    server.sent[0].request->Finish(0, "offline", "");
    ASSERT_TRUE(FinishUpload(board));

    // With both set, a case that expects false shows that recording a game clears the flags.
    Session().scores.isBestDailyScore = Session().scores.isBestAlltimeScore = true;  // left from an earlier game
    RecordFinishedGame(Session().scores, c.score);

    EXPECT_EQ(StoredScores(), c.record);
    EXPECT_EQ(Session().scores.bestAllTimeScore, c.bestAfter[0]);
    EXPECT_EQ(Session().scores.bestDailyScore, c.bestAfter[1]);
    EXPECT_EQ(Session().scores.bestWeeklyScore, c.bestAfter[2]);
    EXPECT_EQ(Session().scores.bestMonthlyScore, c.bestAfter[3]);
    EXPECT_EQ(Session().scores.isBestAlltimeScore, c.flags[0]);
    EXPECT_EQ(Session().scores.isBestDailyScore, c.flags[1]);
    EXPECT_EQ(Session().scores.isBestWeeklyScore, c.flags[2]);
    EXPECT_EQ(Session().scores.isBestMonthlyScore, c.flags[3]);
    // The request made at start-up is still in the list, so a count of 1 means that the game sent
    // nothing.
    if (c.query.empty()) {
        EXPECT_EQ(server.sent.size(), 1u);
        EXPECT_FALSE(board.uploadingData);
    } else {
        ASSERT_EQ(server.sent.size(), 2u);
        EXPECT_EQ(server.sent[1].url, std::string(kServer) + "/zelto/set_score.php" + c.query);
        EXPECT_TRUE(board.uploadingData);
    }

    // Already on disk, without waiting for the next flush.
    PrefsStore::Open(data_.path().string());
    EXPECT_EQ(StoredScores(), c.record);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreManagerGameOver, ::testing::ValuesIn(kGameOvers),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScoreManagerLoad, GameOverWithoutASubmissionComponentStillRecordsTheBests) {
    FakeHttpClient& server = UseFakeClient();
    Session().scores.LoadScores();
    RecordFinishedGame(Session().scores, 57);
    EXPECT_TRUE(server.sent.empty());
    EXPECT_EQ(StoredScores(), Record57());
}

// What a panel showing the bests sees: every change, after it is made, for as long as it lives.
TEST_F(ScoreManagerLoad, WatchersHearEachChangeAfterItUntilTheirComponentGoes) {
    PrefsStore::SetString("scores", kCurrentBests);
    SceneObject& panel = SceneManager::active().CreateObject("panel");
    std::vector<std::string> heard;
    ScoreManager& book = Session().scores;
    book.Watch(panel.AddComponent<Component>().refAs<Component>(), [&] {
        // The values are noted inside the callback, so a notice given before the change would
        // record the old ones.
        heard.push_back(std::to_string(book.bestAllTimeScore) + "/" + std::to_string(book.monthlyRank));
    });

    book.LoadScores();
    RecordFinishedGame(book, 95);
    ReportedStanding answer;
    answer.monthlyRank = 3;
    book.TakeStanding(answer);
    book.AdoptOldBest(120);
    // One entry for each call: the game of 95 beats all four bests yet is heard once, the reported
    // rank leaves 95 alone, and the adopted 120 leaves rank 3.
    EXPECT_EQ(heard, (std::vector<std::string>{"90/4", "95/4", "95/3", "120/3"}));

    Destroy(panel);
    // A frame runs first so that the destroyed panel is gone before the next changes.
    RunFrames();
    RecordFinishedGame(book, 130);
    book.TakeStanding(answer);
    EXPECT_EQ(heard.size(), 4u) << "a watcher gone with its scene hears nothing more";
    // The best still rose to 130, so the silence above does not come from nothing having changed.
    EXPECT_EQ(book.bestAllTimeScore, 130);
}

}  // namespace
