// The statistics panel: its texts for each period and standing, the sub-panels' slide and its
// lock, and the panel always opening on the best scores.

#include "GameSceneFixture.h"
#include "LanguageManager.h"
#include "platform/TraceCapture.h"

namespace {
// Opens the statistics panel over a running game and checks the texts it takes from the session's
// scores, the slide between its three sub-panels, and closing and reopening. The heights of two
// containers tell which sub-panel is in view: at rest ranking lies at -395 and friends at -495,
// and they rise to -95 and -195. While a slide or the panel's own movement runs, further requests
// are dropped, so the tests run enough frames to finish one movement before they ask for the next.
class StatisticsPanelTest : public GameSceneTest {
protected:
    GameManager& OpenPanel() {
        PrepareStore();
        GameManager& gm = StartGame();
        RunFrames(40);
        gm.ToggleStatContainer();
        // Lets the opening finish. A test that went on while containerAnimation was still set
        // would have its first request dropped.
        RunFrames(25);
        EXPECT_TRUE(gm.statContainer->activeSelf());
        EXPECT_FALSE(gm.containerAnimation);
        return gm;
    }

    static float RankingY(const GameManager& gm) { return gm.statRankingContainer->rect().anchoredPosition.y; }
    static float FriendsY(const GameManager& gm) { return gm.statFriendsContainer->rect().anchoredPosition.y; }
    // Which headers are shown: best scores, ranking, friends.
    static std::string Headers(const GameManager& gm) {
        std::string out;
        // The selected sub-panel's own button is the one switched off: "011" means best scores,
        // "101" ranking and "110" friends.
        for (const SceneObject* b : {gm.statBestScoreBtn, gm.statRankingBtn, gm.statFriendsBtn}) out += b->activeSelf() ? '1' : '0';
        return out;
    }
};
}  // namespace

TEST_F(StatisticsPanelTest, TextsForEachPeriodAndStanding) {
    struct Case {
        const char* what;
        int monthlyRank, monthlyTop, allTimeRank, allTimeTop;
        const char* monthlyRankText;
        const char* monthlyTopText;
        const char* allTimeRankText;
        const char* allTimeTopText;
    };
    // Ranks appear as bare numbers and tops with a percent sign, so 2304 and 38 read "2304" and
    // "38%". A standing of zero is written out as "0" and "0%", not left blank.
    const Case cases[] = {
        {"no answer from the server yet", 0, 0, 0, 0, "0", "0%", "0", "0%"},
        {"ranks reported", 17, 5, 2304, 38, "17", "5%", "2304", "38%"},
        {"first of all", 1, 1, 1, 1, "1", "1%", "1", "1%"},
    };
    for (const Case& c : cases) {
        Restart();
        SCOPED_TRACE(c.what);
        // Filled in before OpenPanel, so the texts must be right from the opening on, without a
        // later answer to refresh them.
        Session().scores.bestDailyScore = 120;
        Session().scores.bestWeeklyScore = 345;
        Session().scores.bestMonthlyScore = 678;
        Session().scores.bestAllTimeScore = 9012;
        Session().scores.monthlyRank = c.monthlyRank;
        Session().scores.monthlyTop = c.monthlyTop;
        Session().scores.allTimeRank = c.allTimeRank;
        Session().scores.allTimeTop = c.allTimeTop;
        GameManager& gm = OpenPanel();
        EXPECT_EQ(TextOf("statDailyScoreText"), "120");
        EXPECT_EQ(TextOf("statWeeklyScoreText"), "345");
        EXPECT_EQ(TextOf("statMonthlyScoreText"), "678");
        EXPECT_EQ(TextOf("statAllTimeScoreText"), "9012");
        EXPECT_EQ(TextOf("monthlyRankText"), c.monthlyRankText);
        EXPECT_EQ(TextOf("monthlyTopText"), c.monthlyTopText);
        EXPECT_EQ(TextOf("allTimeRankText"), c.allTimeRankText);
        EXPECT_EQ(TextOf("allTimeTopText"), c.allTimeTopText);
        EXPECT_EQ(TextOf("loadingFBFriends"), gm.language->loadingDot);
        EXPECT_TRUE(gm.loadingFBFriends->activeSelf());
    }
}

TEST_F(StatisticsPanelTest, AnAnswerWhileThePanelIsOpenChangesTheStandingInPlace) {
    GameManager& gm = OpenPanel();
    EXPECT_EQ(TextOf("monthlyRankText"), "0");
    // What the score submission does with an answer: the panel follows the book by itself.
    ReportedStanding answer;
    answer.monthlyRank = 42;
    answer.allTimeTop = 7;
    Session().scores.TakeStanding(answer);
    // No frame has run since TakeStanding, so the text must have changed within that call.
    EXPECT_EQ(TextOf("monthlyRankText"), "42");
    EXPECT_EQ(TextOf("allTimeTopText"), "7%");
    EXPECT_TRUE(gm.statContainer->activeSelf());
}

TEST_F(StatisticsPanelTest, SubPanelsSlideUpAndDownInAFifthOfASecond) {
    GameManager& gm = OpenPanel();
    EXPECT_EQ(Headers(gm), "011");
    struct Step {
        int index;
        float rankingFrom, friendsFrom, rankingTo, friendsTo;
        const char* headers;
    };
    // At 60 frames a second t grows by 1/12 a frame: the sixth frame places t = 0.5, the
    // thirteenth lands on the targets.
    const Step steps[] = {
        {1, -395, -495, -95, -495, "101"},
        {2, -95, -495, -95, -195, "110"},
        {0, -95, -195, -395, -495, "011"},
        {2, -395, -495, -95, -195, "110"},
        {1, -95, -195, -95, -495, "101"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("to sub-panel " + std::to_string(s.index));
        gm.DisplayStatContainer(s.index);
        EXPECT_TRUE(gm.containerAnimation);
        EXPECT_EQ(gm.currentStatContainer, s.index);
        EXPECT_EQ(Headers(gm), s.headers) << "the headers change at once";
        EXPECT_FLOAT_EQ(RankingY(gm), s.rankingFrom);
        RunFrames(6);
        // Halfway in time is not halfway in distance, because the curve shapes the movement. In
        // the first row ranking covers 300 units from -395, so an eased value of 0.5 would put it
        // at -245, while friends stays at -495.
        const float eased = gm.poofCurve.Evaluate(0.5f);
        EXPECT_NEAR(RankingY(gm), s.rankingFrom + (s.rankingTo - s.rankingFrom) * eased, 1e-2f);
        EXPECT_NEAR(FriendsY(gm), s.friendsFrom + (s.friendsTo - s.friendsFrom) * eased, 1e-2f);
        // Asks for a sub-panel other than the slide's target, so that an accepted request would
        // show in currentStatContainer. The toggle after it would close the panel, which must
        // still be active at the end of the step.
        gm.DisplayStatContainer(s.index == 0 ? 1 : 0);  // during the slide: ignored
        gm.ToggleStatContainer();
        EXPECT_EQ(gm.currentStatContainer, s.index);
        // With the six frames above this makes thirteen, the frame that sets the targets
        // themselves, which is why the heights can be compared exactly.
        RunFrames(7);
        EXPECT_FALSE(gm.containerAnimation);
        EXPECT_EQ(RankingY(gm), s.rankingTo);
        EXPECT_EQ(FriendsY(gm), s.friendsTo);
        EXPECT_EQ(gm.statRankingContainer->rect().anchoredPosition.x, 0);
        EXPECT_TRUE(gm.statContainer->activeSelf());
    }
}

TEST_F(StatisticsPanelTest, TheSelectedHeaderAndSwitchingPlayNothing) {
    GameManager& gm = OpenPanel();
    // Started after the panel has opened, so the woosh of the opening is not among the events.
    TraceCapture trace;
    gm.DisplayStatContainer(0);
    EXPECT_FALSE(gm.containerAnimation) << "already on the best scores";
    gm.DisplayStatContainer(2);
    // Two frames more than the thirteen a slide takes, so the login call below comes when no
    // movement could block it.
    RunFrames(15);
    gm.FBLogin();
    RunFrames(5);
    EXPECT_EQ(gm.currentStatContainer, 2);
    EXPECT_TRUE(trace.events("sound").empty());
    EXPECT_EQ(TextOf("loadingFBFriends"), gm.language->loadingDot) << "the friends list never loads";
}

TEST_F(StatisticsPanelTest, ReopeningStartsOnTheBestScoresWithAWooshEachWay) {
    GameManager& gm = OpenPanel();
    gm.DisplayStatContainer(2);
    RunFrames(15);
    // Started once the slide is over, so the sounds counted at the end belong to the closing and
    // the reopening.
    TraceCapture trace;
    gm.ToggleStatContainer();
    RunFrames(5);
    // Were this toggle accepted, a third woosh would be counted below and the panel would not end
    // up closed.
    gm.ToggleStatContainer();  // still closing: ignored
    RunFrames(20);
    EXPECT_FALSE(gm.statContainer->activeSelf());
    EXPECT_FALSE(gm.gamePaused);

    gm.ToggleStatContainer();
    // Checked with no frame in between: the panel was closed on friends, with the containers at
    // -95 and -195, and the toggle itself puts them back to -395 and -495 without a slide.
    EXPECT_EQ(gm.currentStatContainer, 0);
    EXPECT_EQ(RankingY(gm), -395);
    EXPECT_EQ(FriendsY(gm), -495);
    EXPECT_EQ(Headers(gm), "011");
    EXPECT_TRUE(gm.gamePaused);
    const std::vector<Json> sounds = trace.events("sound");
    ASSERT_EQ(sounds.size(), 2u);
    for (const Json& sound : sounds) {
        EXPECT_EQ(sound["name"], "woosh");
        EXPECT_EQ(sound["volume"], 0.4);
    }
}
