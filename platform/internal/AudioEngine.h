#pragma once
// The engine's half of audio: the backend behind the channels, chosen once at start (Backends.cpp):
// the mixer of a sound device (SdlMixerAudio.h) or silence (SilentAudio.h).

#include <memory>
#include <string>

#include "Audio.h"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::unique_ptr<AudioChannel> CreateChannel(bool music) = 0;
    // Decodes an effect ahead of its first play.
    virtual void Preload(const std::string& clip) = 0;
};

namespace Audio {
// Closes the backend in use (its channels carry on silently), then opens the next with `open`.
void Open(std::unique_ptr<AudioBackend> (*open)());
// The same, but `open` runs only when the first channel or preload asks for it, or at OpenPending:
// a sound device and its libraries take time the first frame, which plays nothing, need not wait.
void OpenWhenNeeded(std::unique_ptr<AudioBackend> (*open)());
void OpenPending();
// Back to silence; clip lengths are read again from their files.
void Close();
}  // namespace Audio
