#include "SceneHost.h"

#include "BackKey.h"
#include "Device.h"
#include "EngineContext.h"
#include "HostMessageQueue.h"
#include "Http.h"
#include "Input.h"
#include "Log.h"
#include "PrefsStore.h"
#include "Ref.h"
#include "Scene.h"
#include "SceneObject.h"
#include "SceneStage.h"
#include "SequenceScheduler.h"
#include "Time.h"
#include "Trace.h"
#include "HttpEngine.h"
#include "InputEngine.h"
#include "PrefsStoreEngine.h"
#include "TimeEngine.h"

namespace {
// The press in progress: the button it began on, if any.
struct PressedButton {
    Ref<SceneObject> pressed;
};
Ref<SceneObject>& pressedButton() { return EngineContext::Current().Get<PressedButton>().pressed; }

// The topmost button under `point` in `object`'s subtree, searched from the last drawn down.
// `stopped` is set once a button or an object that blocks touches has been hit.
SceneObject* TopButtonIn(SceneObject& object, Vec2 point, bool& stopped) {
    if (!object.activeSelf()) return nullptr;
    for (std::size_t i = object.childCount(); i-- > 0;) {
        SceneObject* hit = TopButtonIn(object.child(i), point, stopped);
        if (stopped) return hit;
    }
    const bool isButton = !object.button().empty();
    if ((isButton || object.blocksTouches()) && object.ContainsScreenPoint(point)) {
        stopped = true;
        return isButton ? &object : nullptr;
    }
    return nullptr;
}

SceneObject* TopButtonAt(Vec2 point) {
    bool stopped = false;
    for (Scene* scene : {&SceneStage::persistent(), &SceneStage::active()}) {
        const auto& roots = scene->roots();
        for (std::size_t i = roots.size(); i-- > 0;) {
            SceneObject* hit = TopButtonIn(*roots[i], point, stopped);
            if (stopped) return hit;
        }
    }
    return nullptr;
}

void PressButtons() {
    Ref<SceneObject>& pressed = pressedButton();
    if (Input::touchCount() == 0) return;
    const Touch& touch = Input::GetTouch();
    const Vec2 point = UiSpace::FromPixels(touch.position);
    switch (touch.phase) {
        case TouchPhase::Began:
            if (SceneObject* button = TopButtonAt(point))
                pressed = button->ref();
            else
                pressed.reset();
            return;
        case TouchPhase::Ended: {
            SceneObject* button = pressed.get();
            pressed.reset();
            if (!button || TopButtonAt(point) != button) return;
            const std::string handler = button->button();
            if (!SceneStage::active().InvokeHandler(handler) && !SceneStage::persistent().InvokeHandler(handler))
                Log::Info("button \"" + button->name() + "\": no handler \"" + handler + "\"");
            return;
        }
        case TouchPhase::Canceled: pressed.reset(); return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: return;
    }
}

// The screen the components last laid themselves out for: its size and the safe area within it,
// which a rotated phone reports anew with its size.
struct LaidOutScreen {
    int width = 0;
    int height = 0;
    PixelRect safeArea;

    bool operator==(const LaidOutScreen& other) const {
        return width == other.width && height == other.height && safeArea.x == other.safeArea.x &&
               safeArea.y == other.safeArea.y && safeArea.width == other.safeArea.width &&
               safeArea.height == other.safeArea.height;
    }
};
LaidOutScreen& laidOutScreen() { return EngineContext::Current().Get<LaidOutScreen>(); }

LaidOutScreen currentScreen() { return {Screen::width(), Screen::height(), Screen::safeArea()}; }

void FollowScreenSize() {
    if (laidOutScreen() == currentScreen()) return;
    laidOutScreen() = currentScreen();
    SceneStage::ResizeComponents();
}

// The first shown object of `object`'s subtree, depth first, that `wanted` accepts.
template <class Wanted>
SceneObject* FindShownIn(SceneObject& root, const Wanted& wanted) {
    SceneObject* found = nullptr;
    VisitTree(root, [&](SceneObject& object) {
        if (!object.activeSelf()) return TreeStep::SkipChildren;
        if (!wanted(object)) return TreeStep::Continue;
        found = &object;
        return TreeStep::Stop;
    });
    return found;
}

template <class Wanted>
SceneObject* FindShownAnywhere(const Wanted& wanted) {
    for (Scene* scene : {&SceneStage::active(), &SceneStage::persistent()})
        for (const auto& root : scene->roots())
            if (SceneObject* found = FindShownIn(*root, wanted)) return found;
    return nullptr;
}
}  // namespace

namespace SceneHost {
void LoadFirstScene() {
    laidOutScreen() = currentScreen();
    SceneStage::LoadNow(0);
}

void RunFrame(float dt) {
    Time::BeginFrame(dt);
    FollowScreenSize();
    HostMessages::Deliver();
    Http::Poll();
    Input::BeginFrame();
    PressButtons();
    BackKey::Deliver();
    if (SceneStage::TakeSceneStart()) Trace::Emit("scene", {{"index", activeSceneIndex()}});
    SceneStage::StartComponents();
    const std::optional<TouchEvent> touch = Input::FrameEvent();
    SceneStage::UpdateComponents(touch ? &*touch : nullptr);
    SequenceScheduler::Step();
    SceneStage::EndFrame();
}

void ApplicationPause(bool paused) {
    SceneStage::PauseComponents(paused);
    if (!paused) return;
    // A paused phone app may be killed without another word: the save must be on disk first.
    PrefsStore::Flush();
    PrefsStore::WaitUntilWritten();
}

void Shutdown() {
    pressedButton().reset();
    BackKey::Reset();
    SceneStage::EndAll();
}

int activeSceneIndex() { return SceneStage::active().index(); }

void ForEachRoot(const std::function<void(SceneObject&)>& fn) {
    for (Scene* scene : {&SceneStage::active(), &SceneStage::persistent()}) {
        const auto& roots = scene->roots();
        // By index: the callback may add roots, which it then sees too.
        for (std::size_t i = 0; i < roots.size(); ++i) fn(*roots[i]);
    }
}

SceneObject* FindShown(std::string_view name) {
    return FindShownAnywhere([name](const SceneObject& object) { return object.name() == name; });
}

SceneObject* FindShownButton(std::string_view handler) {
    return FindShownAnywhere([handler](const SceneObject& object) { return object.button() == handler; });
}
}  // namespace SceneHost
