// The pause panel's sound and music switches, kept in the preferences store.

#include "GameManager.h"
#include "PrefsStore.h"
#include "StaticData.h"

void GameManager::ToggleSound() {
    StaticData::hasSound = !StaticData::hasSound;
    PrefsStore::SetInt("sound", StaticData::hasSound ? 1 : 0);
    SetSettingsIcon();
}

// There is no music player yet, so switching only flips and stores the switch.
void GameManager::ToggleMusic() {
    StaticData::hasMusic = !StaticData::hasMusic;
    PrefsStore::SetInt("music", StaticData::hasMusic ? 1 : 0);
    SetSettingsIcon();
}

// The switches have no on/off pictures yet.
void GameManager::SetSettingsIcon() {}
