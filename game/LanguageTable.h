#pragma once
// The translation table of the game scene (content/texts/languages.json): for each language, in
// the order languages are tested, its tag, its font and one text per key. Kept apart from the
// component so that the choice of a language can be checked without a scene.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DeviceLanguage.h"

struct LanguageTexts {
    std::string tag;   // "fr", "zh-Hant", "ms", "en", ...
    std::string font;  // content path of the font that has every glyph of these texts
    std::map<std::string, std::string, std::less<>> texts;
};

// Reads the table; an empty list when the text is not a table with at least the English texts.
std::vector<LanguageTexts> ReadLanguageTable(std::string_view json);

// The shipped table as last read, and the content folder it was read from.
struct LanguageTableCache {
    std::vector<LanguageTexts> table;
    std::optional<std::string> readFrom;
};

// The shipped table (content/texts/languages.json), read once per content folder: the title and the
// game scene both look at it each time they load. Empty when it cannot be read.
const std::vector<LanguageTexts>& ShippedLanguageTable();

// The font of the language the device selects, from the shipped table; "" when the table cannot be
// read (labels then keep the default font). For scenes that draw texts in the device's language
// without the game scene's table of texts, such as the title's loading text.
std::string LanguageFontFor(const DeviceLanguage& device, bool isMalay);

// The first language of the table that the device's language selects: Chinese by its script
// (traditional only for "Hant"), Malay only while `isMalay` is set (nothing recognises a Malay
// device yet), English for anything else. The table must not be empty.
const LanguageTexts& ChooseLanguage(const std::vector<LanguageTexts>& table, const DeviceLanguage& device,
                                    bool isMalay);
