#pragma once
// The pictures the first scene shows, decoded on a worker thread while the window and its renderer
// open (which keeps the frame thread busy for a tenth of a second and more), so that the first
// frame only has to make their textures. The same worker opens the image and font libraries
// (ImageLibrary.h, TrueTypeLibrary.h), which the game is not linked with. Engine-internal.

#include <SDL.h>

#include <string>
#include <vector>

namespace EarlyPictures {
// Starts decoding the pictures at `paths` (under the content folder) on a worker thread. The
// files are opened here, before it starts.
void Start(const std::vector<std::string>& paths);

// The pixels of the picture at `path` (RGBA32, the caller's to free) when it was among those
// decoded and could be read; nullptr otherwise. The first call waits for the worker to finish.
SDL_Surface* Take(const std::string& path);

// Frees the pictures nobody took: once the first frame is on screen, none will be.
void DropUntaken();
}  // namespace EarlyPictures
