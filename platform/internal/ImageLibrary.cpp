#include "ImageLibrary.h"

#include <optional>

#include "RuntimeLibrary.h"

namespace {
struct LoadedImages {
    std::optional<ImageLibrary> images;
    std::string problem;
};

LoadedImages OpenImages() {
    LoadedImages loaded;
    void* library = OpenRuntimeLibrary(kImageLibraryName, loaded.problem);
    if (!library) return loaded;
    ImageLibrary img{};
    bool complete = FindRuntimeFunction(library, "IMG_Load_RW", img.loadRw, loaded.problem);
    complete &= FindRuntimeFunction(library, "IMG_SavePNG", img.savePng, loaded.problem);
    if (complete) loaded.images = img;
    return loaded;
}
}  // namespace

const ImageLibrary* LoadImageLibrary(std::string& problem) {
    static const LoadedImages loaded = OpenImages();
    problem = loaded.problem;
    return loaded.images ? &*loaded.images : nullptr;
}
