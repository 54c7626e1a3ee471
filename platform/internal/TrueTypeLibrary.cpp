/*
 * Fills a table of SDL_ttf function pointers by looking up each one by name in the library opened
 * at run time. LoadRuntimeTable gets the library's name and a lambda that fills the table and
 * returns whether it is complete.
 */
#include "TrueTypeLibrary.h"

#include "RuntimeLibrary.h"

const TrueTypeLibrary* LoadTrueTypeLibrary(std::string& problem) {
    // Found as linked calls would be: the benchmarks' frame clock counts a label's layout as drawing.
    constexpr RuntimeSymbols kSymbols = RuntimeSymbols::AsLinked;
    return LoadRuntimeTable<TrueTypeLibrary>(kTrueTypeLibraryName, problem, [](void* library, TrueTypeLibrary& ttf, std::string& why) {
        // The compiler cannot check the name against the field: a string that names another
        // function would be called through the wrong type.
        bool complete = FindRuntimeFunction(library, "TTF_Init", ttf.init, why, kSymbols);
        // `&=` does not short-circuit, so the later lookups still run after a failed one, and one
        // failure keeps `complete` false.
        complete &= FindRuntimeFunction(library, "TTF_Quit", ttf.quit, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_OpenFontRW", ttf.openFontRw, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_CloseFont", ttf.closeFont, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_SetFontScriptName", ttf.setFontScriptName, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_SetFontSize", ttf.setFontSize, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_SetFontWrappedAlign", ttf.setFontWrappedAlign, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_GetFontOutline", ttf.getFontOutline, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_SetFontOutline", ttf.setFontOutline, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_SizeUTF8", ttf.sizeUtf8, why, kSymbols);
        complete &= FindRuntimeFunction(library, "TTF_RenderUTF8_Blended_Wrapped", ttf.renderUtf8BlendedWrapped, why, kSymbols);
        return complete;
    }, kSymbols);
}
