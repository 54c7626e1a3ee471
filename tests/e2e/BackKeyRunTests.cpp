/*
 * Plays the back key in whole runs of the game and judges them from outside. Each test stores
 * prefs in its own folder, runs a script and checks the exit status before anything else. The
 * trace then tells whether a press went on to the host, and the dumps tell which texts were shown
 * and whether the game was paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;

// Each back press as the trace reports it: whether it went on to the host.
std::vector<bool> BackPresses(const RunResult& run) {
    // One entry per press, in order, so comparing the whole vector also checks how many presses
    // were traced. An event without toHost counts as kept in the game.
    std::vector<bool> toHost;
    for (const Json& e : run.Events("back")) toHost.push_back(e.value("toHost", false));
    return toHost;
}

// The object check comes first because a dump that was never written is read as a discarded value,
// which has no texts.
bool PauseMenuShown(const Json& dump) { return dump.is_object() && dump["texts"].contains("PrivacyPolicy"); }

TEST(BackKeyRun, OnTheTitleSceneItLeavesToTheHostAsClosingTheWindowDoes) {
    RunFolder folder;
    folder.WritePrefs(e2e::records::PrefsWith(""));
    // The dump after the key must never run: its absence, with exit status 0, shows that the press
    // ended the run.
    RunResult run = folder.Run("until-scene 1\nback\ndump after.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(BackPresses(run), std::vector<bool>{true});
    EXPECT_TRUE(run.ReadDump("after.json").is_discarded()) << "the run ended with the back key";
}

TEST(BackKeyRun, InPlayItOpensThePauseMenuAndThenClosesIt) {
    RunFolder folder;
    folder.WritePrefs(e2e::records::PrefsWith(""));
    RunResult run = folder.Run(
        e2e::records::kToTheGame + "wait 0.3\n"
        "back\nwait 0.5\ndump open.json\nback\nwait 0.5\ndump closed.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(BackPresses(run), (std::vector<bool>{false, false}));
    const Json open = run.ReadDump("open.json");
    const Json closed = run.ReadDump("closed.json");
    EXPECT_TRUE(PauseMenuShown(open)) << open;
    // The fallback is the opposite of what is expected, here and for the closed dump, so a missing
    // gamePaused fails the test.
    EXPECT_TRUE(open.value("gamePaused", false));
    EXPECT_FALSE(PauseMenuShown(closed)) << closed;
    EXPECT_FALSE(closed.value("gamePaused", true));
}

TEST(BackKeyRun, AnOpenStatisticsPanelIsClosedWithoutOpeningThePauseMenu) {
    RunFolder folder;
    folder.WritePrefs(e2e::records::PrefsWith(""));
    RunResult run = folder.Run(e2e::records::kToTheGame +
                               "wait 0.3\ntap ToggleStatContainer\nwait 0.5\ndump stats.json\n"
                               "back\nwait 0.5\ndump closed.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json stats = run.ReadDump("stats.json");
    const Json closed = run.ReadDump("closed.json");
    // Without proof that the panel was open, its absence from the later dump would mean nothing.
    ASSERT_TRUE(stats.is_object() && stats["texts"].contains("statDailyScoreText")) << stats;
    EXPECT_FALSE(closed["texts"].contains("statDailyScoreText")) << closed;
    EXPECT_FALSE(PauseMenuShown(closed)) << closed;
    EXPECT_FALSE(closed.value("gamePaused", true));
}

TEST(BackKeyRun, TheRatePromptClosesOnlyThroughItsStars) {
    RunFolder folder;
    folder.WritePrefs(e2e::records::PrefsWithTheRatePromptDue());
    // The first press meets the prompt and must leave the game paused without the pause menu. The
    // second comes after the rating is confirmed and must open that menu.
    RunResult run = folder.Run(
        e2e::records::kToTheGame + "wait 0.4\n"
        "back\nwait 0.5\ndump prompt.json\ntap ChoseStarRating(2)\ntap ConfirmRating\nwait 0.2\n"
        "back\nwait 0.5\ndump paused.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(BackPresses(run), (std::vector<bool>{false, false}));
    const Json prompt = run.ReadDump("prompt.json");
    EXPECT_FALSE(PauseMenuShown(prompt)) << prompt;
    EXPECT_TRUE(prompt.value("gamePaused", false));
    EXPECT_TRUE(PauseMenuShown(run.ReadDump("paused.json"))) << "after the prompt the key pauses again";
    ASSERT_TRUE(run.prefs);
    // Confirming after ChoseStarRating(2) must not store hasrated.
    EXPECT_FALSE(run.prefs->contains("hasrated"));
}
}  // namespace
