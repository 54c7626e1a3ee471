/*
 * Looks up the two SDL_image functions by name.
 */
#include "ImageLibrary.h"

#include "RuntimeLibrary.h"

const ImageLibrary* LoadImageLibrary(std::string& problem) {
    return LoadRuntimeTable<ImageLibrary>(kImageLibraryName, problem, [](void* library, ImageLibrary& img, std::string& why) {
        bool complete = FindRuntimeFunction(library, "IMG_Load_RW", img.loadRw, why);
        // Looked up even when the first is missing; the table needs both.
        complete &= FindRuntimeFunction(library, "IMG_SavePNG", img.savePng, why);
        return complete;
    });
}
