// Content read through SDL's streams, which on Android read the package's assets.
#include <SDL.h>

#include <filesystem>

#include "Content.h"
#include "ContentEngine.h"
#include "ContentRWops.h"

namespace Content {
SDL_RWops* OpenRWops(const std::string& relPath) { return SDL_RWFromFile(Where(relPath).c_str(), "rb"); }

bool ReadAll(const std::string& relPath, std::string& out) {
    SDL_RWops* stream = OpenRWops(relPath);
    if (!stream) return false;
    std::size_t size = 0;
    // SDL_LoadFile_RW reads to the end whatever the stream can tell of its size, and closes it.
    void* bytes = SDL_LoadFile_RW(stream, &size, 1);
    if (!bytes) return false;
    out.assign(static_cast<const char*>(bytes), size);
    SDL_free(bytes);
    return true;
}

std::string FindRoot() {
#ifdef __ANDROID__
    return {};
#else
    char* base = SDL_GetBasePath();
    if (!base) return "content";
    const std::filesystem::path folder = base;
    SDL_free(base);
    const std::filesystem::path candidates[] = {folder / "content", folder / ".." / "share" / "zelto" / "content"};
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal().string();
    }
    return (folder / "content").string();
#endif
}
}  // namespace Content
