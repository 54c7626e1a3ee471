/*
 * Builds a JSON snapshot of the running game: the active scene's index, whatever the driver's
 * probe adds if there is one, and the shown labels by object name.
 */
#include "StateDump.h"

#include "Driver.h"
#include "SceneHost.h"
#include "SceneObject.h"

namespace {
// Shown labels in drawing order; a name seen earlier keeps its text.
void CollectTexts(SceneObject& object, Json& texts) {
    // A hidden object returns before its children, so a shown label under it is left out.
    if (!object.activeSelf()) return;
    if (const TextLabel* label = object.text(); label && !texts.contains(object.name()))
        texts[object.name()] = label->text();
    for (std::size_t i = 0; i < object.childCount(); ++i) CollectTexts(object.child(i), texts);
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
