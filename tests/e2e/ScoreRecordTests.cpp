// The bests a lost game leaves in the "scores" record, through whole runs of the binary on a fixed
// local date: the exact stored text, the final-score caption and the submission the game over sends.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;
using namespace e2e::records;

// One stored state, the moment the game is played at, and what 42 points must make of them. The
// day, week and month in the expected record follow from `now`: 2026-12-18 gives "2026-12-18",
// "51" and "12".
struct GameOverCase {
    const char* name;
    const char* now;
    const char* storedScores;  // "" for no record
    const char* pid;           // "" for none
    // Compared as text, so the order of keys counts: a stored "monthly" stays ahead of a "daily"
    // added later, and its rank and top are kept.
    const char* expectedScores;
    const char* expectedCaption;
    // Expected where 42 becomes the month's best: December's 80 does not stand against it in
    // January, while a 60 from the same month does, even when the daily best falls.
    const char* expectedGameOverQuery;  // "" when the game over sends nothing
};

// Each game ends with 42 points.
const GameOverCase kCases[] = {
    {"FirstRecordOfAll", "2026-12-18T10:00:00", "", "",
     R"({"alltime":"42","daily":{"score":"42","date":"2026-12-18"},"weekly":{"score":"42","date":"51"},)"
     R"("monthly":{"score":"42","date":"12"}})",
     "Current Best: 42", "?p=&s=42&at"},
    {"YesterdaysDailyBestIsReplacedWithoutPraise", "2026-12-18T10:00:00",
     R"({"alltime":"90","daily":{"score":"40","date":"2026-12-17"},"weekly":{"score":"60","date":"51"},)"
     R"("monthly":{"score":"60","date":"12","rank":"5","top":"3"}})",
     "p7",
     R"({"alltime":"90","daily":{"score":"42","date":"2026-12-18"},"weekly":{"score":"60","date":"51"},)"
     R"("monthly":{"score":"60","date":"12","rank":"5","top":"3"}})",
     "Current Best: 90", ""},
    {"TodaysDailyBestBeaten", "2026-12-18T23:59:00",
     R"({"alltime":"90","daily":{"score":"40","date":"2026-12-18"},"weekly":{"score":"60","date":"51"},)"
     R"("monthly":{"score":"60","date":"12"}})",
     "p7",
     R"({"alltime":"90","daily":{"score":"42","date":"2026-12-18"},"weekly":{"score":"60","date":"51"},)"
     R"("monthly":{"score":"60","date":"12"}})",
     "NEW DAILY BEST: 42", ""},
    {"MigratedAllTimeBestOnTheLastDayOfAWeek53", "2024-12-31T12:00:00", R"({"alltime":30})", "p7",
     R"({"alltime":"42","daily":{"score":"42","date":"2024-12-31"},"weekly":{"score":"42","date":"53"},)"
     R"("monthly":{"score":"42","date":"12"}})",
     "NEW BEST: 42", "?p=p7&s=42&at"},
    {"LastMonthsBestAndRanksKept", "2027-01-01T09:00:00",
     R"({"alltime":{"rank":"12","top":"3"},"monthly":{"score":"80","date":"12","rank":"4","top":"9"}})", "p7",
     R"({"alltime":"42","monthly":{"score":"42","date":"1","rank":"4","top":"9"},"daily":{"score":"42",)"
     R"("date":"2027-01-01"},"weekly":{"score":"42","date":"53"}})",
     "Current Best: 42", "?p=p7&s=42&at"},
};

// GoogleTest finds this by the argument's namespace and names a failing case with it instead of
// dumping the struct's bytes.
void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

class ScoreRecordAtGameOver : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(ScoreRecordAtGameOver, HoldsTheBestsOfTheDayWeekMonthAndAllTime) {
    const GameOverCase& c = GetParam();
    RunFolder folder;
    Json prefs = PrefsWith(kOneMoveFromTheEnd);
    // An empty string leaves the key out of the prefs altogether, so the game meets no record
    // rather than an empty one.
    if (*c.storedScores) prefs["scores"] = c.storedScores;
    if (*c.pid) prefs["pid"] = c.pid;
    folder.WritePrefs(prefs);

    const RunResult run = folder.Run(kToTheGame + kLastMove + "wait 3\ntap ShowFinalScore\nwait 1\ndump final.json\nkill\n",
                                     {"--seed", "7", "--now", c.now});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    // Killed without a flush: the record was made permanent at the game over itself.
    ASSERT_TRUE(run.prefs);
    EXPECT_EQ(run.prefs->value("scores", ""), c.expectedScores);
    EXPECT_EQ(run.ReadDump("final.json")["texts"].value("finalBestScoreText", ""), c.expectedCaption);

    std::vector<std::string> queries;
    for (const Json& request : run.Events("http")) {
        const std::string url = request.value("url", "");
        // Keeps the query from its question mark on, such as "?p=p7&s=42&at", so the server's
        // address plays no part. A URL without one makes substr throw, which fails the test.
        queries.push_back(url.substr(url.find('?')));
    }
    // The choice looks at the stored scores alone: with a record the start-up request carries the
    // pid and no score, as "?p=p7&at". Without one the pid is taken to be empty too, so a new case
    // with a pid but no record would need another branch here.
    const std::string startUp = std::string(*c.storedScores ? "?p=" + std::string(c.pid) + "&at" : "?p=&s=0&at");
    ASSERT_FALSE(queries.empty());
    EXPECT_EQ(queries.front(), startUp);
    if (*c.expectedGameOverQuery) {
        // Exactly two, so that back() is the game over's request and not the start-up one again.
        ASSERT_EQ(queries.size(), 2u);
        EXPECT_EQ(queries.back(), c.expectedGameOverQuery);
    } else {
        EXPECT_EQ(queries.size(), 1u) << "a game that beats no monthly best sends nothing";
    }
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreRecordAtGameOver, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
