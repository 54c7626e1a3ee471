// A steady frame of the game scene, as a player waiting over the board sees it: the frame alone,
// the frame with the board drawn in full every time, and the frame as the window loop runs it (drawn
// only when something changed). scripts/bench.sh prints the drawn frame against the bare one.
// Beside them, what a save costs the frame that makes it now that the writer thread does the disk work.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "DrawTarget.h"
#include "EngineContext.h"
#include "GameEntry.h"
#include "PrefsStore.h"
#include "Scene.h"
#include "SceneHost.h"
#include "PrefsStoreEngine.h"
#include "ScreenEngine.h"

namespace {
constexpr float kSteadyFrame = 1.0f / 60;

// The game scene of a player past the tutorial, a few seconds after it appeared, in an engine of
// its own that every benchmark here shares and the process never ends.
void StartSteadyBoard() {
    static const EngineContext* engine = nullptr;
    if (engine) return;
    engine = new EngineContext;
    Screen::SetSize(540, 960);
    char folder[] = "/tmp/zelto-bench-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    PrefsStore::Open(folder);
    PrefsStore::SetInt("tutorial", 1);
    RegisterGame();
    SceneManager::SetSceneList({"game"});
    SceneHost::LoadFirstScene();
    for (int i = 0; i < 180; ++i) SceneHost::RunFrame(kSteadyFrame);
}

std::unique_ptr<DrawTarget> SteadyBoardTarget() {
    std::string error;
    auto target = DrawTarget::Offscreen(Screen::width(), Screen::height(), error);
    if (!target) std::abort();
    return target;
}

void SteadyFrameWithoutDrawing(benchmark::State& state) {
    StartSteadyBoard();
    for (auto _ : state) SceneHost::RunFrame(kSteadyFrame);
}

void SteadyFrameDrawnInFull(benchmark::State& state) {
    StartSteadyBoard();
    auto target = SteadyBoardTarget();
    for (auto _ : state) {
        SceneHost::RunFrame(kSteadyFrame);
        target->Draw();
    }
}

void SteadyFrameDrawnWhenChanged(benchmark::State& state) {
    StartSteadyBoard();
    auto target = SteadyBoardTarget();
    for (auto _ : state) {
        SceneHost::RunFrame(kSteadyFrame);
        benchmark::DoNotOptimize(target->DrawIfChanged());
    }
}
// A lay's autosave: a changed saved game of the size a full board gives, flushed and handed off.
void SaveOnTheFrameThread(benchmark::State& state) {
    StartSteadyBoard();
    std::string savedGame(2048, '0');
    std::size_t move = 0;
    for (auto _ : state) {
        savedGame[move++ % savedGame.size()] ^= 1;
        PrefsStore::SetString("currentGame", savedGame);
        PrefsStore::Flush();
        PrefsStore::HandOff();
    }
    PrefsStore::WaitUntilWritten();
}
}  // namespace

BENCHMARK(SaveOnTheFrameThread);
BENCHMARK(SteadyFrameWithoutDrawing);
BENCHMARK(SteadyFrameDrawnInFull);
BENCHMARK(SteadyFrameDrawnWhenChanged);
