#pragma once
// The engine's half of the device language: the command line may name it.

#include <string>

namespace DeviceLocale {
// The --lang override (a BCP 47 tag such as "pt-BR" or "zh-Hant").
void Override(const std::string& tag);
}  // namespace DeviceLocale
