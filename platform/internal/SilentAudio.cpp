/*
 * Plays clips by the clock alone: Play notes the start time and the clip's length, and isPlaying
 * compares them with the current time, so no update call is needed.
 */
#include "SilentAudio.h"

#include <algorithm>

#include "Time.h"

namespace {
// Room for any content path, so that naming the next clip allocates nothing in its frame.
constexpr std::size_t kClipNameRoom = 96;

class SilentAudio final : public AudioBackend {
public:
    std::unique_ptr<AudioChannel> CreateChannel(bool) override { return std::make_unique<SilentChannel>(); }
    void Preload(const std::string&) override {}
};
}  // namespace

SilentChannel::SilentChannel() { clip_.reserve(kClipNameRoom); }

void SilentChannel::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void SilentChannel::Play() {
    Stop();
    if (clip_.empty()) return;
    playing_ = true;
    // Fixed for this playback; a later SetLoop counts from the next Play.
    playingLoops_ = loop_;
    startedAt_ = Time::time();
    playingLength_ = Audio::ClipLength(clip_);
}

bool SilentChannel::isPlaying() const {
    // A length of zero never plays, even looping. A 2-second clip started at 10 reads as ended
    // from 12 on.
    return playing_ && playingLength_ > 0 &&
           (playingLoops_ || Time::time() - startedAt_ < static_cast<double>(playingLength_));
}

std::unique_ptr<AudioBackend> MakeSilentAudio() { return std::make_unique<SilentAudio>(); }
