// The game controller's creation and scene start, the deal, and how a saved game is restored,
// discarded or refused, on the real game scene.

#include "GameSceneFixture.h"
#include "platform/TraceCapture.h"
#include "InputEngine.h"
#include "PrefsStoreEngine.h"

namespace {
// Gives -1 for an object that is not in the scene, so a misspelt name cannot pass as an empty box.
int ChildCount(const char* name) {
    SceneObject* object = SceneManager::active().Find(name);
    return object ? static_cast<int>(object->childCount()) : -1;
}
}  // namespace

// Both old keys go into the store before StartGame, because the controller reads and converts them
// during the scene's first frame.
TEST_F(GameSceneTest, CreationSetsTheSwitchesAndMovesAnOldBestIntoTheScores) {
    PrepareStore();
    PrefsStore::SetInt("bestScore", 57);
    PrefsStore::SetInt("sound", 0);
    GameManager& gm = StartGame();

    // The default of -1 tells a stored 0 from a key that the start never wrote.
    EXPECT_EQ(PrefsStore::GetInt("music", -1), 0) << "music is off until switched on";
    EXPECT_FALSE(Session().hasMusic);
    EXPECT_FALSE(Session().hasSound);
    EXPECT_FALSE(PrefsStore::HasKey("bestScore"));
    // The migrated best is written as a bare number, and no period entries are made up for it.
    EXPECT_EQ(PrefsStore::GetString("scores"), R"({"alltime":57})");
    EXPECT_EQ(Session().scores.bestAllTimeScore, 57);
    EXPECT_EQ(TextOf("bestScoreText"), "57");
    // The board of this screen: 500 wide at y = 106.
    EXPECT_FLOAT_EQ(gm.boardWidth, 500);
    EXPECT_FLOAT_EQ(gm.cellWidth, 50);
    // The padding is the board's position negated: added to a point on the root surface it gives
    // the point relative to the board's middle, so y = 106 becomes 0.
    EXPECT_EQ(gm.boardPadding, (Vec2{0, -106}));
}

// An old best meeting a newer record: the record's period bests and standings stay, and the
// all-time best is the higher of the two.
TEST_F(GameSceneTest, AnOldBestJoinsAnExistingRecordOnlyWhereItIsHigher) {
    // `record` is the scores text before the start, `stored` the exact text expected after it, and
    // `best` the value the session must then hold.
    struct Case {
        const char* what;
        const char* record;
        const char* stored;
        int best;
    };
    // The old best is 57 in every case. Against 90 the record stays as it was, quotes included;
    // against 40 only the all-time entry becomes the number 57 and the monthly one is kept. An
    // all-time entry without a score, or text that does not parse, has nothing to compare, so 57
    // is taken.
    const Case cases[] = {
        {"higher record", R"({"alltime":"90","daily":{"score":"12","date":"2026-12-23"}})",
         R"({"alltime":"90","daily":{"score":"12","date":"2026-12-23"}})", 90},
        {"lower record", R"({"alltime":"40","monthly":{"score":"40","date":"12"}})",
         R"({"alltime":57,"monthly":{"score":"40","date":"12"}})", 57},
        {"standing only", R"({"alltime":{"rank":5,"top":3}})", R"({"alltime":57})", 57},
        {"unreadable record", "not json", R"({"alltime":57})", 57},
    };
    for (const Case& c : cases) {
        // Each case gets a new data folder and session, so no scores are left over from the case
        // before.
        Restart();
        PrepareStore();
        PrefsStore::SetString("scores", c.record);
        PrefsStore::SetInt("bestScore", 57);
        StartGame();
        // The old key goes even when the record wins; otherwise it would be merged again at every
        // start.
        EXPECT_FALSE(PrefsStore::HasKey("bestScore")) << c.what;
        EXPECT_EQ(PrefsStore::GetString("scores"), c.stored) << c.what;
        EXPECT_EQ(Session().scores.bestAllTimeScore, c.best) << c.what;
    }
}

// A saved game deleted for good is gone from the disk at once: a kill right after a new game or
// the tutorial's end must not bring the old game (or the tutorial) back at the next launch.
TEST_F(GameSceneTest, KeysDeletedForGoodReachTheDiskAtOnce) {
    // On an empty board the hand can be laid, so the start keeps this record instead of discarding
    // it.
    const std::string saved = SavedGameText({5, BoardGrid{}, {1, 2, 3}});
    struct Case {
        const char* what;
        void (*act)(GameManager&);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in `act`.
    const Case cases[] = {
        {"new game from the pause menu", [](GameManager& gm) { gm.NewGame(true); }},
        {"new game after a loss", [](GameManager& gm) { gm.NewGame(false); }},
        {"end of the tutorial", [](GameManager& gm) { gm.EndTutorial(); }},
    };
    for (const Case& c : cases) {
        Restart();
        PrepareStore(saved);
        GameManager& gm = StartGame();
        // Puts the record on disk first, so that its absence later is the work of `act` and not of
        // a write that never happened.
        PrefsStore::Flush();
        ASSERT_TRUE(JsonRead::Parse(FileText(PrefsStore::filePath())).contains("currentGame")) << c.what;
        c.act(gm);
        // There is no Flush here on purpose: FileText only waits for writes already under way, so
        // the deletion has to have asked for its own.
        const Json onDisk = JsonRead::Parse(FileText(PrefsStore::filePath()));
        // Without this check a missing or broken file would pass too, as it contains no saved game
        // either.
        ASSERT_TRUE(onDisk.is_object()) << c.what;
        EXPECT_FALSE(onDisk.contains("currentGame")) << c.what;
        // The tutorial mark must survive the deletion, or the next launch would start the tutorial
        // again.
        EXPECT_EQ(onDisk.value("tutorial", 0), 1) << c.what;
    }
}

// Over 200 deals every one of the 19 shapes turns up in every slot (with a fair draw the chance
// that one does not is below 1e-4), so a deal that can never give some id is caught.
// The sound and music switches are the player's own choice: on disk as soon as they are flipped.
TEST_F(GameSceneTest, TheSwitchesReachTheDiskAtOnce) {
    PrepareStore();
    StartGame();
    // Settles the writes of the start, so the values read below can only reach the file through
    // the switches themselves.
    PrefsStore::Flush();
    // With nothing stored, sound starts on and music off, so one flip of each leaves 0 for sound
    // and 1 for music. The default of -1 would show a key that is missing from the file.
    ASSERT_TRUE(SceneManager::active().InvokeHandler("ToggleSound"));
    EXPECT_EQ(JsonRead::Parse(FileText(PrefsStore::filePath())).value("sound", -1), 0);
    ASSERT_TRUE(SceneManager::active().InvokeHandler("ToggleMusic"));
    EXPECT_EQ(JsonRead::Parse(FileText(PrefsStore::filePath())).value("music", -1), 1);
}

// A checkerboard whose top-left cell has the first colour.
TEST_F(GameSceneTest, TheBoardIsACheckerboardStartingWithTheFirstColour) {
    PrepareStore();
    GameManager& gm = StartGame();
    // With two equal colours the loop below would pass on a plain board.
    ASSERT_NE(gm.baseColorCell[0], gm.baseColorCell[1]);
    // The parity of x + y picks the colour: cell (0, 0) gives 0 and the first colour, cell (3, 4)
    // gives 7 and the second.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(gm.cellImgs[x][y]->color, gm.baseColorCell[static_cast<std::size_t>((x + y) % 2)]) << x << "," << y;
}

// The one frame run by StartGame already draws the three ids and shows the first piece; the other
// two follow while the game is paused.
TEST_F(GameSceneTest, AFreshGameDealsThreePiecesATenthOfASecondApart) {
    PrepareStore();
    GameManager& gm = StartGame();
    EXPECT_TRUE(Session().gameHasStarted);
    // All three ids are drawn at once, before the second and third pieces show.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(gm.game.boxHasPiece[slot]);
        EXPECT_GE(gm.game.boxPieceId[slot], 0);
        // Valid ids run from 0 to 18, one for each of the 19 shapes.
        EXPECT_LT(gm.game.boxPieceId[slot], 19);
    }
    EXPECT_EQ(ChildCount("box0"), 1);
    EXPECT_EQ(ChildCount("box1"), 0);
    EXPECT_TRUE(gm.gamePaused);

    // A touch that begins during the deal picks nothing up, even when it is still held afterwards.
    Input::QueueDown(SlotCentrePixels(0));
    // RunSeconds rounds to whole frames, here 6 of 1/60 second. The first of them delivers the
    // touch queued above, while the deal still pauses the game.
    RunSeconds(0.1f);
    EXPECT_EQ(ChildCount("box1"), 1);
    EXPECT_EQ(ChildCount("box2"), 0);
    RunSeconds(0.1f);
    EXPECT_EQ(ChildCount("box2"), 1);
    // This comes to 7 frames, one more than a tenth of a second, which leaves a frame of slack
    // before the pause must be over.
    RunSeconds(0.12f);
    EXPECT_FALSE(gm.gamePaused);
    // The finger was never lifted, so a pick-up that looked at a held touch instead of a new press
    // would show within these frames.
    RunFrames(3);
    EXPECT_FALSE(gm.touchedPiece);
    EXPECT_EQ(ChildCount("box0"), 1);
}

// Covers the score, title, cells, drawn blocks and hand of a usable record, which must come back
// without a deal.
TEST_F(GameSceneTest, ARestoredGameIsPlayedAsItIs) {
    struct Case {
        int storedBest;
        const char* title;
    };
    // The title changes only when the restored score is above a best of at least 1.
    const Case cases[] = {{30, "Previous Best"}, {42, "Best"}, {0, "Best"}};
    for (const Case& c : cases) {
        Restart();
        // Strings are rows and characters are columns, so the 2 in row 3 at character 4 ends up in
        // grid[4][3]. The bottom row has its gap at column 5 and is therefore not a full line.
        PrepareStore(SavedGameOf(42, {"1.........", "..........", "..........", "....2.....", "..........",
                                    "..........", "..........", "..........", "..........", "66666.6666"},
                               {3, -1, 17}));
        // Has to come after Restart, which begins a fresh session, and before StartGame, which
        // chooses the title. With 42 restored, a best of 30 is beaten, 42 is only equalled, and 0
        // does not count as a best.
        Session().scores.bestAllTimeScore = c.storedBest;
        GameManager& gm = StartGame();

        EXPECT_FALSE(gm.gamePaused) << "no deal";
        EXPECT_EQ(gm.game.currentScore, 42);
        EXPECT_EQ(TextOf("currentScoreText"), "42");
        EXPECT_EQ(TextOf("bestScoreTitle"), c.title) << "best " << c.storedBest;
        EXPECT_EQ(gm.game.grid[0][0], 1);
        EXPECT_EQ(gm.game.grid[4][3], 2);
        EXPECT_EQ(gm.game.grid[5][9], 0);
        EXPECT_EQ(gm.game.grid[9][9], 6);
        // gridRect holds the drawn blocks and has to agree with the numbers in the grid: a block
        // where there is a colour, none where there is 0.
        EXPECT_TRUE(gm.gridRect[4][3]);
        EXPECT_FALSE(gm.gridRect[5][9]);
        // A -1 in the saved hand means an empty slot, so only the outer two slots hold pieces.
        EXPECT_EQ(gm.game.boxHasPiece, (std::array<bool, 3>{true, false, true}));
        EXPECT_EQ(gm.game.boxPieceId[0], 3);
        EXPECT_EQ(gm.game.boxPieceId[2], 17);
        EXPECT_EQ(ChildCount("box0"), 1);
        EXPECT_EQ(ChildCount("box1"), 0);
        EXPECT_TRUE(PrefsStore::HasKey("currentGame"));
    }
}

// Child order on the board is drawing order, so the test compares the children themselves and not
// just their positions.
TEST_F(GameSceneTest, RestoredBlocksAreDrawnColumnByColumnFromTheBottomUp) {
    PrepareStore(SavedGameOf(0, {".........1", "..........", "..........", "..........", "..........",
                               ".....1....", "..........", "..........", "..........", "1........."},
                           {4, 4, 4}));
    GameManager& gm = StartGame();
    SceneObject& board = *gm.board;
    // The 100 background cells come first, which puts the three restored blocks at children 100 to
    // 102.
    ASSERT_EQ(board.childCount(), 103u);
    // Column 0 (its bottom block), then column 5, then column 9: the block of (9, 0) is drawn last.
    EXPECT_EQ(&board.child(100), gm.gridRect[0][9].get());
    EXPECT_EQ(&board.child(101), gm.gridRect[5][5].get());
    EXPECT_EQ(&board.child(102), gm.gridRect[9][0].get());
    // Column 9 lies at -225 + 9 * 50 = 225, and row 0 is the top row at 225.
    EXPECT_EQ(board.child(102).rect().anchoredPosition, (Vec2{225, 225}));
}

// Sorts records into refused and accepted ones, with values on both sides of the limits for
// colours, piece ids and score.
TEST_F(GameSceneTest, UnusableRecordsAreDeletedAndAFreshGameIsDealt) {
    const std::string row = "[0,0,0,0,0,0,0,0,0,0]";
    const std::string rows9 = row + "," + row + "," + row + "," + row + "," + row + "," + row + "," + row + "," +
                              row + "," + row;
    // A valid empty board of ten rows; the cases splice `row` and `rows9` to damage one part at a
    // time.
    const std::string grid = "[" + rows9 + "," + row + "]";
    struct Case {
        std::string what;
        std::string record;
        bool usable;
        int score;
    };
    // The first row must be complete while later ones may be short. Colours end at 6, ids at 18,
    // and -1 is the lowest slot value. A score of 100000000 is accepted and one more is refused.
    // Fractions are cut, not rounded: 12.9 gives 12 and 1.7 gives 1.
    const Case cases[] = {
        {"not JSON", "{\"score\":3,", false, 0},
        {"not an object", "[1,2,3]", false, 0},
        {"no score", R"({"grid":)" + grid + R"(,"box":[1,2,3]})", false, 0},
        {"null score", R"({"score":null,"grid":)" + grid + R"(,"box":[1,2,3]})", false, 0},
        {"nine rows", R"({"score":3,"grid":[)" + rows9 + R"(],"box":[1,2,3]})", false, 0},
        {"short first row", R"({"score":3,"grid":[[0,0,0],)" + rows9 + R"(],"box":[1,2,3]})", false, 0},
        {"grid not a list", R"({"score":3,"grid":{"a":1},"box":[1,2,3]})", false, 0},
        {"two slots", R"({"score":3,"grid":)" + grid + R"(,"box":[1,2]})", false, 0},
        {"no box", R"({"score":3,"grid":)" + grid + "}", false, 0},
        {"colour 7", R"({"score":3,"grid":[[7,0,0,0,0,0,0,0,0,0],)" + rows9 + R"(],"box":[1,2,3]})", false, 0},
        {"negative cell", R"({"score":3,"grid":[[-1,0,0,0,0,0,0,0,0,0],)" + rows9 + R"(],"box":[1,2,3]})", false, 0},
        {"piece 19", R"({"score":3,"grid":)" + grid + R"(,"box":[1,19,3]})", false, 0},
        {"slot -2", R"({"score":3,"grid":)" + grid + R"(,"box":[-2,1,3]})", false, 0},
        {"later rows may be short", R"({"score":3,"grid":[)" + row + R"(,[1,2],[],)" + row + "," + row + "," + row +
                                        "," + row + "," + row + "," + row + "," + row + R"(],"box":[1,2,3]})",
         true, 3},
        {"fractions are cut", R"({"score":12.9,"grid":)" + grid + R"(,"box":[1.7,2,3]})", true, 12},
        {"score at the bound", R"({"score":100000000,"grid":)" + grid + R"(,"box":[1,2,3]})", true, 100000000},
        {"score over the bound", R"({"score":100000001,"grid":)" + grid + R"(,"box":[1,2,3]})", false, 0},
        {"score beyond int", R"({"score":"99999999999999999999","grid":)" + grid + R"(,"box":[1,2,3]})", false, 0},
        {"score 1e10", R"({"score":1e10,"grid":)" + grid + R"(,"box":[1,2,3]})", false, 0},
    };
    for (const Case& c : cases) {
        Restart();
        PrepareStore(c.record);
        GameManager& gm = StartGame();
        // A refused record is deleted during the start, while an accepted one stays in the store.
        EXPECT_EQ(PrefsStore::HasKey("currentGame"), c.usable) << c.what;
        EXPECT_EQ(gm.game.currentScore, c.score) << c.what;
        EXPECT_EQ(static_cast<bool>(gm.gamePaused), !c.usable) << c.what << ": a fresh game starts with a deal";
        // Only a restored hand is known beforehand; after a refusal the ids are drawn at random.
        if (c.usable) {
            EXPECT_EQ(gm.game.boxPieceId, (std::array<int, 3>{1, 2, 3})) << c.what;
        }
    }
}

TEST_F(GameSceneTest, AShortRowRestoresAsEmptyCells) {
    PrepareStore(R"({"score":0,"grid":[[0,0,0,0,0,0,0,0,0,0],[1,2],[],[0,0,0,0,0,0,0,0,0,0],)"
                 R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"
                 R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,5]],"box":[4,-1,-1]})");
    GameManager& gm = StartGame();
    // The outer list holds rows, so [1,2] is row 1 and fills columns 0 and 1. Column 2 is past its
    // end and reads as 0, and the 5 closing the last row shows that later rows do not shift.
    EXPECT_EQ(gm.game.grid[0][1], 1);
    EXPECT_EQ(gm.game.grid[1][1], 2);
    EXPECT_EQ(gm.game.grid[2][1], 0);
    EXPECT_EQ(gm.game.grid[9][9], 5);
    EXPECT_EQ(gm.game.boxHasPiece, (std::array<bool, 3>{true, false, false}));
}

// These records are well formed, so they pass the checks on their format and are discarded only
// because no move is left.
TEST_F(GameSceneTest, ARestoredHandThatCannotBeLaidIsDiscarded) {
    struct Case {
        const char* what;
        std::array<int, 3> box;
    };
    const Case cases[] = {{"three squares on a crowded board", {17, 17, 17}}, {"no piece left", {-1, -1, -1}}};
    for (const Case& c : cases) {
        Restart();
        TraceCapture trace;
        // Blocks stand where row and column are both even. Any 2 by 2 area spans one even row and
        // one even column, so it always holds a block, although 75 of the 100 cells are free.
        PrepareStore(SavedGameOf(77, {"1.1.1.1.1.", "..........", "1.1.1.1.1.", "..........", "1.1.1.1.1.",
                                    "..........", "1.1.1.1.1.", "..........", "1.1.1.1.1.", ".........."},
                               c.box));
        GameManager& gm = StartGame();

        // The capture starts before StartGame, where the hand is judged, and the discard must be
        // logged exactly once.
        EXPECT_EQ(trace.logLines("BUG RARE").size(), 1u) << c.what;
        EXPECT_FALSE(PrefsStore::HasKey("currentGame")) << c.what;
        EXPECT_EQ(gm.game.currentScore, 0) << c.what;
        EXPECT_EQ(TextOf("currentScoreText"), "0") << c.what;
        EXPECT_EQ(gm.board->childCount(), 100u) << c.what << ": only the background cells are left";
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) EXPECT_EQ(gm.game.grid[x][y], 0) << c.what;
        EXPECT_TRUE(gm.gamePaused) << c.what << ": a new hand is being dealt";
        // Runs 21 frames, past the two tenths of a second the second and third pieces need to
        // appear.
        RunSeconds(0.35f);
        for (const char* box : {"box0", "box1", "box2"}) EXPECT_EQ(ChildCount(box), 1) << c.what << " " << box;
    }
}

TEST_F(GameSceneTest, InterstitialOnlyAtTheFirstGameOfTheProcess) {
    TraceCapture trace;
    OrvoManager::Initialize();
    PrepareStore();
    StartGame();
    // Shutting down and loading again without Restart keeps the fixture from starting a fresh
    // session, so this counts as a second game in the same process.
    SceneHost::Shutdown();
    SceneHost::LoadFirstScene();
    RunFrames(1);
    int shown = 0;
    // Host calls without a method fall back to an empty string and count as 0.
    for (const Json& call : trace.events("host")) shown += call.value("method", "") == "ShowInterstitial" ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

// PrepareStore is left out here, so the store has no tutorial mark.
TEST_F(GameSceneTest, WithoutTheTutorialMarkTheTutorialStartsOnItsFirstBoard) {
    GameManager& gm = StartGame();
    EXPECT_TRUE(gm.game.isOnTutorial);
    EXPECT_EQ(gm.tutorialStep, 1);
    EXPECT_TRUE(Session().gameHasStarted);
    // The tutorial board is saved by the first frame already. The comparison is on exact text, so
    // key order and spacing matter as well as values.
    EXPECT_EQ(PrefsStore::GetString("currentGame"),
              R"({"score":0,"grid":[[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"
              R"([0,0,0,0,0,0,0,0,0,0],[3,3,3,0,0,3,3,3,3,3],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"
              R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0]],"box":[-1,5,-1]})");
    // Row 4 is filled except for columns 3 and 4; indexed column first, grid[2][4] is the last
    // block before the gap and grid[3][4] its first empty cell.
    EXPECT_EQ(gm.game.grid[2][4], 3);
    EXPECT_EQ(gm.game.grid[3][4], 0);
    EXPECT_EQ(gm.game.boxHasPiece, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(gm.game.boxPieceId[1], 5);
}
