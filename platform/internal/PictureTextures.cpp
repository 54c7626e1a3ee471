/*
 * Turns picture files into renderer textures as late as possible. Get loads a path once: the file
 * is decoded, its coverage is measured and the sizes are laid out without textures. ForSize and
 * Full then pick a size and, through Made or ScreenCopyServes, call back into PictureTextures to
 * make it. Decoded pixels go to whichever texture is attempted first, and later ones read the file
 * again. Failures are remembered in the picture's mutable fields, so a draw falls back to a bigger
 * copy or the white pixel.
 */
#include "PictureTextures.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "Content.h"
#include "ContentRWops.h"
#include "Device.h"
#include "EarlyPictures.h"
#include "Log.h"
#include "PictureFile.h"

namespace {
// Copies smaller than this on a side would never be chosen for anything drawn.
constexpr int kSmallestCopy = 24;

// Whether every texel of `rect` of an RGBA32 surface has coverage `alpha`.
bool AllCoverage(const SDL_Surface* surface, const SDL_Rect& rect, std::uint8_t alpha) {
    // An empty rectangle passes, since no texel contradicts it; Load therefore checks the middle's
    // size before asking.
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            if (row[4 * x + 3] != alpha) return false;
    }
    return true;
}

SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    // The surface stays the caller's to free; SDL copies its pixels into the texture.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Pictures are drawn at any size; smooth them rather than show their texels.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}
}  // namespace

// A 400 x 300 picture has copies of 200 x 150, 100 x 75 and 50 x 37. A draw at 90 x 60 picks 100 x
// 75, because 50 is too narrow; if that copy cannot be made, 200 x 150 is tried, then the picture
// itself.
const PictureLevels::Level& PictureLevels::ForSize(float width, float height) const {
    int chosen = 0;
    // A copy that could not be made is left with no size: neither it nor the smaller ones are chosen.
    auto fits = [&](const Level& copy) {
        return copy.width > 0 && static_cast<float>(copy.width) >= width && static_cast<float>(copy.height) >= height;
    };
    while (chosen + 1 < count && fits(levels[static_cast<std::size_t>(chosen + 1)])) ++chosen;
    if (chosen == 0 && ScreenCopyServes(width, height)) return screenCopy_;
    while (chosen > 0 && !Made(chosen)) --chosen;
    return chosen > 0 ? levels[static_cast<std::size_t>(chosen)] : Full();
}

bool PictureLevels::ScreenCopyServes(float width, float height) const {
    const int screenWidth = Screen::width();
    const int screenHeight = Screen::height();
    // Draw sizes are floats, so they are rounded before comparing: 1919.6 counts as 1920. The
    // white pixel has no maker and stops here.
    if (!maker_ || unreadable_ || std::lround(width) != screenWidth || std::lround(height) != screenHeight) return false;
    if (static_cast<long long>(screenWidth) * screenHeight >= static_cast<long long>(levels[0].width) * levels[0].height)
        return false;
    if (!screenCopyTried_) {
        // Set before the attempt, so a failure is not repeated at every draw.
        screenCopyTried_ = true;
        return maker_->MakeStretched(*this, screenWidth, screenHeight);
    }
    // A failed attempt keeps its size but has no texture, so it answers false here.
    if (screenCopy_.width == screenWidth && screenCopy_.height == screenHeight) return screenCopy_.texture != nullptr;
    // The screen changed size (a window resized): the picture is drawn from its own size, made
    // once, rather than read and stretched again at every step of the resize.
    if (screenCopy_.texture) SDL_DestroyTexture(screenCopy_.texture);
    // With no texture left and screenCopyTried_ still set, every later call answers false, even if
    // the screen returns to its first size.
    screenCopy_ = {};
    return false;
}

const PictureLevels::Level& PictureLevels::Full() const {
    return Made(0) || !maker_ ? levels[0] : maker_->white_.levels[0];
}

bool PictureLevels::Made(int index) const {
    if (levels[static_cast<std::size_t>(index)].texture) return true;
    // A failed own size is remembered by unreadable_, while a failed smaller copy loses its size
    // in Make, so ForSize stops before it.
    if (!maker_ || (index == 0 && unreadable_)) return false;
    return maker_->Make(*this, index);
}

PictureTextures::PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_Texture* white = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white) {
        Log::Info(std::string("render: cannot create a texture: ") + SDL_GetError());
        // The count stays 0 here, which tells the destructor there is no texture to destroy.
        return;
    }
    const std::uint32_t texel = 0xFFFFFFFFu;
    SDL_UpdateTexture(white, nullptr, &texel, sizeof texel);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    white_.levels[0] = {white, 1, 1};
    white_.count = 1;
    white_.opaque = true;
}

// Must run before the renderer is destroyed, because SDL frees a renderer's textures along with
// it.
PictureTextures::~PictureTextures() {
    for (auto& [path, picture] : loaded_) {
        for (const PictureLevels::Level& level : picture.levels)
            if (level.texture) SDL_DestroyTexture(level.texture);
        if (picture.screenCopy_.texture) SDL_DestroyTexture(picture.screenCopy_.texture);
        SDL_FreeSurface(picture.decoded_);
    }
    if (white_.count) SDL_DestroyTexture(white_.levels[0].texture);
}

// The borders matter only at the first load of a path. A failed load is kept too, with count 0, so
// its file is not tried again.
const PictureLevels& PictureTextures::Get(const std::string& path, const SliceBorders* borders) {
    if (path.empty()) return white_;
    auto it = loaded_.find(path);
    if (it == loaded_.end()) {
        it = loaded_.emplace(path, Load(path, borders)).first;
        it->second.maker_ = this;
        // Elements of an unordered_map keep their address when it grows, so this pointer to the
        // key and the references Get returns stay valid.
        it->second.path_ = &it->first;
    }
    return it->second.count ? it->second : white_;
}

PictureLevels PictureTextures::Load(const std::string& path, const SliceBorders* borders) {
    PictureLevels picture;
    SDL_Surface* surface = EarlyPictures::Take(path);
    if (!surface) surface = PictureFile::Decode(Content::OpenRWops(path));
    if (!surface) {
        Log::Info("render: picture " + Content::Where(path) + " cannot be loaded (" + IMG_GetError() + "); drawing a plain rectangle");
        return picture;
    }
    picture.levels[0] = {nullptr, surface->w, surface->h};
    picture.count = 1;
    picture.opaque = AllCoverage(surface, {0, 0, surface->w, surface->h}, 255);
    // Borders of 16 on a 64 x 64 picture leave a 32 x 32 middle at 16, 16. Borders that meet or
    // overlap leave no middle, and middleClear stays false.
    const SDL_Rect middle = borders ? SDL_Rect{borders->left, borders->top, surface->w - borders->left - borders->right,
                                               surface->h - borders->top - borders->bottom}
                                    : SDL_Rect{};
    picture.middleClear = middle.w > 0 && middle.h > 0 && AllCoverage(surface, middle, 0);
    picture.decoded_ = surface;
    // A 200 x 100 picture gets 100 x 50 and 50 x 25; the next would be 25 x 12, under the smallest
    // side, so count ends at 3.
    for (int width = picture.levels[0].width / 2, height = picture.levels[0].height / 2;
         picture.count < PictureLevels::kMax && width >= kSmallestCopy && height >= kSmallestCopy; width /= 2, height /= 2)
        picture.levels[static_cast<std::size_t>(picture.count++)] = {nullptr, width, height};
    return picture;
}

bool PictureTextures::Make(const PictureLevels& picture, int index) {
    PictureLevels::Level& level = picture.levels[static_cast<std::size_t>(index)];
    // A copy is halved from the file's pixels step by step, as the copies before it would be: the
    // same texels whichever size a draw asks for first.
    SDL_Surface* surface = TakePixels(picture);
    for (int i = 0; surface && i < index; ++i) {
        SDL_Surface* smaller = PictureFile::HalfSize(surface);
        SDL_FreeSurface(surface);
        surface = smaller;
    }
    // The sizes agree while the file is unchanged, as HalfSize and Load both round down; a file
    // that now decodes to another size is refused.
    level.texture = surface && surface->w == level.width && surface->h == level.height ? TextureOf(renderer_, surface) : nullptr;
    const bool read = surface != nullptr;
    SDL_FreeSurface(surface);
    if (level.texture) return true;
    Log::Info("render: picture " + Content::Where(*picture.path_) + " cannot be made at " + std::to_string(level.width) + "x" +
              std::to_string(level.height) + " (" + (read ? SDL_GetError() : IMG_GetError()) + "); drawing it " +
              (index == 0 ? "as a plain rectangle" : "from a bigger copy"));
    if (index == 0) {
        picture.unreadable_ = true;
        return false;
    }
    level = {};
    return false;
}

bool PictureTextures::MakeStretched(const PictureLevels& picture, int width, int height) {
    PictureLevels::Level& copy = picture.screenCopy_;
    // The size is recorded before anything can fail, so ScreenCopyServes recognises the attempt
    // afterwards.
    copy = {nullptr, width, height};
    SDL_Surface* pixels = TakePixels(picture);
    SDL_Surface* stretched = pixels ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    const bool read = pixels != nullptr;
    const bool drawn = stretched && SDL_SoftStretchLinear(pixels, nullptr, stretched, nullptr) == 0;
    // The picture's own pixels go before the texture is made: a screen's worth less at the peak.
    SDL_FreeSurface(pixels);
    if (drawn) copy.texture = TextureOf(renderer_, stretched);
    SDL_FreeSurface(stretched);
    if (copy.texture) return true;
    Log::Info("render: picture " + Content::Where(*picture.path_) + " cannot be made at the screen's " + std::to_string(width) +
              "x" + std::to_string(height) + " (" + (read ? SDL_GetError() : IMG_GetError()) + "); drawing it from its own size");
    return false;
}

SDL_Surface* PictureTextures::TakePixels(const PictureLevels& picture) {
    // The caller now owns the surface; clearing decoded_ keeps the destructor from freeing it
    // twice.
    SDL_Surface* surface = std::exchange(picture.decoded_, nullptr);
    return surface ? surface : PictureFile::Decode(Content::OpenRWops(*picture.path_));
}
