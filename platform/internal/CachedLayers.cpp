#include "CachedLayers.h"

#include <algorithm>
#include <string>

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

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}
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
    std::vector<Quad> quads;  // what it holds, or what the last frame drew of it quad by quad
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
    const bool same = SameQuads(layer.quads, quads);
    const bool current = layer.valid && layer.outputWidth == width && layer.outputHeight == height && same;
    // A run that changes frame after frame (blocks leaving the board one by one, a banner opening)
    // would be composed and thrown away each time: it is drawn as it is until it holds still.
    const bool moving = !same && layer.changedLastFrame;
    layer.changedLastFrame = !same && layer.drawnBefore;
    layer.drawnBefore = true;
    if (moving) {
        layer.valid = false;
        layer.quads.assign(quads.begin(), quads.end());
        for (const Quad& q : quads) DrawQuad(renderer_, q);
        return;
    }
    if (!current && !Compose(layer, quads)) {
        // Without a texture the frame is still right, only dearer.
        for (const Quad& q : quads) DrawQuad(renderer_, q);
        return;
    }
    if (layer.box.w <= 0 || layer.box.h <= 0) return;
    const SDL_Rect src{0, 0, layer.box.w, layer.box.h};
    SDL_RenderCopy(renderer_, premultiplied_ ? layer.target : layer.plain, &src, &layer.box);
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
    SDL_Rect touched{};
    for (const Quad& q : quads) touched = Union(touched, PixelBounds(q));
    const SDL_Rect screen{0, 0, layer.outputWidth, layer.outputHeight};
    if (!SDL_IntersectRect(&touched, &screen, &layer.box)) layer.box = {};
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
        if (!premultiplied_) Straighten(layer);
        SDL_SetRenderTarget(renderer_, screenTarget);
    }
    layer.quads.assign(quads.begin(), quads.end());
    layer.valid = true;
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
    if (premultiplied_) {
        SDL_SetTextureBlendMode(layer.target, PremultipliedBlend());
    } else {
        layer.plain = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!layer.plain) return false;
    }
    layer.capacityWidth = width;
    layer.capacityHeight = height;
    return true;
}

void CachedLayers::Straighten(Layer& layer) {
    const SDL_Rect read{0, 0, layer.box.w, layer.box.h};
    const bool opaque = ReadStraightened(renderer_, read, pixels_);
    SDL_UpdateTexture(layer.plain, &read, pixels_.data(), read.w * 4);
    SDL_SetTextureBlendMode(layer.plain, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}
