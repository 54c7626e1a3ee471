// The effects player's channel rotation and its "destroy" pick, the music player's schedule, and
// the sound and music switches with what they keep in the store, on the real game scene.

#include <map>

#include "Audio.h"
#include "GameSceneFixture.h"
#include "MusicManager.h"
#include "Random.h"
#include "SoundManager.h"
#include "platform/TraceCapture.h"

namespace {
// Plays effects and songs in the real game scene and checks them through the channels' clip and
// playing state, the events a TraceCapture collects and the text of the preferences file. Stored
// switches are set between PrepareStore and StartGame, because the game takes them up as it
// starts. Songs last over a minute, so RunSecondsOf drives frames until the game clock reaches a
// target. Relaunch ends the session and opens a new one on the same data folder, which leaves the
// store as the link between two launches.
class SoundAndMusicTest : public GameSceneTest {
protected:
    // A new process on the same data folder: fresh flags, fresh scenes, the store read from disk.
    void Relaunch() {
        // Comes before the teardown, because Open below reads the folder afresh and a value held
        // only in memory would go with the old session.
        PrefsStore::Flush();
        TearDown();  // the session goes with the process
        StartEngine();
        EXPECT_TRUE(PrefsStore::Open(data_->path().string()));
        RegisterGame();
        // The game stands at index 0, where loading the first scene finds it, and again at index
        // 2, which the title scene loads.
        SceneManager::SetSceneList({"game", "startscene", "game"});
    }

    // Reads the file anew at each call, so a match proves that a value has reached the disk and
    // not just the store's memory.
    std::string StoredPrefs() const { return FileText((data_->path() / "prefs.json").string()); }

    // Runs whole frames of dt, so the clock may pass the target by up to one step. The 1e-6
    // absorbs the rounding of many added steps, which could otherwise cost one more frame. Zero or
    // negative seconds run no frame.
    static void RunSecondsOf(double seconds, float dt = 0.05f) {
        const double end = Time::time() + seconds;
        while (Time::time() < end - 1e-6) SceneHost::RunFrame(dt);
    }
};
}  // namespace

// Ten gongs fill channels 0 to 9 and bring indexAS round to 0, so the eleventh request takes
// channel 0 although its gong still rings, and leaves indexAS at 1.
TEST_F(SoundAndMusicTest, TheEleventhEffectCutsOffTheFirstChannel) {
    PrepareStore();
    PrefsStore::SetInt("sound", 0);  // the first hand's sound would take channel 0
    StartGame();
    SoundManager& sound = *gm_->sound;
    ASSERT_EQ(sound.AS.size(), 10u);
    EXPECT_EQ(sound.indexAS, 0) << "with sound off the rotation does not move";

    Session().hasSound = true;
    for (int i = 0; i < 10; ++i) sound.PlaySound("gong", 0.5f);
    RunFrames(6);
    sound.PlaySound("hint", 0.6f);  // the gong rings for seconds: every channel is still busy

    EXPECT_EQ(sound.indexAS, 1);
    for (std::size_t channel = 0; channel < 10; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        EXPECT_EQ(sound.AS[channel]->clip(), channel == 0 ? sound.hint : sound.gong);
        EXPECT_TRUE(sound.AS[channel]->isPlaying());
    }
    // A name without a clip of its own replays what its channel last held.
    sound.PlaySound("no such sound", 0.3f);
    // Channel 1 still holds the gong of the loop's second request. The unknown name changes no
    // clip but uses up a turn, so indexAS goes from 1 to 2.
    EXPECT_EQ(sound.AS[1]->clip(), sound.gong);
    EXPECT_EQ(sound.indexAS, 2);
}

TEST_F(SoundAndMusicTest, SoundOffDropsRequestsAndLetsPlayingEffectsFinish) {
    PrepareStore();
    GameManager& gm = StartGame();
    SoundManager& sound = *gm.sound;
    sound.PlaySound("gong", 0.5f);
    const int next = sound.indexAS;
    // indexAS names the channel the next request will take, so the gong rings in the one before
    // it. Adding 9 modulo 10 steps back without going negative: 1 gives 0, and 0 gives 9.
    AudioChannel& ringing = *sound.AS[static_cast<std::size_t>((next + 9) % 10)];
    const std::string before = sound.AS[static_cast<std::size_t>(next)]->clip();

    TraceCapture trace;
    gm.ToggleSound();
    sound.PlaySound("hint", 0.6f);
    EXPECT_TRUE(ringing.isPlaying());
    EXPECT_EQ(sound.indexAS, next);
    EXPECT_EQ(sound.AS[static_cast<std::size_t>(next)]->clip(), before);
    const std::vector<Json> sounds = trace.events("sound");
    // The refused request still leaves an event, marked as not played, and the switch itself adds
    // none.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["played"], false);
    EXPECT_NE(StoredPrefs().find("\"sound\":0"), std::string::npos) << StoredPrefs();
}

// Seeds the shared source twice with the same number: the first run records the expected draws,
// the second lets the player make them. They agree only if each request takes exactly one draw
// from the same range. No frame runs in the loop, so frame updates cannot take draws in between.
TEST_F(SoundAndMusicTest, DestroyPicksEachClipFromThePlatformsRandomSource) {
    PrepareStore();
    StartGame();
    SoundManager& sound = *gm_->sound;
    ASSERT_EQ(sound.destroyCount, 4);

    constexpr int kRequests = 400;
    Random::Seed(17);
    std::vector<int> drawn;
    for (int i = 0; i < kRequests; ++i) drawn.push_back(Random::Range(0, 4));
    Random::Seed(17);
    std::map<std::string, int> picks;
    for (int i = 0; i < kRequests; ++i) {
        // Read before the request, because PlaySound moves indexAS on to the following channel.
        const int channel = sound.indexAS;
        sound.PlaySound("destroy", 0.8f);
        const std::string& clip = sound.AS[static_cast<std::size_t>(channel)]->clip();
        ASSERT_EQ(clip, sound.destroySounds[static_cast<std::size_t>(drawn[static_cast<std::size_t>(i)])]) << "request " << i;
        ++picks[clip];
    }
    ASSERT_EQ(picks.size(), 4u);
    // 400 requests over 4 clips average 100 each. The bound of 60 leaves room for uneven draws,
    // and the fixed seed makes the counts the same on each run.
    for (const auto& [clip, count] : picks) EXPECT_GT(count, 60) << clip;  // 100 expected
}

TEST_F(SoundAndMusicTest, SongsFollowInOrderWithASecondOfSilenceBetween) {
    PrepareStore();
    PrefsStore::SetInt("music", 1);
    TraceCapture trace;
    StartGame();
    MusicManager* music = MusicManager::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->clips.size(), 2u);

    std::vector<Json> songs = trace.events("music");
    ASSERT_EQ(songs.size(), 1u) << "the first song starts with the scene";
    const std::string first = songs[0]["clip"];
    const std::string second = first == music->clips[0] ? music->clips[1] : music->clips[0];
    const double start = songs[0]["t"];
    const double firstEnds = start + static_cast<double>(Audio::ClipLength(first));
    ASSERT_GT(Audio::ClipLength(first), 60);

    struct Moment {
        double at;
        bool playing;
        std::size_t songsStarted;
    };
    // With a first song of 100 s started at 0 and a second of 80 s, the checks fall at 99.5,
    // 100.3, 100.9, 101.1 and 182.1: the second song is due at 101 and the third at 182. The extra
    // tenth allows for starts that wait for a frame.
    const Moment moments[] = {
        {firstEnds - 0.5, true, 1},
        {firstEnds + 0.3, false, 1},  // the gap
        {firstEnds + 0.9, false, 1},
        {firstEnds + 1.1, true, 2},
        {firstEnds + 1 + static_cast<double>(Audio::ClipLength(second)) + 1.1, true, 3},
    };
    for (const Moment& m : moments) {
        // The wait is worked out from an absolute moment, so the overshoot of one run does not add
        // to the next.
        RunSecondsOf(m.at - Time::time());
        SCOPED_TRACE("at " + std::to_string(m.at));
        EXPECT_EQ(music->AS->isPlaying(), m.playing);
        EXPECT_EQ(trace.events("music").size(), m.songsStarted);
    }
    songs = trace.events("music");
    ASSERT_EQ(songs.size(), 3u);
    const double second_t = songs[1]["t"];
    // A song can start only on a frame, so it may come up to one step of 0.05 s late; the last
    // thousandth is for rounding.
    EXPECT_NEAR(second_t, firstEnds + 1, 0.051);
    EXPECT_EQ(songs[1]["clip"], second);
    EXPECT_EQ(songs[2]["clip"], first) << "the list cycles";
}

TEST_F(SoundAndMusicTest, PlayMusicMovesOnAtOnceAndStopMusicLeavesNoNextSong) {
    PrepareStore();
    PrefsStore::SetInt("music", 1);
    TraceCapture trace;
    StartGame();
    MusicManager& music = *MusicManager::Instance();
    // Taken now, because PlayMusic below puts another clip on the channel.
    const double firstLength = static_cast<double>(Audio::ClipLength(music.AS->clip()));

    RunSecondsOf(20);
    music.PlayMusic();  // the first song's wait for the next one is dropped
    const double restarted = Time::time();
    const double secondLength = static_cast<double>(Audio::ClipLength(music.AS->clip()));
    // Ends 1.5 s after the first song would have finished, half a second past its successor's old
    // start. For a song of 100 s that is 81.5 s more, to 101.5, with the old start at 101. The
    // song started at 20 s must still be playing or in its gap then, or its own successor would be
    // counted.
    RunSecondsOf(firstLength + 1.5 - 20);
    EXPECT_EQ(trace.events("music").size(), 2u) << "no song at the first song's old schedule";
    RunSecondsOf(restarted + secondLength + 1.1 - Time::time());
    EXPECT_EQ(trace.events("music").size(), 3u);

    music.StopMusic();
    EXPECT_FALSE(music.AS->isPlaying());
    RunSecondsOf(200);
    EXPECT_EQ(trace.events("music").size(), 3u) << "stopping cancels the wait, music switched on or not";
}

TEST_F(SoundAndMusicTest, TheFirstSongIsDrawnAtRandom) {
    std::map<std::string, int> firsts;
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        Restart();
        PrepareStore();
        PrefsStore::SetInt("music", 1);
        // Seeded after Restart and right before the start, so that the first song depends on this
        // seed. Twelve even draws between two songs would all agree about once in 2048 times.
        Random::Seed(seed);
        StartGame();
        ++firsts[MusicManager::Instance()->AS->clip()];
    }
    EXPECT_EQ(firsts.size(), 2u);
}

TEST_F(SoundAndMusicTest, StoredSwitchesAtEachLaunch) {
    struct Case {
        const char* stored;  // what the store holds before the first launch
        int soundKey, musicKey;  // -1: no entry
        bool sound, music;
        int storedMusicAfter;
    };
    // Each row goes through two launches with the same expectations, so a default chosen at the
    // first launch must still hold at the second. With no entries, sound starts on and music off.
    const Case cases[] = {
        {"nothing: a first launch", -1, -1, true, false, 0},
        {"music off", 1, 0, true, false, 0},
        {"music on", 1, 1, true, true, 1},
        {"sound off", 0, 1, false, true, 1},
    };
    for (const Case& c : cases) {
        Restart();
        SCOPED_TRACE(c.stored);
        PrepareStore();
        if (c.soundKey >= 0) PrefsStore::SetInt("sound", c.soundKey);
        if (c.musicKey >= 0) PrefsStore::SetInt("music", c.musicKey);
        for (int launch = 1; launch <= 2; ++launch) {
            SCOPED_TRACE("launch " + std::to_string(launch));
            if (launch == 2) Relaunch();
            // Created after the relaunch and before the start, so it holds this launch's first
            // song and nothing of the launch before.
            TraceCapture trace;
            GameManager& gm = StartGame();
            RunFrames(30);
            EXPECT_EQ(Session().hasSound, c.sound);
            EXPECT_EQ(Session().hasMusic, c.music);
            EXPECT_EQ(PrefsStore::GetInt("music"), c.storedMusicAfter);
            EXPECT_EQ(trace.events("music").size(), c.music ? 1u : 0u);
            gm.TogglePauseMenu();
            EXPECT_EQ(gm.soundIcon->picture, c.sound ? gm.soundPicture : gm.noSoundPicture);
            EXPECT_EQ(gm.musicIcon->picture, c.music ? gm.musicPicture : gm.noMusicPicture);
        }
    }
}

TEST_F(SoundAndMusicTest, SwitchingMusicStopsAtOnceAndStartsTheNextSongAtOnce) {
    PrepareStore();
    GameManager& gm = StartGame();  // a first launch: music off
    MusicManager& music = *MusicManager::Instance();
    TraceCapture trace;

    gm.ToggleMusic();
    EXPECT_NE(StoredPrefs().find("\"music\":1"), std::string::npos) << "kept at once: " << StoredPrefs();
    EXPECT_TRUE(music.AS->isPlaying());
    EXPECT_EQ(gm.musicIcon->picture, gm.musicPicture);
    const std::string first = music.AS->clip();
    RunSecondsOf(10);

    gm.ToggleMusic();
    EXPECT_FALSE(music.AS->isPlaying());
    EXPECT_NE(StoredPrefs().find("\"music\":0"), std::string::npos) << StoredPrefs();
    // The song began 10 s earlier and its successor would be due one second after its end, so this
    // wait runs well past that moment.
    RunSecondsOf(static_cast<double>(Audio::ClipLength(first)) + 2);  // no next song comes
    EXPECT_EQ(trace.events("music").size(), 1u);

    gm.ToggleMusic();
    EXPECT_TRUE(music.AS->isPlaying());
    EXPECT_NE(music.AS->clip(), first) << "the song after the one that was playing";
    const std::vector<Json> songs = trace.events("music");
    ASSERT_EQ(songs.size(), 2u);
    // No frame has run since the switch, so the song's time must equal the present one; a start
    // left to the next frame would miss the tolerance.
    EXPECT_NEAR(static_cast<double>(songs[1]["t"]), Time::time(), 1e-3);
}

TEST_F(SoundAndMusicTest, ASceneChangeDoesNotInterruptTheMusic) {
    PrepareStore();
    PrefsStore::SetInt("music", 1);
    TraceCapture trace;
    StartGame();
    MusicManager* music = MusicManager::Instance();
    ASSERT_NE(music, nullptr);
    const std::string song = music->AS->clip();

    SceneManager::LoadScene("startscene");
    RunFrames(5);
    SceneManager::LoadScene("game");  // holds a music player of its own, which goes at once
    RunFrames(5);
    // The same object must still be the instance after two scene loads. The single song event
    // below shows that the song ran on and was not started again.
    EXPECT_EQ(MusicManager::Instance(), music);
    EXPECT_FALSE(music->destroyed());
    EXPECT_TRUE(music->AS->isPlaying());
    EXPECT_EQ(music->AS->clip(), song);
    EXPECT_EQ(trace.events("music").size(), 1u);
}
