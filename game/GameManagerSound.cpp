// The pause panel's sound and music switches, kept in the preferences store.

#include "GameManager.h"
#include "MusicManager.h"
#include "PrefsStore.h"
#include "StaticData.h"

void GameManager::ToggleSound() {
    StaticData::hasSound = !StaticData::hasSound;
    PrefsStore::SetInt("sound", StaticData::hasSound ? 1 : 0);
    // A choice the player made must survive a kill right after it.
    PrefsStore::Flush();
    SetSettingsIcon();
}

void GameManager::ToggleMusic() {
    StaticData::hasMusic = !StaticData::hasMusic;
    PrefsStore::SetInt("music", StaticData::hasMusic ? 1 : 0);
    PrefsStore::Flush();
    SetSettingsIcon();
    if (MusicManager* music = MusicManager::Instance()) {
        if (StaticData::hasMusic)
            music->PlayMusic();
        else
            music->StopMusic();
    }
}

// The pictures are white; the wood's colour tints them like the rest of the panel's ink.
void GameManager::SetSettingsIcon() {
    soundIcon->picture = StaticData::hasSound ? soundPicture : noSoundPicture;
    musicIcon->picture = StaticData::hasMusic ? musicPicture : noMusicPicture;
    soundIcon->color = woodyColor;
    musicIcon->color = woodyColor;
}
