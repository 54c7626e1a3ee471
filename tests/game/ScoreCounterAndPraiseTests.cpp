// The shown score counting up to the real one, the numbers placed beside their titles, and the
// praise banner's opening, hold and closing, through the real frame loop.

#include <vector>

#include "GameSceneFixture.h"

namespace {

class ScoreHeader : public GameSceneTest {
protected:
    // Every new text of the shown score, with the frame after the start that showed it.
    struct Shown {
        int frame;
        std::string text;
        bool operator==(const Shown&) const = default;
    };
    // Records a text only when it changes, so a number shown for six frames gives one entry. Frame
    // 0 is the text at the call, so a count already under way begins with its current number.
    std::vector<Shown> CountFor(int frames) {
        std::vector<Shown> seen{{0, TextOf("currentScoreText")}};
        for (int f = 1; f <= frames; ++f) {
            RunFrames(1);
            if (TextOf("currentScoreText") != seen.back().text) seen.push_back({f, TextOf("currentScoreText")});
        }
        return seen;
    }
};

TEST_F(ScoreHeader, TheCounterClimbsThreeEveryTenthOfASecondAndEndsOnTheExactScore) {
    struct Case {
        int shownBefore;
        int points;
        std::vector<Shown> expected;  // frames at 60 per second: a step every 6
    };
    // A step adds 3 even when that passes the score, and the next one shows the exact score: 40 +
    // 1 gives 43, then 41. Where the points are a multiple of 3, the last step meets the score: 30
    // at frame 54.
    const std::vector<Case> cases{
        {0, 5, {{0, "3"}, {6, "6"}, {12, "5"}}},  // one step past the score, then the score
        {0, 30, {{0, "3"}, {6, "6"}, {12, "9"}, {18, "12"}, {24, "15"}, {30, "18"}, {36, "21"}, {42, "24"},
                 {48, "27"}, {54, "30"}}},
        {40, 1, {{0, "43"}, {6, "41"}}},
        {12, 0, {{0, "12"}}},  // nothing to count: it shows the score and ends at once
    };
    for (const Case& c : cases) {
        Restart();
        PrepareStore(SavedGameOf(c.shownBefore, kEmptyBoard, {4, 4, 4}));
        GameManager& gm = StartGame();
        gm.game.currentScore = c.shownBefore + c.points;
        gm.StartSequence(gm.IncrementScore());
        EXPECT_EQ(CountFor(90), c.expected) << c.shownBefore << " + " << c.points;
        EXPECT_FALSE(gm.incrementingScore);
    }
}

TEST_F(ScoreHeader, PointsAddedWhileCountingAreCountedByTheSameCounter) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, 4, 4}));
    GameManager& gm = StartGame();
    gm.game.currentScore = 6;
    gm.StartSequence(gm.IncrementScore());
    // Half a step: 3 is shown and 6 is not due yet when the score moves from 6 to 12. A counter
    // that had fixed its target at the start would stop on 6.
    RunFrames(3);
    gm.game.currentScore = 12;
    const std::vector<Shown> seen = CountFor(60);
    EXPECT_EQ(seen.back().text, "12");
    EXPECT_EQ(seen.size(), 4u) << "6, 9 and 12 after the 3 already shown";
}

TEST_F(ScoreHeader, EachNumberStandsJustRightOfItsTitle) {
    for (const char* title : {"Best", "Previous best score"}) {
        Restart();
        PrepareStore();
        GameManager& gm = StartGame();
        gm.bestScoreTitle->SetText(title);
        gm.CenterScoreText();
        struct Pair {
            SceneObject* title;
            SceneObject* number;
            float gap;
        };
        for (const Pair p : {Pair{SceneManager::active().Find("bestScoreTitle"), gm.bestScoreTextRect, 10},
                             Pair{SceneManager::active().Find("currentScoreTitle"), gm.currentScoreTextRect, 20}}) {
            ASSERT_NE(p.title, nullptr);
            // The title's text is centred on its position, so half its width gives its right edge:
            // at x 100 and 60 wide it ends at 130, and a gap of 10 puts the number at 140.
            const float titleRight = p.title->ScreenPosition().x + p.title->text()->preferredWidth() / 2;
            // The number's rectangle starts at its pivot, on its left edge.
            EXPECT_NEAR(p.number->ScreenPosition().x - titleRight, p.gap, 0.5f) << title << ": " << p.number->name();
            EXPECT_EQ(p.number->rect().anchoredPosition.y, 0);
        }
    }
}

class PraiseBanner : public GameSceneTest {};

TEST_F(PraiseBanner, OpensForHalfASecondHoldsForTwoAndClosesForHalfASecond) {
    PrepareStore();
    GameManager& gm = StartGame();
    SceneObject& banner = *gm.textPraiseContainer;
    const auto height = [&] { return banner.rect().sizeDelta.y; };
    gm.TextPraise("New best!");
    EXPECT_TRUE(gm.isTextPraising);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(TextOf("textPraise"), "New best!");
    // 250 times the curve less 100 runs from -100 at 0 to 150 at 1, the bounds used in the table
    // below.
    EXPECT_NEAR(height(), 250 * gm.poofCurve.Evaluate(0) - 100, 0.01f) << "the first height, at once";

    struct Moment {
        float seconds;  // since the praise
        bool shown;
        float minHeight, maxHeight;
    };
    // Opening ends at 0.5 s, the hold at 2.5 s and closing at 3 s. Equal bounds pin the held
    // height at 150; 149 at 2.80 s demands that shrinking has begun. Keep the moments ascending,
    // since the elapsed time carries over.
    const Moment moments[] = {
        {0.25f, true, -100, 150},   // opening
        {0.55f, true, 150, 150},    // held full
        {2.45f, true, 150, 150},
        {2.80f, true, -100, 149},   // closing
        {3.10f, false, -100, 150},  // closed
    };
    float elapsed = 0;
    float highestWhileOpening = -1000;
    for (const Moment& m : moments) {
        // Half a frame of tolerance keeps rounding in the summed time from adding a frame: 0.25 s
        // is reached after 15 frames of 1/60 s.
        while (elapsed + kFrame / 2 < m.seconds) {
            RunFrames(1);
            elapsed += kFrame;
            if (elapsed < 0.5f) highestWhileOpening = std::max(highestWhileOpening, height());
        }
        EXPECT_EQ(banner.activeSelf(), m.shown) << m.seconds << " s";
        if (m.shown) {
            EXPECT_GE(height(), m.minHeight) << m.seconds << " s";
            EXPECT_LE(height(), m.maxHeight) << m.seconds << " s";
        }
        EXPECT_EQ(gm.isTextPraising, m.shown) << m.seconds << " s";
    }
    // The curve has to pass 0.8 for this, since 250 * 0.8 - 100 = 100.
    EXPECT_GT(highestWhileOpening, 100) << "it grows while opening";
}

TEST_F(PraiseBanner, APraiseWhileOneIsOpenIsDroppedNotQueued) {
    PrepareStore();
    GameManager& gm = StartGame();
    gm.TextPraise("first");
    RunSeconds(1);
    gm.TextPraise("second");
    EXPECT_EQ(TextOf("textPraise"), "first");
    // This makes 3.5 s in all. The first banner closes at 3 s, so a queued second one would be
    // open now and fail both checks.
    RunSeconds(2.5f);
    EXPECT_FALSE(gm.isTextPraising);
    EXPECT_FALSE(gm.textPraiseContainer->activeSelf()) << "no second banner followed";
}

}  // namespace
