#include "PictureFile.h"

#include <cstdint>
#include <string>

#include "ImageLibrary.h"

namespace PictureFile {
SDL_Surface* Decode(SDL_RWops* stream) {
    if (!stream) return nullptr;
    std::string problem;
    const ImageLibrary* images = LoadImageLibrary(problem);
    if (!images) {
        SDL_RWclose(stream);
        SDL_SetError("no image library: %s", problem.c_str());
        return nullptr;
    }
    SDL_Surface* loaded = images->loadRw(stream, 1);
    if (!loaded) return nullptr;
    // Most pictures come out of the image library as RGBA32 already (a palette with translucent
    // entries is expanded as it decodes): a converted copy would only hold the picture twice for
    // a moment, and three times once its texture is made, which the process's peak memory keeps.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_HasColorKey(loaded) && !SDL_MUSTLOCK(loaded)) return loaded;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return pixels;
}

SDL_Surface* HalfSize(const SDL_Surface* from) {
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, from->w / 2, from->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!to) return nullptr;
    constexpr int kChannels = 4;
    for (int y = 0; y < to->h; ++y) {
        const auto* top = static_cast<const std::uint8_t*>(from->pixels) + 2 * y * from->pitch;
        const auto* bottom = top + from->pitch;
        auto* out = static_cast<std::uint8_t*>(to->pixels) + y * to->pitch;
        for (int x = 0; x < to->w; ++x, top += 2 * kChannels, bottom += 2 * kChannels, out += kChannels)
            for (int c = 0; c < kChannels; ++c)
                out[c] = static_cast<std::uint8_t>((top[c] + top[c + kChannels] + bottom[c] + bottom[c + kChannels] + 2) / 4);
    }
    return to;
}
}  // namespace PictureFile
