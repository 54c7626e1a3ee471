#include "DeviceLanguage.h"

#include <SDL.h>

#include <cctype>
#include <optional>
#include <string_view>

#include "Log.h"
#include "DeviceLanguageEngine.h"

namespace {
std::optional<std::string> overrideTag;

bool AllLetters(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string TitleCase(std::string_view s) {
    std::string out = Lower(s);
    if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The device's first preferred locale as a tag ("pt-BR", "zh_Hant-TW"); empty when it has none.
std::string SystemTag() {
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
}  // namespace

namespace DeviceLocale {
DeviceLanguage Get() { return FromTag(overrideTag ? *overrideTag : SystemTag()); }

// An empty tag gives the choice back to the device.
void Override(const std::string& tag) {
    if (tag.empty())
        overrideTag.reset();
    else
        overrideTag = tag;
}

DeviceLanguage FromTag(const std::string& tag) {
    DeviceLanguage result;
    std::string region;
    std::string_view rest = tag;
    std::size_t cut = rest.find_first_of("-_");
    result.language = Lower(rest.substr(0, cut));
    while (cut != std::string_view::npos) {
        rest = rest.substr(cut + 1);
        cut = rest.find_first_of("-_");
        const std::string_view subtag = rest.substr(0, cut);
        // A single letter opens an extension or private-use part: nothing after it is script or region.
        if (subtag.size() == 1) break;
        const bool isScript = subtag.size() == 4 && AllLetters(subtag);
        const bool isRegion = (subtag.size() == 2 && AllLetters(subtag)) || (subtag.size() == 3 && AllDigits(subtag));
        if (isScript && result.script.empty() && region.empty()) result.script = TitleCase(subtag);
        if (isRegion && region.empty()) region = Upper(subtag);
    }
    // Android gives the region of a Chinese locale but not its script.
    if (result.language == "zh" && result.script.empty() && (region == "TW" || region == "HK" || region == "MO"))
        result.script = "Hant";
    return result;
}
}  // namespace DeviceLocale
