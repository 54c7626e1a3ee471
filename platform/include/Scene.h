#pragma once
// Scenes: the scene list, the active scene with its objects and authored data, and scene loading.
//
// A scene is loaded from content/scenes/NAME.json (format in content/README.md): the object tree,
// the components attached to objects, and named authored data (curves, colours, pictures, values)
// that components read by name. Loading builds every object, attaches every component, then calls
// OnCreate on each in tree order; OnStart follows before the scene's first frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Curve.h"
#include "Json.h"
#include "Math.h"
#include "SceneObject.h"

class Component;

class Scene {
public:
    Scene(int index, std::string name);
    ~Scene();

    int index() const { return index_; }
    const std::string& name() const { return name_; }

    // A new, empty, shown object: a root of this scene, or the last child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // The first object with that name, searching every root depth first (hidden ones included).
    SceneObject* Find(std::string_view name) const;
    // Like Find, but logs a line naming the missing object; for references a scene must provide.
    SceneObject* Require(std::string_view name) const;
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

    // Authored data by name; a missing name logs a line and gives the fallback shown.
    const Curve& curve(std::string_view name) const;          // fallback: Curve::Linear()
    Color color(std::string_view name) const;                 // fallback: opaque white
    std::string picture(std::string_view name) const;         // fallback: "" (plain rectangle)
    const Json& value(std::string_view name) const;           // fallback: null

    // Button handlers by name ("NewGame(true)"); see Component::RegisterHandler.
    void RegisterHandler(const std::string& name, std::function<void()> handler);
    bool InvokeHandler(const std::string& name);

private:
    friend class SceneStage;
    friend class SceneObject;
    friend class SceneLoader;
    friend class Component;
    void AdoptRoot(std::shared_ptr<SceneObject> root);
    // A handler registered by a component lives only as long as the component.
    void AddHandler(const std::string& name, std::function<void()> handler, std::weak_ptr<Component> owner);
    // Hands the handlers of components under `root` over to `to` (a root moving to another scene).
    void MoveHandlersOf(const SceneObject& root, Scene& to);

    int index_;
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<std::pair<std::string, Curve>> curves_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, std::string>> pictures_;
    Json values_ = Json::object();
    struct Handler {
        std::string name;
        std::function<void()> fn;
        bool owned = false;
        std::weak_ptr<Component> owner;
    };
    std::vector<Handler> handlers_;
};

// Background scene load, as returned by SceneManager::LoadSceneAsync.
class SceneLoad {
public:
    bool isDone() const { return done_; }

private:
    friend class SceneStage;
    bool done_ = false;
};

namespace SceneManager {
// The scene of the current frame.
Scene& active();
// Loads a scene by name, replacing the active one when the current frame ends.
void LoadScene(std::string_view name);
// Loads a scene by index in the background; it replaces the active one a frame later, and
// the returned load reports done from then on.
std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
// Keeps a root object (with its components and sequences) alive across scene changes.
void DontDestroyOnLoad(SceneObject& root);

// Engine side: the scene list, index 0 first, and the component types scenes may name.
void SetSceneList(std::vector<std::string> names);
void RegisterComponent(const std::string& type, std::function<void(SceneObject&)> attach);
}  // namespace SceneManager

// The root surface's UI units and their conversions to and from screen pixels (origin bottom-left).
// The surface is kHeight units high whatever the screen, and as wide as the screen's aspect ratio
// makes it; its origin is the centre of the screen. Everything follows the screen's current size.
namespace UiSpace {
inline constexpr float kHeight = 1000;
Vec2 size();  // (kHeight x width / height, kHeight)
// A screen without a size yet counts as one pixel per unit.
float pixelsPerUnit();
Vec2 FromPixels(Vec2 pixels);
Vec2 ToPixels(Vec2 ui);
}  // namespace UiSpace
