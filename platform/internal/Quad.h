#pragma once
// One textured rectangle of a frame in screen pixels, as the scene renderer works it out, draws it
// and keeps it in its cached layers. Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <span>

struct Quad {
    SDL_Texture* texture;
    // Which rasterisation of a label the texture holds (0: a picture's, which lives as long as the
    // renderer): a label's texture freed and made again may come back at the same address.
    std::uint64_t textureSerial;
    SDL_Rect src;  // the part of the texture drawn, in its pixels
    SDL_FRect dst;  // rows from the top
    double angle;  // degrees, clockwise on screen, about the centre of dst
    SDL_RendererFlip flip;
    SDL_Color color;
    bool cached;  // drawn into a cached layer rather than straight onto the screen
    bool opaque;  // every texel of the texture fully covers what is under it
};

bool SameQuads(std::span<const Quad> a, std::span<const Quad> b);
// The whole pixels the quad may touch, turned or not.
SDL_Rect PixelBounds(const Quad& q);
// The whole pixels any of the quads may touch; empty for none.
SDL_Rect PixelBounds(std::span<const Quad> quads);
// Draws the quad moved by whole pixels `(-left, -top)`, as onto a layer whose corner is there.
void DrawQuad(SDL_Renderer* renderer, const Quad& q, int left = 0, int top = 0);
