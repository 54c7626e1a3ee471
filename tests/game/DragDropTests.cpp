// Play by touch on the real game scene: lifting, the placement preview, laying, sending back,
// the tutorial's accepted moves and the autosave.

#include "GameSceneFixture.h"
#include "InputEngine.h"
#include "PrefsStoreEngine.h"

namespace {

// The cells the preview has tinted.
std::vector<CellCoord> TintedCells(const GameManager& gm) {
    std::vector<CellCoord> tinted;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            if (gm.cellImgs[x][y]->color == gm.woodyColor) tinted.push_back({x, y});
    return tinted;
}
}  // namespace

TEST_F(GameSceneTest, TheWorkedExampleLaysTheSquareWhereTheFingerHoldsIt) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, -1, 18}));
    GameManager& gm = StartGame();
    // The finger at (0, -150) holds the container at (0, 10): its blocks land on (4..5, 6..7).
    const Vec2 finger = gm.UIToPixelVector2({0, -150});
    Press(SlotCentrePixels(2));
    ASSERT_TRUE(gm.touchedPiece);
    EXPECT_EQ(gm.liftedBlockCount, 5);
    for (int i = 0; i < 20; ++i) MoveTo(finger);
    EXPECT_EQ(gm.touchedPiece->rect().anchoredPosition, (Vec2{0, 10}));
    EXPECT_EQ(gm.touchedPiece->rect().scale, (Vec2{1, 1}));
    EXPECT_EQ(TintedCells(gm), (std::vector<CellCoord>{{4, 6}, {4, 7}, {5, 6}, {5, 7}}));

    Release(finger);
    EXPECT_FALSE(gm.touchedPiece);
    for (CellCoord c : {CellCoord{4, 6}, CellCoord{5, 6}, CellCoord{4, 7}, CellCoord{5, 7}}) {
        EXPECT_EQ(gm.game.grid[c.x][c.y], 1) << c.x << "," << c.y;  // id 18: colour 18 mod 6 + 1
        ASSERT_TRUE(gm.gridRect[c.x][c.y]);
        EXPECT_EQ(gm.gridRect[c.x][c.y]->parent(), gm.board);
        EXPECT_EQ(gm.gridRect[c.x][c.y]->rect().anchoredPosition, gm.CellCentre(c.x, c.y));
    }
    EXPECT_TRUE(TintedCells(gm).empty()) << "the preview is cleared on the drop";
    EXPECT_FALSE(gm.game.boxHasPiece[2]);
    EXPECT_EQ(gm.boxes[2]->childCount(), 0u);
    EXPECT_EQ(gm.game.currentScore, 5) << "four blocks + 1";
    RunSeconds(0.3f);
    EXPECT_EQ(TextOf("currentScoreText"), "5") << "counted up to the score";
}

TEST_F(GameSceneTest, AfterADropTheBlocksAreDrawnColumnByColumnEachAfterTheOneBelowIt) {
    // Blocks are taller than a cell, so the drawing order decides which of two neighbours shows in
    // front. The block laid on (0, 6) goes between the restored (0, 8) and (0, 5), not last.
    PrepareStore(SavedGameOf(0, {".1........", "..........", "..........", "..........", "..........",
                               "1.........", "..........", "..........", "1.........", ".1........"},
                           {4, -1, -1}));
    GameManager& gm = StartGame();
    Drag(0, 0, 6);
    ASSERT_NE(gm.game.grid[0][6], 0);

    std::vector<CellCoord> drawn;
    for (std::size_t i = 0; i < gm.board->childCount(); ++i)
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (gm.gridRect[x][y].get() == &gm.board->child(i)) drawn.push_back({x, y});
    EXPECT_EQ(drawn, (std::vector<CellCoord>{{0, 8}, {0, 6}, {0, 5}, {1, 9}, {1, 0}}));
}

TEST_F(GameSceneTest, ThePreviewTintsOnlyWhereTheWholePieceFits) {
    PrepareStore(SavedGameOf(0, {"..........", "..........", "..1.......", "..........", "..........",
                               "..........", "..........", "..........", "..........", ".........."},
                           {4, -1, -1}));
    GameManager& gm = StartGame();
    const Vec2 overTaken = FingerOver(0, 2, 2);
    const Vec2 overFree = FingerOver(0, 3, 2);
    const Vec2 overNext = FingerOver(0, 4, 2);

    Press(SlotCentrePixels(0));
    for (int i = 0; i < 12; ++i) MoveTo(overTaken);
    EXPECT_TRUE(TintedCells(gm).empty());
    EXPECT_FALSE(gm.canLayHere);
    MoveTo(overFree);
    EXPECT_EQ(TintedCells(gm), (std::vector<CellCoord>{{3, 2}}));
    MoveTo(overNext);
    EXPECT_EQ(TintedCells(gm), (std::vector<CellCoord>{{4, 2}})) << "the cell tinted before has its colour back";
    MoveTo(overTaken);
    EXPECT_TRUE(TintedCells(gm).empty());

    // Released over the taken cell: back in its slot, at once, still there to be picked up.
    Release(overTaken);
    EXPECT_FALSE(gm.touchedPiece);
    EXPECT_TRUE(gm.game.boxHasPiece[0]);
    ASSERT_EQ(gm.boxes[0]->childCount(), 1u);
    const SceneObject& piece = gm.boxes[0]->child(0);
    EXPECT_EQ(piece.rect().anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(piece.rect().scale, (Vec2{gm.ratioBlock, gm.ratioBlock}));
    EXPECT_EQ(gm.game.grid[3][2], 0);
    EXPECT_EQ(gm.game.currentScore, 0);
}

TEST_F(GameSceneTest, APieceReleasedInTheFrameAfterItsPickUpGoesBack) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, 8, 17}));
    GameManager& gm = StartGame();
    for (int slot = 0; slot < 3; ++slot) {
        Press(SlotCentrePixels(slot));
        ASSERT_TRUE(gm.touchedPiece) << "slot " << slot;
        // 160 units above a finger in the middle of the slot is below the board.
        Release(SlotCentrePixels(slot));
        RunFrames(1);  // the frame after a release has no touch
        EXPECT_TRUE(gm.game.boxHasPiece[static_cast<std::size_t>(slot)]) << "slot " << slot;
        EXPECT_EQ(gm.boxes[static_cast<std::size_t>(slot)]->childCount(), 1u) << "slot " << slot;
    }
    EXPECT_EQ(gm.game.currentScore, 0);
}

TEST_F(GameSceneTest, TouchesOutsideTheSlotsOrOnAnEmptySlotDragNothing) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, -1, 4}));
    GameManager& gm = StartGame();
    for (Vec2 where : {SlotCentrePixels(1), gm.UIToPixelVector2({0, 0}), gm.UIToPixelVector2({0, -480})}) {
        Press(where);
        EXPECT_FALSE(gm.touchedPiece);
        MoveTo(gm.UIToPixelVector2({0, -100}));
        Release(gm.UIToPixelVector2({0, -100}));
    }
    EXPECT_EQ(gm.game.currentScore, 0);
}

TEST_F(GameSceneTest, ACancelledTouchDropsThePieceOnlyWhenNoTouchIsLeft) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, -1, -1}));
    GameManager& gm = StartGame();
    const Vec2 over = FingerOver(0, 6, 1);
    Press(SlotCentrePixels(0));
    for (int i = 0; i < 12; ++i) MoveTo(over);
    Input::QueueCancel();
    RunFrames(1);
    EXPECT_TRUE(gm.touchedPiece) << "a cancel is not a release";
    EXPECT_EQ(gm.game.grid[6][1], 0);
    RunFrames(1);
    EXPECT_FALSE(gm.touchedPiece);
    EXPECT_EQ(gm.game.grid[6][1], 5) << "dropped at the last target";
}

TEST_F(GameSceneTest, LayingScoresTheBlocksPlusOneThenTheLines) {
    // Row 9 is full but for two cells; column 0 full but for row 9.
    PrepareStore(SavedGameOf(10, {"1.........", "1.........", "1.........", "1.........", "1.........",
                                "1.........", "1.........", "1.........", "1.........", "..22222222"},
                           {5, 4, 4}));
    GameManager& gm = StartGame();
    Drag(0, 0, 9);  // the bar of two fills (0, 9) and (1, 9): row 9 and column 0 are full
    EXPECT_EQ(gm.game.currentScore, 10 + 3 + 10 + 20);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(gm.game.grid[0][i], 0);
        EXPECT_EQ(gm.game.grid[i][9], 0);
        EXPECT_FALSE(gm.gridRect[0][i]);
    }
    RunSeconds(2);  // the counter and the flights are over
    EXPECT_EQ(gm.board->childCount(), 100u) << "every cleared block has left the board";
    EXPECT_EQ(TextOf("currentScoreText"), "43");

    Drag(1, 5, 5);  // a single block clears nothing
    EXPECT_EQ(gm.game.currentScore, 45);
    EXPECT_EQ(gm.game.grid[5][5], 5);  // id 4: colour 4 mod 6 + 1
}

TEST_F(GameSceneTest, LayingTheLastPieceDealsBeforeTheLoseTest) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {-1, 4, -1}));
    GameManager& gm = StartGame();
    Drag(1, 0, 0);
    EXPECT_FALSE(gm.gameEnded);
    EXPECT_EQ(gm.game.boxHasPiece, (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(gm.gamePaused) << "dealing";
}

// Only unpaused play counts toward the minute: not a panel holding the game, not the application
// in the background (a desktop window keeps running frames there). The save, when it comes, is on
// disk at once and holds the hand dealt after the laid piece.
TEST_F(GameSceneTest, AutosaveWaitsForTheNextLaidPieceAfterAMinuteOfPlay) {
    struct Case {
        const char* what;
        float played;
        float inBackground;
        float gamePaused;
        bool saved;
    };
    const Case cases[] = {
        {"59 s of play", 59, 0, 0, false},
        {"61 s of play", 61, 0, 0, true},
        {"30 s of play and 40 s in the background", 30, 40, 0, false},
        {"30 s of play and 40 s under a panel", 30, 0, 40, false},
        {"61 s of play around a stay in the background", 61, 40, 0, true},
    };
    for (const Case& c : cases) {
        Restart();
        const std::string before = SavedGameOf(0, kEmptyBoard, {4, -1, -1});
        PrepareStore(before);
        GameManager& gm = StartGame();
        RunSeconds(c.played / 2);
        SceneHost::ApplicationPause(true);
        RunSeconds(c.inBackground);
        SceneHost::ApplicationPause(false);
        gm.gamePaused.Hold(PauseReason::Panel);
        RunSeconds(c.gamePaused);
        gm.gamePaused.Release(PauseReason::Panel);
        RunSeconds(c.played / 2);
        PrefsStore::Flush();
        const std::string onDiskBefore = FileText(PrefsStore::filePath());
        EXPECT_EQ(PrefsStore::GetString("currentGame"), before) << c.what << ": nothing is saved without a move";
        Drag(0, 0, 0);
        EXPECT_EQ(PrefsStore::GetString("currentGame") != before, c.saved) << c.what;
        if (c.saved) {
            const Json saved = Json::parse(PrefsStore::GetString("currentGame"));
            EXPECT_EQ(saved["score"], 2) << c.what;
            EXPECT_EQ(saved["grid"][0][0], 5) << c.what;
            EXPECT_EQ(saved["box"], Json(gm.game.boxPieceId)) << c.what << ": the new hand";
            EXPECT_NE(saved["box"][0], -1) << c.what;
            EXPECT_NE(FileText(PrefsStore::filePath()), onDiskBefore) << c.what << ": flushed";
            EXPECT_NE(JsonRead::Parse(FileText(PrefsStore::filePath())).value("currentGame", ""), before) << c.what;
        }
    }
}

TEST_F(GameSceneTest, TheApplicationPauseSavesAHeldPieceInItsSlotAndAWholeDeal) {
    PrepareStore(SavedGameOf(3, kEmptyBoard, {-1, 6, -1}));
    GameManager& gm = StartGame();
    const Vec2 over = FingerOver(1, 2, 2);
    Press(SlotCentrePixels(1));
    MoveTo(over);
    ASSERT_TRUE(gm.touchedPiece);
    SceneHost::ApplicationPause(true);
    EXPECT_EQ(PrefsStore::GetString("currentGame"),
              R"({"score":3,"grid":[[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"
              R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"
              R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0]],"box":[-1,6,-1]})");

    // Laying the last piece starts a deal; a save in its first frame already holds all three ids.
    SceneHost::ApplicationPause(false);
    for (int i = 0; i < 12; ++i) MoveTo(over);
    Release(over);
    ASSERT_EQ(gm.boxes[1]->childCount(), 0u) << "only the first new piece shows yet";
    SceneHost::ApplicationPause(true);
    const Json saved = Json::parse(PrefsStore::GetString("currentGame"));
    EXPECT_EQ(saved["score"], 7);
    EXPECT_EQ(saved["grid"][2], Json::parse("[0,0,1,1,1,0,0,0,0,0]"));  // id 6: colour 1
    EXPECT_EQ(saved["box"], Json::array({gm.game.boxPieceId[0], gm.game.boxPieceId[1], gm.game.boxPieceId[2]}));
}

TEST_F(GameSceneTest, TheTutorialAcceptsOnlyItsScriptedMoves) {
    GameManager& gm = StartGame();
    RunSeconds(0.35f);
    struct Move {
        int slot, col, row;
        bool accepted;
        float thenWait;
    };
    const Move moves[] = {
        {1, 0, 0, false, 0},     // step 1: the bar fits at (0, 0) but the target is (3, 4)
        {1, 3, 4, true, 2.4f},   // clears row 4; the step-2 board arrives 2.3 s later
        {1, 4, 6, true, 2.4f},   // step 2
        {1, 7, 0, false, 0},     // step 3: the square fits at (7, 0) but must come from the left slot
        {0, 7, 0, true, 0.35f},  // step 3
        {2, 5, 0, false, 0},     // step 4: the right piece is refused
        {1, 5, 0, true, 0.35f},  // step 4
        {2, 5, 3, true, 0},      // step 5: three rows and three columns clear
    };
    int step = 1;
    for (const Move& m : moves) {
        Drag(m.slot, m.col, m.row);
        if (m.accepted) ++step;
        EXPECT_EQ(gm.tutorialStep, step) << "move to " << m.col << "," << m.row << " from slot " << m.slot;
        EXPECT_EQ(gm.game.boxHasPiece[static_cast<std::size_t>(m.slot)], !m.accepted);
        RunSeconds(m.thenWait);
    }
    EXPECT_EQ(gm.game.currentScore, 0) << "no points in the tutorial";
    EXPECT_FALSE(gm.gameEnded);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_EQ(gm.game.grid[x][y], 0);
    EXPECT_EQ(PrefsStore::GetInt("tutorial"), 1);
    EXPECT_FALSE(PrefsStore::HasKey("currentGame"));
    RunSeconds(3.5f);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 1) << "the title scene follows";
}
