// Whole runs of the game binary through the headless driver: from the boot scene through the
// title to the game scene, with crafted stored data, touches and application pauses, checked
// against the stored record, the dumps and the trace afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;
using namespace e2e::records;

// Nothing answers on this port: the start-up score submission fails at once, without a network.
const std::vector<std::string> kOptions{"--score-server", "http://127.0.0.1:9", "--seed", "7"};

// The middle of the right hand slot on the default 1080 x 1920 screen.
const std::string kPressRightSlot = "down 874 269\n";

int Calls(const RunResult& run, const std::string& method) {
    int n = 0;
    for (const Json& call : run.Events("host")) n += call.value("method", "") == method ? 1 : 0;
    return n;
}

int LogLines(const RunResult& run, const std::string& text) {
    int n = 0;
    for (const Json& line : run.Events("log")) n += line.value("text", "") == text ? 1 : 0;
    return n;
}

bool IsEmptyBoard(const Json& grid) {
    if (!grid.is_array() || grid.size() != 10) return false;
    for (const Json& row : grid)
        for (const Json& cell : row)
            if (cell != 0) return false;
    return true;
}

// The record stored after the run: a fresh game, score 0, empty board, the dump's new hand.
void ExpectFreshGameStored(const RunResult& run, const Json& dump) {
    ASSERT_TRUE(run.prefs);
    ASSERT_TRUE(run.prefs->contains("currentGame"));
    EXPECT_EQ(run.prefs->at("currentGame"), Record(0, kEmpty, dump["box"].dump()));
}
}  // namespace

TEST(Gameplay, ARestoredGameIsPlayedAndSavedExactlyWhenTheApplicationPauses) {
    RunFolder folder;
    folder.WritePrefs(PrefsWith(Record(7, {"..........", "..........", "..........", "..........", "..........",
                                           "..........", "..........", "..........", "..........", "..33333333"},
                                       "[4,5,18]")));
    const RunResult run = folder.Run(kToTheGame +
                                     "drag 1 0 9\n"   // the bar of two completes row 9: 3 + 10 points
                                     "drag 0 0 0\n"   // the single block: 2 points
                                     "frames 60\n"    // the shown score counts up to it
                                     "dump laid.json\n" +
                                     kPressRightSlot + "move 540 900\n"  // the square is in the finger
                                     "pause-app\n"                      // what is stored now
                                     "resume-app\n"
                                     "up\nframes 2\n"                  // proves it was held: laid
                                     "dump held.json\n"
                                     "kill\n",
                                     kOptions);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json laid = run.ReadDump("laid.json");
    EXPECT_EQ(laid["score"], 22);
    EXPECT_EQ(laid["shownScore"], "22");
    EXPECT_EQ(laid["box"], Json::parse("[-1,-1,18]"));
    EXPECT_EQ(run.ReadDump("held.json")["score"], 27) << "the square was in the finger during the pause";
    ASSERT_TRUE(run.prefs);
    EXPECT_EQ(run.prefs->value("currentGame", ""),
              R"({"score":22,"grid":[[5,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"
              R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"
              R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0]],"box":[-1,-1,18]})");
}

TEST(Gameplay, ARestoredHandThatCannotBeLaidIsReplacedByAFreshGame) {
    RunFolder folder;
    folder.WritePrefs(PrefsWith(Record(40, kCrowded, "[17,17,17]")));
    const RunResult run = folder.Run(kToTheGame + "wait 0.5\ndump start.json\nquit\n", kOptions);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(LogLines(run, "BUG RARE"), 1);
    const Json start = run.ReadDump("start.json");
    EXPECT_EQ(start["score"], 0);
    EXPECT_EQ(start["shownScore"], "0");
    EXPECT_TRUE(IsEmptyBoard(start["grid"])) << start["grid"];
    for (const Json& id : start["box"]) EXPECT_TRUE(id.is_number_integer() && id >= 0 && id <= 18) << start["box"];
    ExpectFreshGameStored(run, start);
}

TEST(Gameplay, ACorruptRecordIsDroppedForAFreshGame) {
    for (const std::string& corrupt : {std::string(R"({"score":5,"grid":[[0]],"box":[1,2,3]})"), std::string("{\"sc")}) {
        RunFolder folder;
        folder.WritePrefs(PrefsWith(corrupt));
        const RunResult run = folder.Run(kToTheGame + "wait 0.5\ndump start.json\nquit\n", kOptions);
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_EQ(LogLines(run, "BUG RARE"), 0) << corrupt;
        const Json start = run.ReadDump("start.json");
        EXPECT_EQ(start["score"], 0) << corrupt;
        EXPECT_TRUE(IsEmptyBoard(start["grid"])) << corrupt;
        ExpectFreshGameStored(run, start);
    }
}

// Killed right after the losing move: the file holds the new bests and no saved game, so the lost
// game cannot come back at the next launch.
TEST(Gameplay, AKillRightAfterTheLosingMoveLeavesTheBestsAndNoSavedGame) {
    RunFolder folder;
    folder.WritePrefs(PrefsWith(kOneMoveFromTheEnd));
    const RunResult run = folder.Run(kToTheGame + kLastMove + "kill\n", kOptions);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    ASSERT_TRUE(run.prefs);
    EXPECT_FALSE(run.prefs->contains("currentGame")) << run.prefs->dump();
    EXPECT_EQ(JsonRead::Parse(run.prefs->value("scores", "")).value("alltime", ""), "42") << run.prefs->dump();
}

TEST(Gameplay, AGamePlayedToItsLossEndsOnTheFinalScoreWithOneInterstitialPerStep) {
    RunFolder folder;
    folder.WritePrefs(PrefsWith(kOneMoveFromTheEnd));
    const RunResult run = folder.Run(kToTheGame + kLastMove +  // then no square fits anywhere
                                     "wait 1\n"
                                     "tap ShowFinalScore\n"  // too early: the lose screen is still arriving
                                     "dump arriving.json\n"
                                     "wait 2\n"
                                     "tap ShowFinalScore\n"
                                     "wait 1\n"
                                     "dump final.json\n"
                                     "tap ShowFinalScore\n"
                                     "pause-app\n"
                                     "resume-app\n"
                                     "tap restartBtn\n"
                                     "until-scene 1\n",
                                     kOptions);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    const Json arriving = run.ReadDump("arriving.json");
    EXPECT_TRUE(arriving["gameEnded"]);
    EXPECT_EQ(arriving["texts"].value("noMoreMovesLabel", ""), "no more moves");
    EXPECT_FALSE(arriving["texts"].contains("finalScoreText"));

    const Json final = run.ReadDump("final.json");
    EXPECT_EQ(final["texts"].value("finalScoreText", ""), "42");
    EXPECT_EQ(final["texts"].value("finalBestScoreText", "").rfind("Current Best: ", 0), 0u) << final["texts"];
    EXPECT_FALSE(final["texts"].contains("noMoreMovesLabel"));

    // One interstitial at the first game of the process, one for the tap that opened the score.
    std::vector<double> shownAt;
    for (const Json& call : run.Events("host"))
        if (call.value("method", "") == "ShowInterstitial") shownAt.push_back(call.value("t", 0.0));
    ASSERT_EQ(shownAt.size(), 2u);
    // Taps count from 2 s after the lose screen began to open (its "hint" sound).
    double readyAt = 1e9;
    for (const Json& sound : run.Events("sound"))
        if (sound.value("name", "") == "hint") readyAt = sound.value("t", 0.0) + 2;
    EXPECT_GT(shownAt[1], readyAt - 0.05) << "only a tap after the lose screen has arrived counts";

    ASSERT_TRUE(run.prefs);
    EXPECT_FALSE(run.prefs->contains("currentGame")) << "a lost game is never saved";
    EXPECT_TRUE(run.prefs->contains("scores"));
    EXPECT_EQ(Calls(run, "ShowInterstitial"), 2) << "the restart from the final screen shows none";
}

TEST(Gameplay, AFirstLaunchPlaysTheTutorialThenTheTitleThenAGame) {
    RunFolder folder;
    const RunResult run = folder.Run("until-scene 2\nwait 0.4\n"
                                     "drag 1 3 4\nwait 2.4\n"
                                     "drag 1 4 6\nwait 2.4\n"
                                     "dump step3.json\n"
                                     "drag 1 7 0\n"  // the square fits there, but step 3 wants the left piece
                                     "dump refused.json\n"
                                     "drag 0 7 0\nwait 0.4\n"
                                     "drag 1 5 0\nwait 0.4\n"
                                     "drag 2 5 3\n"
                                     "dump done.json\n"
                                     "wait 3.1\ndump fading.json\n"  // star burst, board fade, loading overlay
                                     "wait 0.2\ndump title.json\n"
                                     "until-scene 1\n"
                                     "wait 4.1\ntap playBtn\nuntil-scene 2\nwait 0.5\n"
                                     "dump game.json\n"
                                     "quit\n",
                                     kOptions);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.ReadDump("step3.json")["tutorialStep"], 3);
    EXPECT_EQ(run.ReadDump("refused.json")["tutorialStep"], 3);
    EXPECT_EQ(run.ReadDump("refused.json")["box"], Json::parse("[15,18,17]"));
    const Json done = run.ReadDump("done.json");
    EXPECT_EQ(done["tutorialStep"], 6);
    EXPECT_TRUE(IsEmptyBoard(done["grid"])) << "the fifth move clears three rows and three columns";
    EXPECT_EQ(run.ReadDump("fading.json")["scene"], 2);
    EXPECT_EQ(run.ReadDump("title.json")["scene"], 1) << "the title 3.2 s after the last move";
    const Json game = run.ReadDump("game.json");
    EXPECT_FALSE(game["isOnTutorial"]);
    EXPECT_EQ(game["score"], 0);
    ASSERT_TRUE(run.prefs);
    EXPECT_EQ(run.prefs->value("tutorial", 0), 1);
    EXPECT_EQ(run.prefs->value("music", -1), 0);
    EXPECT_EQ(Calls(run, "ShowInterstitial"), 0) << "the tutorial was this process's first game";
}

// The Play button loads the game scene 1.5 s after the tap; a pause (or a close) may come in any
// frame around that change, also in the one frame where the game controller exists but has not
// started. Whatever the frame, the saved game is still the one stored before.
TEST(Gameplay, APauseInAnyFrameAroundTheGameScenesStartKeepsTheSavedGame) {
    const std::string saved = Record(31, {"..........", "..........", "..........", "..........", "..........",
                                          "..........", "..........", "..........", "4.........", "44......55"},
                                     "[2,-1,9]");
    for (int frame = 0; frame <= 12; ++frame) {
        RunFolder folder;
        folder.WritePrefs(PrefsWith(saved));
        const RunResult run = folder.Run("until-scene 1\nwait 4.1\ntap playBtn\nwait 1.4\nframes " +
                                             std::to_string(frame) + "\npause-app\nkill\n",
                                         kOptions);
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        ASSERT_TRUE(run.prefs) << "frame " << frame;
        EXPECT_EQ(run.prefs->value("currentGame", ""), saved) << "frame " << frame;
    }
}
