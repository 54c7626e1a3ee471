// The game scene on a screen that changes size while it runs (a resized window, a rotated or
// split phone screen): touches are aimed from where the scene's objects are shown, never from the
// controller's own geometry, so a controller that kept the old layout misses them.

#include <cmath>

#include "GameSceneFixture.h"
#include "platform/EngineFixture.h"
#include "SafeArea.h"
#include "ScreenEngine.h"

namespace {
using Rows = std::array<const char*, 10>;
const Rows kEmpty{"..........", "..........", "..........", "..........", "..........",
                  "..........", "..........", "..........", "..........", ".........."};

SceneObject& ShownObject(const char* name) {
    SceneObject* object = SceneManager::active().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
}

// The pixel under a point of `object`'s rectangle, (0, 0) its bottom-left and (1, 1) its top-right
// corner.
Vec2 PixelsAt(const SceneObject& object, Vec2 fraction) {
    return UiSpace::ToPixels(object.LocalToScreen((fraction - object.rect().pivot) * object.size()));
}

void ExpectHeaderRowsBetweenItsButtons(const char* when) {
    const float left = PixelsAt(ShownObject("pauseBtn"), {1, 0.5f}).x;
    const float right = PixelsAt(ShownObject("statBtn"), {0, 0.5f}).x;
    for (auto [title, number] : {std::pair{"bestScoreTitle", "bestScoreText"}, {"currentScoreTitle", "currentScoreText"}}) {
        EXPECT_GE(PixelsAt(ShownObject(title), {0, 0.5f}).x, left - 0.5f) << when << " " << title;
        EXPECT_LE(PixelsAt(ShownObject(number), {1, 0.5f}).x, right + 0.5f) << when << " " << number;
        EXPECT_LE(PixelsAt(ShownObject(title), {1, 0.5f}).x, PixelsAt(ShownObject(number), {0, 0.5f}).x + 0.5f)
            << when << ": " << number << " stands after its title";
    }
}

// Where cell (col, row) is shown, in board coordinates, from the board's shown size.
Vec2 ShownCellCentre(const SceneObject& board, int col, int row) {
    const float side = board.size().x;
    const float cell = side / 10;
    return {(static_cast<float>(col) + 0.5f) * cell - side / 2, side / 2 - (static_cast<float>(row) + 0.5f) * cell};
}

struct ScreenCase {
    int width, height;
    float boardSide;  // as the scene fits it: within 20-unit margins, at most 500
};
const ScreenCase kResizes[] = {
    {1620, 2000, 500},  // wider: the board reaches its largest side
    {900, 2000, 410},   // narrower: the margins decide
    {2000, 1080, 500},  // turned to landscape
};
}  // namespace

TEST_F(GameSceneTest, TheUiSurfaceFollowsTheScreenFromCreationOn) {
    Screen::SetSize(1080, 1920);
    PrepareStore(SavedGameOf(0, kEmpty, {4, 4, 4}));
    GameManager& gm = StartGame();
    EXPECT_EQ(gm.screenSizeUI, (Vec2{562.5f, 1000}));
    EXPECT_FLOAT_EQ(gm.boardWidth, 500);

    Screen::SetSize(800, 2000);
    RunFrames(1);
    EXPECT_FLOAT_EQ(gm.screenSizeUI.x, 400);
    EXPECT_EQ(gm.screenSizeUI.y, 1000);
    EXPECT_FLOAT_EQ(gm.boardWidth, 360);
    EXPECT_FLOAT_EQ(gm.cellWidth, 36);
}

TEST_F(GameSceneTest, AfterAResizeADragLandsThePieceOnTheCellUnderThePointer) {
    for (const ScreenCase& c : kResizes) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Restart();
        PrepareStore(SavedGameOf(0, kEmpty, {4, 18, 4}));
        GameManager& gm = StartGame();
        Screen::SetSize(c.width, c.height);
        RunFrames(1);

        SceneObject& board = ShownObject("board");
        ASSERT_FLOAT_EQ(board.size().x, c.boardSide);
        // The square's first block (its container's last child) is to land on cell (4, 6).
        SceneObject& piece = gm.boxes[1]->child(0);
        const Vec2 firstBlock = piece.child(piece.childCount() - 1).rect().anchoredPosition;
        const Vec2 finger = board.LocalToScreen(ShownCellCentre(board, 4, 6)) - firstBlock -
                            GameManager::kLiftAboveFinger;
        const Vec2 from = PixelsAt(ShownObject("box1"), {0.5f, 0.5f});
        const Vec2 to = UiSpace::ToPixels(finger);
        Press(from);
        ASSERT_TRUE(gm.touchedPiece) << "the press on the shown slot lifts its piece";
        for (int i = 1; i <= 8; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 8));
        Release(to);

        for (CellCoord cell : {CellCoord{4, 6}, CellCoord{5, 6}, CellCoord{4, 7}, CellCoord{5, 7}}) {
            EXPECT_EQ(gm.game.grid[cell.x][cell.y], 1) << cell.x << ", " << cell.y;
            ASSERT_TRUE(gm.gridRect[cell.x][cell.y]);
            const RectTransform& block = gm.gridRect[cell.x][cell.y]->rect();
            EXPECT_TRUE(Near(block.anchoredPosition, ShownCellCentre(board, cell.x, cell.y)));
            EXPECT_FLOAT_EQ(block.sizeDelta.x, c.boardSide / 10);
        }
        EXPECT_EQ(gm.game.currentScore, 5);
    }
}

TEST_F(GameSceneTest, AfterAResizeEachSlotIsTouchedWhereItIsShown) {
    for (const ScreenCase& c : kResizes) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Restart();
        PrepareStore(SavedGameOf(0, kEmpty, {4, 4, 4}));
        GameManager& gm = StartGame();
        Screen::SetSize(c.width, c.height);
        RunFrames(1);
        // Near every edge of the drawn slot, so a zone shifted or narrowed in either axis misses.
        for (int slot = 0; slot < 3; ++slot)
            for (Vec2 fraction : {Vec2{0.05f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{0.95f, 0.5f}, Vec2{0.5f, 0.03f},
                                  Vec2{0.5f, 0.97f}}) {
                const char* names[] = {"box0", "box1", "box2"};
                const Vec2 at = PixelsAt(ShownObject(names[slot]), fraction);
                Press(at);
                EXPECT_TRUE(gm.touchedPiece) << "slot " << slot << " at " << fraction.x << ", " << fraction.y;
                EXPECT_EQ(gm.checkBoxTouch, slot);
                Release(at);  // released at once, the piece goes back to its slot
                RunFrames(1);  // the frame after a release has no touch
            }
    }
}

TEST_F(GameSceneTest, APieceHeldWhenTheScreenChangesSizeGoesBackToItsSlot) {
    PrepareStore(SavedGameOf(0, kEmpty, {4, -1, 18}));
    GameManager& gm = StartGame();
    const Vec2 overTheBoard = gm.UIToPixelVector2({0, -150});
    Press(SlotCentrePixels(2));
    for (int i = 0; i < 12; ++i) MoveTo(overTheBoard);
    ASSERT_TRUE(gm.touchedPiece);
    ASSERT_FALSE(gm.hoveredCell.empty());

    Screen::SetSize(1620, 2000);
    RunFrames(1);
    EXPECT_FALSE(gm.touchedPiece);
    ASSERT_EQ(gm.boxes[2]->childCount(), 1u);
    const SceneObject& piece = gm.boxes[2]->child(0);
    EXPECT_EQ(piece.rect().anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(piece.rect().scale, (Vec2{gm.ratioBlock, gm.ratioBlock}));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_NE(gm.cellImgs[x][y]->color, gm.woodyColor) << "tint left on " << x << ", " << y;

    // The finger still down drags nothing; lifting it lays nothing.
    for (int i = 0; i < 4; ++i) MoveTo(overTheBoard);
    Release(overTheBoard);
    EXPECT_TRUE(gm.game.boxHasPiece[2]);
    EXPECT_EQ(gm.game.grid[4][6], 0);
    EXPECT_EQ(gm.game.currentScore, 0);
}

TEST_F(GameSceneTest, AResizeRefitsTheBuiltBoardAndTheWaitingPieces) {
    PrepareStore(SavedGameOf(0, {"1.........", "..........", "..........", "..........", "..........",
                               "..........", "..........", "..........", "..........", ".........6"},
                           {18, -1, 4}));
    GameManager& gm = StartGame();
    Screen::SetSize(900, 2000);
    RunFrames(1);

    SceneObject& board = ShownObject("board");
    EXPECT_FLOAT_EQ(gm.boardWidth, 410);
    EXPECT_FLOAT_EQ(gm.cellWidth, 41);
    // The board's first children are its background cells, (0, 0) first.
    EXPECT_TRUE(Near(board.child(0).rect().anchoredPosition, ShownCellCentre(board, 0, 0)));
    EXPECT_TRUE(Near(board.child(0).rect().sizeDelta, {41, 41}));
    for (CellCoord cell : {CellCoord{0, 0}, CellCoord{9, 9}}) {
        ASSERT_TRUE(gm.gridRect[cell.x][cell.y]) << "the saved game was restored";
        const RectTransform& block = gm.gridRect[cell.x][cell.y]->rect();
        EXPECT_TRUE(Near(block.anchoredPosition, ShownCellCentre(board, cell.x, cell.y)));
        EXPECT_TRUE(Near(block.sizeDelta, {41, 41 * 1.15f}));
    }
    // The hand's slots are a third of the narrower hand each; a waiting piece still shows a block
    // at 80 % of a fifth of its slot.
    const float slotWidth = gm.boxes[0]->size().x;
    EXPECT_NEAR(slotWidth, 410.0f / 3, 1e-3f);
    const SceneObject& square = gm.boxes[0]->child(0);
    const SceneObject& block = square.child(0);
    EXPECT_NEAR(block.size().x * square.rect().scale.x, slotWidth / 5 * 0.8f, 1e-3f);
    EXPECT_NEAR(std::abs(block.rect().anchoredPosition.x), 41.0f / 2, 1e-3f) << "blocks one cell apart";
}

// A press and release at the very top of a slot, without moving, must not lay the piece: it is
// held 160 units above the finger, and the layout keeps that point below the board for every
// slot, every piece height and every supported screen, from 3:4 tablets to 9:21 phones.
TEST_F(GameSceneTest, APressAndReleaseAtTheTopOfASlotLaysNothing) {
    struct Screen {
        int width, height;
    };
    struct Piece {
        int id;
        const char* rows;
    };
    for (Screen screen : {Screen{1536, 2048}, Screen{1080, 1920}, Screen{1080, 2520}})
        for (Piece piece : {Piece{4, "one row"}, Piece{3, "two rows"}, Piece{2, "three rows"}})
            for (int slot = 0; slot < 3; ++slot) {
                Restart();
                ::Screen::SetSize(screen.width, screen.height);
                PrepareStore(SavedGameOf(0, kEmpty, {piece.id, piece.id, piece.id}));
                GameManager& gm = StartGame();
                const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                                          piece.rows + ", slot " + std::to_string(slot);
                const std::string box = "box" + std::to_string(slot);
                const Vec2 top = PixelsAt(ShownObject(box.c_str()), {0.5f, 0.995f});
                Press(top);
                ASSERT_TRUE(gm.touchedPiece) << where << ": the press must pick the piece up";
                Release(top);
                EXPECT_TRUE(gm.game.boxHasPiece[static_cast<std::size_t>(slot)]) << where;
                int laid = 0;
                for (int x = 0; x < 10; ++x)
                    for (int y = 0; y < 10; ++y) laid += gm.game.grid[x][y] != 0 ? 1 : 0;
                EXPECT_EQ(laid, 0) << where;
            }
}

// A notch, rounded corners or the gesture bar cover the screen's edges: the header stays below the
// top margin, the hand above the bottom one, both inside the side margins; the board between them
// gives up what the margins take, so a piece lifted from the top of a slot is still held below it;
// and every slot is touched where it is drawn.
TEST_F(GameSceneTest, HeaderAndHandStayInsideTheSafeAreaAndTheSlotsStillWork) {
    struct Case {
        int width, height;
        ::Screen::PixelInsets insets;
    };
    const Case cases[] = {
        {1080, 2520, {140, 90, 0, 0}},  // a tall phone: notch and gesture bar
        {1536, 2048, {60, 40, 0, 0}},   // a tablet's status and navigation bars
        {1080, 1920, {0, 0, 90, 40}},   // rounded corners on the sides only
    };
    for (const Case& c : cases) {
        const ::Screen::PixelInsets in = c.insets;
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", insets " + std::to_string(in.top) +
                     "/" + std::to_string(in.bottom) + "/" + std::to_string(in.left) + "/" + std::to_string(in.right));
        Restart();
        Screen::SetSize(c.width, c.height);
        Screen::SetFixedInsets(in);
        PrepareStore(SavedGameOf(0, kEmpty, {2, 2, 2}));  // three rows high: the tallest lift
        GameManager& gm = StartGame();
        const auto w = static_cast<float>(c.width);
        const auto h = static_cast<float>(c.height);
        const float slack = 0.5f;  // pixels

        const SceneObject& header = ShownObject("topPanel");
        EXPECT_LE(PixelsAt(header, {0.5f, 1}).y, h - static_cast<float>(in.top) + slack);
        EXPECT_GE(PixelsAt(header, {0, 0.5f}).x, static_cast<float>(in.left) - slack);
        EXPECT_LE(PixelsAt(header, {1, 0.5f}).x, w - static_cast<float>(in.right) + slack);
        const SceneObject& board = ShownObject("board");
        EXPECT_LE(PixelsAt(board, {0.5f, 1}).y, PixelsAt(header, {0.5f, 0}).y + slack) << "the board under the header";
        for (const char* name : {"box0", "box1", "box2"}) {
            const SceneObject& box = ShownObject(name);
            EXPECT_GE(PixelsAt(box, {0.5f, 0}).y, static_cast<float>(in.bottom) - slack) << name;
            EXPECT_GE(PixelsAt(box, {0, 0.5f}).x, static_cast<float>(in.left) - slack) << name;
            EXPECT_LE(PixelsAt(box, {1, 0.5f}).x, w - static_cast<float>(in.right) + slack) << name;
        }

        // The controller finds a shown cell's centre where it is shown, in the corners too.
        for (CellCoord cell : {CellCoord{0, 0}, CellCoord{9, 0}, CellCoord{0, 9}, CellCoord{9, 9}}) {
            const Vec2 shown = board.LocalToScreen(ShownCellCentre(board, cell.x, cell.y));
            EXPECT_TRUE(Near(shown + gm.boardPadding, gm.CellCentre(cell.x, cell.y))) << "cell " << cell.x << "," << cell.y;
        }

        for (int slot = 0; slot < 3; ++slot) {
            const char* names[] = {"box0", "box1", "box2"};
            for (Vec2 fraction : {Vec2{0.05f, 0.5f}, Vec2{0.95f, 0.03f}, Vec2{0.5f, 0.995f}}) {
                const Vec2 at = PixelsAt(ShownObject(names[slot]), fraction);
                Press(at);
                ASSERT_TRUE(gm.touchedPiece) << "slot " << slot << " at " << fraction.x << ", " << fraction.y;
                EXPECT_EQ(gm.checkBoxTouch, slot);
                Release(at);
                RunFrames(1);
                EXPECT_TRUE(gm.game.boxHasPiece[static_cast<std::size_t>(slot)]) << "a press and release lays nothing";
            }
        }
    }
}

// The header's rows are laid out between its two buttons again when the screen narrows, so a
// title and score placed for a wide screen do not run under the buttons of a narrow one.
TEST_F(GameSceneTest, AfterAResizeTheHeaderRowsStayBetweenItsButtons) {
    Screen::SetSize(1620, 2000);
    PrepareStore(SavedGameOf(123456, kEmpty, {4, 4, 4}));
    StartGame();
    Screen::SetSize(1080, 2520);
    RunFrames(1);
    ExpectHeaderRowsBetweenItsButtons("in play");
}

// The tutorial places its header as play does: each number beside its title, clear of the buttons.
TEST_F(GameSceneTest, TheTutorialsHeaderRowsStandBetweenItsButtons) {
    StartGame();
    ASSERT_TRUE(gm_->game.isOnTutorial);
    ExpectHeaderRowsBetweenItsButtons("in the tutorial");
}


// A screen too narrow for a board (a sliver of a split screen), or insets that would take the
// board's whole height: the board keeps at least half the screen's width where it can, and once
// the screen is large enough again it is fitted anew and play goes on.
TEST_F(GameSceneTest, AfterASliverOfAScreenTheBoardComesBackAndPlays) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, 4, 4}));
    GameManager& gm = StartGame();
    RunSeconds(0.5f);
    for (const auto& [w, h] : {std::pair{1, 40}, std::pair{40, 1000}, std::pair{1080, 1920}}) {
        Screen::SetSize(w, h);
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(gm.boardWidth, 500);
    const SceneObject& lastCell = gm.board->child(99);
    EXPECT_FLOAT_EQ(lastCell.rect().sizeDelta.x, 50);
    EXPECT_EQ(lastCell.rect().anchoredPosition, gm.CellCentre(9, 9));
    Drag(0, 9, 9);
    EXPECT_NE(gm.game.grid[9][9], 0);
    EXPECT_EQ(gm.gridRect[9][9]->rect().anchoredPosition, gm.CellCentre(9, 9));
    EXPECT_FLOAT_EQ(gm.boxes[1]->child(0).child(0).rect().sizeDelta.x, 50) << "the waiting pieces too";
}

TEST_F(GameSceneTest, InsetsThatWouldTakeTheBoardsHeightLeaveItHalfTheWidth) {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaSource([](int width, int height) {
        return PixelRect{0, 480, static_cast<float>(width), static_cast<float>(height - 960)};
    });
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, 4, 4}));
    GameManager& gm = StartGame();
    RunSeconds(0.5f);
    EXPECT_GE(gm.boardWidth, UiSpace::size().x / 2 - 0.01f);
    Drag(0, 0, 0);
    EXPECT_NE(gm.game.grid[0][0], 0);
    Screen::SetSafeAreaSource(nullptr);
}
