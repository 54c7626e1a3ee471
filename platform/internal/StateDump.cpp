#include "StateDump.h"

#include <algorithm>
#include <cmath>

#include "Device.h"
#include "Driver.h"
#include "Scene.h"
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

// The object's rectangle on the screen in pixels, origin bottom-left, as [left, bottom, width,
// height]: the box around its four corners, so a turned or flipped object gives the area it covers.
Json ScreenRect(const SceneObject& object) {
    const Vec2 size = object.size();
    const Vec2 low = object.rect().pivot * size * -1;
    const Vec2 corners[4] = {low, low + Vec2{size.x, 0}, low + Vec2{0, size.y}, low + size};
    Vec2 min{INFINITY, INFINITY};
    Vec2 max{-INFINITY, -INFINITY};
    for (const Vec2 corner : corners) {
        const Vec2 p = UiSpace::ToPixels(object.LocalToScreen(corner));
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    const auto round = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
    return Json::array({round(min.x), round(min.y), round(max.x - min.x), round(max.y - min.y)});
}

// Every object drawn now, in drawing order: shown and not faded out, as the renderer walks them.
void CollectObjects(SceneObject& root, Json& objects) {
    VisitTree(root, [&objects](SceneObject& object) {
        if (!object.activeSelf() || !(object.EffectiveAlpha() > 0)) return TreeStep::SkipChildren;
        Json entry = Json::object();
        entry["name"] = object.name();
        entry["rect"] = ScreenRect(object);
        if (!object.button().empty()) entry["button"] = object.button();
        if (const TextLabel* label = object.text()) entry["shrunk"] = label->FitScale(object.size().x) < 1;
        objects.push_back(std::move(entry));
        return TreeStep::Continue;
    });
}
}  // namespace

Json BuildStateDump() {
    Json out = Json::object();
    out["scene"] = SceneHost::activeSceneIndex();
    if (DriverProbe* probe = Driver::probe()) probe->Dump(out);
    Json texts = Json::object();
    Json objects = Json::array();
    SceneHost::ForEachRoot([&texts, &objects](SceneObject& root) {
        CollectTexts(root, texts);
        CollectObjects(root, objects);
    });
    out["texts"] = std::move(texts);
    out["screen"] = Json::array({Screen::width(), Screen::height()});
    const PixelRect safe = Screen::safeArea();
    out["safeArea"] = Json::array({safe.x, safe.y, safe.width, safe.height});
    out["objects"] = std::move(objects);
    return out;
}
