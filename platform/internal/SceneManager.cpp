/*
 * Thin front for game code: each call hands its arguments on to SceneStage, which keeps all the
 * state.
 */
#include "Log.h"
#include "Scene.h"
#include "SceneStage.h"

namespace SceneManager {
Scene& active() { return SceneStage::active(); }

void LoadScene(std::string_view name) {
    int index = SceneStage::SceneIndex(name);
    if (index < 0) {
        Log::Info("no scene named \"" + std::string(name) + "\" to load");
        return;
    }
    // No delay: the switch happens in the next EndFrame, so the current scene stays active until
    // then.
    SceneStage::RequestLoad(index, 0, nullptr);
}

std::shared_ptr<SceneLoad> LoadSceneAsync(int index) {
    auto load = std::make_shared<SceneLoad>();
    // An index outside the scene list is only logged; the returned load then never reports done.
    SceneStage::RequestLoad(index, 1, load);
    return load;
}

void DontDestroyOnLoad(SceneObject& root) { SceneStage::MakePersistent(root); }

void SetSceneList(std::vector<std::string> names) { SceneStage::SetSceneList(std::move(names)); }

void RegisterComponent(const std::string& type, std::function<void(SceneObject&)> attach) {
    SceneStage::RegisterComponentType(type, std::move(attach));
}
}  // namespace SceneManager
