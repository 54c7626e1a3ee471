// The privacy link of the game scene.

#include "Device.h"
#include "GameManager.h"
#include "Settings.h"

// Only opens the page: the game is not paused for it.
void GameManager::PrivacyPolicy() { Device::OpenURL(Settings::privacyPageUrl()); }
