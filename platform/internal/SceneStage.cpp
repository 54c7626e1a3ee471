#include "SceneStage.h"

#include <algorithm>
#include <utility>

#include "Component.h"
#include "EngineContext.h"
#include "Log.h"
#include "Scene.h"
#include "SceneChanges.h"
#include "SceneLoader.h"
#include "SequenceScheduler.h"
#include "Time.h"

namespace {
// Enough for the components and destroyed objects of a busy frame; beyond it the vectors grow once.
constexpr std::size_t kExpectedComponents = 256;
constexpr std::size_t kExpectedBurials = 256;
// The index of the persistent roots' scene, and of the empty scene before the first load.
constexpr int kNoSceneIndex = -1;

bool Gone(const std::weak_ptr<Component>& entry) {
    auto component = entry.lock();
    return !component || component->destroyed();
}
}  // namespace

struct SceneStage::State {
    State() {
        components.reserve(kExpectedComponents);
        building.reserve(kExpectedComponents);
        graveyard.reserve(kExpectedBurials);
        freeing.reserve(kExpectedBurials);
    }

    std::vector<std::string> sceneList;
    std::vector<std::pair<std::string, std::function<void(SceneObject&)>>> componentTypes;

    std::unique_ptr<Scene> active = std::make_unique<Scene>(kNoSceneIndex, "");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>(kNoSceneIndex, "persistent");
    bool sceneStartPending = false;

    int pendingIndex = -1;
    std::int64_t pendingAtFrame = 0;
    std::shared_ptr<SceneLoad> pendingLoad;

    std::vector<std::weak_ptr<Component>> components;  // creation order
    bool isBuilding = false;
    std::vector<std::weak_ptr<Component>> building;  // created while their scene is being built

    std::vector<std::shared_ptr<SceneObject>> graveyard;
    std::vector<std::shared_ptr<SceneObject>> freeing;
};

SceneStage::State& SceneStage::state() {
    return EngineContext::Current().Get<State>();
}

Scene& SceneStage::active() { return *state().active; }
Scene& SceneStage::persistent() { return *state().persistent; }

void SceneStage::SetSceneList(std::vector<std::string> names) { state().sceneList = std::move(names); }

const std::vector<std::string>& SceneStage::sceneList() { return state().sceneList; }

int SceneStage::SceneIndex(std::string_view name) {
    const auto& list = state().sceneList;
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneStage::RegisterComponentType(const std::string& type, std::function<void(SceneObject&)> attach) {
    for (auto& [name, existing] : state().componentTypes) {
        if (name == type) {
            existing = std::move(attach);
            return;
        }
    }
    state().componentTypes.emplace_back(type, std::move(attach));
}

const std::function<void(SceneObject&)>* SceneStage::ComponentType(std::string_view type) {
    for (const auto& [name, attach] : state().componentTypes)
        if (name == type) return &attach;
    return nullptr;
}

void SceneStage::ComponentAttached(const std::shared_ptr<Component>& component) {
    State& s = state();
    s.components.push_back(component);
    if (s.isBuilding)
        s.building.push_back(component);
    else if (!component->destroyed())
        component->OnCreate();
}

void SceneStage::Bury(std::shared_ptr<SceneObject> object) { state().graveyard.push_back(std::move(object)); }

void SceneStage::MakePersistent(SceneObject& root) {
    State& s = state();
    if (root.destroyed() || root.scene_ == s.persistent.get()) return;
    if (root.parent_ || !root.scene_) {
        Log::Info("\"" + root.name() + "\" is kept across scenes only as a root of its scene");
        return;
    }
    Scene& from = *root.scene_;
    std::shared_ptr<SceneObject> self = root.Detach();
    s.persistent->AdoptRoot(std::move(self));
    from.MoveHandlersOf(root, *s.persistent);
}

void SceneStage::RequestLoad(int index, int framesLater, std::shared_ptr<SceneLoad> load) {
    State& s = state();
    if (index < 0 || index >= static_cast<int>(s.sceneList.size())) {
        Log::Info("no scene " + std::to_string(index) + " to load");
        return;
    }
    // The latest request wins; a load it replaces never reports done.
    s.pendingIndex = index;
    s.pendingAtFrame = Time::frameCount() + framesLater;
    s.pendingLoad = std::move(load);
}

void SceneStage::EndObjects(Scene& scene) {
    for (const auto& root : scene.roots_) root->MarkDestroyed();
}

void SceneStage::LoadNow(int index) {
    State& s = state();
    if (index < 0 || index >= static_cast<int>(s.sceneList.size())) {
        Log::Info("no scene " + std::to_string(index) + " to load");
        return;
    }
    EndObjects(*s.active);
    SequenceScheduler::Reap();
    // unique_ptr points at the new value before deleting the old one, so while the old objects'
    // destructors run the active scene is an empty one, never a half-freed one.
    s.active = std::make_unique<Scene>(kNoSceneIndex, "");
    FreeDestroyed();

    s.isBuilding = true;
    s.active = SceneLoader::Load(index, s.sceneList[static_cast<std::size_t>(index)]);
    s.isBuilding = false;
    s.sceneStartPending = true;
    SceneChanges::Note();
    // By index: OnCreate may add components, which are created at once and appended.
    for (std::size_t i = 0; i < s.building.size(); ++i) {
        auto component = s.building[i].lock();
        if (component && !component->destroyed()) component->OnCreate();
    }
    s.building.clear();
}

bool SceneStage::TakeSceneStart() {
    return std::exchange(state().sceneStartPending, false);
}

void SceneStage::StartComponents() {
    auto& list = state().components;
    // By index and to the current end: components created by an OnStart start in this frame too.
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto component = list[i].lock();
        if (!component || component->started_ || !component->isActive()) continue;
        component->started_ = true;
        component->OnStart();
    }
}

void SceneStage::UpdateComponents(const TouchEvent* touch) {
    auto& list = state().components;
    // Components created during the updates get their OnStart first, in the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto component = list[i].lock();
        if (!component || !component->started_ || !component->isActive()) continue;
        if (touch) component->OnTouch(*touch);
        component->OnUpdate();
    }
}

// A component whose start has not run has nothing of its own to save yet: a pause in the frame
// between its scene's load and start must not make it write its empty first state over good data.
void SceneStage::PauseComponents(bool paused) {
    auto& list = state().components;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto component = list[i].lock();
        if (component && component->started_ && !component->destroyed()) component->OnApplicationPause(paused);
    }
}

void SceneStage::ResizeComponents() {
    auto& list = state().components;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto component = list[i].lock();
        if (component && !component->destroyed()) component->OnScreenResized();
    }
}

bool SceneStage::BackPressComponents() {
    auto& list = state().components;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto component = list[i].lock();
        if (component && component->started_ && component->isActive() && component->OnBackPressed()) return true;
    }
    return false;
}

void SceneStage::FreeDestroyed() {
    State& s = state();
    // Destructors may destroy more objects, which land in the graveyard again.
    while (!s.graveyard.empty()) {
        s.freeing.swap(s.graveyard);
        s.freeing.clear();
    }
    std::erase_if(s.components, Gone);
}

void SceneStage::EndFrame() {
    State& s = state();
    SequenceScheduler::Reap();
    FreeDestroyed();
    if (s.pendingIndex < 0 || Time::frameCount() < s.pendingAtFrame) return;
    const int index = std::exchange(s.pendingIndex, -1);
    std::shared_ptr<SceneLoad> load = std::move(s.pendingLoad);
    s.pendingLoad.reset();
    LoadNow(index);
    if (load) load->done_ = true;
}

void SceneStage::EndAll() {
    State& s = state();
    EndObjects(*s.active);
    EndObjects(*s.persistent);
    SequenceScheduler::EndAll();
    s.active = std::make_unique<Scene>(kNoSceneIndex, "");
    s.persistent = std::make_unique<Scene>(kNoSceneIndex, "persistent");
    SceneChanges::Note();
    FreeDestroyed();
    s.components.clear();
    s.building.clear();
    s.sceneStartPending = false;
    s.pendingIndex = -1;
    s.pendingLoad.reset();
}
