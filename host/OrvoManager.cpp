#include "OrvoManager.h"

#include "HostBridge.h"

void OrvoManager::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    orvoManager = HostBridge::CreateObject("games.orvo.android.OrvoManager");
}

void OrvoManager::ShowInterstitial() {
    if (orvoManager != 0) HostBridge::Call(orvoManager, "ShowInterstitial");
}
