#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Content.h"
#include "ContentRWops.h"
#include "Log.h"
#include "QuietSoundLibraries.h"
#include "Time.h"
#include "AudioEngine.h"

namespace {
// One mixer channel for each of a sound player's ten channels. The next scene's player, made while
// the last one is still alive, makes the mixer grow (TakeMixerChannel).
constexpr int kMixerChannels = 10;
// 1024 frames at 44.1 kHz: a knock is heard at most 23 ms after the frame that asked for it.
constexpr int kOutputFrames = 1024;

class Channel;

struct Mixer {
    bool open = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // nullptr: could not be loaded (logged once)
    std::unordered_map<std::string, Mix_Music*> songs;   // likewise
    std::unordered_map<std::string, float> lengths;
    std::vector<bool> taken;          // by mixer channel index
    std::vector<Channel*> channels;  // every live channel, so that Close can let them go on silently
    Channel* musicOwner = nullptr;    // the channel whose song the music stream plays
};

// Never destroyed: channels owned by persistent objects may go away after static destruction began.
Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}


Mix_Chunk* Chunk(const std::string& clip) {
    Mixer& m = mixer();
    auto it = m.chunks.find(clip);
    if (it != m.chunks.end()) return it->second;
    SDL_RWops* stream = Content::OpenRWops(clip);
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) Log::Info("audio: cannot load " + clip + ": " + Mix_GetError());
    m.chunks.emplace(clip, chunk);
    return chunk;
}

Mix_Music* Song(const std::string& clip) {
    Mixer& m = mixer();
    auto it = m.songs.find(clip);
    if (it != m.songs.end()) return it->second;
    SDL_RWops* stream = Content::OpenRWops(clip);
    Mix_Music* song = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!song) Log::Info("audio: cannot load " + clip + ": " + Mix_GetError());
    m.songs.emplace(clip, song);
    return song;
}

float Seconds(double bytes, int frequency, SDL_AudioFormat format, int channels) {
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return frameBytes > 0 && frequency > 0 ? float(bytes / frameBytes / frequency) : 0;
}

std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// An Ogg Vorbis stream ends on a page whose granule position is its length in samples; the rate is
// in the identification header of its first packet. No decoding needed, so silent runs know it too.
float OggVorbisSeconds(const std::string& bytes) {
    const std::size_t lastPage = bytes.rfind("OggS");
    const std::size_t header = bytes.find("\x01vorbis");
    if (lastPage == std::string::npos || lastPage + 14 > bytes.size()) return 0;
    if (header == std::string::npos || header + 16 > bytes.size()) return 0;
    const auto samples = static_cast<double>(LittleEndian(bytes, lastPage + 6, 8));
    const auto rate = static_cast<double>(LittleEndian(bytes, header + 12, 4));
    return rate > 0 ? static_cast<float>(samples / rate) : 0;
}

// A WAV file's header tells its length.
float WavSeconds(const std::string& bytes) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length)) return 0;
    SDL_FreeWAV(buffer);
    return Seconds(length, spec.freq, spec.format, spec.channels);
}

float FileSeconds(const std::string& clip) {
    std::string bytes;
    if (!Content::ReadAll(clip, bytes)) {
        Log::Info("audio: cannot read " + clip);
        return 0;
    }
    const float seconds = bytes.starts_with("OggS") ? OggVorbisSeconds(bytes) : WavSeconds(bytes);
    if (seconds <= 0) Log::Info("audio: cannot tell the length of " + clip);
    return seconds;
}

int TakeMixerChannel() {
    std::vector<bool>& taken = mixer().taken;
    auto free = std::find(taken.begin(), taken.end(), false);
    if (free == taken.end()) {
        // More channels alive than the mixer has: give it more rather than share one.
        const std::size_t had = taken.size();
        Mix_AllocateChannels(int(had * 2));
        taken.resize(had * 2, false);
        free = taken.begin() + std::ptrdiff_t(had);
    }
    *free = true;
    return int(free - taken.begin());
}

// One channel for both modes. The silent bookkeeping is kept even with a device, so a channel
// goes on answering the same way when the device closes under it.
constexpr std::size_t kClipNameRoom = 96;

class Channel final : public AudioChannel {
public:
    explicit Channel(bool music) : music_(music) {
        // Room for any content path, so that naming the next clip allocates nothing in its frame.
        clip_.reserve(kClipNameRoom);
        Mixer& m = mixer();
        if (m.open && !music_) mixerIndex_ = TakeMixerChannel();
        m.channels.push_back(this);
    }

    ~Channel() override {
        Detach();
        std::erase(mixer().channels, this);
    }

    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& clip() const override { return clip_; }

    void SetVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (mixerIndex_ >= 0) Mix_Volume(mixerIndex_, MixerVolume());
        if (streaming()) Mix_VolumeMusic(MixerVolume());
    }

    void SetLoop(bool loop) override { loop_ = loop; }

    void Play() override {
        Stop();
        if (clip_.empty()) return;
        playing_ = true;
        playingLoops_ = loop_;
        startedAt_ = Time::time();
        playingLength_ = Audio::ClipLength(clip_);
        if (music_) return PlaySong();
        if (mixerIndex_ < 0) return;
        Mix_Chunk* chunk = Chunk(clip_);
        if (!chunk) return;
        Mix_Volume(mixerIndex_, MixerVolume());
        if (Mix_PlayChannel(mixerIndex_, chunk, loop_ ? -1 : 0) < 0)
            Log::Info("audio: cannot play " + clip_ + ": " + Mix_GetError());
    }

    void Stop() override {
        playing_ = false;
        if (mixerIndex_ >= 0) Mix_HaltChannel(mixerIndex_);
        if (streaming()) Mix_HaltMusic();
    }

    bool isPlaying() const override {
        if (mixerIndex_ >= 0) return Mix_Playing(mixerIndex_) != 0;
        if (streaming()) return Mix_PlayingMusic() != 0;
        return playing_ && playingLength_ > 0 && (playingLoops_ || Time::time() - startedAt_ < static_cast<double>(playingLength_));
    }

    // The device is going away: stop using it and carry on silently.
    void Detach() {
        if (streaming()) {
            Mix_HaltMusic();
            mixer().musicOwner = nullptr;
        }
        if (mixerIndex_ < 0) return;
        Mix_HaltChannel(mixerIndex_);
        mixer().taken[std::size_t(mixerIndex_)] = false;
        mixerIndex_ = -1;
    }

private:
    bool streaming() const { return music_ && mixer().musicOwner == this; }

    void PlaySong() {
        Mixer& m = mixer();
        if (!m.open) return;
        Mix_Music* song = Song(clip_);
        if (!song) return;
        m.musicOwner = this;
        Mix_VolumeMusic(MixerVolume());
        if (Mix_PlayMusic(song, loop_ ? -1 : 1) < 0) {
            Log::Info("audio: cannot play " + clip_ + ": " + Mix_GetError());
            m.musicOwner = nullptr;
        }
    }

    int MixerVolume() const { return int(std::lround(volume_ * MIX_MAX_VOLUME)); }

    const bool music_;
    std::string clip_;
    float volume_ = 1;
    bool loop_ = false;
    int mixerIndex_ = -1;  // -1: silent
    bool playing_ = false;
    bool playingLoops_ = false;
    double startedAt_ = 0;
    float playingLength_ = 0;
};
}  // namespace

namespace Audio {
std::unique_ptr<AudioChannel> CreateChannel() { return std::make_unique<Channel>(false); }
std::unique_ptr<AudioChannel> CreateMusicChannel() { return std::make_unique<Channel>(true); }

void Preload(const std::string& clip) {
    ClipLength(clip);
    if (!clip.empty() && mixer().open) Chunk(clip);
}

float ClipLength(const std::string& clip) {
    if (clip.empty()) return 0;
    Mixer& m = mixer();
    auto it = m.lengths.find(clip);
    if (it != m.lengths.end()) return it->second;
    const float length = FileSeconds(clip);
    m.lengths.emplace(clip, length);
    return length;
}

void OpenDevice() {
    Close();
    // The sound libraries SDL probes report a missing device at length on standard error;
    // the one line below says all a player needs.
    QuietSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no sound device, the game plays silently (") + SDL_GetError() + ")");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kOutputFrames) != 0) {
        Log::Info(std::string("audio: no sound device, the game plays silently (") + Mix_GetError() + ")");
        // Left up until the process ends: shutting it down waits out the sleep of SDL's device
        // watcher thread (up to 100 ms) on the way to the first frame, for nothing.
        return;
    }
    Mixer& m = mixer();
    Mix_AllocateChannels(kMixerChannels);
    m.taken.assign(kMixerChannels, false);
    m.open = true;
}

void OpenSilent() { Close(); }

void Close() {
    Mixer& m = mixer();
    m.lengths.clear();
    if (!m.open) return;
    for (Channel* channel : m.channels) channel->Detach();
    for (auto& [clip, chunk] : m.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    m.chunks.clear();
    for (auto& [clip, song] : m.songs)
        if (song) Mix_FreeMusic(song);
    m.songs.clear();
    m.taken.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.open = false;
}
}  // namespace Audio
