/*
 * Turns the JSON translation table into a list of languages and picks the one a device selects.
 * ShippedLanguageTable keeps the parsed list in the session beside the content folder it came
 * from, so callers share one copy. LanguageFontFor checks that list for emptiness before it calls
 * ChooseLanguage, which takes table.back() at once and would be undefined on an empty table.
 */
#include "LanguageTable.h"

#include <algorithm>
#include <optional>

#include "Content.h"
#include "GameSession.h"
#include "Json.h"
#include "Settings.h"

namespace {
constexpr std::string_view kEnglish = "en";

bool Selects(const LanguageTexts& entry, const DeviceLanguage& device, bool isMalay) {
    if (entry.tag == "zh-Hant") return device.language == "zh" && device.script == "Hant";
    // Every script other than "Hant" falls to zh-Hans, so a "zh" device matches exactly one of the
    // two Chinese tags.
    if (entry.tag == "zh-Hans") return device.language == "zh" && device.script != "Hant";
    if (entry.tag == "ms") return isMalay;
    return entry.tag == device.language;
}
}  // namespace

std::vector<LanguageTexts> ReadLanguageTable(std::string_view json) {
    std::vector<LanguageTexts> table;
    const Json doc = JsonRead::Parse(json);
    const Json* languages = JsonRead::Member(doc, "languages");
    if (!languages || !languages->is_array()) return {};
    for (const Json& language : *languages) {
        const Json* texts = JsonRead::Member(language, "texts");
        if (!texts || !texts->is_object()) continue;
        LanguageTexts entry{JsonRead::Text(JsonRead::Member(language, "tag")),
                            JsonRead::Text(JsonRead::Member(language, "font")), {}};
        for (auto it = texts->begin(); it != texts->end(); ++it)
            if (it->is_string()) entry.texts.emplace(it.key(), it->get<std::string>());
        table.push_back(std::move(entry));
    }
    // A table without an "en" entry is rejected whole, so any non-empty result gives
    // ChooseLanguage a real fallback.
    const bool hasEnglish =
        std::any_of(table.begin(), table.end(), [](const LanguageTexts& e) { return e.tag == kEnglish; });
    return hasEnglish ? table : std::vector<LanguageTexts>{};
}

const LanguageTexts& ChooseLanguage(const std::vector<LanguageTexts>& table, const DeviceLanguage& device,
                                    bool isMalay) {
    // English is the fallback wherever it stands in the table, and never chosen by a Malay flag.
    const LanguageTexts* english = &table.back();
    for (const LanguageTexts& entry : table) {
        if (entry.tag == kEnglish) {
            english = &entry;
            continue;
        }
        // Table order decides: with isMalay set, an "ms" entry placed before "fr" wins even on a
        // French device.
        if (Selects(entry, device, isMalay)) return entry;
    }
    return *english;
}

const std::vector<LanguageTexts>& ShippedLanguageTable() {
    LanguageTableCache& cache = Session().languages;
    // An unset readFrom differs from every folder, so the first call reads. It is set after a
    // failed read too, which is then not repeated until the folder changes.
    if (cache.readFrom != Settings::contentDir()) {
        std::string json;
        cache.table = Content::ReadAll("texts/languages.json", json) ? ReadLanguageTable(json) : std::vector<LanguageTexts>{};
        cache.readFrom = Settings::contentDir();
    }
    return cache.table;
}

std::string LanguageFontFor(const DeviceLanguage& device, bool isMalay) {
    const std::vector<LanguageTexts>& table = ShippedLanguageTable();
    return table.empty() ? std::string() : ChooseLanguage(table, device, isMalay).font;
}
