#pragma once
// The engine's half of the deployment settings: the command line may override them.

#include <string>

namespace Settings {
void SetScoreServer(std::string url);
void SetCaBundle(std::string path);
void SetContentDir(std::string dir);
}  // namespace Settings
