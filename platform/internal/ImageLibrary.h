#pragma once
// SDL_image, opened at run time instead of linked: the desktop's build of it brings the readers of
// every format it knows (JPEG, TIFF, WebP and what they need in turn), seven shared libraries that
// a start would load and relocate before the game's first line runs, though the game reads only
// PNG. The worker that decodes the first scene's pictures opens it (EarlyPictures.h) while the
// window opens. Engine-internal.

#include <SDL_image.h>

#include <string>

#ifdef __ANDROID__
// An app's libraries carry no version in their names.
inline constexpr const char* kImageLibraryName = "libSDL2_image.so";
#else
inline constexpr const char* kImageLibraryName = "libSDL2_image-2.0.so.0";
#endif

struct ImageLibrary {
    decltype(&IMG_Load_RW) loadRw;
    decltype(&IMG_SavePNG) savePng;
};

// The image library, opened at the first call (from any thread) and kept for the process; nullptr,
// with the reason in `problem`, when it is missing or lacks a function.
const ImageLibrary* LoadImageLibrary(std::string& problem);
