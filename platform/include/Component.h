#pragma once
// A component: game behaviour attached to a scene object. The engine calls
//   OnCreate()  when it is created (right away, from AddComponent or the scene loader);
//   OnStart()   once, before its first frame, when its scene has started;
//   OnUpdate()  once per frame while its object is shown;
//   OnApplicationPause(paused)  when the application goes to the background (true) and back (false);
//   OnScreenResized()  at the start of the first frame after the screen changed size or safe area
//                      (a window resized, a phone rotated or split), in creation order, hidden
//                      objects too.
//   OnBackPressed()  when the player presses the back key (Android's back, Escape on desktop),
//                    between frames, on shown started components in creation order until one
//                    returns true; when none does, the application leaves to the host, as
//                    Android apps do on their first screen.
// Components of hidden objects get no OnStart and OnUpdate until they are shown.

#include <functional>
#include <memory>
#include <string>

#include "Ref.h"
#include "SceneObject.h"
#include "Sequence.h"

struct TouchEvent;

class Component : public std::enable_shared_from_this<Component> {
public:
    // Stops the sequences it started, so none outlives the component it belongs to.
    virtual ~Component();

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    // A change of the first touch (Input.h), delivered in its frame just before OnUpdate.
    virtual void OnTouch(const TouchEvent& /*touch*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnScreenResized() {}
    virtual bool OnBackPressed() { return false; }

    SceneObject& gameObject() const { return *object_; }
    // Shown and not destroyed: what "the component is active" means to the game.
    bool isActive() const;
    bool destroyed() const;

    // Starts a sequence owned by this component; it runs at once up to its first wait.
    SequenceHandle StartSequence(Sequence sequence);
    // Stops every sequence this component started.
    void StopAllSequences();

    // Registers a handler that buttons of this scene can be bound to by name, e.g. "NewGame(true)".
    void RegisterHandler(const std::string& name, std::function<void()> handler);

    template <class T>
    Ref<T> refAs() {
        return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(shared_from_this())));
    }

private:
    friend class SceneObject;
    friend class SceneStage;
    SceneObject* object_ = nullptr;
    bool started_ = false;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *component;
    AttachComponent(std::move(component));
    return result;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}
