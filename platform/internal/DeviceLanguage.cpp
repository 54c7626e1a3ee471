/*
 * Turns a language tag, from the override if one is set and otherwise from SDL, into a language
 * and a script in a fixed letter case. The override lives in the current engine context and is
 * read at each Get, so a change shows at the next call. FromTag uses the region only to settle the
 * script of Chinese; it is not part of the result.
 */
#include "DeviceLanguage.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "EngineContext.h"
#include "DeviceLanguageEngine.h"
#include "SdlDeviceLanguage.h"

namespace {
struct LanguageOverride {
    std::optional<std::string> tag;
};

std::optional<std::string>& overrideTag() { return EngineContext::Current().Get<LanguageOverride>().tag; }

// False for an empty string, which the loop alone would let through.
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
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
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
}  // namespace

namespace DeviceLocale {
DeviceLanguage Get() { return FromTag(overrideTag() ? *overrideTag() : SdlPreferredLanguageTag()); }

// An empty tag gives the choice back to the device.
void Override(const std::string& tag) {
    if (tag.empty())
        overrideTag().reset();
    else
        overrideTag() = tag;
}

// Subtags are told apart by length and kind, and the first of each wins. "zh_tw" gives language
// "zh" and region "TW", hence script "Hant"; "ZH-hans-HK" keeps its own "Hans".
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
        // A script counts only while no region has been seen, as it stands before the region in a
        // tag.
        if (isScript && result.script.empty() && region.empty()) result.script = TitleCase(subtag);
        if (isRegion && region.empty()) region = Upper(subtag);
    }
    // Android gives the region of a Chinese locale but not its script.
    if (result.language == "zh" && result.script.empty() && (region == "TW" || region == "HK" || region == "MO"))
        result.script = "Hant";
    return result;
}
}  // namespace DeviceLocale
