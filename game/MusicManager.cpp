/*
 * Plays a list of songs in a loop without polling the channel: PlayMusic starts a song and a timer
 * one second longer than it, and the timer calls PlayMusic again. OnCreate must fill the clips
 * before OnStart draws the first index.
 */
#include "MusicManager.h"

#include "GameSession.h"
#include "Json.h"
#include "Random.h"
#include "Scene.h"
#include "Trace.h"

void MusicManager::OnCreate() {
    // Kept alive, the object moves to the scene that outlives the others; the songs are data of
    // the scene it came from.
    const Scene& origin = *gameObject().scene();
    // A duplicate leaves here, before it creates a second music channel.
    if (!ClaimInstance()) return;
    AS = Audio::CreateMusicChannel();
    AS->SetLoop(false);
    AS->SetVolume(volume);
    if (const Json& songs = origin.value("musicClips"); songs.is_array())
        for (const Json& song : songs)
            if (song.is_string()) clips.push_back(song.get<std::string>());
}

void MusicManager::OnStart() {
    if (clips.empty()) return;
    currentClip = Random::Range(0, static_cast<int>(clips.size()));
    PlayMusic();
}

void MusicManager::PlayMusic() {
    if (!Session().hasMusic || clips.empty()) return;
    // Drops the wait of the song being replaced, so a call in mid-song does not leave two timers
    // running.
    co.Stop();
    const std::string& song = clips[static_cast<std::size_t>(currentClip)];
    AS->SetClip(song);
    AS->Play();
    if (Trace::enabled()) Trace::Emit("music", {{"clip", song}});
    // From here currentClip names the next song; with three clips, index 2 wraps to 0.
    currentClip = (currentClip + 1) % static_cast<int>(clips.size());
    co = StartSequence(PlayNextAfter(Audio::ClipLength(song) + 1));
}

void MusicManager::StopMusic() {
    AS->Stop();
    co.Stop();
}

Sequence MusicManager::PlayNextAfter(float seconds) {
    co_await Wait(seconds);
    PlayMusic();
}
