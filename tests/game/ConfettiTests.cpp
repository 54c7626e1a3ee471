// The confetti shower: 40 pieces made once, the shower after a praise that clears itself and the
// lasting one of the final score, through the real frame loop.

#include <algorithm>

#include "GameSceneFixture.h"

namespace {

// The tests send showers through the game manager, step real frames and watch three things: how
// many pieces are active, the sendingConfettis flag and the confettiCo handle of the fall. Passing
// true sends a shower that ends by itself, false one that lasts. At the end of a shower the flag
// drops one frame before the fall is gone, and a send may arrive in between.
class Confetti : public GameSceneTest {
protected:
    int ShownPieces() const {
        return static_cast<int>(std::count_if(gm_->rectConfettis.begin(), gm_->rectConfettis.end(),
                                              [](SceneObject* p) { return p->activeSelf(); }));
    }
};

TEST_F(Confetti, FortyPiecesAreMadeHiddenWithTheControllerAndReusedByEveryShower) {
    PrepareStore();
    GameManager& gm = StartGame();
    ASSERT_EQ(gm.rectConfettis.size(), 40u);
    EXPECT_EQ(ShownPieces(), 0);
    EXPECT_EQ(gm.confettisContainer->childCount(), 40u);
    // A copy of the pointers, so the comparison at the end shows the same objects in the same
    // order, not just the same number.
    const std::vector<SceneObject*> made = gm.rectConfettis;
    gm.SendConfettis(true);
    EXPECT_EQ(ShownPieces(), 40) << "all shown when the send returns";
    for (SceneObject* piece : gm.rectConfettis) {
        const RectTransform& r = piece->rect();
        EXPECT_GE(r.anchoredPosition.y, -101) << "drawn in [-100, -10], then a first frame of fall";
        EXPECT_LE(r.anchoredPosition.y, -10);
        EXPECT_GE(r.anchoredPosition.x, 10);
        EXPECT_LE(r.anchoredPosition.x, gm.screenSizeUI.x - 10);
    }
    // Past the 6 s of a praise shower, so the next send starts from a finished one.
    RunSeconds(8);
    gm.SendConfettis(false);
    EXPECT_EQ(gm.rectConfettis, made);
    EXPECT_EQ(gm.confettisContainer->childCount(), 40u) << "no piece made twice";
}

TEST_F(Confetti, APraiseShowerClearsItselfAfterSixSeconds) {
    PrepareStore();
    GameManager& gm = StartGame();
    gm.SendConfettis(true);
    struct Moment {
        float seconds;
        int minShown, maxShown;
        bool sending;
    };
    // Pieces go at their first edge-on moment after 2 s, the rest just after 6 s.
    const Moment moments[] = {{1.9f, 40, 40, true}, {5.9f, 0, 39, true}, {6.1f, 0, 0, false}};
    float elapsed = 0;
    for (const Moment& m : moments) {
        // Half a frame of tolerance keeps rounding in the summed time from adding or dropping a
        // frame. The sum carries on from one moment to the next, so all times count from the send.
        while (elapsed + kFrame / 2 < m.seconds) {
            RunFrames(1);
            elapsed += kFrame;
        }
        EXPECT_GE(ShownPieces(), m.minShown) << m.seconds << " s";
        EXPECT_LE(ShownPieces(), m.maxShown) << m.seconds << " s";
        EXPECT_EQ(gm.sendingConfettis, m.sending) << m.seconds << " s";
    }
    EXPECT_FALSE(gm.confettiCo) << "the fall is over";
}

TEST_F(Confetti, TheFinalScoreShowerLastsAndKeepsSinking) {
    PrepareStore();
    GameManager& gm = StartGame();
    gm.SendConfettis(true);
    RunSeconds(3);
    gm.SendConfettis(false);  // turns the running shower into a lasting one
    // Read after the second send, which places the pieces anew. Two falls running together would
    // sink piece 0 by 48 units a second instead of 24.
    const float startY = gm.rectConfettis[0]->rect().anchoredPosition.y;
    RunSeconds(20);
    EXPECT_EQ(ShownPieces(), 40);
    EXPECT_TRUE(gm.sendingConfettis);
    EXPECT_TRUE(gm.confettiCo);
    // Piece 0 sinks 40 x 0.6 units a second, from one fall only.
    EXPECT_NEAR(gm.rectConfettis[0]->rect().anchoredPosition.y, startY - 24 * 20, 1.0f);
}

TEST_F(Confetti, ASecondSendRedrawsThePiecesWithoutASecondFall) {
    PrepareStore();
    GameManager& gm = StartGame();
    gm.SendConfettis(true);
    RunSeconds(4);
    ASSERT_LT(ShownPieces(), 40) << "some pieces went edge-on after 2 s";
    gm.SendConfettis(true);
    EXPECT_EQ(ShownPieces(), 40);
    // Piece 39 sinks 40 x 1.38 = 55.2 units in the next second; a second fall would double that.
    const float y = gm.rectConfettis[39]->rect().anchoredPosition.y;
    RunSeconds(1);
    EXPECT_NEAR(gm.rectConfettis[39]->rect().anchoredPosition.y, y - 40 * 1.38f, 0.5f) << "one fall moves it";
    // Now 9.5 s after the first send but 5.5 s after the second, so only a restarted count still
    // has the shower going.
    RunSeconds(4.5f);
    EXPECT_TRUE(gm.sendingConfettis) << "the 6 s count started again";
}

TEST_F(Confetti, ASendInTheFrameAShowerStoppedKeepsItsFallGoing) {
    PrepareStore();
    GameManager& gm = StartGame();
    gm.SendConfettis(true);
    // The frame limit keeps the test from hanging if the flag never drops; the assertion below
    // then fails.
    for (int i = 0; i < 1000 && gm.sendingConfettis; ++i) RunFrames(1);
    ASSERT_FALSE(gm.sendingConfettis);
    ASSERT_TRUE(gm.confettiCo) << "the fall ends only in the next frame";
    gm.SendConfettis(false);
    // Long enough for the old fall to have ended, had the new send not kept it alive.
    RunSeconds(1);
    EXPECT_TRUE(gm.confettiCo);
    EXPECT_EQ(ShownPieces(), 40);
}

TEST_F(Confetti, ThePiecesFlipFirstPieceZeroTowardsMinusOne) {
    PrepareStore();
    GameManager& gm = StartGame();
    // A lasting shower, since a praise one would hide its pieces within the 10 s below.
    gm.SendConfettis(false);
    const float s0 = gm.rectConfettis[0]->rect().scale.x;
    const float s1 = gm.rectConfettis[1]->rect().scale.x;
    RunFrames(1);
    EXPECT_LT(gm.rectConfettis[0]->rect().scale.x, s0);
    EXPECT_GT(gm.rectConfettis[1]->rect().scale.x, s1);
    RunSeconds(10);
    for (SceneObject* piece : gm.rectConfettis) {
        // Scale swings between 1 and -1, passing 0 when a piece is edge-on; the 0.05 leaves room
        // for a step beyond the turning point.
        EXPECT_GE(piece->rect().scale.x, -1.05f);
        EXPECT_LE(piece->rect().scale.x, 1.05f);
    }
}

}  // namespace
