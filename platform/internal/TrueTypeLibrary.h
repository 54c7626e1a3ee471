#pragma once
// SDL_ttf, opened at run time instead of linked: with FreeType, HarfBuzz and what they bring
// (graphite2, GLib, PCRE2, Brotli, libpng) it is ten shared libraries that a start would load and
// relocate before the game's first line runs. The worker that decodes the first scene's pictures
// opens it (EarlyPictures.h) while the window opens, in time for the first frame's labels.
// Engine-internal.

#include <SDL_ttf.h>

#include <string>

#ifdef __ANDROID__
// An app's libraries carry no version in their names.
inline constexpr const char* kTrueTypeLibraryName = "libSDL2_ttf.so";
#else
inline constexpr const char* kTrueTypeLibraryName = "libSDL2_ttf-2.0.so.0";
#endif

struct TrueTypeLibrary {
    decltype(&TTF_Init) init;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFontRW) openFontRw;
    decltype(&TTF_CloseFont) closeFont;
    decltype(&TTF_SetFontScriptName) setFontScriptName;
    decltype(&TTF_SetFontSize) setFontSize;
    decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign;
    decltype(&TTF_GetFontOutline) getFontOutline;
    decltype(&TTF_SetFontOutline) setFontOutline;
    decltype(&TTF_SizeUTF8) sizeUtf8;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped;
};

// The font library, opened at the first call (from any thread) and kept for the process; nullptr,
// with the reason in `problem`, when it is missing or lacks a function.
const TrueTypeLibrary* LoadTrueTypeLibrary(std::string& problem);
