#include "StillFrameFault.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Device.h"
#include "Scene.h"
#include "SceneHost.h"
#include "SceneObject.h"

namespace {
bool Same(const Quad& a, const Quad& b) { return SameQuads(std::span(&a, 1), std::span(&b, 1)); }

std::string Describe(const Quad& q) {
    char text[256];
    std::snprintf(text, sizeof text, "at %.2f,%.2f size %.2fx%.2f from %d,%d %dx%d of %s %p", static_cast<double>(q.dst.x),
                  static_cast<double>(q.dst.y), static_cast<double>(q.dst.w), static_cast<double>(q.dst.h), q.src.x, q.src.y,
                  q.src.w, q.src.h, q.textureSerial ? "label texture" : "picture texture", static_cast<void*>(q.texture));
    std::string line = text;
    if (q.textureSerial) line += " (rasterisation " + std::to_string(q.textureSerial) + ")";
    std::snprintf(text, sizeof text, ", tint %u,%u,%u,%u, turned %.2f, flip %d%s", q.color.r, q.color.g, q.color.b, q.color.a,
                  q.angle, static_cast<int>(q.flip), q.cached ? ", in a still layer" : "");
    return line + text;
}

// The box round the object's rectangle on the screen, in pixels with rows from the top as a quad's.
SDL_FRect ScreenBox(const SceneObject& object) {
    const Vec2 size = object.size();
    const Vec2 low = object.rect().pivot * size * -1;
    const Vec2 corners[4] = {low, low + Vec2{size.x, 0}, low + Vec2{0, size.y}, low + size};
    float left = std::numeric_limits<float>::infinity();
    float right = -left;
    float top = left;
    float bottom = -left;
    const float height = static_cast<float>(Screen::height());
    for (const Vec2 corner : corners) {
        const Vec2 p = UiSpace::ToPixels(object.LocalToScreen(corner));
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, height - p.y);
        bottom = std::max(bottom, height - p.y);
    }
    return {left, top, right - left, bottom - top};
}

std::string PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

// The shown object that drew the quad, as far as its place tells: of those with a label (for a
// label's picture) or a picture (for any other) whose rectangle holds the quad's centre and is no
// smaller than the quad, the smallest, the last drawn of equals. A quad carries no owner, and
// nothing but a fault needs one.
std::string ObjectAt(const Quad& q) {
    // A pixel of slack: framed pieces are cut to whole pixels.
    constexpr float kSlack = 1;
    const bool ofLabel = q.textureSerial != 0;
    // A turned quad's own size says nothing of the box round its turned rectangle.
    const bool unturned = std::fmod(q.angle, 360.0) == 0;
    const float x = q.dst.x + q.dst.w / 2;
    const float y = q.dst.y + q.dst.h / 2;
    SceneObject* best = nullptr;
    float bestArea = std::numeric_limits<float>::infinity();
    SceneHost::ForEachRoot([&](SceneObject& root) {
        VisitTree(root, [&](SceneObject& object) {
            if (!object.activeSelf() || !(object.EffectiveAlpha() > 0)) return TreeStep::SkipChildren;
            if (ofLabel ? !object.text() : !object.image()) return TreeStep::Continue;
            const SDL_FRect box = ScreenBox(object);
            const bool holds = x >= box.x - kSlack && x <= box.x + box.w + kSlack && y >= box.y - kSlack &&
                               y <= box.y + box.h + kSlack;
            // A label's letters may stand taller than its rectangle.
            const bool bigEnough = ofLabel || !unturned || (q.dst.w <= box.w + kSlack && q.dst.h <= box.h + kSlack);
            const float area = box.w * box.h;
            if (holds && bigEnough && area <= bestArea) {
                best = &object;
                bestArea = area;
            }
            return TreeStep::Continue;
        });
    });
    if (!best) return "no shown object";
    std::string what = "'" + PathOf(*best) + "'";
    if (const Image* image = best->image()) what += " (picture '" + image->picture.get() + "')";
    if (const TextLabel* label = best->text()) what += " (text '" + label->text() + "')";
    return what;
}
}  // namespace

std::string DescribeStillFrameFault(std::span<const Quad> workedOut, std::span<const Quad> now) {
    const std::size_t common = std::min(workedOut.size(), now.size());
    std::size_t first = common;
    std::size_t differing = std::max(workedOut.size(), now.size()) - common;
    for (std::size_t i = common; i-- > 0;) {
        if (Same(workedOut[i], now[i])) continue;
        first = i;
        ++differing;
    }
    if (differing == 0) return {};
    std::string line = std::to_string(differing) + " of " + std::to_string(now.size()) + " quads differ (" +
                       std::to_string(workedOut.size()) + " in the last frame worked out); the first, quad " +
                       std::to_string(first) + ", was ";
    line += first < workedOut.size() ? Describe(workedOut[first]) : "not there";
    line += " and is ";
    line += first < now.size() ? Describe(now[first]) : "not there";
    // Where it is now names the object better than where it was: that one may be gone.
    line += ", drawn by " + ObjectAt(first < now.size() ? now[first] : workedOut[first]);
    return line;
}
