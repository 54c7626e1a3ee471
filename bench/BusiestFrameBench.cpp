// The heaviest frame the game has: a few frames into a six-line clear, with 60 blocks in flight,
// the 40 confetti pieces falling, the praise banner open and the score counting. Measured once as
// the game logic of the frame alone and once drawn into the software renderer at 1080 x 1920;
// beside it the unit scripts/bench.sh divides that frame by: one screen-sized picture, half
// transparent, blended over the whole of the same renderer's screen.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Device.h"
#include "DrawTarget.h"
#include "EngineContext.h"
#include "GameEntry.h"
#include "GameManager.h"
#include "Input.h"
#include "InputEngine.h"
#include "PrefsStore.h"
#include "PrefsStoreEngine.h"
#include "Scene.h"
#include "SceneHost.h"
#include "GameSession.h"
#include "ScreenEngine.h"
#include "Settings.h"
#include "SettingsEngine.h"

namespace {
constexpr float kFrame = 1.0f / 60;
// Frames measured per clear: those in which every flight is in the air.
constexpr int kMeasuredFrames = 16;

// Columns 3..5 and rows 3..5 full but for the 3 x 3 square between them, which clears all six
// (51 blocks, crossings once); the corner blocks fly too, as the rest of a clear a moment before.
BoardGrid SixLinesBarOneSquare() {
    BoardGrid grid{};
    for (int i = 0; i < kBoardSize; ++i)
        for (int j = 3; j <= 5; ++j) {
            grid[j][i] = 2;
            grid[i][j] = 2;
        }
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y) grid[x][y] = 0;
    for (const CellCoord c : {CellCoord{0, 0}, {1, 0}, {0, 1}, {8, 0}, {9, 0}, {9, 1}, {0, 9}, {1, 9}, {9, 9}})
        grid[c.x][c.y] = 4;
    return grid;
}

class BusiestFrame {
public:
    BusiestFrame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelto-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        StartEngine();
    }
    ~BusiestFrame() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A fresh game scene just before the drop that clears six lines and passes the day's best.
    GameManager& Prepare() {
        engine_.reset();
        StartEngine();
        StartFreshSession();
        Session().gameHasStarted = true;
        PrefsStore::SetInt("tutorial", 1);
        PrefsStore::SetString("currentGame", SavedGameText({100, SixLinesBarOneSquare(), {17, 4, 4}}));
        SceneHost::LoadFirstScene();
        SceneHost::RunFrame(kFrame);
        GameManager& gm = *SceneManager::active().Find("GameManager")->GetComponent<GameManager>();
        Session().scores.bestAllTimeScore = Session().scores.bestMonthlyScore = Session().scores.bestWeeklyScore = 100000;
        Session().scores.bestDailyScore = 150;
        for (int i = 0; i < 30; ++i) SceneHost::RunFrame(kFrame);
        return gm;
    }

    // Lays the square, flies the corner blocks with the clear and runs until every flight is up.
    void ClearSixLines(GameManager& gm) {
        Vec2 from, to;
        gm.DragPoints(0, 3, 3, from, to);
        Input::QueueDown(from);
        SceneHost::RunFrame(kFrame);
        for (int i = 1; i <= 8; ++i) {
            Input::QueueMove(from + (to - from) * (static_cast<float>(i) / 8));
            SceneHost::RunFrame(kFrame);
        }
        Input::QueueUp(to);
        SceneHost::RunFrame(kFrame);
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (gm.gridRect[x][y] && gm.game.grid[x][y] == 4) {
                    gm.StartSequence(gm.DestroyBlockOnBoard(gm.gridRect[x][y], 0.3f, 4));
                    gm.gridRect[x][y].reset();
                    gm.game.grid[x][y] = 0;
                }
        // The last of the 51 leaves the board 0.51 s after the drop.
        for (int i = 0; i < 32; ++i) SceneHost::RunFrame(kFrame);
    }

    std::unique_ptr<DrawTarget> Target() {
        std::string error;
        auto target = DrawTarget::Offscreen(1080, 1920, error);
        if (!target) std::fprintf(stderr, "%s\n", error.c_str());
        return target;
    }

private:
    void StartEngine() {
        engine_.emplace();
        Screen::SetSize(1080, 1920);
        Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
        PrefsStore::Open(folder_);
        RegisterGame();
        SceneManager::SetSceneList({"game", "startscene", "game"});
    }

    std::string folder_;
    std::optional<EngineContext> engine_;
};

int Flying(GameManager& gm, std::size_t layerChildrenBefore) {
    return static_cast<int>(gm.flightLayer->childCount() - layerChildrenBefore);
}

void Run(benchmark::State& state, bool draw) {
    BusiestFrame world;
    std::unique_ptr<DrawTarget> target = draw ? world.Target() : nullptr;
    int flying = 0;
    int flyingAfter = 0;
    for (auto _ : state) {
        GameManager& gm = world.Prepare();
        const std::size_t before = gm.flightLayer->childCount();
        world.ClearSixLines(gm);
        flying = Flying(gm, before);
        if (target) target->Draw();  // the textures of the new scene are made before measuring
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeasuredFrames; ++i) {
            SceneHost::RunFrame(kFrame);
            if (target) target->Draw();
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / kMeasuredFrames);
        flyingAfter = Flying(gm, before);
        if (!gm.isTextPraising || !gm.sendingConfettis || !gm.incrementingScore)
            state.SkipWithError("the praise, the confetti or the counter is not running");
    }
    state.counters["flights"] = flying;
    state.counters["flightsAfter"] = flyingAfter;  // still in the air when the last measured frame ends
}

void BM_BusiestFrameLogic(benchmark::State& state) { Run(state, false); }
void BM_BusiestFrameDrawn1080x1920(benchmark::State& state) { Run(state, true); }

void BM_FullScreenCopy1080x1920(benchmark::State& state) {
    const EngineContext engine;  // the offscreen target's scene renderer lives in one
    std::string error;
    std::unique_ptr<DrawTarget> target = DrawTarget::Offscreen(1080, 1920, error);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target || !picture) {
        state.SkipWithError("no offscreen renderer or picture");
        return;
    }
    // Every pixel blended: neither the copy's fast path for opaque pixels nor the one for clear ones.
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 180, 120, 60, 128));
    SDL_Renderer* renderer = target->renderer();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    if (!texture) {
        state.SkipWithError("no texture");
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyTexture(texture);
}
}  // namespace

BENCHMARK(BM_BusiestFrameLogic)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_BusiestFrameDrawn1080x1920)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FullScreenCopy1080x1920)->Unit(benchmark::kMillisecond);
