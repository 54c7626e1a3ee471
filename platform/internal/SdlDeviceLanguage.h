#pragma once
// The language the device reports, as SDL asks the system for it. Engine-internal.

#include <string>

// The device's first preferred locale as a tag ("pt-BR", "zh_Hant-TW"); empty (and a log line)
// when it has none.
std::string SdlPreferredLanguageTag();
