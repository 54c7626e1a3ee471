// The saved game as the game scene finds it at start: any text under "currentGame". The scene must
// start either way, and a game it restored must come back the same after a pause and a relaunch.

#include <optional>

#include "FuzzWorld.h"
#include "GameManager.h"
#include "GameSession.h"
#include "Scene.h"

namespace {
constexpr float kFrame = 1.0f / 60;

// Starts the game scene on the given saved game, in a fresh engine; the controller, or nullptr.
GameManager* StartGameOn(std::optional<FuzzGame>& game, const std::string& savedGame) {
    game.reset();
    game.emplace();
    PrefsStore::SetInt("tutorial", 1);
    PrefsStore::SetString("currentGame", savedGame);
    Session().gameHasStarted = true;  // no interstitial request on every input
    SceneManager::SetSceneList({"game"});
    SceneHost::LoadFirstScene();
    SceneHost::RunFrame(kFrame);
    SceneObject* holder = SceneManager::active().Find("GameManager");
    return holder ? holder->GetComponent<GameManager>() : nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<FuzzGame> game;
    const std::string input = InputText(data, size);
    GameManager* gm = StartGameOn(game, input);
    FUZZ_CHECK(gm);
    // Kept only when it was restored; an unusable record is dropped at once.
    const bool restored = PrefsStore::HasKey("currentGame");
    if (!restored) return 0;
    FUZZ_CHECK(PrefsStore::GetString("currentGame") == input);

    const int score = gm->game.currentScore;
    const BoardGrid grid = gm->game.grid;
    SceneHost::ApplicationPause(true);
    const std::string saved = PrefsStore::GetString("currentGame");
    gm = StartGameOn(game, saved);
    FUZZ_CHECK(gm);
    FUZZ_CHECK(PrefsStore::HasKey("currentGame"));
    FUZZ_CHECK(gm->game.currentScore == score);
    FUZZ_CHECK(gm->game.grid == grid);
    return 0;
}
