#pragma once
// Textures of text labels for one renderer. A label is rasterised again only when its version or
// the pixel size changes, never just because a frame is drawn; its outline's rim as well, or when
// the rim's width changes. Engine-internal.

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

// What a label is drawn from: its letters, and the rim of its outline (no texture without one),
// which is larger than the letters by the outline's width on every side.
struct LabelPictures {
    LabelTexture letters;
    LabelTexture rim;
};

class LabelTextures {
public:
    explicit LabelTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LabelTextures();
    LabelTextures(const LabelTextures&) = delete;
    LabelTextures& operator=(const LabelTextures&) = delete;

    // The textures of `owner`'s label rasterised at `pixelSize`, with a rim `outlinePixels` wide
    // (0: none); nullptr when there is nothing to draw.
    const LabelPictures* Get(SceneObject& owner, const TextLabel& label, int pixelSize, int outlinePixels = 0);
    // Frees the textures of labels whose objects are gone.
    void DropGone();

private:
    struct Entry {
        // Keeps the owner's memory from being reused by a new object while the entry exists, so
        // an address seen again is the same label.
        std::weak_ptr<SceneObject> owner;
        std::uint64_t version = 0;
        int pixelSize = 0;
        int outlinePixels = 0;  // of the rim made, 0 when none was
        LabelPictures pictures;
    };

    // A texture made of the surface, which it frees; an empty one for no surface.
    LabelTexture Upload(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::unordered_map<const TextLabel*, Entry> entries_;
    std::uint64_t made_ = 0;
};
