#include "SdlMixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "ContentRWops.h"
#include "Log.h"
#include "MixerLibrary.h"
#include "QuietSoundLibraries.h"
#include "SilentAudio.h"

namespace {
// One mixer channel for each of a sound player's ten channels. The next scene's player, made while
// the last one is still alive, makes the mixer grow (TakeMixerChannel).
constexpr int kMixerChannels = 10;
// 1024 frames at 44.1 kHz: a knock is heard at most 23 ms after the frame that asked for it.
constexpr int kOutputFrames = 1024;
constexpr int kFrequency = 44100;  // Hz
constexpr int kOutputChannels = 2;

class MixerChannel;

// A clip as the mixer holds it, loaded at its first use; nullptr (logged once) when it cannot be.
template <class Decoded>
Decoded* Loaded(std::unordered_map<std::string, Decoded*>& loaded, const std::string& clip,
                Decoded* (*load)(SDL_RWops* stream, int closeStream)) {
    auto it = loaded.find(clip);
    if (it != loaded.end()) return it->second;
    SDL_RWops* stream = Content::OpenRWops(clip);
    Decoded* decoded = stream ? load(stream, 1) : nullptr;
    if (!decoded) Log::Info("audio: cannot load " + clip + ": " + Mix_GetError());
    loaded.emplace(clip, decoded);
    return decoded;
}

// The open device, its decoded clips and the channels playing through it.
class SdlMixerAudio final : public AudioBackend {
public:
    explicit SdlMixerAudio(const MixerLibrary& library) : mix(library) {
        mix.allocateChannels(kMixerChannels);
        taken_.assign(kMixerChannels, false);
    }
    ~SdlMixerAudio() override;

    std::unique_ptr<AudioChannel> CreateChannel(bool music) override;
    void Preload(const std::string& clip) override { Chunk(clip); }

    Mix_Chunk* Chunk(const std::string& clip);
    Mix_Music* Song(const std::string& clip);
    int TakeMixerChannel();
    void GiveBack(int mixerIndex) { taken_[std::size_t(mixerIndex)] = false; }
    void Forget(MixerChannel* channel) { std::erase(channels_, channel); }

    const MixerLibrary& mix;
    MixerChannel* musicOwner = nullptr;  // the channel whose song the music stream plays

private:
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: could not be loaded (logged once)
    std::unordered_map<std::string, Mix_Music*> songs_;   // likewise
    std::vector<bool> taken_;                              // by mixer channel index
    std::vector<MixerChannel*> channels_;  // every live channel, so that closing lets them go on silently
};

// Keeps the silent bookkeeping even with the device, so a channel goes on answering the same way
// once the device closes under it.
class MixerChannel final : public SilentChannel {
public:
    MixerChannel(SdlMixerAudio& mixer, bool music) : mixer_(&mixer), music_(music) {
        if (!music_) mixerIndex_ = mixer.TakeMixerChannel();
    }

    ~MixerChannel() override {
        if (!mixer_) return;
        Detach();
    }

    void SetVolume(float volume) override {
        SilentChannel::SetVolume(volume);
        if (mixerIndex_ >= 0) mixer_->mix.volume(mixerIndex_, MixerVolume());
        if (streaming()) mixer_->mix.volumeMusic(MixerVolume());
    }

    void Play() override {
        SilentChannel::Play();
        if (clip().empty() || !mixer_) return;
        if (music_) return PlaySong();
        if (mixerIndex_ < 0) return;
        Mix_Chunk* chunk = mixer_->Chunk(clip());
        if (!chunk) return;
        mixer_->mix.volume(mixerIndex_, MixerVolume());
        if (mixer_->mix.playChannel(mixerIndex_, chunk, loops() ? -1 : 0) < 0)
            Log::Info("audio: cannot play " + clip() + ": " + Mix_GetError());
    }

    void Stop() override {
        SilentChannel::Stop();
        if (mixerIndex_ >= 0) mixer_->mix.haltChannel(mixerIndex_);
        if (streaming()) mixer_->mix.haltMusic();
    }

    bool isPlaying() const override {
        if (mixerIndex_ >= 0) return mixer_->mix.playing(mixerIndex_) != 0;
        if (streaming()) return mixer_->mix.playingMusic() != 0;
        return SilentChannel::isPlaying();
    }

    // The device is going away, or the channel is: stop using it and carry on silently.
    void Detach() {
        if (streaming()) {
            mixer_->mix.haltMusic();
            mixer_->musicOwner = nullptr;
        }
        if (mixerIndex_ >= 0) {
            mixer_->mix.haltChannel(mixerIndex_);
            mixer_->GiveBack(mixerIndex_);
            mixerIndex_ = -1;
        }
        mixer_->Forget(this);
        mixer_ = nullptr;
    }

private:
    bool streaming() const { return music_ && mixer_ && mixer_->musicOwner == this; }

    void PlaySong() {
        Mix_Music* song = mixer_->Song(clip());
        if (!song) return;
        mixer_->musicOwner = this;
        mixer_->mix.volumeMusic(MixerVolume());
        if (mixer_->mix.playMusic(song, loops() ? -1 : 1) < 0) {
            Log::Info("audio: cannot play " + clip() + ": " + Mix_GetError());
            mixer_->musicOwner = nullptr;
        }
    }

    int MixerVolume() const { return int(std::lround(volume() * MIX_MAX_VOLUME)); }

    SdlMixerAudio* mixer_;  // null once detached: silent from then on
    const bool music_;
    int mixerIndex_ = -1;   // -1: no mixer channel of its own
};

SdlMixerAudio::~SdlMixerAudio() {
    while (!channels_.empty()) channels_.back()->Detach();
    for (auto& [clip, chunk] : chunks_)
        if (chunk) mix.freeChunk(chunk);
    for (auto& [clip, song] : songs_)
        if (song) mix.freeMusic(song);
    mix.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioChannel> SdlMixerAudio::CreateChannel(bool music) {
    auto channel = std::make_unique<MixerChannel>(*this, music);
    channels_.push_back(channel.get());
    return channel;
}

Mix_Chunk* SdlMixerAudio::Chunk(const std::string& clip) { return Loaded(chunks_, clip, mix.loadWav); }

Mix_Music* SdlMixerAudio::Song(const std::string& clip) { return Loaded(songs_, clip, mix.loadMusic); }

int SdlMixerAudio::TakeMixerChannel() {
    auto free = std::find(taken_.begin(), taken_.end(), false);
    if (free == taken_.end()) {
        // More channels alive than the mixer has: give it more rather than share one.
        const std::size_t had = taken_.size();
        mix.allocateChannels(int(had * 2));
        taken_.resize(had * 2, false);
        free = taken_.begin() + std::ptrdiff_t(had);
    }
    *free = true;
    return int(free - taken_.begin());
}
// Whether SDL can open the sound device at all, tried before the mixer is opened: without one the
// mixer and the thirty-odd decoder libraries it brings (some 4 MB) would be kept for nothing.
bool DeviceOpens() {
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = MIX_DEFAULT_FORMAT;
    wanted.channels = kOutputChannels;
    wanted.samples = kOutputFrames;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) return false;
    SDL_CloseAudioDevice(device);
    return true;
}
}  // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerAudio() {
    // The sound libraries SDL probes report a missing device at length on standard error;
    // the one line below says all a player needs.
    QuietSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !DeviceOpens()) {
        Log::Info(std::string("audio: no sound device, the game plays silently (") + SDL_GetError() + ")");
        // Left up as below.
        return MakeSilentAudio();
    }
    std::string problem;
    const MixerLibrary* mix = LoadMixerLibrary(problem);
    if (!mix) {
        Log::Info("audio: the sound library " + std::string(kMixerLibraryName) + " cannot be used (" + problem +
                  "), the game plays silently");
        return MakeSilentAudio();
    }
    if (mix->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kOutputFrames) != 0) {
        Log::Info(std::string("audio: no sound device, the game plays silently (") + Mix_GetError() + ")");
        // Left up until the process ends: shutting it down waits out the sleep of SDL's device
        // watcher thread (up to 100 ms) on the way to the first frame, for nothing.
        return MakeSilentAudio();
    }
    return std::make_unique<SdlMixerAudio>(*mix);
}
