#pragma once
// Textures of text labels for one renderer. A label is rasterised again only when its version or
// the pixel size changes, never just because a frame is drawn. Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

class SceneObject;
class TextLabel;

struct LabelTexture {
    SDL_Texture* texture = nullptr;
    // Numbers the rasterisations of this cache from 1: a texture freed and made again may get the
    // same address with other pixels, but never the same serial.
    std::uint64_t serial = 0;
    int width = 0;  // pixels
    int height = 0;
};

class LabelTextures {
public:
    explicit LabelTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LabelTextures();
    LabelTextures(const LabelTextures&) = delete;
    LabelTextures& operator=(const LabelTextures&) = delete;

    // The texture of `owner`'s label rasterised at `pixelSize`; nullptr when there is nothing to draw.
    const LabelTexture* Get(SceneObject& owner, const TextLabel& label, int pixelSize);
    // Frees the textures of labels whose objects are gone.
    void DropGone();

private:
    struct Entry {
        // Keeps the owner's memory from being reused by a new object while the entry exists, so
        // an address seen again is the same label.
        std::weak_ptr<SceneObject> owner;
        std::uint64_t version = 0;
        int pixelSize = 0;
        LabelTexture texture;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<const TextLabel*, Entry> entries_;
    std::uint64_t made_ = 0;
};
