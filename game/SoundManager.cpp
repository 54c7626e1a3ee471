#include "SoundManager.h"

#include <cmath>

#include "GameSession.h"
#include "Json.h"
#include "Random.h"
#include "Scene.h"
#include "Trace.h"

namespace {
std::string ClipNamed(const Json& clips, const char* name) {
    const Json& clip = clips.is_object() ? clips.value(name, Json()) : Json();
    return clip.is_string() ? clip.get<std::string>() : std::string();
}
}  // namespace

void SoundManager::OnCreate() {
    const Json& clips = gameObject().scene()->value("soundClips");
    match = ClipNamed(clips, "match");
    hint = ClipNamed(clips, "hint");
    woosh = ClipNamed(clips, "woosh");
    gong = ClipNamed(clips, "gong");
    woodyput = ClipNamed(clips, "woodyput");
    woodydestroy = ClipNamed(clips, "woodydestroy");
    destroySounds.clear();
    if (clips.is_object())
        if (const Json& destroy = clips.value("destroy", Json()); destroy.is_array())
            for (const Json& clip : destroy)
                if (clip.is_string()) destroySounds.push_back(clip.get<std::string>());
}

// The game controller deals its first hand, with a sound, in its own start, which may come before
// this one: whichever comes first makes the channels.
void SoundManager::OnStart() {
    if (AS.empty()) CreateChannels();
}

void SoundManager::CreateChannels() {
    for (int i = 0; i < AScount; ++i) AS.push_back(Audio::CreateChannel());
    destroyCount = static_cast<int>(destroySounds.size());
    for (const std::string* clip : {&match, &hint, &woosh, &gong, &woodyput, &woodydestroy}) Audio::Preload(*clip);
    for (const std::string& clip : destroySounds) Audio::Preload(clip);
}

const std::string* SoundManager::ClipFor(std::string_view sound) const {
    if (sound == "destroy")
        return destroyCount > 0 ? &destroySounds[static_cast<std::size_t>(Random::Range(0, destroyCount))] : nullptr;
    if (sound == "match") return &match;
    if (sound == "hint") return &hint;
    if (sound == "woosh") return &woosh;
    if (sound == "gong") return &gong;
    if (sound == "woodyput") return &woodyput;
    if (sound == "woodydestroy") return &woodydestroy;
    return nullptr;
}

void SoundManager::PlaySound(std::string_view sound, float volume) {
    if (Trace::enabled()) {
        // Volumes are tenths; rounding keeps the float's binary noise (0.800000011920929) out of the trace.
        const double shownVolume = std::round(static_cast<double>(volume) * 1000) / 1000;
        Trace::Emit("sound", {{"name", sound}, {"volume", shownVolume}, {"played", Session().hasSound}});
    }
    if (!Session().hasSound) return;
    if (AS.empty()) CreateChannels();
    AudioChannel& channel = *AS[static_cast<std::size_t>(indexAS)];
    // A name without a clip replays whatever this channel last held.
    if (const std::string* clip = ClipFor(sound)) channel.SetClip(*clip);
    channel.SetVolume(volume);
    channel.Play();
    indexAS = (indexAS + 1) % AScount;
}
