#include "Device.h"
#include "Scene.h"

namespace {
constexpr float kUiHeight = 1000;

Vec2 screenPixels() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Pixels per UI unit; a screen without a size yet counts as one pixel per unit.
float pixelsPerUnit() { return Screen::height() > 0 ? static_cast<float>(Screen::height()) / kUiHeight : 1; }
}  // namespace

namespace UiSpace {
Vec2 size() {
    if (Screen::width() <= 0 || Screen::height() <= 0) return {kUiHeight, kUiHeight};
    return {kUiHeight * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()), kUiHeight};
}

Vec2 FromPixels(Vec2 pixels) { return (pixels - screenPixels() / 2) / pixelsPerUnit(); }

Vec2 ToPixels(Vec2 ui) { return ui * pixelsPerUnit() + screenPixels() / 2; }
}  // namespace UiSpace
