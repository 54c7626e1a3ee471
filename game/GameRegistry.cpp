/*
 * Gives the scene manager the scene list and, for each component type name, a callback that
 * attaches the matching C++ class to an object. The names are plain strings, so they must stay
 * equal to the ones the scenes use.
 */
#include "BoardLayout.h"
#include "GameEntry.h"
#include "GameManager.h"
#include "HeldPieceLook.h"
#include "Init.h"
#include "LanguageManager.h"
#include "LeaderBoardManager.h"
#include "MusicManager.h"
#include "RatingManager.h"
#include "SafeAreaFrame.h"
#include "Scene.h"
#include "SoundManager.h"
#include "StartScene.h"

namespace {
template <class T>
void Register(const char* type) {
    SceneManager::RegisterComponent(type, [](SceneObject& object) { object.AddComponent<T>(); });
}
}  // namespace

void RegisterGame() {
    // Order matters: scenes are also loaded by position, as when the tutorial ends with
    // LoadSceneAsync(1) for the title scene.
    SceneManager::SetSceneList({"boot", "startscene", "game"});
    Register<Init>("Init");
    Register<StartScene>("StartScene");
    Register<BoardLayout>("BoardLayout");
    Register<SafeAreaFrame>("SafeAreaFrame");
    Register<GameManager>("GameManager");
    Register<HeldPieceLook>("HeldPieceLook");
    Register<SoundManager>("SoundManager");
    Register<LanguageManager>("LanguageManager");
    Register<RatingManager>("RatingManager");
    Register<LeaderBoardManager>("LeaderBoardManager");
    Register<MusicManager>("MusicManager");
}
