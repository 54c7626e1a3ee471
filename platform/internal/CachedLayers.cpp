#include "CachedLayers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "Log.h"
#include "StraightAlpha.h"

namespace {
// Colour = layer + screen x (1 - layer's coverage), coverage likewise.
SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool CanBlendPremultiplied(SDL_Renderer* renderer) {
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!probe) return false;
    const bool can = SDL_SetTextureBlendMode(probe, PremultipliedBlend()) == 0;
    SDL_DestroyTexture(probe);
    return can;
}

// A side of `had` pixels that must hold `needed`: as it was when it does, else half again as long,
// though no longer than the screen's side unless it must.
int Grown(int had, int needed, int screen) {
    if (needed <= had) return had;
    return std::max(needed, std::min(had * 3 / 2, screen));
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Whether some untinted, unturned quad of a picture with no transparent texel covers all of `box`:
// whatever is drawn over it, every pixel of the layer is then fully covered.
bool Covers(std::span<const Quad> quads, const SDL_Rect& box) {
    return std::any_of(quads.begin(), quads.end(), [&](const Quad& q) {
        return q.opaque && q.color.a == 255 && std::fmod(q.angle, 360.0) == 0 && q.dst.x <= static_cast<float>(box.x) &&
               q.dst.y <= static_cast<float>(box.y) && q.dst.x + q.dst.w >= static_cast<float>(box.x + box.w) &&
               q.dst.y + q.dst.h >= static_cast<float>(box.y + box.h);
    });
}

// A run drawn quad by quad is composed again once what changes frame to frame covers at most this
// share of it: mending it then costs less than drawing all of it.
constexpr long kSmallShareDivisor = 2;
}  // namespace

struct CachedLayers::Layer {
    SDL_Texture* target = nullptr;  // composed into
    SDL_Texture* plain = nullptr;  // its colours divided by coverage (renderers without premultiplied blending)
    int capacityWidth = 0;
    int capacityHeight = 0;
    SDL_Rect box{};  // where it lies on the screen; empty when nothing of it is on screen
    int outputWidth = 0;  // the screen it was composed for
    int outputHeight = 0;
    bool valid = false;
    bool opaque = false;  // covers every pixel of its box
    std::vector<Quad> quads;  // what it holds, or what the last frame drew of it quad by quad
    std::optional<CommonMotion> shownMoved;  // how the last frame drew it moved, if it did
    bool drawnBefore = false;
    bool changedLastFrame = false;  // the last frame drawn held other quads than the one before

    ~Layer() {
        if (target) SDL_DestroyTexture(target);
        if (plain) SDL_DestroyTexture(plain);
    }
};

CachedLayers::CachedLayers(SDL_Renderer* renderer) : renderer_(renderer), premultiplied_(CanBlendPremultiplied(renderer)) {}

CachedLayers::~CachedLayers() = default;

void CachedLayers::Draw(std::size_t index, std::span<const Quad> quads) {
    if (index >= layers_.size()) layers_.resize(index + 1);
    if (!layers_[index]) layers_[index] = std::make_unique<Layer>();
    Layer& layer = *layers_[index];
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const bool sameScreen = layer.valid && layer.outputWidth == width && layer.outputHeight == height;
    const bool same = SameQuads(layer.quads, quads);
    const bool changedBefore = layer.changedLastFrame;
    layer.changedLastFrame = !same && layer.drawnBefore;
    layer.drawnBefore = true;
    const std::optional<CommonMotion> shownMoved = std::exchange(layer.shownMoved, std::nullopt);
    if (sameScreen && same) {
        Show(layer, nullptr);
        return;
    }
    bool cameToRest = false;
    if (sameScreen) {
        if (const std::optional<CommonMotion> motion = FindCommonMotion(layer.quads, quads); motion && !motion->still()) {
            // Moving as one: drawn moved from what it holds until it holds still somewhere, where
            // it is composed again, crisp.
            cameToRest = shownMoved == motion;
            if (!cameToRest) {
                layer.shownMoved = motion;
                Show(layer, &*motion);
                return;
            }
        }
    }
    // Against what the layer holds, or what the last frame drew of it quad by quad; only where it
    // can be mended now, or composed to be mended from the next frame on.
    const bool areaCounts = CanMend() && !same && !cameToRest && (sameScreen || changedBefore);
    const std::optional<SDL_Rect> area = areaCounts ? changes_.ChangedArea(layer.quads, quads) : std::nullopt;
    if (sameScreen && area && Mend(layer, quads, *area)) {
        Show(layer, nullptr);
        return;
    }
    // A run that changes all over frame after frame (a banner opening) would be composed and
    // thrown away each time: it is drawn as it is until it holds still. One that changes in small
    // parts (blocks leaving the board one by one) is composed, to be mended from the next frame on.
    if (!same && changedBefore && !cameToRest && !(area && SmallChange(*area, quads))) {
        layer.valid = false;
        layer.quads.assign(quads.begin(), quads.end());
        for (const Quad& q : quads) DrawQuad(renderer_, q);
        return;
    }
    if (!Compose(layer, quads)) {
        // Without a texture the frame is still right, only dearer.
        for (const Quad& q : quads) DrawQuad(renderer_, q);
        return;
    }
    Show(layer, nullptr);
}

void CachedLayers::KeepOnly(std::size_t count) {
    for (std::size_t i = count; i < layers_.size(); ++i)
        if (layers_[i]) layers_[i]->valid = false;
}

void CachedLayers::Forget() {
    for (auto& layer : layers_)
        if (layer) layer->valid = false;
}

bool CachedLayers::Compose(Layer& layer, std::span<const Quad> quads) {
    ++compositions_;
    layer.valid = false;
    SDL_GetRendererOutputSize(renderer_, &layer.outputWidth, &layer.outputHeight);
    const SDL_Rect touched = PixelBounds(quads);
    const SDL_Rect screen{0, 0, layer.outputWidth, layer.outputHeight};
    if (!SDL_IntersectRect(&touched, &screen, &layer.box)) layer.box = {};
    layer.opaque = false;
    if (layer.box.w > 0 && layer.box.h > 0) {
        SDL_Texture* screenTarget = SDL_GetRenderTarget(renderer_);
        if (!MakeRoom(layer, layer.box.w, layer.box.h) || SDL_SetRenderTarget(renderer_, layer.target) != 0) {
            if (!loggedFailure_) Log::Info(std::string("render: cannot keep a still layer: ") + SDL_GetError());
            loggedFailure_ = true;
            return false;
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        for (const Quad& q : quads) DrawQuad(renderer_, q, layer.box.x, layer.box.y);
        layer.opaque = premultiplied_ ? Covers(quads, layer.box) : Straighten(layer, {0, 0, layer.box.w, layer.box.h});
        SDL_SetRenderTarget(renderer_, screenTarget);
    }
    layer.quads.assign(quads.begin(), quads.end());
    layer.valid = true;
    return true;
}

bool CachedLayers::SmallChange(const SDL_Rect& area, std::span<const Quad> quads) const {
    if (!CanMend()) return false;
    const SDL_Rect touched = PixelBounds(quads);
    return static_cast<long>(area.w) * area.h * kSmallShareDivisor <= static_cast<long>(touched.w) * touched.h;
}

bool CachedLayers::Mend(Layer& layer, std::span<const Quad> quads, SDL_Rect area) {
    const SDL_Rect screen{0, 0, layer.outputWidth, layer.outputHeight};
    SDL_Rect changed{};
    if (!SDL_IntersectRect(&area, &screen, &changed)) changed = {};
    const bool onScreen = changed.w > 0 && changed.h > 0;
    // However much changed, mending draws no more than composing afresh would, and keeps the texture.
    if (!CanMend() || (onScreen && !Inside(changed, layer.box))) return false;
    if (onScreen) {
        SDL_Texture* screenTarget = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, layer.target) != 0) return false;
        ++mends_;
        const SDL_Rect local{changed.x - layer.box.x, changed.y - layer.box.y, changed.w, changed.h};
        SDL_RenderSetClipRect(renderer_, &local);
        // Where an opaque picture covers all of the area (the background under the board), what
        // lay there is painted over anyway: it is not cleared first. The clear would be the
        // layers' only untextured draw, and a GL driver keeps the shaders it compiles for one.
        if (!Covers(quads, changed)) {
            SDL_BlendMode drawBlend;
            SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderFillRect(renderer_, &local);
            SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
        }
        for (const Quad& q : quads) {
            const SDL_Rect bounds = PixelBounds(q);
            if (SDL_HasIntersection(&bounds, &changed)) DrawQuad(renderer_, q, layer.box.x, layer.box.y);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        layer.opaque = Covers(quads, layer.box);
        SDL_SetRenderTarget(renderer_, screenTarget);
    }
    layer.quads.assign(quads.begin(), quads.end());
    return true;
}

bool CachedLayers::MakeRoom(Layer& layer, int width, int height) {
    if (layer.target && layer.capacityWidth >= width && layer.capacityHeight >= height) return true;
    // A layer that grows (a banner opening) grows by half again at a time, up to the screen: a few
    // textures made over the opening rather than one a frame.
    if (layer.target) {
        width = Grown(layer.capacityWidth, width, layer.outputWidth);
        height = Grown(layer.capacityHeight, height, layer.outputHeight);
        SDL_DestroyTexture(layer.target);
    }
    if (layer.plain) SDL_DestroyTexture(layer.plain);
    layer.plain = nullptr;
    layer.capacityWidth = layer.capacityHeight = 0;
    layer.target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!layer.target) return false;
    ++texturesMade_;
    if (!premultiplied_) {
        layer.plain = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!layer.plain) return false;
    }
    layer.capacityWidth = width;
    layer.capacityHeight = height;
    return true;
}

bool CachedLayers::Straighten(Layer& layer, const SDL_Rect& rect) {
    const bool opaque = ReadStraightened(renderer_, rect, pixels_);
    SDL_UpdateTexture(layer.plain, &rect, pixels_.data(), rect.w * 4);
    return opaque;
}

void CachedLayers::Show(Layer& layer, const CommonMotion* motion) {
    if (layer.box.w <= 0 || layer.box.h <= 0) return;
    SDL_Texture* texture = premultiplied_ ? layer.target : layer.plain;
    SDL_SetTextureBlendMode(texture, layer.opaque ? SDL_BLENDMODE_NONE : premultiplied_ ? PremultipliedBlend() : SDL_BLENDMODE_BLEND);
    const SDL_Rect src{0, 0, layer.box.w, layer.box.h};
    if (!motion) {
        // Texel for pixel: the cheapest sampling reads the same colours.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, texture, &src, &layer.box);
        return;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const SDL_FRect dst{static_cast<float>(layer.box.x) * motion->scaleX + motion->shiftX,
                        static_cast<float>(layer.box.y) * motion->scaleY + motion->shiftY,
                        static_cast<float>(layer.box.w) * motion->scaleX, static_cast<float>(layer.box.h) * motion->scaleY};
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
}
