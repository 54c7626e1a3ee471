#include "StraightAlpha.h"

#include <algorithm>

bool ReadStraightened(SDL_Renderer* renderer, const SDL_Rect& rect, std::vector<std::uint32_t>& pixels) {
    pixels.resize(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
    SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, pixels.data(), rect.w * 4);
    bool opaque = true;
    for (std::uint32_t& pixel : pixels) {
        auto* rgba = reinterpret_cast<std::uint8_t*>(&pixel);
        const unsigned coverage = rgba[3];
        if (coverage == 255) continue;
        // The software blitter's coverage arithmetic leaves 254 where a soft edge was blended over a
        // covered pixel; its colour is already the one the screen would show there.
        if (coverage == 254) {
            rgba[3] = 255;
            continue;
        }
        opaque = false;
        // The software blitter blends by shifting 8 bits (dividing by 256): the colour it blended
        // onto nothing is best recovered from the middle of its rounding step.
        for (int c = 0; c < 3; ++c)
            rgba[c] = coverage ? static_cast<std::uint8_t>(std::min(255u, (rgba[c] * 256u + 128) / coverage)) : 0;
    }
    return opaque;
}
