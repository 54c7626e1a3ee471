#pragma once
// Audio without a device: channels that keep their clip, volume and loop and say they are playing
// for as long as the clip lasts (its length read from its file), so a silent run keeps the same
// schedule as one with sound. Engine-internal.

#include <memory>
#include <string>

#include "AudioEngine.h"

class SilentChannel : public AudioChannel {
public:
    SilentChannel();

    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& clip() const override { return clip_; }
    void SetVolume(float volume) override;
    void SetLoop(bool loop) override { loop_ = loop; }
    void Play() override;
    void Stop() override { playing_ = false; }
    bool isPlaying() const override;

protected:
    float volume() const { return volume_; }
    bool loops() const { return loop_; }

private:
    std::string clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    bool playingLoops_ = false;
    double startedAt_ = 0;
    float playingLength_ = 0;
};

std::unique_ptr<AudioBackend> MakeSilentAudio();
