#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Device.h"
#include "Scene.h"
#include "SceneHost.h"
#include "SceneObject.h"

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Vec2 AlongAxes(Vec2 axisX, Vec2 axisY, Vec2 p) { return axisX * p.x + axisY * p.y; }

bool SameDst(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameTint(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

bool SceneRenderer::Prepare() {
    pixelsPerUnit_ = UiSpace::pixelsPerUnit();
    screenHeight_ = static_cast<float>(Screen::height());
    std::swap(quads_, drawn_);
    quads_.clear();
    nextPictureSlot_ = 0;
    SceneHost::ForEachRoot([this](SceneObject& root) { Walk(root, nullptr); });
    labels_.DropGone();
    const std::uint64_t textureChanges = labels_.changes() + pictures_.loads();
    const bool changed = !drawnValid_ || textureChanges != drawnTextureChanges_ || !SameQuads(quads_, drawn_);
    drawnTextureChanges_ = textureChanges;
    return changed;
}

void SceneRenderer::Render() {
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    for (const Quad& q : quads_) {
        SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(q.texture, q.color.a);
        SDL_RenderCopyExF(target_, q.texture, nullptr, &q.dst, q.angle, nullptr, q.flip);
    }
    drawnValid_ = true;
}

bool SceneRenderer::SameQuads(const std::vector<Quad>& a, const std::vector<Quad>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Quad& x, const Quad& y) {
        return x.texture == y.texture && SameDst(x.dst, y.dst) && x.angle == y.angle && x.flip == y.flip &&
               SameTint(x.color, y.color);
    });
}

// The same placement as SceneObject::LocalToScreen, ScreenScale and ScreenRotation give, built
// from the parent's instead of walking up to the root for every quad.
void SceneRenderer::Walk(SceneObject& object, const Placement* parent) {
    if (!object.activeSelf()) return;
    const RectTransform& rect = object.rect();
    const Vec2 parentSize = parent ? parent->size : UiSpace::size();
    const Vec2 parentMin = parent ? parent->pivot * parentSize * -1 : parentSize * -0.5f;
    const Vec2 anchor = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
    const Vec2 offset = parentMin + anchor * parentSize + rect.anchoredPosition;
    const float radians = rect.rotation * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The object's own axes in its parent's space: rotated, then scaled along its own x and y.
    const Vec2 ownX = Vec2{c, s} * rect.scale.x;
    const Vec2 ownY = Vec2{-s, c} * rect.scale.y;

    Placement here;
    const Placement root;
    const Placement& up = parent ? *parent : root;
    here.origin = up.origin + AlongAxes(up.axisX, up.axisY, offset);
    here.axisX = AlongAxes(up.axisX, up.axisY, ownX);
    here.axisY = AlongAxes(up.axisX, up.axisY, ownY);
    here.scale = up.scale * rect.scale;
    here.rotation = up.rotation + rect.rotation;
    here.size = (rect.anchorMax - rect.anchorMin) * parentSize + rect.sizeDelta;
    here.pivot = rect.pivot;
    here.alpha = up.alpha * (object.fade() ? object.fade()->alpha : 1);
    // Nothing under a fully transparent fade shows: its labels are not even rasterised.
    if (!(here.alpha > 0)) return;

    // A rectangle pulled inside out (a banner opening from below nothing) shows nothing of its own.
    const bool drawsItself = here.size.x >= 0 && here.size.y >= 0;
    if (const Image* image = drawsItself ? object.image() : nullptr) {
        const Vec2 centre = (Vec2{0.5f, 0.5f} - here.pivot) * here.size;
        AddQuad(PictureOf(*image), here, centre, here.size, image->color);
    }
    if (const TextLabel* label = drawsItself ? object.text() : nullptr) AddText(object, *label, here);
    for (std::size_t i = 0; i < object.childCount(); ++i) Walk(object.child(i), &here);
}

SDL_Texture* SceneRenderer::PictureOf(const Image& image) {
    const std::size_t i = nextPictureSlot_++;
    if (i < pictureSlots_.size()) {
        PictureSlot& slot = pictureSlots_[i];
        if (slot.image == &image && slot.path == image.picture) return slot.texture;
        slot = {&image, image.picture, pictures_.Get(image.picture)};
        return slot.texture;
    }
    pictureSlots_.push_back({&image, image.picture, pictures_.Get(image.picture)});
    return pictureSlots_.back().texture;
}

void SceneRenderer::AddText(SceneObject& object, const TextLabel& label, const Placement& placement) {
    if (!(label.color().a > 0)) return;
    // Rasterised at the label's size on this screen; scaling and rotating happen when drawing, so
    // an animated label keeps its texture.
    float wanted = label.fontSize() * pixelsPerUnit_;
    int pixelSize = static_cast<int>(std::lround(wanted));
    if (pixelSize < 1) return;
    const LabelTexture* texture = labels_.Get(object, label, pixelSize);
    if (!texture) return;

    // Back to UI units, undoing the rounding of the pixel size.
    float unitsPerTexel = wanted / static_cast<float>(pixelSize) / pixelsPerUnit_;
    Vec2 textSize{static_cast<float>(texture->width) * unitsPerTexel, static_cast<float>(texture->height) * unitsPerTexel};
    Vec2 size = placement.size;
    Vec2 pivot = placement.pivot;
    float left = -pivot.x * size.x;
    float centreX = label.align() == TextAlign::Left    ? left + textSize.x / 2
                    : label.align() == TextAlign::Right ? left + size.x - textSize.x / 2
                                                        : left + size.x / 2;
    float centreY = (0.5f - pivot.y) * size.y;
    AddQuad(texture->texture, placement, {centreX, centreY}, textSize, label.color());
}

void SceneRenderer::AddQuad(SDL_Texture* texture, const Placement& placement, Vec2 localCentre, Vec2 localSize,
                            Color color) {
    float a = color.a * placement.alpha;
    if (!texture || !(a > 0)) return;
    Vec2 scale = placement.scale;
    float w = std::abs(localSize.x * scale.x) * pixelsPerUnit_;
    float h = std::abs(localSize.y * scale.y) * pixelsPerUnit_;
    if (!(w > 0) || !(h > 0)) return;
    Vec2 centre = UiSpace::ToPixels(placement.origin + AlongAxes(placement.axisX, placement.axisY, localCentre));
    // Pixels count from the bottom; SDL counts rows from the top.
    SDL_FRect dst{centre.x - w / 2, screenHeight_ - centre.y - h / 2, w, h};
    int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    // UI rotation is counter-clockwise; SDL turns clockwise on screen.
    quads_.push_back({texture, dst, -static_cast<double>(placement.rotation), static_cast<SDL_RendererFlip>(flip),
                      {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(a)}});
}
