/*
 * Drives one run from stored prefs that make the rate prompt due, then judges it by the trace's
 * open-url events, a dump taken in mid-run and the prefs left at the end. The dump comes before
 * the pause menu is opened for the privacy link, as that menu would pause the game again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;

std::vector<std::string> UrlsOpenedInRun(const RunResult& run) {
    std::vector<std::string> out;
    for (const Json& e : run.Events("open-url")) out.push_back(e.value("url", ""));
    return out;
}

TEST(RatePromptRun, EveryStarTheConfirmButtonAndThePrivacyLinkAnswerATap) {
    RunFolder folder;
    folder.WritePrefs(e2e::records::PrefsWithTheRatePromptDue());
    RunResult run = folder.Run(
        e2e::records::kToTheGame + "wait 0.4\n"
        "tap ChoseStarRating(1)\ntap ChoseStarRating(2)\ntap ChoseStarRating(3)\ntap ChoseStarRating(4)\n"
        "tap ChoseStarRating(5)\ntap ConfirmRating\nwait 0.2\ndump played.json\n"
        "tap TogglePauseMenu\nwait 0.5\ntap PrivacyPolicy\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    // Of the seven taps on stars, confirm and privacy, just the last two open a page. The
    // assertion also guards the indexing below.
    ASSERT_EQ(UrlsOpenedInRun(run).size(), 2u) << run.traceText;
    EXPECT_NE(UrlsOpenedInRun(run)[0].find("showAllReviews=true"), std::string::npos) << UrlsOpenedInRun(run)[0];
    EXPECT_NE(UrlsOpenedInRun(run)[1].find("/privacy.php"), std::string::npos) << UrlsOpenedInRun(run)[1];
    EXPECT_FALSE(run.ReadDump("played.json").value("gamePaused", true)) << "confirming gives the game back";
    ASSERT_TRUE(run.prefs);
    EXPECT_EQ(run.prefs->value("hasrated", ""), "yes");
    EXPECT_EQ(run.prefs->value("ratecalls", -1), 0);
}
}  // namespace
