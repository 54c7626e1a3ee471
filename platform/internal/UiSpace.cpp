/*
 * Converts between screen pixels and UI units, which have their origin at the screen's centre and
 * kHeight units from top to bottom.
 */
#include "Device.h"
#include "Scene.h"

namespace {
Vec2 screenPixels() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
}  // namespace

namespace UiSpace {
Vec2 size() {
    if (Screen::width() <= 0 || Screen::height() <= 0) return {kHeight, kHeight};
    return {kHeight * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()), kHeight};
}

// The fallback of 1 keeps FromPixels from dividing by zero.
float pixelsPerUnit() { return Screen::height() > 0 ? static_cast<float>(Screen::height()) / kHeight : 1; }

Vec2 FromPixels(Vec2 pixels) { return (pixels - screenPixels() / 2) / pixelsPerUnit(); }

Vec2 ToPixels(Vec2 ui) { return ui * pixelsPerUnit() + screenPixels() / 2; }
}  // namespace UiSpace
