// A finger lets go anywhere, not only over cell centres: release points swept over every pixel
// column (and, for pieces more than a block high, every pixel row) of three screens, for every
// piece. Each drop lays the piece whole, in its shape, on exactly the cells the preview tinted in
// the frame before, with every block drawn in its own cell; or it lays nothing and the piece goes
// home with no cell tinted.

#include <cmath>
#include <set>
#include <utility>

#include "BoardGame.h"
#include "GameSceneFixture.h"

namespace {
using CellSet = std::set<std::pair<int, int>>;

// The sanitizers make every frame many times slower; the rounding does not change with them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPixelStride = 7;
#else
constexpr int kPixelStride = 1;
#endif

class DropSweepTest : public GameSceneTest {
protected:
    CellSet TintedCells() const {
        CellSet cells;
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (gm_->cellImgs[x][y]->color == gm_->woodyColor) cells.insert({x, y});
        return cells;
    }

    CellSet FilledCells() const {
        CellSet cells;
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (gm_->game.grid[x][y] != 0) cells.insert({x, y});
        return cells;
    }

    // Whether `cells` is the shape of `id` moved by whole cells.
    static bool IsShapeOf(int id, const CellSet& cells) {
        const ShapeBlocks blocks(BoardGame::Shape(id));
        if (cells.empty() || static_cast<int>(cells.size()) != blocks.count) return false;
        int minX = kBoardSize, minY = kBoardSize;
        for (const auto& [x, y] : cells) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
        }
        for (int i = 0; i < blocks.count; ++i) {
            const CellCoord o = blocks.offsets[static_cast<std::size_t>(i)];
            if (!cells.count({minX + o.x, minY + o.y})) return false;
        }
        return true;
    }

    // Takes the laid blocks away and gives slot 0 its piece again, so the next drop starts alike.
    void PutPieceBack(int id) {
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (SceneObject* block = gm_->gridRect[x][y].get()) {
                    Destroy(*block);
                    gm_->gridRect[x][y].reset();
                }
        gm_->game.grid = {};
        gm_->game.boxHasPiece[0] = true;
        gm_->DisplayPieceInBox(id, 0);
    }

    // One drop of slot 0's piece released with the finger at `finger` (pixels); counts lays.
    void DropAt(int id, Vec2 finger, int& lays, const char* where) {
        RunFrames(1);  // the frame after a release has no touch
        Press(SlotCentrePixels(0));
        MoveTo(finger);
        const CellSet tinted = TintedCells();
        Release(finger);
        const CellSet filled = FilledCells();
        const std::string at = std::string(where) + " piece " + std::to_string(id) + " finger " +
                               std::to_string(finger.x) + "," + std::to_string(finger.y);
        ASSERT_EQ(filled, tinted) << at << ": the preview and the lay differ";
        if (filled.empty()) {
            ASSERT_TRUE(gm_->game.boxHasPiece[0]) << at;
            ASSERT_FALSE(gm_->touchedPiece) << at;
            ASSERT_EQ(gm_->boxes[0]->childCount(), 1u) << at << ": the piece went home";
            return;
        }
        ASSERT_TRUE(IsShapeOf(id, filled)) << at << ": not laid whole in its shape";
        for (const auto& [x, y] : filled) {
            const SceneObject* block = gm_->gridRect[x][y].get();
            ASSERT_NE(block, nullptr) << at << ": no block drawn in " << x << "," << y;
            ASSERT_EQ(block->parent(), gm_->board) << at;
            ASSERT_EQ(block->rect().anchoredPosition, gm_->CellCentre(x, y)) << at;
        }
        ++lays;
        PutPieceBack(id);
    }

    void SweepScreen(int width, int height) {
        for (int id = 0; id < 19; ++id) {
            Restart();
            Screen::SetSize(width, height);
            // Three alike, so that a lay never empties the hand and deals a new one.
            PrepareStore(SavedGameOf(0, kEmptyBoard, {id, id, id}));
            StartGame();
            RunSeconds(0.5f);
            ASSERT_FALSE(gm_->gamePaused);
            const PieceShape& shape = BoardGame::Shape(id);
            // The held piece's centre a fifth of a cell off the board's middle line, so that no
            // row of any shape sits halfway between two cells while the columns are swept (and
            // the other way round).
            const Vec2 offMiddle = Vec2{0.2f, 0.2f} * gm_->cellWidth;
            const Vec2 fingerAtMiddle = offMiddle - gm_->boardPadding - GameManager::kLiftAboveFinger;
            const Vec2 middlePixels = UiSpace::ToPixels(fingerAtMiddle);
            int lays = 0;
            const std::string screen = std::to_string(width) + "x" + std::to_string(height);
            for (int px = 0; px < width; px += kPixelStride) {
                DropAt(id, {static_cast<float>(px), std::round(middlePixels.y)}, lays, screen.c_str());
                if (HasFatalFailure()) return;
            }
            EXPECT_GT(lays, 0) << screen << " piece " << id << " was never laid";
            if (ShapeHeight(shape) == 1) continue;
            for (int py = 0; py < height; py += kPixelStride) {
                DropAt(id, {std::round(middlePixels.x), static_cast<float>(py)}, lays, screen.c_str());
                if (HasFatalFailure()) return;
            }
        }
    }
};
}  // namespace

TEST_F(DropSweepTest, EveryPieceLaysWholeOrNotAtAllAtAPhone) { SweepScreen(1080, 1920); }
TEST_F(DropSweepTest, EveryPieceLaysWholeOrNotAtAllAtATallPhone) { SweepScreen(1440, 3200); }
TEST_F(DropSweepTest, EveryPieceLaysWholeOrNotAtAllAtATablet) { SweepScreen(1536, 2048); }
