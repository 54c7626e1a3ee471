#include "TurnedSprites.h"

#include <algorithm>
#include <cmath>

#include "StraightAlpha.h"

namespace {
constexpr double kStepDegrees = 2;
constexpr int kSteps = 180;
// Sprites of a turned flight block on a 1440 x 3200 screen take about 7 M pixels for a whole turn.
// Past this every sprite is dropped and keeping starts again: what fills it is most likely a turn
// at a size no longer drawn (the window was resized).
constexpr std::size_t kMostPixels = 8u << 20;
// Turning a picture smaller than this costs less than keeping it.
constexpr float kSmallestArea = 64 * 64;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

bool TurnedSprites::Shape::operator==(const Shape& o) const {
    return texture == o.texture && textureSerial == o.textureSerial && SameRect(src, o.src) && width == o.width &&
           height == o.height && flip == o.flip;
}

TurnedSprites::TurnedSprites(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    active_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TurnedSprites::~TurnedSprites() {
    Forget();
}

void TurnedSprites::Forget() {
    DropSprites();
    if (workspace_) SDL_DestroyTexture(workspace_);
    workspace_ = nullptr;
    workspaceSide_ = 0;
}

void TurnedSprites::DropSprites() {
    for (const Sprite& sprite : sprites_) SDL_DestroyTexture(sprite.texture);
    sprites_.clear();
    keptPixels_ = 0;
}

void TurnedSprites::EndFrame() {
    std::swap(turnedNow_, turnedBefore_);
    turnedNow_.clear();
}

bool TurnedSprites::Draw(const Quad& q) {
    if (!active_ || !(q.dst.w * q.dst.h >= kSmallestArea)) return false;
    const Shape shape{q.texture, q.textureSerial, q.src, q.dst.w, q.dst.h, q.flip};
    if (std::find(turnedNow_.begin(), turnedNow_.end(), shape) == turnedNow_.end()) turnedNow_.push_back(shape);
    const double turns = q.angle / (kStepDegrees * kSteps);
    const int step = static_cast<int>(std::lround((turns - std::floor(turns)) * kSteps)) % kSteps;
    const Sprite* sprite = nullptr;
    for (const Sprite& kept : sprites_)
        if (kept.step == step && kept.shape == shape) sprite = &kept;
    if (!sprite) {
        // Only a picture turned in the last frame too is worth keeping: one that changes size as
        // it turns would make a sprite a frame.
        if (std::find(turnedBefore_.begin(), turnedBefore_.end(), shape) == turnedBefore_.end()) return false;
        sprite = Make(shape, step, q.angle);
        if (!sprite) return false;
    }
    SDL_SetTextureColorMod(sprite->texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(sprite->texture, q.color.a);
    // The software renderer places a turned copy from its rectangle's corner cut to whole pixels.
    const SDL_Rect at{static_cast<int>(q.dst.x) + sprite->place.x, static_cast<int>(q.dst.y) + sprite->place.y,
                      sprite->place.w, sprite->place.h};
    const SDL_Rect all{0, 0, sprite->place.w, sprite->place.h};
    SDL_RenderCopy(renderer_, sprite->texture, &all, &at);
    return true;
}

const TurnedSprites::Sprite* TurnedSprites::Make(const Shape& shape, int step, double angle) {
    // The quad turned about its rectangle set at the origin: where its pixels fall around it.
    Quad alone{shape.texture, shape.textureSerial, shape.src, {0, 0, shape.width, shape.height}, angle, shape.flip,
               {255, 255, 255, 255}, false, false};
    // Two pixels of room on each side: the turned surface is rounded outwards once more.
    const SDL_Rect bounds = PixelBounds(alone);
    const SDL_Rect place{bounds.x - 2, bounds.y - 2, bounds.w + 4, bounds.h + 4};
    const std::size_t pixels = static_cast<std::size_t>(place.w) * static_cast<std::size_t>(place.h);
    if (pixels > kMostPixels) return nullptr;
    if (keptPixels_ + pixels > kMostPixels) DropSprites();
    const int side = std::max(place.w, place.h);
    if (side > workspaceSide_) {
        if (workspace_) SDL_DestroyTexture(workspace_);
        workspace_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, side, side);
        workspaceSide_ = workspace_ ? side : 0;
        if (!workspace_) return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, place.w, place.h);
    if (!texture) return nullptr;
    SDL_Texture* screenTarget = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, workspace_) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    DrawQuad(renderer_, alone, place.x, place.y);
    const SDL_Rect read{0, 0, place.w, place.h};
    ReadStraightened(renderer_, read, pixels_);
    SDL_SetRenderTarget(renderer_, screenTarget);
    SDL_UpdateTexture(texture, nullptr, pixels_.data(), place.w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    keptPixels_ += pixels;
    sprites_.push_back({shape, step, texture, place});
    return &sprites_.back();
}
