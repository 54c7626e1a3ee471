#include "PictureTextures.h"

#include <SDL_image.h>

#include <cstdint>

#include "Log.h"
#include "ContentRWops.h"
#include "Content.h"

namespace {
// Copies smaller than this on a side would never be chosen for anything drawn.
constexpr int kSmallestCopy = 24;

// Half the size, each texel the mean of 2 x 2 (an odd last row or column is dropped). Both
// surfaces are RGBA32.
SDL_Surface* HalfSize(SDL_Surface* from) {
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, from->w / 2, from->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!to) return nullptr;
    for (int y = 0; y < to->h; ++y) {
        const auto* top = static_cast<const std::uint8_t*>(from->pixels) + 2 * y * from->pitch;
        const auto* bottom = top + from->pitch;
        auto* out = static_cast<std::uint8_t*>(to->pixels) + y * to->pitch;
        for (int x = 0; x < to->w * 4; ++x) {
            const int channel = x % 4;
            const int at = (x - channel) * 2 + channel;
            const int sum = top[at] + top[at + 4] + bottom[at] + bottom[at + 4];
            out[x] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    }
    return to;
}

// Whether every texel of `rect` of an RGBA32 surface has coverage `alpha`.
bool AllCoverage(const SDL_Surface* surface, const SDL_Rect& rect, std::uint8_t alpha) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            if (row[4 * x + 3] != alpha) return false;
    }
    return true;
}

SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Pictures are drawn at any size; smooth them rather than show their texels.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}
}  // namespace

const PictureLevels::Level& PictureLevels::ForSize(float width, float height) const {
    int chosen = 0;
    while (chosen + 1 < count && static_cast<float>(levels[static_cast<std::size_t>(chosen + 1)].width) >= width &&
           static_cast<float>(levels[static_cast<std::size_t>(chosen + 1)].height) >= height)
        ++chosen;
    return levels[static_cast<std::size_t>(chosen)];
}

PictureTextures::PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_Texture* white = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white) {
        Log::Info(std::string("render: cannot create a texture: ") + SDL_GetError());
        return;
    }
    const std::uint32_t texel = 0xFFFFFFFFu;
    SDL_UpdateTexture(white, nullptr, &texel, sizeof texel);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    white_.levels[0] = {white, 1, 1};
    white_.count = 1;
    white_.opaque = true;
}

PictureTextures::~PictureTextures() {
    for (auto& [path, picture] : loaded_)
        for (int i = 0; i < picture.count; ++i) SDL_DestroyTexture(picture.levels[static_cast<std::size_t>(i)].texture);
    if (white_.count) SDL_DestroyTexture(white_.levels[0].texture);
}

const PictureLevels& PictureTextures::Get(const std::string& path, const SliceBorders* borders) {
    if (path.empty()) return white_;
    auto it = loaded_.find(path);
    if (it == loaded_.end()) it = loaded_.emplace(path, Load(path, borders)).first;
    return it->second.count ? it->second : white_;
}

PictureLevels PictureTextures::Load(const std::string& path, const SliceBorders* borders) {
    PictureLevels picture;
    SDL_RWops* stream = Content::OpenRWops(path);
    SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (surface) {
        picture.opaque = AllCoverage(surface, {0, 0, surface->w, surface->h}, 255);
        const SDL_Rect middle = borders ? SDL_Rect{borders->left, borders->top, surface->w - borders->left - borders->right,
                                                   surface->h - borders->top - borders->bottom}
                                        : SDL_Rect{};
        picture.middleClear = middle.w > 0 && middle.h > 0 && AllCoverage(surface, middle, 0);
    }
    while (surface && picture.count < PictureLevels::kMax) {
        SDL_Texture* texture = TextureOf(renderer_, surface);
        if (!texture) break;
        picture.levels[static_cast<std::size_t>(picture.count++)] = {texture, surface->w, surface->h};
        SDL_Surface* smaller = surface->w / 2 >= kSmallestCopy && surface->h / 2 >= kSmallestCopy ? HalfSize(surface) : nullptr;
        SDL_FreeSurface(surface);
        surface = smaller;
    }
    if (surface) SDL_FreeSurface(surface);
    if (picture.count == 0)
        Log::Info("render: picture " + Content::Where(path) + " cannot be loaded (" + IMG_GetError() + "); drawing a plain rectangle");
    return picture;
}
