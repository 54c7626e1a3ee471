#pragma once
// A picture file read into pixels: what a picture's textures are made from. Engine-internal.

#include <SDL.h>

namespace PictureFile {
// The picture in `stream` (any format the image library reads) as RGBA32 pixels, converted only
// when the image library gives other ones; closes the stream. nullptr, with SDL's error set, when
// it cannot be read or there is no image library. Any thread may decode.
SDL_Surface* Decode(SDL_RWops* stream);

// Half the size of an RGBA32 surface, each texel the mean of 2 x 2 (an odd last row or column is
// dropped); nullptr when there is no memory for it.
SDL_Surface* HalfSize(const SDL_Surface* from);
}  // namespace PictureFile
