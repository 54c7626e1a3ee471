// The auto-player: whole games on the real game scene, played through the touch path (press on a
// slot, slide, release over the chosen cell) as fast as frames run, and restarted through the lose
// screen, the restart button and the title's Play button. It keeps its own model of the board and
// the score, searches every place of every hand piece itself, and holds the game to it: no game
// ends while a piece still fits, none goes on when nothing fits, and at each game's end the
// "scores" record on disk holds the best score reached.
//
// ZELTO_AUTOPLAY_GAMES sets the number of games: 50 by default, 1000 for the soak.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "GameSceneFixture.h"
#include "game/BoardModel.h"
#include "Json.h"
#include "PieceGenerator.h"
#include "Random.h"
#include "PrefsStoreEngine.h"

namespace {
using testplay::BoardModel;
using testplay::Placement;

int GamesToPlay() {
    const char* text = std::getenv("ZELTO_AUTOPLAY_GAMES");
    const int games = text ? std::atoi(text) : 0;
    return games > 0 ? games : 50;
}

// The all-time best of the "scores" record in the file on disk; -1 when there is none.
int StoredAllTimeBest(const std::string& fileText) {
    const Json prefs = Json::parse(fileText, nullptr, false);
    if (!prefs.is_object() || !prefs.contains("scores") || !prefs["scores"].is_string()) return -1;
    const Json record = Json::parse(prefs["scores"].get<std::string>(), nullptr, false);
    const Json* allTime = record.is_object() ? JsonRead::Member(record, "alltime") : nullptr;
    return allTime ? JsonRead::Int(allTime) : -1;
}
}  // namespace

class AutoPlayer : public GameSceneTest {
protected:
    // Runs frames until `done` holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }

    // Presses and releases at the middle of a shown object, as a finger would.
    void Tap(const char* name) {
        SceneObject* object = SceneHost::FindShown(name);
        ASSERT_NE(object, nullptr) << name << " is not shown";
        const Vec2 centre = (Vec2{0.5f, 0.5f} - object->rect().pivot) * object->size();
        const Vec2 pixels = UiSpace::ToPixels(object->LocalToScreen(centre));
        Press(pixels);
        Release(pixels);
    }

    std::array<int, 3> Hand() const { return gm_->game.RecordedHand(); }

    // Mostly the move that clears the most lines, sometimes any move: games of varied length.
    Placement Choose(const BoardModel& model, const std::vector<Placement>& placements) {
        if (std::uniform_int_distribution<int>(0, 3)(choice_) == 0)
            return placements[std::uniform_int_distribution<std::size_t>(0, placements.size() - 1)(choice_)];
        std::vector<Placement> best;
        int bestLines = -1;
        for (const Placement& p : placements) {
            const int lines = model.LinesCleared(Shape(Hand()[static_cast<std::size_t>(p.slot)]), p.x, p.y);
            if (lines > bestLines) best.clear();
            if (lines >= bestLines) {
                bestLines = lines;
                best.push_back(p);
            }
        }
        return best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(choice_)];
    }

    static const PieceShape& Shape(int id) { return PieceGenerator::Catalogue()[static_cast<std::size_t>(id)]; }

    // One whole game from its first deal; answers its final score.
    int PlayOneGame(int game) {
        // Every tenth fresh game opens the rate prompt over the deal; four stars close it and keep
        // it coming back.
        const bool prompted = SceneHost::FindShown("ChoseStarRating(4)") != nullptr;
        EXPECT_EQ(prompted, game % 10 == 9) << "game " << game << ": the rate prompt";
        if (prompted) {
            RunSeconds(0.6f);
            Tap("ChoseStarRating(4)");
            Tap("rateBtn");
        }
        EXPECT_TRUE(RunUntil([this] { return !gm_->gamePaused; }, 5)) << "game " << game << ": the first deal";
        BoardModel model(gm_->game.grid);
        EXPECT_TRUE(model.SameAs(BoardGrid{})) << "game " << game << " starts on a used board";
        EXPECT_EQ(gm_->game.currentScore, 0) << "game " << game;
        int score = 0;
        for (int move = 0; !gm_->gameEnded; ++move) {
            const std::vector<Placement> placements = model.Placements(Hand());
            EXPECT_EQ(gm_->game.HasPossibleMove(), !placements.empty()) << "game " << game << " move " << move;
            if (placements.empty()) {
                ADD_FAILURE() << "game " << game << " goes on after move " << move << " with no piece that fits";
                return score;
            }
            const Placement p = Choose(model, placements);
            const PieceShape& shape = Shape(Hand()[static_cast<std::size_t>(p.slot)]);
            const int firstColumn = BoardModel::Blocks(shape).front().x;
            Drag(p.slot, p.x + firstColumn, p.y);
            score += model.Lay(shape, p.x, p.y);
            ++moves_;
            if (!model.SameAs(gm_->game.grid) || gm_->game.currentScore != score) {
                ADD_FAILURE() << "game " << game << " move " << move << ": the board or the score (" << gm_->game.currentScore
                              << ", expected " << score << ") is not what laying slot " << p.slot << " at " << p.x
                              << "," << p.y << " gives";
                return score;
            }
            // The hand the game goes on with: what is left, or the new deal drawn in the same frame.
            const bool fits = !model.Placements(Hand()).empty();
            if (fits == gm_->gameEnded) {
                ADD_FAILURE() << "game " << game << " move " << move
                              << (fits ? ": the game ended while a piece still fits" : ": the game goes on with nothing that fits");
                return score;
            }
            if (!gm_->gameEnded && gm_->gamePaused) {
                EXPECT_TRUE(RunUntil([this] { return !gm_->gamePaused; }, 5)) << "game " << game << ": a deal";
            }
        }
        return score;
    }

    // The lose screen, the final score, the restart button and the title's Play button, by touch.
    void RestartByTouch(int game) {
        ASSERT_TRUE(RunUntil([this] { return gm_->canShowFinalScore; }, 10)) << "game " << game << ": the lose screen";
        Tap("ShowFinalScore");
        RunSeconds(0.6f);
        Tap("restartBtn");
        // The title's first frame hides the Play button that its scene file shows, until its menu is up.
        ASSERT_TRUE(RunUntil([] { return SceneHost::activeSceneIndex() == 1; }, 1)) << "game " << game;
        RunFrames(1);
        ASSERT_TRUE(RunUntil([] { return SceneHost::FindShown("playBtn") != nullptr; }, 10)) << "game " << game;
        RunSeconds(0.4f);  // it pops in from nothing over a third of a second
        Tap("playBtn");
        ASSERT_TRUE(RunUntil([] { return SceneHost::activeSceneIndex() == 2; }, 10)) << "game " << game;
        RunFrames(1);
        SceneObject* holder = SceneManager::active().Find("GameManager");
        ASSERT_NE(holder, nullptr);
        gm_ = holder->GetComponent<GameManager>();
        ASSERT_NE(gm_, nullptr);
    }

    std::mt19937 choice_{20261223};
    int moves_ = 0;
};

TEST_F(AutoPlayer, WholeGamesEndExactlyWhenNothingFitsAndTheRecordKeepsTheBest) {
    Random::Seed(11);
    PrepareStore();
    StartGame();
    const int games = GamesToPlay();
    int best = 0;
    int played = 0;
    for (int game = 0; game < games && !HasFailure(); ++game) {
        const int score = PlayOneGame(game);
        if (HasFailure()) break;
        ++played;
        best = std::max(best, score);
        EXPECT_EQ(StoredAllTimeBest(FileText(PrefsStore::filePath())), best) << "game " << game << " ended at " << score;
        if (game + 1 < games) {
            RestartByTouch(game);
        }
    }
    std::printf("auto-player: %d games, %d moves, best score %d\n", played, moves_, best);
}
