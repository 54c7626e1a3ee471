// How a held piece looks beyond the drag itself: a shadow under each of its blocks, following them
// in the frame they move, and a mark on each cell the drop would fill, exactly where the drag tints.

#include <vector>

#include "GameSceneFixture.h"

namespace {
std::vector<SceneObject*> Shown(const char* layer) {
    std::vector<SceneObject*> shown;
    SceneObject* holder = SceneManager::active().Find(layer);
    EXPECT_NE(holder, nullptr) << layer;
    if (!holder) return shown;
    for (std::size_t i = 0; i < holder->childCount(); ++i)
        if (holder->child(i).activeInHierarchy()) shown.push_back(&holder->child(i));
    return shown;
}

Vec2 Centre(const SceneObject& object) {
    return object.LocalToScreen((Vec2{0.5f, 0.5f} - object.rect().pivot) * object.size());
}

void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}
}  // namespace

TEST_F(GameSceneTest, EachHeldBlockCastsAShadowDownAndRightOfItInTheFrameItMoves) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, -1, 18}));
    GameManager& gm = StartGame();
    EXPECT_TRUE(Shown("heldShadow").empty()) << "nothing held, no shadow";

    Press(SlotCentrePixels(2));
    MoveTo(gm.UIToPixelVector2({0, -150}));  // mid-lift: the piece is still growing towards scale 1
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<SceneObject*> shadows = Shown("heldShadow");
        ASSERT_EQ(shadows.size(), 4u) << "one for each block of the square";
        const float scale = gm.touchedPiece->ScreenScale().x;
        for (std::size_t i = 0; i < shadows.size(); ++i) {
            const SceneObject& block = *gm.liftedBlocks[i + 1];
            const Vec2 fromBlock = Centre(*shadows[i]) - Centre(block);
            EXPECT_GT(fromBlock.x, 0) << "to the right";
            EXPECT_LT(fromBlock.y, 0) << "and below";
            EXPECT_NEAR(fromBlock.y, -13 * scale, 0.01f) << "as far as the piece's scale carries it";
            EXPECT_GT(shadows[i]->size().x, block.size().x * block.ScreenScale().x) << "its blur reaches past the block";
        }
        MoveTo(gm.UIToPixelVector2({20.0f * static_cast<float>(frame), -150}));
    }
    // Drawn under the piece: the shadows' layer comes before the piece in the drag layer.
    EXPECT_LT(SceneManager::active().Find("heldShadow")->siblingIndex(), gm.touchedPiece->siblingIndex());

    Release(gm.UIToPixelVector2({40, -150}));
    EXPECT_TRUE(Shown("heldShadow").empty()) << "gone with the drop";
}

TEST_F(GameSceneTest, TheLandingMarksLieOnTheTintedCellsAndNowhereWhenThePieceDoesNotFit) {
    PrepareStore(SavedGameOf(0, {"..........", "..........", "..........", "..........", "..........",
                               "..........", "....1.....", "..........", "..........", ".........."},
                           {4, -1, 18}));
    GameManager& gm = StartGame();
    Press(SlotCentrePixels(2));
    // Over (4..5, 6..7), where a laid block is in the way: no tint, no mark.
    for (int i = 0; i < 20; ++i) MoveTo(gm.UIToPixelVector2({0, -150}));
    EXPECT_EQ(gm.hoveredCellCount, 0);
    EXPECT_TRUE(Shown("landingMarks").empty());

    // One cell to the right, (5..6, 6..7), all free.
    for (int i = 0; i < 5; ++i) MoveTo(gm.UIToPixelVector2({50, -150}));
    const std::vector<SceneObject*> marks = Shown("landingMarks");
    ASSERT_EQ(gm.hoveredCellCount, 4);
    ASSERT_EQ(marks.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const CellCoord cell = gm.hoveredCell[static_cast<std::size_t>(i)];
        const SceneObject& rect = *gm.cellRects[cell.x][cell.y];
        ExpectNear(Centre(*marks[static_cast<std::size_t>(i)]), Centre(rect), "over its cell");
        EXPECT_EQ(marks[static_cast<std::size_t>(i)]->size(), rect.size() * rect.ScreenScale()) << "as large as the cell";
    }

    Release(gm.UIToPixelVector2({50, -150}));
    EXPECT_NE(gm.game.grid[5][6], 0) << "laid where it was marked";
    EXPECT_TRUE(Shown("landingMarks").empty());
}
