/*
 * Copies SDL's per-user folder path into a string, then frees SDL's buffer.
 */
#include "DataFolder.h"

#include <SDL.h>

std::string SystemDataFolder() {
    char* path = SDL_GetPrefPath("zelto", "zelto");
    if (!path) return {};
    std::string dir = path;
    SDL_free(path);
    return dir;
}
