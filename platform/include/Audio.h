#pragma once
// Audio channels. A clip is named by its path under content/ ("audio/gong.wav"). With a sound
// device open the channels play through it; without one they are silent channels that keep the
// same state (and clip lengths). Which of the two a run gets is chosen once at start.

#include <memory>
#include <string>

class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    // Empty clip: the channel holds nothing and plays nothing.
    virtual void SetClip(const std::string& clip) = 0;
    virtual const std::string& clip() const = 0;
    virtual void SetVolume(float volume) = 0;  // 0..1
    virtual void SetLoop(bool loop) = 0;
    // Starts the clip from its beginning, cutting off whatever the channel was playing.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;
};

namespace Audio {
// A channel for short effects, decoded once and mixed on a mixer channel of its own.
std::unique_ptr<AudioChannel> CreateChannel();
// The channel for songs: streamed from the file as it plays instead of decoded whole into memory.
// There is one music stream, so a song started here ends the song of any other music channel.
std::unique_ptr<AudioChannel> CreateMusicChannel();
// Length of a clip in seconds, read from its file (WAV or Ogg Vorbis) with or without a device;
// 0 for a clip that cannot be read.
float ClipLength(const std::string& clip);
// Reads a clip ahead of its first play, so that playing it later reads no file and allocates
// nothing in its frame.
void Preload(const std::string& clip);
}  // namespace Audio
