#pragma once
// What the engine holds between frames: the active scene, the persistent roots, the pending scene
// load, the components in creation order and the destroyed objects waiting to be freed. The scene
// manager and the frame host work on it. Engine-internal.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TouchEvent;
class Component;
class Scene;
class SceneLoad;
class SceneObject;

class SceneStage {
public:
    static Scene& active();
    // Holds the roots kept with DontDestroyOnLoad (index -1).
    static Scene& persistent();

    // Scene list and component types, as the game registered them.
    static void SetSceneList(std::vector<std::string> names);
    static int SceneIndex(std::string_view name);  // -1: not in the list
    static const std::vector<std::string>& sceneList();
    static void RegisterComponentType(const std::string& type, std::function<void(SceneObject&)> attach);
    static const std::function<void(SceneObject&)>* ComponentType(std::string_view type);

    // A component was just attached to an object: OnCreate now, or once the scene being built exists.
    static void ComponentAttached(const std::shared_ptr<Component>& component);
    // Keeps a destroyed object in memory until the end of the frame.
    static void Bury(std::shared_ptr<SceneObject> object);
    static void MakePersistent(SceneObject& root);

    // Replaces the active scene at the end of the frame `framesLater` frames from now (0: this one).
    static void RequestLoad(int index, int framesLater, std::shared_ptr<SceneLoad> load);
    // Ends the active scene and builds scene `index` in its place, creating its components.
    static void LoadNow(int index);
    // True once per scene, in its first frame.
    static bool TakeSceneStart();

    static void StartComponents();
    // OnUpdate of every started, shown component, each given the frame's touch event first.
    static void UpdateComponents(const TouchEvent* touch);
    static void PauseComponents(bool paused);
    static void ResizeComponents();
    // The back key: true when a shown started component used it.
    static bool BackPressComponents();
    // Frees destroyed objects and switches scenes when a load is due.
    static void EndFrame();
    // Ends every scene, persistent roots included.
    static void EndAll();

private:
    struct State;
    static State& state();
    static void EndObjects(Scene& scene);
    static void FreeDestroyed();
};
