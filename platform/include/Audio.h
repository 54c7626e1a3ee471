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
std::unique_ptr<AudioChannel> CreateChannel();
// Length of a clip in seconds; 0 for a clip that cannot be read.
float ClipLength(const std::string& clip);
}  // namespace Audio
