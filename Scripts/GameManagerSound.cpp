// The pause panel's sound and music switches, kept in the preferences store.

#include "GameManager.h"
#include "PrefsStore.h"
#include "StaticData.h"

void GameManager::ToggleSound() {
    StaticData::hasSound = !StaticData::hasSound;
    PrefsStore::SetInt("sound", StaticData::hasSound ? 1 : 0);
    // A choice the player made must survive a kill right after it.
    PrefsStore::Flush();
    SetSettingsIcon();
}

// There is no music player yet, so switching only flips and stores the switch.
void GameManager::ToggleMusic() {
    StaticData::hasMusic = !StaticData::hasMusic;
    PrefsStore::SetInt("music", StaticData::hasMusic ? 1 : 0);
    PrefsStore::Flush();
    SetSettingsIcon();
}

// The switches have no on/off pictures yet.
void GameManager::SetSettingsIcon() {}
