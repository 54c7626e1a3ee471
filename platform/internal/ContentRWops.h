#pragma once
// Engine side: content opened as an SDL stream, for the picture, font and sound loaders.

#include <SDL_rwops.h>

#include <string>

namespace Content {
// A stream over the content file, or nullptr (with SDL's error set) when it cannot be opened.
// The caller closes it, or hands it to a loader that does.
SDL_RWops* OpenRWops(const std::string& relPath);
}  // namespace Content
