#pragma once
// The "Loading..." text in the device's language, shared by the title and the game scene.

#include <string>

#include "DeviceLanguage.h"

std::string LoadingTextFor(const DeviceLanguage& device);
