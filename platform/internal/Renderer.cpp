#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Device.h"
#include "Scene.h"
#include "SceneHost.h"
#include "SceneObject.h"

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Vec2 AlongAxes(Vec2 axisX, Vec2 axisY, Vec2 p) { return axisX * p.x + axisY * p.y; }

// The wood pictures' borders are drawn at this many UI units per picture pixel whatever the size of
// their rectangle, so a rim is as wide on a small button as on a large panel. At this scale the
// typical panels (about 420 x 300 units from a 384 pixel picture) keep the rims they had stretched
// whole, and a 100 unit high panel button still holds its two 64 pixel borders unshrunk.
constexpr float kBorderUnitsPerPixel = 0.75f;

// How far borders `pixels` wide in all may be scaled to fit in `length` units.
float FitAcross(float length, int pixels) {
    return pixels > 0 ? length / static_cast<float>(pixels) : std::numeric_limits<float>::infinity();
}

// Whether an object's own quads and its children's go to cached layers, given what its parent hands down.
struct Caching {
    bool own;
    bool children;
};
Caching CachingOf(DrawCache mark, bool inherited) {
    switch (mark) {
        case DrawCache::Tree: return {true, true};
        case DrawCache::Self: return {true, inherited};
        case DrawCache::None: return {false, false};
        case DrawCache::Inherit: break;
    }
    return {inherited, inherited};
}
}  // namespace

bool SceneRenderer::Prepare() {
    pixelsPerUnit_ = UiSpace::pixelsPerUnit();
    screenHeight_ = static_cast<float>(Screen::height());
    std::swap(quads_, drawn_);
    quads_.clear();
    nextPictureSlot_ = 0;
    SceneHost::ForEachRoot([this](SceneObject& root) { Walk(root, nullptr); });
    labels_.DropGone();
    return !drawnValid_ || !SameQuads(quads_, drawn_);
}

void SceneRenderer::Render() {
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    std::size_t layer = 0;
    for (std::size_t i = 0; i < quads_.size();) {
        if (!quads_[i].cached) {
            DrawLoose(quads_[i++]);
            continue;
        }
        std::size_t end = RunEnd(i, true);
        if (!layers_.CanMend()) {
            layers_.Draw(layer++, std::span<const Quad>(quads_).subspan(i, end - i));
            i = end;
            continue;
        }
        // Where layers can be mended, later still runs join this one as long as nothing live
        // between them touches them (the score's digits over the panel they sit on): the live
        // quads are drawn after the layer, which they lay over anyway, and a frame copies one
        // large layer rather than several.
        joined_.assign(quads_.begin() + static_cast<std::ptrdiff_t>(i), quads_.begin() + static_cast<std::ptrdiff_t>(end));
        liveAfter_.clear();
        while (end < quads_.size()) {
            const std::size_t runStart = RunEnd(end, false);
            const std::size_t runEnd = RunEnd(runStart, true);
            if (runStart == quads_.size() || Touch(std::span<const Quad>(quads_).subspan(end, runStart - end), runEnd - runStart, runStart))
                break;
            for (std::size_t k = end; k < runStart; ++k) liveAfter_.push_back(k);
            joined_.insert(joined_.end(), quads_.begin() + static_cast<std::ptrdiff_t>(runStart),
                           quads_.begin() + static_cast<std::ptrdiff_t>(runEnd));
            end = runEnd;
        }
        layers_.Draw(layer++, joined_);
        for (const std::size_t k : liveAfter_) DrawLoose(quads_[k]);
        i = end;
    }
    layers_.KeepOnly(layer);
    sprites_.EndFrame();
    drawnValid_ = true;
}

std::size_t SceneRenderer::RunEnd(std::size_t from, bool cached) const {
    while (from < quads_.size() && quads_[from].cached == cached) ++from;
    return from;
}

void SceneRenderer::DrawLoose(const Quad& q) {
    if (std::fmod(q.angle, 360.0) == 0 || !sprites_.Draw(q)) DrawQuad(target_, q);
}

bool SceneRenderer::Touch(std::span<const Quad> live, std::size_t runLength, std::size_t runStart) const {
    const SDL_Rect run = PixelBounds(std::span<const Quad>(quads_).subspan(runStart, runLength));
    // The live quads waiting to be drawn after the layer, and those between it and this run.
    for (std::size_t k = 0; k < liveAfter_.size() + live.size(); ++k) {
        const SDL_Rect a = PixelBounds(k < liveAfter_.size() ? quads_[liveAfter_[k]] : live[k - liveAfter_.size()]);
        if (!SDL_HasIntersection(&a, &run)) continue;
        for (std::size_t r = runStart; r < runStart + runLength; ++r) {
            const SDL_Rect b = PixelBounds(quads_[r]);
            if (SDL_HasIntersection(&a, &b)) return true;
        }
    }
    return false;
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
    here.alpha = up.alpha * (object.fade() ? object.fade()->alpha.get() : 1);
    const Caching caching = CachingOf(object.drawCache(), up.childrenCached);
    here.cached = caching.own;
    here.childrenCached = caching.children;
    // Nothing under a fully transparent fade shows: its labels are not even rasterised.
    if (!(here.alpha > 0)) return;

    // A rectangle pulled inside out (a banner opening from below nothing) shows nothing of its own.
    const bool drawsItself = here.size.x >= 0 && here.size.y >= 0;
    if (const Image* image = drawsItself ? object.image() : nullptr) AddPicture(PictureOf(*image), here, image->color);
    if (const TextLabel* label = drawsItself ? object.text() : nullptr) AddText(object, *label, here);
    for (std::size_t i = 0; i < object.childCount(); ++i) Walk(object.child(i), &here);
}

const SceneRenderer::Picture& SceneRenderer::PictureOf(const Image& image) {
    const std::size_t i = nextPictureSlot_++;
    if (i < pictureSlots_.size()) {
        PictureSlot& slot = pictureSlots_[i];
        if (slot.image != &image || slot.path != image.picture) slot = {&image, image.picture, Resolve(image.picture)};
        return slot.picture;
    }
    pictureSlots_.push_back({&image, image.picture, Resolve(image.picture)});
    return pictureSlots_.back().picture;
}

SceneRenderer::Picture SceneRenderer::Resolve(const std::string& path) {
    const SliceBorders* b = slices_.Find(path);
    const PictureLevels& levels = pictures_.Get(path, b);
    const PictureLevels::Level& full = levels.levels[0];
    // Borders that leave no middle to stretch (a picture that could not be loaded draws as one
    // white pixel) cannot be kept: the picture is drawn whole.
    if (b && (b->left + b->right >= full.width || b->bottom + b->top >= full.height)) b = nullptr;
    return {&levels, b};
}

void SceneRenderer::AddPicture(const Picture& picture, const Placement& placement, Color color) {
    const Vec2 size = placement.size;
    const Vec2 low = placement.pivot * size * -1;  // the rectangle's bottom left corner
    const SliceBorders* b = picture.borders;
    if (!b) {
        const Vec2 pixels{std::abs(size.x * placement.scale.x) * pixelsPerUnit_, std::abs(size.y * placement.scale.y) * pixelsPerUnit_};
        const PictureLevels::Level& level = picture.levels->ForSize(pixels.x, pixels.y);
        AddQuad(level.texture, 0, {0, 0, level.width, level.height}, placement, low + size * 0.5f, size, color,
                Edges::AsPlaced, picture.levels->opaque);
        return;
    }
    // One scale for both ways, so that corners shrunk into a thin rectangle stay round.
    const float unitsPerPixel = std::min({kBorderUnitsPerPixel, FitAcross(size.x, b->left + b->right),
                                          FitAcross(size.y, b->bottom + b->top)});
    // Column and row edges, left to right and bottom to top: on the rectangle in its own units,
    // and in the picture in pixels, whose rows count from the top.
    const float xs[4] = {low.x, low.x + static_cast<float>(b->left) * unitsPerPixel,
                         low.x + size.x - static_cast<float>(b->right) * unitsPerPixel, low.x + size.x};
    const float ys[4] = {low.y, low.y + static_cast<float>(b->bottom) * unitsPerPixel,
                         low.y + size.y - static_cast<float>(b->top) * unitsPerPixel, low.y + size.y};
    const PictureLevels::Level& full = picture.levels->Full();
    const int columns[4] = {0, b->left, full.width - b->right, full.width};
    const int rows[4] = {full.height, full.height - b->bottom, b->top, 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Vec2 extent{xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // A border of no width, or a middle squeezed out by borders shrunk to fit, or one with
            // nothing to show: a frame's hole would only cost its pixels, and would seem to lie
            // over whatever moves inside it.
            if (!(extent.x > 0) || !(extent.y > 0) || (row == 1 && column == 1 && picture.levels->middleClear)) continue;
            const SDL_Rect src{columns[column], rows[row + 1], columns[column + 1] - columns[column],
                               rows[row] - rows[row + 1]};
            if (src.w <= 0 || src.h <= 0) continue;
            const Vec2 centre{(xs[column] + xs[column + 1]) / 2, (ys[row] + ys[row + 1]) / 2};
            AddQuad(full.texture, 0, src, placement, centre, extent, color, Edges::OnWholePixels, picture.levels->opaque);
        }
    }
}

void SceneRenderer::AddText(SceneObject& object, const TextLabel& label, const Placement& placement) {
    if (!(label.color().a > 0)) return;
    // Rasterised at the label's size on this screen; scaling and rotating happen when drawing, so
    // an animated label keeps its texture.
    float wanted = label.fontSize() * pixelsPerUnit_;
    int pixelSize = static_cast<int>(std::lround(wanted));
    if (pixelSize < 1) return;
    // The rim is stroked the outline's width on this screen, in the letters' own pixels: it scales
    // with them when drawn, so a label drawn smaller to fit keeps its look and both its textures.
    const float rimTexels = std::min(label.outlineWidth() * pixelsPerUnit_ * static_cast<float>(pixelSize) / wanted, 1000.0f);
    const int outlinePixels = rimTexels > 0 ? std::max(1, static_cast<int>(std::lround(rimTexels))) : 0;
    const LabelPictures* pictures = labels_.Get(object, label, pixelSize, outlinePixels);
    if (!pictures) return;
    const LabelTexture& letters = pictures->letters;

    Vec2 size = placement.size;
    // Back to UI units, undoing the rounding of the pixel size; a text too wide for its label is
    // drawn smaller, from the same texture.
    float unitsPerTexel = wanted / static_cast<float>(pixelSize) / pixelsPerUnit_ * label.FitScale(size.x);
    Vec2 textSize{static_cast<float>(letters.width) * unitsPerTexel, static_cast<float>(letters.height) * unitsPerTexel};
    Vec2 pivot = placement.pivot;
    float left = -pivot.x * size.x;
    float centreX = label.align() == TextAlign::Left    ? left + textSize.x / 2
                    : label.align() == TextAlign::Right ? left + size.x - textSize.x / 2
                                                        : left + size.x / 2;
    float centreY = (0.5f - pivot.y) * size.y;
    // The rim under the letters, its top left corner the outline's width above and left of theirs,
    // where its glyphs line up with theirs.
    if (const LabelTexture& rim = pictures->rim; rim.texture) {
        const Color rimColor = label.outlineColor().withAlpha(label.outlineColor().a * label.color().a);
        const Vec2 rimSize{static_cast<float>(rim.width) * unitsPerTexel, static_cast<float>(rim.height) * unitsPerTexel};
        const float inset = static_cast<float>(outlinePixels) * unitsPerTexel;
        const Vec2 rimCentre{centreX - textSize.x / 2 - inset + rimSize.x / 2, centreY + textSize.y / 2 + inset - rimSize.y / 2};
        AddQuad(rim.texture, rim.serial, {0, 0, rim.width, rim.height}, placement, rimCentre, rimSize, rimColor);
    }
    AddQuad(letters.texture, letters.serial, {0, 0, letters.width, letters.height}, placement, {centreX, centreY},
            textSize, label.color());
}

void SceneRenderer::AddQuad(SDL_Texture* texture, std::uint64_t textureSerial, SDL_Rect src, const Placement& placement,
                            Vec2 localCentre, Vec2 localSize, Color color, Edges edges, bool opaque) {
    float a = color.a * placement.alpha;
    if (!texture || !(a > 0)) return;
    Vec2 scale = placement.scale;
    float w = std::abs(localSize.x * scale.x) * pixelsPerUnit_;
    float h = std::abs(localSize.y * scale.y) * pixelsPerUnit_;
    if (!(w > 0) || !(h > 0)) return;
    Vec2 centre = UiSpace::ToPixels(placement.origin + AlongAxes(placement.axisX, placement.axisY, localCentre));
    // Pixels count from the bottom; SDL counts rows from the top.
    SDL_FRect dst{centre.x - w / 2, screenHeight_ - centre.y - h / 2, w, h};
    // The software renderer cuts a rectangle's place and size to whole pixels each on its own, which
    // opens a pixel's gap between pieces meeting in between; on whole pixels they meet exactly.
    if (edges == Edges::OnWholePixels && std::fmod(placement.rotation, 360.0f) == 0) {
        const float left = std::round(dst.x);
        const float top = std::round(dst.y);
        dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
        if (!(dst.w > 0) || !(dst.h > 0)) return;
    }
    int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    // UI rotation is counter-clockwise; SDL turns clockwise on screen.
    quads_.push_back({texture, textureSerial, src, dst, -static_cast<double>(placement.rotation),
                      static_cast<SDL_RendererFlip>(flip), {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(a)},
                      placement.cached, opaque});
}
