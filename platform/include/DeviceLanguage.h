#pragma once
// The device's system language, as the language subtag (lower case, "fr", "zh") and the script
// ("Hant", "Hans" or empty). Chinese with the region TW, HK or MO and no script counts as "Hant",
// because Android reports the region but no script.

#include <string>

struct DeviceLanguage {
    std::string language;
    std::string script;
};

namespace DeviceLocale {
DeviceLanguage Get();

// Parses a BCP 47 tag ("zh_TW" and "zh-TW" alike) into language and script, applying the rule above.
DeviceLanguage FromTag(const std::string& tag);
}  // namespace DeviceLocale
