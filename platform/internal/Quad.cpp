/*
 * Compares quads, works out the whole pixels they may touch, and draws them through SDL.
 */
#include "Quad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
bool SameSrc(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameDst(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameTint(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

// Both ends are given, so runs of different length are unequal. Floats are compared exactly: the
// smallest move counts as a change.
bool SameQuads(std::span<const Quad> a, std::span<const Quad> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Quad& x, const Quad& y) {
        return x.texture == y.texture && x.textureSerial == y.textureSerial && SameSrc(x.src, y.src) &&
               SameDst(x.dst, y.dst) && x.angle == y.angle && x.flip == y.flip && SameTint(x.color, y.color) &&
               x.cached == y.cached;
    });
}

SDL_Rect PixelBounds(const Quad& q) {
    const double radians = q.angle * std::numbers::pi / 180;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const double w = static_cast<double>(q.dst.w);
    const double h = static_cast<double>(q.dst.h);
    // Half the extent of the turned rectangle along each screen axis.
    const double halfW = (w * c + h * s) / 2;
    // A 100 x 20 quad turned by 90 degrees has c near 0 and s = 1, so halfW is about 10 and halfH
    // about 50 around the same centre.
    const double halfH = (w * s + h * c) / 2;
    const double centreX = static_cast<double>(q.dst.x) + w / 2;
    const double centreY = static_cast<double>(q.dst.y) + h / 2;
    // A pixel of margin: a renderer may round an edge outwards, and filtering reaches half a texel past it.
    const int left = static_cast<int>(std::floor(centreX - halfW)) - 1;
    const int top = static_cast<int>(std::floor(centreY - halfH)) - 1;
    const int right = static_cast<int>(std::ceil(centreX + halfW)) + 1;
    const int bottom = static_cast<int>(std::ceil(centreY + halfH)) + 1;
    return {left, top, right - left, bottom - top};
}

SDL_Rect PixelBounds(std::span<const Quad> quads) {
    SDL_Rect all{};
    for (const Quad& q : quads) {
        const SDL_Rect bounds = PixelBounds(q);
        // The first quad's bounds are taken as they are, so the empty rectangle's corner at the
        // origin does not stretch the result.
        if (all.w <= 0 || all.h <= 0) all = bounds;
        else SDL_UnionRect(&all, &bounds, &all);
    }
    return all;
}

void DrawQuad(SDL_Renderer* renderer, const Quad& q, int left, int top) {
    // The tint is state of the texture, not of the copy, so it is set for each quad: one sharing
    // the texture would otherwise show the colour of the last drawn.
    SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(q.texture, q.color.a);
    const SDL_FRect dst{q.dst.x - static_cast<float>(left), q.dst.y - static_cast<float>(top), q.dst.w, q.dst.h};
    // Without a given centre SDL turns the quad about the middle of dst, the same point
    // PixelBounds assumes.
    SDL_RenderCopyExF(renderer, q.texture, &q.src, &dst, q.angle, nullptr, q.flip);
}
