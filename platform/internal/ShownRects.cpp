#include "ShownRects.h"

#include <algorithm>

#include "SceneHost.h"

void ShownRects::Remember() {
    entries_.clear();
    SceneHost::ForEachRoot([this](SceneObject& root) {
        VisitTree(root, [this](SceneObject& object) {
            if (!object.activeSelf()) return TreeStep::SkipChildren;
            entries_.push_back({&object.rect(), object.rect()});
            return TreeStep::Continue;
        });
    });
}

bool ShownRects::Changed() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return *e.rect != e.seen; });
}
