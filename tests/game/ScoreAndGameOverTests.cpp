// Points and the praise of a passed best, the end of a game and the restart, on the real game scene.

#include "GameSceneFixture.h"
#include "platform/TraceCapture.h"

namespace {

// Two free cells in every row and column, and no free 3 x 3 area: a single block can still be
// laid, and after it nothing of a hand of 3 x 3 squares fits. No line is completed by it.
const Rows kCrowded{".2222.2222", "2.2222.222", "22.2222.22", "222.2222.2", "2222.2222.",
                    ".2222.2222", "2.2222.222", "22.2222.22", "222.2222.2", "2222.2222."};

// Looks at the whole chain of parents, so an active object inside a hidden container counts as
// hidden. A name that is not found also gives false.
bool Shown(const char* name) {
    SceneObject* object = SceneManager::active().Find(name);
    return object && object->activeInHierarchy();
}

// Counts the host calls recorded since the trace was created, so a test that loops over cases
// makes a new trace for each.
int HostCalls(const TraceCapture& trace, const char* method) {
    int n = 0;
    for (const Json& call : trace.events("host")) n += call.value("method", "") == method ? 1 : 0;
    return n;
}
}  // namespace

TEST_F(GameSceneTest, PassingAStoredBestPraisesTheLongestPeriodOnly) {
    struct Case {
        const char* what;
        int allTime, monthly, weekly, daily;
        int score, points;
        const char* praise;  // "" for none
        const char* title;
    };
    // Praise needs a score that was at or below a best and is now above it. In the week row 35 + 6
    // = 41 passes 40, while the day's 30 was already behind. In the row for all time and day, 85 +
    // 20 = 105 passes all four bests, but only the longest period is named. A best of 0 means
    // there is nothing to beat, so the first game gets no praise for its 50 points.
    const Case cases[] = {
        {"first game: all bests 0", 0, 0, 0, 0, 0, 50, "", "Best"},
        {"all time and day at once", 100, 95, 95, 90, 85, 20, "New best score ever!", "Previous Best"},
        {"month", 100, 50, 40, 30, 35, 20, "New best score of the month!", "Best"},
        {"week", 100, 50, 40, 30, 35, 6, "New best score of the week!", "Best"},
        {"day", 100, 50, 40, 30, 28, 3, "New best score of the day!", "Best"},
        {"reaching a best is not passing it", 100, 50, 40, 30, 27, 3, "", "Best"},
        {"from a score equal to the best", 100, 50, 40, 30, 30, 1, "New best score of the day!", "Best"},
        {"already above every best", 100, 50, 40, 30, 101, 10, "", "Best"},
        {"no points", 100, 50, 40, 30, 30, 0, "", "Best"},
    };
    for (const Case& c : cases) {
        Restart();
        PrepareStore();
        GameManager& gm = StartGame();
        // Bests and score are set directly on the running game, so each row can start from any
        // score without laying pieces.
        Session().scores.bestAllTimeScore = c.allTime;
        Session().scores.bestMonthlyScore = c.monthly;
        Session().scores.bestWeeklyScore = c.weekly;
        Session().scores.bestDailyScore = c.daily;
        gm.game.currentScore = c.score;
        // The same two steps for every row: the rules add the points and report what was passed,
        // then the scene shows the result.
        gm.ShowPointsAdded(gm.game.AddPointsToScore(c.points, gm.StoredBests()));
        EXPECT_EQ(gm.game.currentScore, c.score + c.points) << c.what;
        EXPECT_EQ(gm.isTextPraising, *c.praise != '\0') << c.what;
        // Without praise the label's text does not matter, as its container has to stay hidden.
        if (*c.praise) {
            EXPECT_EQ(TextOf("textPraise"), c.praise) << c.what;
        }
        EXPECT_EQ(Shown("textPraiseContainer"), *c.praise != '\0') << c.what;
        EXPECT_EQ(TextOf("bestScoreTitle"), c.title) << c.what;
    }
}

TEST_F(GameSceneTest, TheTutorialCountsNoPoints) {
    GameManager& gm = StartGame();
    ASSERT_TRUE(gm.game.isOnTutorial);
    // With a best of 1, the 30 points would bring praise if the tutorial counted them.
    Session().scores.bestDailyScore = 1;
    gm.ShowPointsAdded(gm.game.AddPointsToScore(30, gm.StoredBests()));
    EXPECT_EQ(gm.game.currentScore, 0);
    EXPECT_FALSE(gm.isTextPraising);
}

TEST_F(GameSceneTest, LosingShowsTheLoseScreenThenTheFinalScoreOnce) {
    TraceCapture trace;
    OrvoManager::Initialize();
    // Set before the scene starts, as in the other tests here that count interstitials.
    Session().gameHasStarted = true;
    PrepareStore(SavedGameOf(40, kCrowded, {17, 4, 17}));
    GameManager& gm = StartGame();
    ASSERT_FALSE(gm.gameEnded);

    // The single block of slot 1 goes to the free corner for 2 points, 40 + 2 = 42. Column 5 of
    // row 0 and row 5 of column 0 stay free, so no line clears, and the two 3 x 3 squares left in
    // the hand fit nowhere.
    Drag(1, 0, 0);
    EXPECT_TRUE(gm.gameEnded);
    EXPECT_EQ(gm.game.currentScore, 42);
    EXPECT_FALSE(PrefsStore::HasKey("currentGame"));
    EXPECT_TRUE(PrefsStore::HasKey("scores")) << "the score was recorded";
    // The game is over at once, but the lose screen follows only after a delay.
    EXPECT_FALSE(Shown("lostContainer"));

    RunSeconds(0.55f);
    EXPECT_TRUE(Shown("lostContainer"));
    EXPECT_TRUE(Shown("noMoreMovesText"));
    EXPECT_FALSE(Shown("restartBtn"));
    const Vec2 tapAnywhere = gm.UIToPixelVector2({0, 300});

    // Taps while the lose screen arrives change nothing.
    RunSeconds(1.0f);
    // About 1.55 s after the move, when the lose screen is up but not yet ready for a tap.
    Press(tapAnywhere);
    Release(tapAnywhere);
    EXPECT_FALSE(gm.canShowFinalScore);
    EXPECT_FALSE(Shown("scoreContainer"));
    EXPECT_EQ(HostCalls(trace, "ShowInterstitial"), 0);

    // The waits add up to 2.75 s, past the 2.5 s that the lose screen needs.
    RunSeconds(1.2f);
    ASSERT_TRUE(gm.canShowFinalScore) << "about 2.5 s after the move";
    EXPECT_EQ(SceneManager::active().Find("tapToContinue")->rect().anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(SceneManager::active().Find("noMoreMovesText")->rect().anchoredPosition, (Vec2{0, 55}));
    RunFrames(1);
    Press(tapAnywhere);
    Release(tapAnywhere);
    EXPECT_EQ(HostCalls(trace, "ShowInterstitial"), 1);
    EXPECT_TRUE(Shown("scoreContainer"));
    EXPECT_EQ(TextOf("finalScoreText"), "42");
    EXPECT_EQ(TextOf("finalBestScoreText"), "Current Best: " + std::to_string(Session().scores.bestAllTimeScore));

    // Time for the final score and the restart button to reach their places and for the rest to
    // fade.
    RunSeconds(0.6f);
    EXPECT_EQ(SceneManager::active().Find("scoreContainer")->rect().anchoredPosition, (Vec2{0, 190}));
    EXPECT_EQ(SceneManager::active().Find("restartBtn")->rect().anchoredPosition, (Vec2{0, -220}));
    EXPECT_FALSE(Shown("noMoreMovesText"));
    EXPECT_FLOAT_EQ(gm.board->fade()->alpha, 0) << "the board is among what fades out";

    RunFrames(1);
    Press(tapAnywhere);
    Release(tapAnywhere);
    EXPECT_EQ(HostCalls(trace, "ShowInterstitial"), 1) << "the tap counts once";

    // Nothing is saved once the game has ended.
    SceneHost::ApplicationPause(true);
    // Going to the background saves a game in progress, so a key found here would bring the lost
    // game back.
    EXPECT_FALSE(PrefsStore::HasKey("currentGame"));
}

TEST_F(GameSceneTest, AFinalScoreThatBeatABestNamesTheLongestPeriod) {
    struct Case {
        bool allTime, monthly, weekly, daily;
        const char* line;
    };
    // The first flag that is set, in the order all time, month, week, day, picks the line: month
    // and day together give the monthly one. With no flag set, the line shows the stored all-time
    // best, 99, instead of the final score.
    const Case cases[] = {
        {false, true, false, true, "NEW MONTHLY BEST: 42"},
        {true, true, true, true, "NEW BEST: 42"},
        {false, false, false, true, "NEW DAILY BEST: 42"},
        {false, false, true, false, "NEW WEEKLY BEST: 42"},
        {false, true, true, false, "NEW MONTHLY BEST: 42"},
        {false, false, true, true, "NEW WEEKLY BEST: 42"},
        {true, false, false, true, "NEW BEST: 42"},
        {false, false, false, false, "Current Best: 99"},
    };
    for (const Case& c : cases) {
        Restart();
        TraceCapture trace;
        PrepareStore(SavedGameOf(42, kEmptyBoard, {4, 4, 4}));
        GameManager& gm = StartGame();
        // The board is empty and the hand still fits, so the end is set by hand along with the
        // flags, and no move has to lose the game.
        gm.gameEnded = true;
        Session().scores.bestAllTimeScore = 99;
        Session().scores.isBestAlltimeScore = c.allTime;
        Session().scores.isBestMonthlyScore = c.monthly;
        Session().scores.isBestWeeklyScore = c.weekly;
        Session().scores.isBestDailyScore = c.daily;
        gm.canShowFinalScore = true;
        gm.ShowFinalScore();
        EXPECT_EQ(TextOf("finalBestScoreText"), c.line);
        int gongs = 0;
        for (const Json& s : trace.events("sound")) gongs += s.value("name", "") == "gong" ? 1 : 0;
        // One gong for the whole screen, however many bests were beaten, and none without a new
        // best.
        EXPECT_EQ(gongs, c.allTime || c.monthly || c.weekly || c.daily ? 1 : 0) << c.line;
    }
}

// The lose screen takes about 2.5 s to arrive; a tap before that opens nothing, one after it opens
// the final score with its interstitial.
TEST_F(GameSceneTest, TheFinalScoreOpensOnlyForATapAfterTheLoseScreenHasArrived) {
    struct Case {
        float tapAfter;
        bool opens;
    };
    // The two times lie 0.15 s on either side of the 2.5 s, leaving room for whole frames.
    for (const Case& c : {Case{2.35f, false}, Case{2.65f, true}}) {
        Restart();
        TraceCapture trace;
        OrvoManager::Initialize();
        Session().gameHasStarted = true;
        PrepareStore(SavedGameOf(40, kCrowded, {17, 4, 17}));
        GameManager& gm = StartGame();
        Drag(1, 0, 0);
        ASSERT_TRUE(gm.gameEnded);
        RunSeconds(c.tapAfter);
        // Called directly, without a tap, so the method itself has to refuse while the lose screen
        // is still arriving.
        gm.ShowFinalScore();
        // Long enough for an accepted call to put the score on the screen; after a refused one the
        // text must still be something other than 42.
        RunSeconds(1);
        EXPECT_EQ(HostCalls(trace, "ShowInterstitial"), c.opens ? 1 : 0) << c.tapAfter << " s";
        EXPECT_EQ(TextOf("finalScoreText") == "42", c.opens) << c.tapAfter << " s";
    }
}

// The clear sounds of a column and a row come at four times their blocks' delays (within the frame
// that a wait ends in), as the game schedules them, not only as the wave computes them.
TEST_F(GameSceneTest, AClearSoundsAtFourTimesItsBlocksDelays) {
    TraceCapture trace;
    PrepareStore(SavedGameOf(0, {"....1.....", "....1.....", "....1.....", "....1.....", "1111.11111", "....1.....",
                               "....1.....", "....1.....", "....1.....", "....1....."},
                           {4, -1, 17}));
    StartGame();
    // The block fills the one gap shared by row 4 and column 4, so both lines clear in the same
    // move.
    Drag(0, 4, 4);
    // The zero point for the sound times, read once the drag is done.
    const double laidAt = Time::time();
    RunSeconds(1);
    std::vector<double> times;
    for (const Json& s : trace.events("sound"))
        if (s.value("name", "") == "destroy" && s.value("volume", 0.0) == 0.5) times.push_back(s.value("t", 0.0) - laidAt);
    // Each value is four times a block's delay: 0.04 s belongs to a delay of 0.01 s, and 0.72 s to
    // one of 0.18 s. The steps are uneven near the end, 0.52 to 0.64, so the times are listed one
    // by one.
    const std::vector<double> expected{0.04, 0.12, 0.20, 0.28, 0.36, 0.44, 0.52, 0.64, 0.72};
    // Stops the test on a different count, since the loop below reads both lists by the same
    // index.
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        // A sound may not come early, apart from 0.002 s for rounding, but it may be up to one
        // frame late, because a wait can only end when a frame runs.
        EXPECT_GE(times[i], expected[i] - 0.002) << "sound " << i;
        EXPECT_LT(times[i], expected[i] + double(kFrame) + 0.002) << "sound " << i;
    }
}

// The final score invites to the statistics panel; pressed where it is shown, the panel opens above
// the lose screen (drawn after it, so the player sees it).
TEST_F(GameSceneTest, TheFinalScoreOpensTheStatisticsAboveTheLoseScreen) {
    PrepareStore(SavedGameOf(40, kCrowded, {17, 4, 17}));
    GameManager& gm = StartGame();
    Drag(1, 0, 0);
    RunSeconds(2.7f);
    gm.ShowFinalScore();
    RunSeconds(1.5f);
    SceneObject& invitation = *SceneManager::active().Find("seeyourstatsBtn");
    ASSERT_TRUE(invitation.activeInHierarchy());
    // Half the size minus the pivot's share of it gives the centre relative to the pivot. With a
    // pivot of (0, 0) and a size of 200 x 60 that is (100, 30); with a centred pivot it is (0, 0).
    const Vec2 centre = UiSpace::ToPixels(invitation.LocalToScreen((Vec2{0.5f, 0.5f} - invitation.rect().pivot) *
                                                                   invitation.size()));
    // A press at the place on the screen, not a call of the handler, so the button has to be
    // reachable where the player sees it.
    Press(centre);
    Release(centre);
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown("statContainer"));
    // Siblings are drawn in index order, so the higher index lies on top.
    EXPECT_GT(SceneManager::active().Find("statContainer")->siblingIndex(),
              SceneManager::active().Find("lostContainer")->siblingIndex());
}

TEST_F(GameSceneTest, RestartDeletesTheGameAndGoesBackToTheTitle) {
    struct Case {
        const char* handler;
        int interstitials;
    };
    // The handler's argument decides whether an interstitial is shown; the game is deleted and the
    // title comes back either way.
    for (const Case& c : {Case{"NewGame(false)", 0}, Case{"NewGame(true)", 1}}) {
        Restart();
        TraceCapture trace;
        OrvoManager::Initialize();
        Session().gameHasStarted = true;
        PrepareStore(SavedGameOf(5, kEmptyBoard, {4, 4, 4}));
        StartGame();
        ASSERT_TRUE(SceneManager::active().InvokeHandler(c.handler));
        EXPECT_FALSE(PrefsStore::HasKey("currentGame")) << c.handler;
        EXPECT_EQ(HostCalls(trace, "ShowInterstitial"), c.interstitials) << c.handler;
        // The saved game is gone as soon as the handler returns, while the change of scene is
        // given two frames to take place.
        RunFrames(2);
        EXPECT_EQ(SceneHost::activeSceneIndex(), 1) << c.handler;
    }
}

// A game that passes the all-time best shows "Previous Best" while it runs; once it is lost and
// the best stored, the header names the new best the best again.
TEST_F(GameSceneTest, AfterTheGameThatSetTheBestTheHeaderCallsItTheBest) {
    PrepareStore(SavedGameOf(40, kCrowded, {4, 4, 17}));
    GameManager& gm = StartGame();
    // Between the 40 points at the start and the 42 after the first block, so that block alone
    // passes the best.
    Session().scores.bestAllTimeScore = 41;
    ASSERT_EQ(TextOf("bestScoreTitle"), "Best");
    // The single block in slot 1 can still be laid, so the game goes on and the header can be read
    // while it runs.
    Drag(0, 0, 0);
    ASSERT_FALSE(gm.gameEnded);
    EXPECT_EQ(TextOf("bestScoreTitle"), "Previous Best");
    Drag(1, 5, 0);
    ASSERT_TRUE(gm.gameEnded);
    // Each block brings 2 points and the cleared row 10, so 54. The emptied row gives the square
    // no room, because it needs three rows and the two below are still crowded.
    EXPECT_EQ(gm.game.currentScore, 40 + 2 + 2 + 10) << "the second block fills row 0";
    EXPECT_EQ(TextOf("bestScoreTitle"), "Best");
    EXPECT_EQ(TextOf("bestScoreText"), "54");
}
