/*
 * Holds one scene's object trees, its authored tables and the named handlers that buttons call.
 * Objects enter under a parent or, through AdoptRoot, as roots. A missing curve, colour, picture
 * or value is logged and answered with a fallback, so callers need no check of their own. Handlers
 * are kept one to a name, and an owned one is dropped when it is invoked after its component has
 * gone.
 */
#include "Scene.h"

#include "Component.h"
#include "Log.h"
#include "SceneChanges.h"

namespace {
template <class T>
const T* Lookup(const std::vector<std::pair<std::string, T>>& table, std::string_view name) {
    for (const auto& [key, item] : table)
        if (key == name) return &item;
    return nullptr;
}

void LogMissing(const std::string& scene, const char* kind, std::string_view name) {
    Log::Info("scene " + scene + ": no " + kind + " \"" + std::string(name) + "\"");
}
}  // namespace

Scene::Scene(int index, std::string name) : index_(index), name_(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(std::move(name));
    // Taken before the pointer is moved into the tree, which then owns the object; the reference
    // stays good because the object itself does not move.
    SceneObject& result = *object;
    if (parent) {
        parent->AppendChild(std::move(object));
        // A child created under a destroyed parent starts out destroyed as well.
        if (parent->destroyed()) result.MarkDestroyed();
    } else {
        AdoptRoot(std::move(object));
    }
    return result;
}

void Scene::AdoptRoot(std::shared_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    root->SetSceneRecursive(this);
    roots_.push_back(std::move(root));
    SceneChanges::Note();
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->name() == name) return root.get();
        if (SceneObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

SceneObject* Scene::Require(std::string_view name) const {
    SceneObject* found = Find(name);
    if (!found) LogMissing(name_, "object", name);
    return found;
}

const Curve& Scene::curve(std::string_view name) const {
    static const Curve linear = Curve::Linear();
    if (const Curve* found = Lookup(curves_, name)) return *found;
    LogMissing(name_, "curve", name);
    return linear;
}

Color Scene::color(std::string_view name) const {
    if (const Color* found = Lookup(colors_, name)) return *found;
    LogMissing(name_, "colour", name);
    return {};
}

std::string Scene::picture(std::string_view name) const {
    if (const std::string* found = Lookup(pictures_, name)) return *found;
    LogMissing(name_, "picture", name);
    return {};
}

const Json& Scene::value(std::string_view name) const {
    static const Json null;
    auto it = values_.find(std::string(name));
    if (it != values_.end()) return *it;
    LogMissing(name_, "value", name);
    return null;
}

void Scene::RegisterHandler(const std::string& name, std::function<void()> handler) {
    AddHandler(name, std::move(handler), {});
}

void Scene::AddHandler(const std::string& name, std::function<void()> handler, std::weak_ptr<Component> owner) {
    // Braced initialisers run left to right, so expired() is read before the move empties owner.
    // With no living owner the entry counts as unowned, and InvokeHandler skips the owner check.
    Handler entry{name, std::move(handler), !owner.expired(), std::move(owner)};
    for (Handler& existing : handlers_) {
        if (existing.name == name) {
            existing = std::move(entry);
            return;
        }
    }
    handlers_.push_back(std::move(entry));
}

bool Scene::InvokeHandler(const std::string& name) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->name != name) continue;
        if (it->owned) {
            auto owner = it->owner.lock();
            if (!owner || owner->destroyed()) {
                // Erasing invalidates the iterator, hence the return at once. The caller sees the
                // same false as for an unknown name and may try another scene.
                handlers_.erase(it);
                return false;
            }
        }
        // A copy: the handler may register others and move the table under its own feet.
        auto call = it->fn;
        if (call) call();
        return true;
    }
    return false;
}

// Moves the handlers whose living owner sits on root or below it, found by climbing the parents.
// One of the same name in the other scene is replaced. That scene must not be this one: the entry
// would replace itself and then be erased.
void Scene::MoveHandlersOf(const SceneObject& root, Scene& to) {
    auto isUnderRoot = [&root](const Handler& h) {
        auto owner = h.owner.lock();
        if (!h.owned || !owner || owner->destroyed()) return false;
        for (const SceneObject* o = &owner->gameObject(); o; o = o->parent())
            if (o == &root) return true;
        return false;
    };
    for (auto it = handlers_.begin(); it != handlers_.end();) {
        if (isUnderRoot(*it)) {
            to.AddHandler(it->name, std::move(it->fn), std::move(it->owner));
            it = handlers_.erase(it);
        } else {
            ++it;
        }
    }
}
