#include "ShownRects.h"

#include <algorithm>

#include "SceneHost.h"

namespace {
// More than the busiest frame of the game scene shows (about 240 objects with the flights and the
// confetti of a six-line clear), so that such a frame's first burst grows nothing.
constexpr std::size_t kExpectedShown = 512;
}  // namespace

ShownRects::ShownRects() { entries_.reserve(kExpectedShown); }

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
