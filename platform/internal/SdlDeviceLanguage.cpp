#include "SdlDeviceLanguage.h"

#include <SDL.h>

#include "Log.h"

std::string SdlPreferredLanguageTag() {
    // SDL keeps the last error of any call; clear it so a failure here reports its own reason.
    SDL_ClearError();
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) {
        const std::string reason = SDL_GetError();
        Log::Info("device language: none reported" + (reason.empty() ? "" : " (" + reason + ")"));
        return "";
    }
    std::string tag;
    if (locales[0].language) {
        tag = locales[0].language;
        if (locales[0].country) tag += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
    return tag;
}
