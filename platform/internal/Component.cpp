/*
 * Ties sequences and named handlers to a component's life: sequences are started and stopped with
 * it as their owner, and the scene gets each handler with a weak reference to it.
 */
#include "Component.h"

#include "Log.h"
#include "Scene.h"
#include "SequenceScheduler.h"

Component::~Component() { SequenceScheduler::StopOwnedBy(*this); }

// Having no object counts as destroyed, which lets isActive() use `object_` after this check.
bool Component::destroyed() const { return !object_ || object_->destroyed(); }

bool Component::isActive() const { return !destroyed() && object_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (destroyed()) {
        // It could never be stepped; dropping `sequence` frees its frame unrun.
        Log::Info("sequence not started: its component's object is destroyed");
        return {};
    }
    return SequenceScheduler::Start(*this, std::move(sequence));
}

void Component::StopAllSequences() { SequenceScheduler::StopOwnedBy(*this); }

void Component::RegisterHandler(const std::string& name, std::function<void()> handler) {
    Scene* scene = object_ ? object_->scene() : nullptr;
    if (!scene) {
        Log::Info("handler \"" + name + "\" not registered: its object belongs to no scene");
        return;
    }
    // The weak pointer is empty until a shared_ptr owns the component, so it is still empty in a
    // constructor.
    scene->AddHandler(name, std::move(handler), weak_from_this());
}
