#pragma once
// The background music: one player for the whole process, kept across scene changes (a later
// scene's copy removes itself). It plays the scene's "musicClips" one after another, cycling, from
// a random first song, with one second of silence between songs.

#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "Sequence.h"
#include "SingleInstance.h"

class MusicManager : public SingleInstance<MusicManager> {
public:
    static MusicManager* Instance() { return instance; }

    void OnCreate() override;
    void OnStart() override;

    // Starts the song at currentClip from its beginning and moves on to the next; nothing while
    // music is switched off.
    void PlayMusic();
    // Silence at once, and no next song.
    void StopMusic();

    std::vector<std::string> clips;
    float volume = 0.4f;
    std::unique_ptr<AudioChannel> AS;
    int currentClip = 0;
    SequenceHandle co;

private:
    Sequence PlayNextAfter(float seconds);
};
