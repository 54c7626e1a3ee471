// The tutorial's guides on the real game scene: the finger that shows each move, the blinking
// target cells, and the star burst that the tutorial and big scores play.

#include <algorithm>
#include <cmath>
#include <vector>

#include "GameSceneFixture.h"

namespace {

struct ScriptedMove {
    int slot, col, row;
    std::vector<CellCoord> cells;  // what the move covers
};

const ScriptedMove kScript[] = {
    {1, 3, 4, {{3, 4}, {4, 4}}},
    {1, 4, 6, {{4, 6}, {4, 7}, {5, 7}}},
    {0, 7, 0, {{5, 2}, {6, 2}, {7, 0}, {7, 1}, {7, 2}}},
    {1, 5, 0, {{5, 0}, {6, 0}, {5, 1}, {6, 1}}},
    {2, 5, 3, {{5, 3}, {6, 3}, {7, 3}, {5, 4}, {6, 4}, {7, 4}, {5, 5}, {6, 5}, {7, 5}}},
};

class TutorialGuideTest : public GameSceneTest {
protected:
    // The cell under a point of the root surface, as the drop reads the board.
    CellCoord CellUnder(Vec2 screenPoint) const {
        return gm_->posToCoordinate(gm_->board->ScreenToLocal(screenPoint));
    }
    Vec2 FingerTip() const { return gm_->handTuto->ScreenPosition(); }

    // Board children made from the cell template: the 100 board cells and any highlight cells.
    int CellObjects(bool shownOnly) const {
        int n = 0;
        const std::string& picture = gm_->cellTemplate->image()->picture;
        for (std::size_t i = 0; i < gm_->board->childCount(); ++i) {
            SceneObject& child = gm_->board->child(i);
            if (child.image() && child.image()->picture == picture && !child.destroyed() &&
                (!shownOnly || child.activeSelf()))
                ++n;
        }
        return n;
    }
    // The highlight cells: the newest board children made from the cell template.
    std::vector<SceneObject*> LitCells() const {
        std::vector<SceneObject*> lit;
        const std::size_t n = gm_->board->childCount();
        for (std::size_t i = 0; i < n; ++i) {
            SceneObject& child = gm_->board->child(i);
            if (child.image() == nullptr || child.destroyed()) continue;
            bool own = false;
            for (int x = 0; x < 10; ++x)
                for (int y = 0; y < 10; ++y) own = own || gm_->cellImgs[x][y] == child.image();
            if (!own && child.image()->picture == gm_->cellTemplate->image()->picture) lit.push_back(&child);
        }
        return lit;
    }
};

// At both ends of the supported range of screens the finger starts on the slot of the step's
// piece and its slide ends on a cell that the move covers; it comes back at every step.
TEST_F(TutorialGuideTest, TheFingerLandsOnTheMovesCellsOnEveryScreen) {
    for (const auto& [w, h] : {std::pair{1536, 2048}, std::pair{1080, 2520}, std::pair{1080, 2000}}) {
        Restart();
        Screen::SetSize(w, h);
        GameManager& gm = StartGame();
        for (std::size_t step = 0; step < std::size(kScript); ++step) {
            const ScriptedMove& move = kScript[step];
            const std::string where = std::to_string(w) + "x" + std::to_string(h) + " step " + std::to_string(step + 1);
            ASSERT_TRUE(gm.handTuto->activeInHierarchy()) << where;
            EXPECT_EQ(gm.hasTouchBox(FingerTip()), move.slot) << where << ": the slide starts on the piece's slot";
            RunSeconds(0.3f + 1.2f);  // the first wait, the slide, and into the pause at its end
            const CellCoord under = CellUnder(FingerTip());
            EXPECT_NE(std::find(move.cells.begin(), move.cells.end(), under), move.cells.end())
                << where << ": the finger ends on cell " << under.x << "," << under.y;
            Drag(move.slot, move.col, move.row);
            ASSERT_EQ(gm.tutorialStep, static_cast<int>(step) + 2) << where;
            // After the third and fourth moves the next guide starts at once.
            EXPECT_EQ(gm.handTuto->activeInHierarchy(), step == 2 || step == 3) << where;
            RunSeconds(step < 2 ? 2.05f : 0.05f);  // the next step's guide starts with its board
        }
    }
}

TEST_F(TutorialGuideTest, TheFingerSlidesPausesAndStartsOverUntilAPieceIsLifted) {
    GameManager& gm = StartGame();
    const Vec2 start = FingerTip();
    RunSeconds(0.3f);
    EXPECT_LT(std::fabs(FingerTip().y - start.y), 13) << "no further than one frame's slide after 0.3 s";
    RunSeconds(0.5f);
    const Vec2 halfway = FingerTip();
    RunSeconds(0.55f);
    const Vec2 end = FingerTip();
    EXPECT_NEAR(halfway.x, (start.x + end.x) / 2, 15);
    EXPECT_NEAR(halfway.y, (start.y + end.y) / 2, 15);
    RunSeconds(0.45f);
    EXPECT_EQ(FingerTip(), end) << "it rests 0.6 s at the end of the slide";
    RunSeconds(0.2f);
    EXPECT_LT(FingerTip().y, end.y - 50) << "then it starts over from the slot";

    // Lifted, held still over the board, and sent back: the finger does not come back.
    const Vec2 over = FingerOver(1, 0, 0);
    Press(SlotCentrePixels(1));
    EXPECT_FALSE(gm.handTuto->activeInHierarchy());
    for (int i = 0; i < 30; ++i) MoveTo(over);
    Release(over);
    ASSERT_EQ(gm.tutorialStep, 1) << "the move on (0, 0) is refused";
    RunSeconds(3);
    EXPECT_FALSE(gm.handTuto->activeInHierarchy());
}

TEST_F(TutorialGuideTest, TargetCellsBlinkFromTheThirdStepAndLeaveTheBoardAsItWas) {
    GameManager& gm = StartGame();
    RunSeconds(0.35f);
    Drag(1, 3, 4);
    RunSeconds(2.4f);
    EXPECT_TRUE(LitCells().empty()) << "no highlight in steps 1 and 2";
    Drag(1, 4, 6);
    ASSERT_EQ(gm.tutorialStep, 3);
    EXPECT_TRUE(gm.showingHighlight);
    RunSeconds(2.95f);
    EXPECT_TRUE(LitCells().empty()) << "step 3's cells wait 3 s";
    RunSeconds(0.1f);
    ASSERT_EQ(LitCells().size(), 5u);
    EXPECT_EQ(CellObjects(true), 100) << "five board cells hidden under five new ones";
    for (const SceneObject* cell : LitCells()) {
        const CellCoord c = CellUnder(cell->ScreenPosition());
        EXPECT_NE(std::find(kScript[2].cells.begin(), kScript[2].cells.end(), c), kScript[2].cells.end())
            << c.x << "," << c.y;
        EXPECT_EQ(cell->size(), (Vec2{gm.cellWidth, gm.cellWidth}));
    }
    // Half a second up, half a second down.
    float low = 1, high = 0;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        const float a = LitCells().front()->image()->color.get().a;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.95f);

    Drag(0, 7, 0);
    ASSERT_EQ(gm.tutorialStep, 4);
    RunFrames(1);
    EXPECT_TRUE(LitCells().empty()) << "step 3's cells go with its move";
    EXPECT_EQ(CellObjects(true), 100);
    EXPECT_EQ(CellObjects(false), 100);
    RunSeconds(0.25f);
    EXPECT_TRUE(LitCells().empty());
    RunSeconds(0.1f);
    EXPECT_EQ(LitCells().size(), 4u) << "step 4's cells after 0.3 s";
    EXPECT_EQ(CellObjects(true), 100);
}

TEST_F(TutorialGuideTest, AStarBurstPopsRisesAndShrinksAndHoldsPraiseForItsFirstPart) {
    for (const float scale : {1.0f, 0.5f}) {
        Restart();
        PrepareStore();
        GameManager& gm = StartGame();
        RunSeconds(1);
        SceneObject& group = *gm.starTutorialContainer;
        gm.StartSequence(gm.StarsAnimation(scale));
        EXPECT_TRUE(gm.isPraising);
        EXPECT_TRUE(group.activeInHierarchy());
        float groupBiggest = 0, starBiggest = 0, risen = 0;
        for (int frame = 1; frame < 69; ++frame) {  // up to 1.15 s
            RunFrames(1);
            groupBiggest = std::max(groupBiggest, group.rect().scale.x);
            for (std::size_t i = 0; i < 3; ++i) starBiggest = std::max(starBiggest, group.child(i).rect().scale.x);
            risen = group.rect().anchoredPosition.y;
        }
        EXPECT_TRUE(gm.isPraising) << "scale " << scale;
        EXPECT_GT(groupBiggest, 1.05f) << "the group always pops at full size";
        EXPECT_GT(starBiggest, scale * 1.05f);
        EXPECT_LT(starBiggest, scale * 1.2f);
        EXPECT_GT(risen, 8.5f) << "the group rises 10 units in a second";
        EXPECT_LE(risen, 10.0f);
        RunSeconds(0.1f);
        EXPECT_FALSE(gm.isPraising) << "scale " << scale;
        EXPECT_TRUE(group.activeInHierarchy());
        RunSeconds(0.3f);
        EXPECT_TRUE(group.activeInHierarchy());
        EXPECT_LT(group.rect().scale.x, 0.6f) << "shrinking";
        RunSeconds(0.15f);
        EXPECT_FALSE(group.activeInHierarchy()) << "gone after about 1.6 s";
    }
}

// The stars pop one after the other, 0.1 s apart, each for 0.4 s, even when a second burst
// starts while the first is under way.
TEST_F(TutorialGuideTest, StarPopsLastFourTenthsOfASecondAlsoWhenBurstsOverlap) {
    PrepareStore();
    GameManager& gm = StartGame();
    RunSeconds(1);
    SceneObject& group = *gm.starTutorialContainer;
    SceneObject& left = group.child(0);
    SceneObject& middle = group.child(2);
    gm.StartSequence(gm.StarsAnimation(1));
    RunSeconds(0.05f);
    EXPECT_EQ(left.rect().scale.x, 0) << "the first star waits 0.1 s";
    EXPECT_GT(middle.rect().scale.x, 0);
    RunSeconds(0.25f);
    gm.StartSequence(gm.StarsAnimation(1));
    int framesChanging = 0;
    float last = middle.rect().scale.x;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        if (middle.rect().scale.x != last) ++framesChanging;
        last = middle.rect().scale.x;
    }
    EXPECT_NEAR(framesChanging, 24, 1) << "0.4 s of a pop at 60 frames a second, stepped once a frame";
    RunSeconds(1);
    EXPECT_FALSE(group.activeInHierarchy());
    EXPECT_FALSE(gm.isPraising);
}

// In play a move of 20 points or more bursts the stars at half size, and a game lost by that move
// shows its lose panel only once the burst's first part is over.
TEST_F(TutorialGuideTest, TwentyPointsBurstTheStarsAndTheLosePanelWaitsForThem) {
    for (const int points : {19, 20}) {
        Restart();
        PrepareStore();
        GameManager& gm = StartGame();
        RunSeconds(1);
        gm.ShowPointsAdded(gm.game.AddPointsToScore(points, gm.StoredBests()));
        EXPECT_EQ(gm.isPraising, points >= 20) << points;
        RunSeconds(0.3f);
        if (points >= 20) {
            EXPECT_LT(gm.starTutorialContainer->child(2).rect().scale.x, 0.6f) << "half-size stars";
        }
        gm.Lose();
        RunSeconds(0.6f);
        EXPECT_EQ(gm.lostContainer->activeInHierarchy(), points < 20) << points << ": 0.9 s after the move";
        RunSeconds(0.35f);
        EXPECT_TRUE(gm.lostContainer->activeInHierarchy()) << points;
    }
}

}  // namespace
