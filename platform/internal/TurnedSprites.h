#pragma once
// Turned pictures kept turned, for the software renderer, which turns a copy by rotating its
// picture into a new filtered surface on every copy: several times what the copy itself costs. A
// picture drawn turned at the same size in two frames running (a block in flight, a tilted icon)
// is kept turned in sprites, one for each 2 degrees of angle, each made once at the angle of the
// first quad that asked for it and then drawn as a plain copy, tinted and faded as each quad says.
// A still turned picture is thus drawn from a sprite of its own angle; a spinning one from the
// sprite of its angle's 2 degrees. Other renderers turn a quad at no cost, and keep nothing.
// Engine-internal.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Quad.h"

class TurnedSprites {
public:
    explicit TurnedSprites(SDL_Renderer* renderer);
    ~TurnedSprites();
    TurnedSprites(const TurnedSprites&) = delete;
    TurnedSprites& operator=(const TurnedSprites&) = delete;

    // Draws the turned quad `q` from its sprite; false when it has none (the caller draws it turned).
    bool Draw(const Quad& q);
    // Ends a frame: the pictures drawn turned in it may be kept from the next frame on.
    void EndFrame();
    // Drops every sprite (the renderer lost its textures).
    void Forget();
    // How many sprites are kept.
    std::size_t kept() const { return sprites_.size(); }

private:
    // A picture at one size, whatever its angle.
    struct Shape {
        SDL_Texture* texture;
        std::uint64_t textureSerial;
        SDL_Rect src;
        float width;
        float height;
        SDL_RendererFlip flip;
        bool operator==(const Shape&) const;
    };
    struct Sprite {
        Shape shape;
        int step;  // which 2 degrees of angle
        SDL_Texture* texture;
        SDL_Rect place;  // where it lies from the corner of the quad's rectangle, in whole pixels
    };
    const Sprite* Make(const Shape& shape, int step, double angle);
    void DropSprites();

    SDL_Renderer* renderer_;
    bool active_;
    std::vector<Sprite> sprites_;
    std::vector<Shape> turnedNow_;  // drawn turned in this frame
    std::vector<Shape> turnedBefore_;  // in the last one
    SDL_Texture* workspace_ = nullptr;  // where a sprite is turned
    int workspaceSide_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::size_t keptPixels_ = 0;
};
