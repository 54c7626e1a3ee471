#pragma once
// Textures of pictures, loaded once per path for one renderer. Engine-internal.

#include <SDL.h>

#include <string>
#include <unordered_map>

class PictureTextures {
public:
    explicit PictureTextures(SDL_Renderer* renderer);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The picture at `path` under the content folder, loaded on first use. An empty path, or a
    // picture that cannot be loaded, gives a white pixel, which draws as a plain rectangle of the
    // image's colour.
    SDL_Texture* Get(const std::string& path);
    // How many pictures were looked for so far (each once).
    std::size_t loads() const { return loaded_.size(); }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    std::unordered_map<std::string, SDL_Texture*> loaded_;  // nullptr: could not be loaded
};
