// The flight of a cleared block: its numbers frame by frame, and the flights of a real clear on
// the game scene (the ripple, the hop and fall, the end of each block).

#include <algorithm>

#include "BlockFlight.h"
#include "GameSceneFixture.h"
#include "LineClear.h"
#include "Random.h"

namespace {

struct FlightCase {
    float fps;
    float rise;      // how far above its start the block gets
    int framesAloft; // frames the flight moves the block before it is out of sight
};

TEST(BlockFlight, RisesFallsAndLeavesSightAsFastAsTheFrameRateSays) {
    // The rise is per frame, so the frame rate changes both the hop and the time to fall away.
    for (const FlightCase c : {FlightCase{60, 65, 53}, FlightCase{30, 35, 35}}) {
        BlockFlight flight;
        flight.blockPos = {0, 0};
        const float dt = 1 / c.fps;
        float highest = 0;
        int frames = 0;
        while (flight.Step(dt)) {
            highest = std::max(highest, flight.blockPos.y);
            ++frames;
            ASSERT_LT(frames, 1000);
        }
        EXPECT_NEAR(highest, c.rise, 0.01f) << c.fps << " fps";
        EXPECT_EQ(frames, c.framesAloft) << c.fps << " fps";
        EXPECT_LE(flight.blockPos.y, BlockFlight::kOutOfSightY);
    }
}

TEST(BlockFlight, DriftsAndSpinsPerSecond) {
    BlockFlight flight;
    flight.blockPos = {100, 0};
    flight.angle = 30;
    flight.rot = -600;
    flight.side = 240;
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(flight.Step(1.0f / 60));
    EXPECT_NEAR(flight.blockPos.x, 100 + 240 * 0.5f, 0.01f);
    EXPECT_NEAR(flight.angle, 30 - 600 * 0.5f, 0.01f);
}

TEST(BlockFlight, ABlockAlreadyOutOfSightIsNotMoved) {
    BlockFlight flight;
    flight.blockPos = {5, -600};
    EXPECT_FALSE(flight.Step(1.0f / 60));
    EXPECT_EQ(flight.blockPos, (Vec2{5, -600}));
}

TEST(BlockFlight, EachFlightDrawsItsOwnSpinUpTo800AndDriftUpTo500) {
    Random::Seed(7);
    const BlockFlight a = BlockFlight::Launch({0, 0}, 0);
    const BlockFlight b = BlockFlight::Launch({0, 0}, 0);
    EXPECT_NE(a.rot, b.rot);
    EXPECT_NE(a.side, b.side);
    float widestSpin = 0;
    float widestDrift = 0;
    for (int i = 0; i < 400; ++i) {
        const BlockFlight f = BlockFlight::Launch({0, 0}, 0);
        widestSpin = std::max(widestSpin, std::abs(f.rot));
        widestDrift = std::max(widestDrift, std::abs(f.side));
    }
    EXPECT_GT(widestSpin, 750);
    EXPECT_LE(widestSpin, 800);
    EXPECT_GT(widestDrift, 450);
    EXPECT_LE(widestDrift, 500);
}

// Row 9 full but for (0, 9) and (1, 9); the bar of two (piece 5) completes it.
constexpr Rows kRowNineAlmostFull{"..........", "..........", "..........", "..........", "..........",
                                  "..........", "..........", "..........", "..........", "..33333333"};

class ClearFlights : public GameSceneTest {
protected:
    // The blocks in the air: the children added to the surface they fly on.
    int Flying(std::size_t rootChildrenBefore) const {
        return static_cast<int>(gm_->flightLayer->childCount() - rootChildrenBefore);
    }
};

TEST_F(ClearFlights, TheBlocksOfAClearLeaveTheBoardOneHundredthOfASecondApart) {
    PrepareStore(SavedGameOf(0, kRowNineAlmostFull, {5, 4, 4}));
    GameManager& gm = StartGame();
    const std::size_t before = gm.flightLayer->childCount();
    Drag(0, 0, 9);
    // The drop's frame started the flights; the k-th block waits k x 0.01 s.
    struct Step {
        int framesAfterDrop;
        int flying;
    };
    int frames = 0;
    for (const Step s : {Step{0, 0}, Step{1, 1}, Step{2, 3}, Step{4, 6}, Step{5, 8}, Step{7, 10}, Step{20, 10}}) {
        RunFrames(s.framesAfterDrop - frames);
        frames = s.framesAfterDrop;
        EXPECT_EQ(Flying(before), s.flying) << frames << " frames after the drop";
    }
}

TEST_F(ClearFlights, ABlockHopsFallsOffTheScreenAndIsDestroyed) {
    PrepareStore(SavedGameOf(0, kRowNineAlmostFull, {5, 4, 4}));
    GameManager& gm = StartGame();
    const Ref<SceneObject> last = gm.gridRect[9][9];  // the last of the row to go: 0.10 s
    const Vec2 start = last->ScreenPosition();
    Drag(0, 0, 9);
    RunFrames(6);  // its delay is over in this frame
    ASSERT_TRUE(last);
    EXPECT_EQ(last->parent(), gm.flightLayer);
    // Over the board, its frame and the hand, under the praise banner and every panel.
    const SceneObject& layer = *gm.flightLayer;
    ASSERT_EQ(layer.parent(), gm.board->parent());
    for (const char* under : {"boardFrame", "bottomContainer"})
        EXPECT_GT(layer.siblingIndex(), SceneManager::active().Find(under)->siblingIndex()) << under;
    for (const char* overlay : {"textPraiseContainer", "pauseContainer", "lostContainer", "statContainer", "container"})
        EXPECT_LT(layer.siblingIndex(), SceneManager::active().Find(overlay)->siblingIndex()) << overlay;
    EXPECT_NEAR(last->rect().anchoredPosition.y, start.y + 10, 0.5f) << "the first step, in its first frame";

    float highest = last->rect().anchoredPosition.y;
    int aloft = 1;
    std::vector<float> angles;
    while (last && aloft < 200) {
        highest = std::max(highest, last->rect().anchoredPosition.y);
        angles.push_back(last->rect().rotation);
        RunFrames(1);
        ++aloft;
    }
    EXPECT_NEAR(highest, start.y + 65, 1.0f) << "the hop";
    // From about y = -200 (row 9) the fall to -600 takes longer than from 0.
    EXPECT_GT(aloft, 40);
    EXPECT_LT(aloft, 53);
    EXPECT_FALSE(last) << "destroyed once out of sight";
    EXPECT_NE(angles.front(), angles.back()) << "it spins";
}

TEST_F(ClearFlights, FlightsOfTwoClearsOverlapAndALaterPieceIsDrawnBelowThem) {
    // Columns 0 and 9 are each one block short; two drops clear them about 0.17 s apart.
    PrepareStore(SavedGameOf(0, {".........3", "1........3", "1........3", "1........3", "1........3",
                               "1........3", "1........3", "1........3", "1........3", "1........."},
                           {4, 4, 4}));
    GameManager& gm = StartGame();
    const std::size_t before = gm.flightLayer->childCount();
    Drag(0, 0, 0);  // a single block completes column 0
    Drag(1, 9, 9);  // and one more completes column 9 while the first column's blocks still fly
    RunFrames(12);
    EXPECT_EQ(Flying(before), 10 + 10) << "both clears' blocks in the air at once";
    Drag(2, 0, 9);  // laid on an emptied cell under the flights
    ASSERT_TRUE(gm.gridRect[0][9]);
    EXPECT_EQ(gm.gridRect[0][9]->parent(), gm.board);
    EXPECT_GT(Flying(before), 0) << "still flying, drawn above the board";
    RunSeconds(2);
    EXPECT_EQ(Flying(before), 0) << "every flight is over";
}

TEST_F(ClearFlights, FlightsEndWithTheirSceneAndNothingTouchesTheirBlocksAfterwards) {
    PrepareStore(SavedGameOf(0, kRowNineAlmostFull, {5, 4, 4}));
    GameManager& gm = StartGame();
    const Ref<SceneObject> flying = gm.gridRect[5][9];
    Drag(0, 0, 9);
    RunFrames(3);
    ASSERT_TRUE(flying);
    gm.NewGame(false);  // back to the title scene, in the background
    RunSeconds(3);
    EXPECT_EQ(SceneManager::active().index(), 1);
    EXPECT_FALSE(flying) << "gone with the game scene";
}

}  // namespace
