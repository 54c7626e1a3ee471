// The pause panel's sound and music switches, kept in the preferences store.

#include "GameManager.h"
#include "GameSession.h"
#include "MusicManager.h"
#include "StoredData.h"

void GameManager::ToggleSound() {
    Session().hasSound = !Session().hasSound;
    StoredData::StoreSoundSwitch(Session().hasSound);
    SetSettingsIcon();
}

void GameManager::ToggleMusic() {
    Session().hasMusic = !Session().hasMusic;
    StoredData::StoreMusicSwitch(Session().hasMusic);
    SetSettingsIcon();
    if (MusicManager* music = MusicManager::Instance()) {
        if (Session().hasMusic)
            music->PlayMusic();
        else
            music->StopMusic();
    }
}

// The pictures are white; the wood's colour tints them like the rest of the panel's ink.
void GameManager::SetSettingsIcon() {
    soundIcon->picture = Session().hasSound ? soundPicture : noSoundPicture;
    musicIcon->picture = Session().hasMusic ? musicPicture : noMusicPicture;
    soundIcon->color = woodyColor;
    musicIcon->color = woodyColor;
}
