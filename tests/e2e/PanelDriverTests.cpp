// The panels' and switches' buttons as a script reaches them, and what a run's trace and store
// keep of them.

#include <gtest/gtest.h>

#include <string>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

using e2e::RunFolder;
using e2e::RunResult;

namespace {
std::size_t Count(const RunResult& run, const char* ev, const char* name) {
    std::size_t count = 0;
    for (const Json& line : run.Events(ev)) count += line.value("name", "") == name;
    return count;
}
}  // namespace

TEST(PanelDriver, EveryPanelButtonIsReachableByItsCall) {
    RunFolder folder;
    folder.WritePrefs(e2e::records::PrefsWith(""));
    const std::string script = e2e::records::kToTheGame +
                               "tap TogglePauseMenu\nwait 0.5\n"
                               "tap ToggleSound\ntap ToggleMusic\n"
                               "tap ToggleStatContainer\nwait 0.5\n"  // under the open pause menu: nothing
                               "tap TogglePauseMenu\nwait 0.5\n"
                               "tap ToggleStatContainer\nwait 0.5\n"
                               "tap DisplayStatContainer(1)\nwait 0.3\n"
                               "tap DisplayStatContainer(2)\nwait 0.3\n"
                               "tap FBLogin\n"
                               "tap DisplayStatContainer(0)\nwait 0.3\n"
                               "dump stat.json\n"
                               "tap ToggleStatContainer\nwait 0.5\n"
                               "dump closed.json\n";
    const RunResult run = folder.Run(script);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    // Pause open and closed, statistics open and closed; the sound switch was off for the last two.
    EXPECT_EQ(Count(run, "sound", "woosh"), 4u) << run.traceText;
    ASSERT_TRUE(run.prefs.has_value());
    EXPECT_EQ(run.prefs->value("sound", -1), 0);
    EXPECT_EQ(run.prefs->value("music", -1), 1);
    ASSERT_EQ(run.Events("music").size(), 1u) << "music was off until switched on";

    const Json open = run.ReadDump("stat.json");
    EXPECT_EQ(open.value("gamePaused", false), true);
    EXPECT_EQ(open["texts"].value("statAllTimeScoreText", ""), "0");
    EXPECT_EQ(open["texts"].value("monthlyTopText", ""), "0%");
    EXPECT_EQ(run.ReadDump("closed.json").value("gamePaused", true), false);
}
