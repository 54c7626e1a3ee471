#include "PictureTextures.h"

#include <SDL_image.h>

#include <cstdint>

#include "Log.h"
#include "ContentRWops.h"
#include "Content.h"

PictureTextures::PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white_) {
        Log::Info(std::string("render: cannot create a texture: ") + SDL_GetError());
        return;
    }
    const std::uint32_t white = 0xFFFFFFFFu;
    SDL_UpdateTexture(white_, nullptr, &white, sizeof white);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
}

PictureTextures::~PictureTextures() {
    for (auto& [path, texture] : loaded_)
        if (texture) SDL_DestroyTexture(texture);
    if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* PictureTextures::Get(const std::string& path) {
    if (path.empty()) return white_;
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second ? it->second : white_;
    SDL_RWops* stream = Content::OpenRWops(path);
    SDL_Texture* texture = stream ? IMG_LoadTexture_RW(renderer_, stream, 1) : nullptr;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Pictures are drawn at any size; smooth them rather than show their texels.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        Log::Info("render: picture " + Content::Where(path) + " cannot be loaded (" + IMG_GetError() + "); drawing a plain rectangle");
    }
    loaded_.emplace(path, texture);
    return texture ? texture : white_;
}
