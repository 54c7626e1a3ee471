#pragma once
// Pictures composed on a transparent render target come out with their colours multiplied by their
// own coverage (blending onto nothing darkens them); drawn with plain blending that coverage would
// count twice and darken every soft edge. Read back and divided by it, they draw as they were
// drawn onto the screen. Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <vector>

// Reads `rect` of the renderer's current target into `pixels` (RGBA32) with its colours divided by
// their coverage; true when every pixel is fully covered.
bool ReadStraightened(SDL_Renderer* renderer, const SDL_Rect& rect, std::vector<std::uint32_t>& pixels);
