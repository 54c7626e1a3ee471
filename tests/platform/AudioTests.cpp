#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "EngineContext.h"
#include "SdlMixerAudio.h"
#include "SilentAudio.h"
#include "Settings.h"
#include "TempFolder.h"
#include "Time.h"
#include "AudioEngine.h"
#include "SettingsEngine.h"
#include "TimeEngine.h"

namespace {
void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A silent 16-bit PCM WAV file of the given length.
std::string Wav(std::uint32_t rate, std::uint32_t channels, float seconds) {
    const std::uint32_t dataBytes = std::uint32_t(static_cast<float>(rate) * seconds) * channels * 2;
    std::string out = "RIFF";
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * channels * 2, 4);
    PutLE(out, channels * 2, 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, dataBytes, 4);
    out.append(dataBytes, '\0');
    return out;
}

std::string ShippedClip(const std::string& relPath) {
    std::ifstream in(std::string(ZELTO_SOURCE_DIR) + "/content/" + relPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::SetContentDir(content.path().string());
        content.Write("audio/half.wav", Wav(8000, 1, 0.5f));
        content.Write("audio/stereo.wav", Wav(22050, 2, 1.5f));
        content.Write("audio/broken.wav", "RIFF not really");
        // Ogg Vorbis as the game ships it: a three-second gong and a song of 1:35.917 (as a
        // decoder reports them), and a song cut off before its header says how fast it plays.
        content.Write("audio/gong.ogg", ShippedClip("audio/effects/gong.ogg"));
        const std::string song = ShippedClip("audio/music/workshop.ogg");
        content.Write("audio/song.ogg", song);
        content.Write("audio/cut.ogg", song.substr(0, 40));
    }

    // Advances game time in frames of a tenth of a second.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) Time::BeginFrame(0.1f);
    }

    EngineContext engine;
    TempFolder content;
};
}  // namespace

TEST_F(AudioTest, ClipLengthWithoutADevice) {
    Audio::Open(MakeSilentAudio);
    EXPECT_NEAR(Audio::ClipLength("audio/half.wav"), 0.5f, 1e-3f);
    EXPECT_NEAR(Audio::ClipLength("audio/stereo.wav"), 1.5f, 1e-3f);
    EXPECT_EQ(Audio::ClipLength("audio/broken.wav"), 0);
    EXPECT_EQ(Audio::ClipLength("audio/missing.wav"), 0);
    EXPECT_EQ(Audio::ClipLength(""), 0);
    EXPECT_NEAR(Audio::ClipLength("audio/gong.ogg"), 3.005f, 1e-3f);
    EXPECT_NEAR(Audio::ClipLength("audio/song.ogg"), 95.917f, 1e-3f);
    EXPECT_EQ(Audio::ClipLength("audio/cut.ogg"), 0);
}

TEST_F(AudioTest, SilentMusicChannelPlaysTheSongsLength) {
    Audio::Open(MakeSilentAudio);
    auto music = Audio::CreateMusicChannel();
    music->SetClip("audio/song.ogg");
    music->Play();
    Run(95.8f);
    EXPECT_TRUE(music->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, SilentChannelPlaysForTheClipsLengthInGameTime) {
    Audio::Open(MakeSilentAudio);
    auto channel = Audio::CreateChannel();
    EXPECT_FALSE(channel->isPlaying());
    channel->SetClip("audio/half.wav");
    channel->SetVolume(0.4f);
    EXPECT_EQ(channel->clip(), "audio/half.wav");

    channel->Play();
    EXPECT_TRUE(channel->isPlaying());
    Run(0.4f);
    EXPECT_TRUE(channel->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(channel->isPlaying());

    // Play starts over from the beginning.
    channel->Play();
    Run(0.3f);
    channel->Play();
    Run(0.3f);
    EXPECT_TRUE(channel->isPlaying());

    channel->Stop();
    EXPECT_FALSE(channel->isPlaying());

    channel->SetLoop(true);
    channel->Play();
    Run(3);
    EXPECT_TRUE(channel->isPlaying());
    channel->Stop();
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioTest, SilentChannelWithNothingToPlay) {
    Audio::Open(MakeSilentAudio);
    auto channel = Audio::CreateChannel();
    for (const char* clip : {"", "audio/missing.wav", "audio/broken.wav"}) {
        channel->SetClip(clip);
        channel->SetLoop(true);
        channel->Play();
        EXPECT_FALSE(channel->isPlaying()) << clip;
    }
}

// A backend opened when first needed opens at the first channel or preload, or when the frame loop
// says so, and only once; closing first means it never opens.
namespace {
int silentOpens = 0;
std::unique_ptr<AudioBackend> CountedSilentAudio() {
    ++silentOpens;
    return MakeSilentAudio();
}
}  // namespace

TEST_F(AudioTest, ABackendOpenedWhenNeededOpensOnceAtItsFirstUse) {
    const struct {
        const char* name;
        void (*use)();
    } firstUses[] = {
        {"an effect channel", [] { Audio::CreateChannel(); }},
        {"a music channel", [] { Audio::CreateMusicChannel(); }},
        {"a preload", [] { Audio::Preload("audio/half.wav"); }},
        {"the frame loop", [] { Audio::OpenPending(); }},
    };
    for (const auto& use : firstUses) {
        SCOPED_TRACE(use.name);
        silentOpens = 0;
        Audio::OpenWhenNeeded(CountedSilentAudio);
        EXPECT_NEAR(Audio::ClipLength("audio/half.wav"), 0.5f, 1e-3f) << "lengths need no device";
        EXPECT_EQ(silentOpens, 0);
        use.use();
        EXPECT_EQ(silentOpens, 1);
        Audio::CreateChannel();
        Audio::OpenPending();
        EXPECT_EQ(silentOpens, 1);
    }
    silentOpens = 0;
    Audio::OpenWhenNeeded(CountedSilentAudio);
    Audio::Close();
    Audio::CreateChannel();
    EXPECT_EQ(silentOpens, 0);
}

// The sound device as a build machine has it: SDL's dummy driver.
TEST_F(AudioTest, DeviceChannelsAgreeWithSilentOnes) {
    const char* old = getenv("SDL_AUDIODRIVER");
    const std::string oldDriver = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Open(OpenSdlMixerAudio);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels)) << "the dummy sound device did not open";

    EXPECT_NEAR(Audio::ClipLength("audio/half.wav"), 0.5f, 1e-3f);
    EXPECT_NEAR(Audio::ClipLength("audio/stereo.wav"), 1.5f, 1e-3f);
    EXPECT_EQ(Audio::ClipLength("audio/missing.wav"), 0);
    EXPECT_NEAR(Audio::ClipLength("audio/song.ogg"), 95.917f, 1e-3f);

    // Songs stream on the mixer's one music path; a second music channel takes it over.
    auto music = Audio::CreateMusicChannel();
    auto nextMusic = Audio::CreateMusicChannel();
    music->SetClip("audio/song.ogg");
    music->SetVolume(0.4f);
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 51);
    nextMusic->SetClip("audio/gong.ogg");
    nextMusic->Play();
    EXPECT_TRUE(nextMusic->isPlaying());
    music->Stop();
    EXPECT_TRUE(nextMusic->isPlaying()) << "a channel that lost the stream leaves it alone";
    nextMusic->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Effects have ten mixer channels, one per channel of a sound player.
    EXPECT_EQ(Mix_AllocateChannels(-1), 10);

    auto channel = Audio::CreateChannel();
    channel->SetClip("audio/stereo.wav");
    channel->SetLoop(true);
    channel->Play();
    EXPECT_TRUE(channel->isPlaying());
    channel->Stop();
    EXPECT_FALSE(channel->isPlaying());

    // More channels than the mixer was opened with all get one of their own.
    std::vector<std::unique_ptr<AudioChannel>> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(Audio::CreateChannel());
        many.back()->SetClip("audio/stereo.wav");
        many.back()->SetLoop(true);
        many.back()->Play();
    }
    for (const auto& c : many) EXPECT_TRUE(c->isPlaying());

    // Closing the device under live channels leaves them answering as silent ones.
    channel->Play();
    Audio::Close();
    EXPECT_TRUE(channel->isPlaying());
    channel->Stop();
    EXPECT_FALSE(channel->isPlaying());

    if (old)
        setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// A newcomer without a sound card (this build machine has none) gets one line that says so, not the
// sound libraries' own reports. SDL picks its driver itself here, as on a first launch.
TEST_F(AudioTest, NoSoundCardIsOneLogLine) {
    const char* old = getenv("SDL_AUDIODRIVER");
    const std::string oldDriver = old ? old : "";
    unsetenv("SDL_AUDIODRIVER");
    ::testing::internal::CaptureStderr();
    Audio::Open(OpenSdlMixerAudio);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    const bool opened = Mix_QuerySpec(&frequency, &format, &channels) != 0;
    if (old) setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    if (opened) GTEST_SKIP() << "this machine has a sound device";

    EXPECT_EQ(printed.rfind("audio: no sound device, the game plays silently", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}
