#include "StateDump.h"

#include "Driver.h"
#include "SceneHost.h"
#include "SceneObject.h"

namespace {
// Shown labels in drawing order; a name seen earlier keeps its text.
void CollectTexts(SceneObject& root, Json& texts) {
    VisitTree(root, [&texts](SceneObject& object) {
        if (!object.activeSelf()) return TreeStep::SkipChildren;
        if (const TextLabel* label = object.text(); label && !texts.contains(object.name()))
            texts[object.name()] = label->text();
        return TreeStep::Continue;
    });
}
}  // namespace

Json BuildStateDump() {
    Json out = Json::object();
    out["scene"] = SceneHost::activeSceneIndex();
    if (DriverProbe* probe = Driver::probe()) probe->Dump(out);
    Json texts = Json::object();
    SceneHost::ForEachRoot([&texts](SceneObject& root) { CollectTexts(root, texts); });
    out["texts"] = std::move(texts);
    return out;
}
