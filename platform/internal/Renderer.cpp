#include "Renderer.h"

#include <algorithm>
#include <cmath>

#include "Device.h"
#include "Scene.h"
#include "SceneHost.h"
#include "SceneObject.h"

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

void SceneRenderer::Draw() {
    pixelsPerUnit_ = UiSpace::pixelsPerUnit();
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    SceneHost::ForEachRoot([this](SceneObject& root) { DrawTree(root, 1); });
    labels_.DropGone();
}

void SceneRenderer::DrawTree(SceneObject& object, float parentAlpha) {
    if (!object.activeSelf()) return;
    float alpha = parentAlpha * (object.fade() ? object.fade()->alpha : 1);
    // A rectangle pulled inside out (a banner opening from below nothing) shows nothing of its own.
    const Vec2 ownSize = object.size();
    const bool drawsItself = ownSize.x >= 0 && ownSize.y >= 0;
    if (const Image* image = drawsItself ? object.image() : nullptr) {
        Vec2 size = ownSize;
        Vec2 centre = (Vec2{0.5f, 0.5f} - object.rect().pivot) * size;
        DrawQuad(pictures_.Get(image->picture), object, centre, size, image->color, alpha);
    }
    if (const TextLabel* label = drawsItself ? object.text() : nullptr) DrawText(object, *label, alpha);
    for (std::size_t i = 0; i < object.childCount(); ++i) DrawTree(object.child(i), alpha);
}

void SceneRenderer::DrawText(SceneObject& object, const TextLabel& label, float alpha) {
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
    Vec2 size = object.size();
    Vec2 pivot = object.rect().pivot;
    float left = -pivot.x * size.x;
    float centreX = label.align() == TextAlign::Left    ? left + textSize.x / 2
                    : label.align() == TextAlign::Right ? left + size.x - textSize.x / 2
                                                        : left + size.x / 2;
    float centreY = (0.5f - pivot.y) * size.y;
    DrawQuad(texture->texture, object, {centreX, centreY}, textSize, label.color(), alpha);
}

void SceneRenderer::DrawQuad(SDL_Texture* texture, const SceneObject& object, Vec2 localCentre, Vec2 localSize,
                             Color color, float alpha) {
    float a = color.a * alpha;
    if (!texture || !(a > 0)) return;
    Vec2 scale = object.ScreenScale();
    float w = std::abs(localSize.x * scale.x) * pixelsPerUnit_;
    float h = std::abs(localSize.y * scale.y) * pixelsPerUnit_;
    if (!(w > 0) || !(h > 0)) return;
    Vec2 centre = UiSpace::ToPixels(object.LocalToScreen(localCentre));
    // Pixels count from the bottom; SDL counts rows from the top.
    SDL_FRect dst{centre.x - w / 2, static_cast<float>(Screen::height()) - centre.y - h / 2, w, h};
    int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(a));
    // UI rotation is counter-clockwise; SDL turns clockwise on screen.
    SDL_RenderCopyExF(target_, texture, nullptr, &dst, -object.ScreenRotation(), nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}
