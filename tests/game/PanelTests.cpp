// The pause panel's slide and fade, the one-transition-at-a-time lock, the board's fade, and the
// board refusing play while a panel is open, all through the real frame loop.

#include "GameSceneFixture.h"
#include "SoundManager.h"
#include "platform/TraceCapture.h"

namespace {
class PanelTest : public GameSceneTest {
protected:
    GameManager& StartPlaying() {
        PrepareStore();
        return StartGame();
    }

    static void RunFramesOf(float dt, int count) {
        for (int i = 0; i < count; ++i) SceneHost::RunFrame(dt);
    }

    static std::size_t Wooshes(const TraceCapture& trace) {
        std::size_t count = 0;
        for (const Json& sound : trace.events("sound")) count += sound.value("name", "") == "woosh";
        return count;
    }
};

// A look at one frame of a transition: where the body is, how opaque the panel is, and the flags.
struct PanelFrame {
    int framesAfterPress;
    float t;  // the slide's parameter this frame's placement used
    bool animating;
    bool paused;
    bool shown;
};
}  // namespace

TEST_F(PanelTest, PauseMenuSlidesInFromTheRightAndOutToTheLeftInAThirdOfASecond) {
    GameManager& gm = StartPlaying();
    RunFrames(40);  // the first hand is dealt
    SceneObject& body = *gm.pauseBody;
    const FadeGroup& fade = *gm.pauseContainer->fade();

    // At 60 frames a second t grows by 0.05 a frame: 20 steps, the last frame clears the lock.
    const PanelFrame opening[] = {
        {0, 0.0f, true, true, true},    {1, 0.05f, true, true, true},  {5, 0.25f, true, true, true},
        {10, 0.5f, true, true, true},   {19, 0.95f, true, true, true}, {21, 1.0f, false, true, true},
        {40, 1.0f, false, true, true},
    };
    gm.TogglePauseMenu();
    int ran = 0;
    for (const PanelFrame& f : opening) {
        RunFrames(f.framesAfterPress - ran);
        ran = f.framesAfterPress;
        SCOPED_TRACE("opening, frame " + std::to_string(f.framesAfterPress));
        const float x = f.animating ? 600 - 600 * gm.bounceCurve.Evaluate(f.t) : 0;
        EXPECT_NEAR(body.rect().anchoredPosition.x, x, 1e-3f);
        EXPECT_EQ(body.rect().anchoredPosition.y, 0);
        EXPECT_NEAR(fade.alpha, f.t, 1e-4f);
        EXPECT_EQ(gm.containerAnimation, f.animating);
        EXPECT_EQ(static_cast<bool>(gm.gamePaused), f.paused);
        EXPECT_EQ(gm.pauseContainer->activeSelf(), f.shown);
    }

    const PanelFrame closing[] = {
        {0, 1.0f, true, true, true},    {5, 0.75f, true, true, true},  {10, 0.5f, true, true, true},
        {19, 0.05f, true, true, true},  {21, 0.0f, false, false, false},
    };
    gm.TogglePauseMenu();
    ran = 0;
    for (const PanelFrame& f : closing) {
        RunFrames(f.framesAfterPress - ran);
        ran = f.framesAfterPress;
        SCOPED_TRACE("closing, frame " + std::to_string(f.framesAfterPress));
        if (f.animating) {
            EXPECT_NEAR(body.rect().anchoredPosition.x, -600 * gm.bounceCurve.Evaluate(1 - f.t), 1e-3f);
            EXPECT_NEAR(fade.alpha, f.t, 1e-4f);
        }
        EXPECT_EQ(gm.containerAnimation, f.animating);
        EXPECT_EQ(static_cast<bool>(gm.gamePaused), f.paused);
        EXPECT_EQ(gm.pauseContainer->activeSelf(), f.shown);
    }
    // The body stays where the closing left it; the next opening places it again from its first frame.
    EXPECT_LT(body.rect().anchoredPosition.x, -500);
    gm.TogglePauseMenu();
    EXPECT_NEAR(body.rect().anchoredPosition.x, 600, 1e-3f);
}

TEST_F(PanelTest, ATransitionLastsAThirdOfASecondAtAnyFrameRate) {
    struct Case {
        float dt;
        int lastAnimatingFrame;  // frames after the press
        int firstDoneFrame;
    };
    // The step of a frame is three times its duration; 1/24 s steps by exactly 1/8, so the eighth
    // frame ends it. At 1/60 s the twentieth step lands on 1 give or take rounding: it may go either way.
    for (const Case c : {Case{1.0f / 60, 19, 21}, Case{1.0f / 24, 7, 8}, Case{0.1f, 3, 4}}) {
        Restart();
        GameManager& gm = StartPlaying();
        // The whole run at one frame rate: the press's own step uses the duration of its frame.
        RunFramesOf(c.dt, 40);
        SCOPED_TRACE("dt " + std::to_string(c.dt));
        gm.TogglePauseMenu();
        RunFramesOf(c.dt, c.lastAnimatingFrame);
        EXPECT_TRUE(gm.containerAnimation);
        RunFramesOf(c.dt, c.firstDoneFrame - c.lastAnimatingFrame);
        EXPECT_FALSE(gm.containerAnimation);
        EXPECT_EQ(gm.pauseBody->rect().anchoredPosition.x, 0);
        EXPECT_EQ(gm.pauseContainer->fade()->alpha, 1);
    }
}

TEST_F(PanelTest, PressesDuringATransitionAreIgnoredAndPlayNothing) {
    GameManager& gm = StartPlaying();
    RunFrames(40);
    TraceCapture trace;
    gm.TogglePauseMenu();
    RunFrames(5);
    gm.TogglePauseMenu();  // still opening: ignored
    gm.ToggleStatContainer();
    EXPECT_EQ(Wooshes(trace), 1u);
    EXPECT_FALSE(gm.statContainer->activeSelf());
    RunFrames(20);
    EXPECT_TRUE(gm.pauseContainer->activeSelf());
    EXPECT_FALSE(gm.containerAnimation);

    gm.TogglePauseMenu();  // open: closes it
    EXPECT_EQ(Wooshes(trace), 2u);
    RunFrames(25);
    EXPECT_FALSE(gm.pauseContainer->activeSelf());
}

TEST_F(PanelTest, OpeningShowsTheSwitchesAsTheyAreBeforeThePanelIsSeen) {
    GameManager& gm = StartPlaying();
    RunFrames(40);
    const std::string soundOn = gm.soundPicture;
    ASSERT_FALSE(soundOn.empty());
    Session().hasSound = false;
    Session().hasMusic = true;
    gm.TogglePauseMenu();
    EXPECT_EQ(gm.soundIcon->picture, gm.noSoundPicture);
    EXPECT_EQ(gm.musicIcon->picture, gm.musicPicture);
    EXPECT_EQ(gm.pauseContainer->fade()->alpha, 0);
}

TEST_F(PanelTest, TheBoardTakesNoPieceWhileAPanelIsOpenOrOpening) {
    GameManager& gm = StartPlaying();
    RunFrames(40);
    ASSERT_TRUE(gm.game.boxHasPiece[0]);
    const BoardGrid before = gm.game.grid;

    gm.TogglePauseMenu();
    Drag(0, 0, 0);  // during the opening
    RunFrames(25);
    Drag(0, 0, 0);  // open
    RunFrames(10);
    EXPECT_EQ(gm.game.grid, before);
    EXPECT_TRUE(gm.game.boxHasPiece[0]);

    gm.ToggleStatContainer();  // the lock is free again, so the other panel could open: it may not
    // play either, and closing it gives the board back.
    RunFrames(25);
    gm.ToggleStatContainer();
    RunFrames(25);
    EXPECT_FALSE(gm.gamePaused) << "closing a panel always gives the board back";
    gm.TogglePauseMenu();
    RunFrames(25);
    EXPECT_FALSE(gm.gamePaused);
    Drag(0, 0, 0);
    RunFrames(10);
    EXPECT_NE(gm.game.grid, before);
    EXPECT_FALSE(gm.game.boxHasPiece[0]);
}

// A panel closed while a hand is being dealt (or a tutorial step runs) leaves that pause alone;
// play goes on when the last pause lets go, in either order.
TEST_F(PanelTest, ClosingAPanelLeavesAnotherPauseInPlace) {
    GameManager& gm = StartPlaying();
    RunFrames(40);
    gm.TogglePauseMenu();
    RunFrames(25);
    gm.gamePaused.Hold(PauseReason::Deal);
    gm.TogglePauseMenu();
    RunFrames(25);
    EXPECT_TRUE(gm.gamePaused) << "the deal still holds the game";
    gm.gamePaused.Release(PauseReason::Deal);
    EXPECT_FALSE(gm.gamePaused);

    gm.TogglePauseMenu();
    RunFrames(2);
    gm.gamePaused.Hold(PauseReason::Deal);
    gm.gamePaused.Release(PauseReason::Deal);
    EXPECT_TRUE(gm.gamePaused) << "the menu still holds the game";
}

TEST_F(PanelTest, TheBoardFadeEndsOnExactlyZeroOrOne) {
    // 0.07 s frames step t by 0.21: the fifth step passes 1, and the end is set exactly.
    struct Case {
        bool show;
        int frames;
        float alpha;
    };
    GameManager& gm = StartPlaying();
    RunFrames(40);
    const FadeGroup& fade = *gm.board->fade();
    RunFramesOf(0.07f, 1);  // the first step uses the duration of the frame it starts in
    for (const Case c : {Case{false, 0, 1.0f}, Case{false, 2, 1 - 0.42f}, Case{false, 5, 0.0f},
                         Case{true, 0, 0.0f}, Case{true, 3, 0.63f}, Case{true, 5, 1.0f}}) {
        SCOPED_TRACE(std::string(c.show ? "show" : "hide") + ", frame " + std::to_string(c.frames));
        SequenceHandle fading = gm.StartSequence(gm.HideShowBoard(c.show));
        RunFramesOf(0.07f, c.frames);
        EXPECT_NEAR(fade.alpha, c.alpha, 1e-5f);
        if (c.frames == 5) {
            EXPECT_EQ(fade.alpha, c.alpha) << "the end is set exactly";
        }
        fading.Stop();
        EXPECT_FALSE(gm.containerAnimation);
    }
}
