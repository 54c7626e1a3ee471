// Play stays frozen while anything holds it: a hand being dealt, a tutorial step, a panel over the
// board, the rate prompt. Each pause lasts its own time, neither shorter nor longer, and one that
// ends never unfreezes the game under another; panels are opened in every frame of a deal.

#include "BackKey.h"
#include "GameSceneFixture.h"

namespace {
class PauseTest : public GameSceneTest {
protected:
    // Seconds after `start` (a frame already run) until the game is playable again, in frames.
    float SecondsPaused(GameManager& gm, float limit = 5) {
        int frames = 0;
        while (gm.gamePaused && frames < static_cast<int>(limit / kFrame)) {
            RunFrames(1);
            ++frames;
        }
        return static_cast<float>(frames) * kFrame;
    }

    void PressBack() {
        BackKey::Queue();
        RunFrames(1);
    }
};
}  // namespace

// Three pieces a tenth of a second apart: the deal holds play for 0.3 s, from the lay on.
TEST_F(PauseTest, ADealHoldsPlayForThreeTenthsOfASecond) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {-1, 4, -1}));
    GameManager& gm = StartGame();
    Drag(1, 0, 0);
    ASSERT_TRUE(gm.gamePaused);
    const float paused = SecondsPaused(gm);
    EXPECT_GT(paused, 0.28f);
    EXPECT_LT(paused, 0.34f);
}

// The pause menu, the statistics panel or the back key, in any frame of a deal: the deal's end
// leaves the panel's pause in place, nothing can be laid under it, and closing it gives play back.
TEST_F(PauseTest, APanelOpenedInAnyFrameOfADealKeepsTheGamePaused) {
    enum class Opener { Menu, Statistics, BackKey };
    for (const Opener opener : {Opener::Menu, Opener::Statistics, Opener::BackKey})
        for (int frame = 0; frame <= 20; ++frame) {
            Restart();
            PrepareStore(SavedGameOf(0, kEmptyBoard, {-1, 4, -1}));
            GameManager& gm = StartGame();
            Drag(1, 0, 0);
            RunFrames(frame);
            const std::string at = "opener " + std::to_string(static_cast<int>(opener)) + " at frame " + std::to_string(frame);
            switch (opener) {
                case Opener::Menu: gm.TogglePauseMenu(); break;
                case Opener::Statistics: gm.ToggleStatContainer(); break;
                case Opener::BackKey: PressBack(); break;
            }
            RunSeconds(1);
            ASSERT_TRUE(gm.gamePaused) << at;
            const BoardGrid before = gm.game.grid;
            Drag(0, 5, 5);
            RunFrames(2);
            EXPECT_EQ(gm.game.grid, before) << at << ": a piece laid under the open panel";

            if (opener == Opener::Statistics) gm.ToggleStatContainer();
            else gm.TogglePauseMenu();
            RunSeconds(0.5f);
            ASSERT_FALSE(gm.gamePaused) << at << ": closing the panel gives play back";
            Drag(0, 5, 5);
            EXPECT_NE(gm.game.grid[5][5], 0) << at;
        }
}

// Each tutorial step holds play for its own time: 0.3 s at the start and after the third and
// fourth moves, 2.3 s after the first two (the board fades out and the next one in).
TEST_F(PauseTest, TutorialStepsHoldPlayForTheirOwnTime) {
    GameManager& gm = StartGame();
    ASSERT_TRUE(gm.game.isOnTutorial);
    const struct {
        int slot, col, row;
        float pause;
    } moves[] = {{-1, 0, 0, 0.3f}, {1, 3, 4, 2.3f}, {1, 4, 6, 2.3f}, {0, 7, 0, 0.3f}, {1, 5, 0, 0.3f}};
    for (const auto& move : moves) {
        if (move.slot >= 0) Drag(move.slot, move.col, move.row);
        const std::string step = "step " + std::to_string(gm.tutorialStep);
        ASSERT_TRUE(gm.gamePaused) << step;
        const float paused = SecondsPaused(gm);
        EXPECT_GT(paused, move.pause - 0.04f) << step;
        EXPECT_LT(paused, move.pause + 0.04f) << step;
    }
}

// The back key 1.6 s after the first guided move opens the menu; the next board comes at 2.3 s
// underneath it, and the second move is not taken until the menu is closed.
TEST_F(PauseTest, TheTutorialsNextBoardDoesNotUnpauseAnOpenMenu) {
    GameManager& gm = StartGame();
    RunSeconds(0.35f);
    Drag(1, 3, 4);
    ASSERT_EQ(gm.tutorialStep, 2);
    RunSeconds(1.6f);
    PressBack();
    RunSeconds(1.5f);
    EXPECT_TRUE(gm.gamePaused) << "the menu still holds the game";
    Drag(1, 4, 6);
    RunFrames(2);
    EXPECT_EQ(gm.tutorialStep, 2) << "the second move was taken under the open menu";
    gm.TogglePauseMenu();
    RunSeconds(0.5f);
    ASSERT_FALSE(gm.gamePaused);
    Drag(1, 4, 6);
    EXPECT_EQ(gm.tutorialStep, 3);
}

// The back key while a piece is held: the piece goes home first and the menu opens; letting go
// under the menu, or after it closes, lays nothing. A held piece is drawn under every panel.
TEST_F(PauseTest, TheBackKeySendsAHeldPieceHomeBeforeTheMenuOpens) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {18, 4, 4}));
    GameManager& gm = StartGame();
    RunSeconds(0.5f);
    const Vec2 over = FingerOver(0, 4, 4);
    Press(SlotCentrePixels(0));
    for (int i = 0; i < 10; ++i) MoveTo(over);
    ASSERT_TRUE(gm.touchedPiece);
    EXPECT_EQ(gm.touchedPiece->parent(), gm.dragLayer);
    for (const char* overlay : {"textPraiseContainer", "pauseContainer", "lostContainer", "statContainer", "container"})
        EXPECT_LT(gm.dragLayer->siblingIndex(), SceneManager::active().Find(overlay)->siblingIndex()) << overlay;
    EXPECT_GT(gm.dragLayer->siblingIndex(), gm.bottomContainer->siblingIndex());

    PressBack();
    EXPECT_FALSE(gm.touchedPiece);
    EXPECT_EQ(gm.boxes[0]->childCount(), 1u) << "the piece is back in its slot";
    EXPECT_TRUE(gm.pauseContainer->activeSelf());
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) EXPECT_NE(gm.cellImgs[x][y]->color, gm.woodyColor) << x << "," << y;
    Release(over);
    RunSeconds(0.5f);
    gm.TogglePauseMenu();
    RunSeconds(0.5f);
    EXPECT_EQ(gm.game.grid, BoardGrid{}) << "nothing was laid";
    EXPECT_TRUE(gm.game.boxHasPiece[0]);
}

// Sent to the background at any moment after the tutorial's last move, before the title comes:
// the finished tutorial's empty board is not kept as a game to come back to.
TEST_F(PauseTest, NoTutorialBoardIsSavedAfterItsEnd) {
    const struct {
        int slot, col, row;
        float after;
    } moves[] = {{1, 3, 4, 2.35f}, {1, 4, 6, 2.35f}, {0, 7, 0, 0.35f}, {1, 5, 0, 0.35f}, {2, 5, 3, 0}};
    for (int tenths = 0; tenths <= 35; tenths += 5) {
        Restart();
        GameManager& gm = StartGame();
        RunSeconds(0.35f);
        for (const auto& move : moves) {
            Drag(move.slot, move.col, move.row);
            RunSeconds(move.after);
        }
        ASSERT_EQ(gm.tutorialStep, 6);
        RunSeconds(static_cast<float>(tenths) / 10);
        SceneHost::ApplicationPause(true);
        EXPECT_FALSE(PrefsStore::HasKey("currentGame")) << tenths / 10.0 << " s after the last move";
        EXPECT_TRUE(PrefsStore::HasKey("tutorial"));
        SceneHost::ApplicationPause(false);
    }
}
