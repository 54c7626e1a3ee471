#include "TrueTypeLibrary.h"

#include <optional>

#include "RuntimeLibrary.h"

namespace {
struct LoadedFonts {
    std::optional<TrueTypeLibrary> fonts;
    std::string problem;
};

LoadedFonts OpenFonts() {
    LoadedFonts loaded;
    std::string& problem = loaded.problem;
    // Found as linked calls would be: the benchmarks' frame clock counts a label's layout as drawing.
    constexpr RuntimeSymbols kSymbols = RuntimeSymbols::AsLinked;
    void* library = OpenRuntimeLibrary(kTrueTypeLibraryName, problem, kSymbols);
    if (!library) return loaded;
    TrueTypeLibrary ttf{};
    bool complete = FindRuntimeFunction(library, "TTF_Init", ttf.init, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_Quit", ttf.quit, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_OpenFontRW", ttf.openFontRw, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_CloseFont", ttf.closeFont, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_SetFontScriptName", ttf.setFontScriptName, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_SetFontSize", ttf.setFontSize, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_SetFontWrappedAlign", ttf.setFontWrappedAlign, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_GetFontOutline", ttf.getFontOutline, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_SetFontOutline", ttf.setFontOutline, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_SizeUTF8", ttf.sizeUtf8, problem, kSymbols);
    complete &= FindRuntimeFunction(library, "TTF_RenderUTF8_Blended_Wrapped", ttf.renderUtf8BlendedWrapped, problem, kSymbols);
    if (complete) loaded.fonts = ttf;
    return loaded;
}
}  // namespace

const TrueTypeLibrary* LoadTrueTypeLibrary(std::string& problem) {
    static const LoadedFonts loaded = OpenFonts();
    problem = loaded.problem;
    return loaded.fonts ? &*loaded.fonts : nullptr;
}
