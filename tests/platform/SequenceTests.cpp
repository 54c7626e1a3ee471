/*
 * Checks when coroutine sequences started by a component run, wait, stop and are freed. A test
 * starts one or more of the small sequences below on a Probe, advances the engine with RunFrames,
 * and compares the notes, whose "@frame" tags prove both order and timing. SequenceHandle tells
 * whether a run is still going, while a Flag set by a FrameGuard tells whether its coroutine frame
 * is really gone. The fixture starts the frame count at 0 with a new Probe, so the expected frame
 * numbers are absolute.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "EngineFixture.h"
#include "Time.h"
#include "TimeEngine.h"

namespace {
// Notes what its sequences do, each note tagged with the frame it was made in.
struct Probe : Component {
    std::vector<std::string> notes;
    SequenceHandle handle;
    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

// Tells when a coroutine frame is destroyed: it lives as a local of the sequence. The flag is
// shared because a frame may be freed after the test body has returned, at the engine's shutdown.
using Flag = std::shared_ptr<bool>;
Flag NewFlag() { return std::make_shared<bool>(false); }

struct FrameGuard {
    Flag freed;
    ~FrameGuard() { *freed = true; }
};

// The name is taken by value because the coroutine frame outlives the call that passes it; the
// Probe is only referred to and must outlive the run. The first note comes before any wait, so it
// is made during StartSequence. With steps 0 the body reaches its end without waiting at all.
Sequence Steps(Probe& p, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        p.Note(name + std::to_string(i));
        co_await NextFrame();
    }
    p.Note(name + " end");
}

Sequence Ticker(Probe& p, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Waiting comes before the note, so a run started in frame 0 makes its first note in frame
        // 1, unlike Steps.
        co_await NextFrame();
        p.Note(name);
    }
}

Sequence Spawner(Probe& p) {
    co_await NextFrame();
    p.Note("S");
    p.StartSequence(Ticker(p, "C", 2));
    co_await NextFrame();
    p.Note("S");
}

Sequence WaitThenNote(Probe& p, float seconds) {
    co_await Wait{seconds};
    p.Note("resumed");
}

Sequence Forever(Probe& p, Flag freed) {
    FrameGuard guard{freed};
    while (true) {
        co_await NextFrame();
        p.Note("tick");
    }
}

Sequence StopsItself(Probe& p, Flag freed) {
    FrameGuard guard{freed};
    // StartSequence runs the body up to this wait before it returns the handle. Without the wait,
    // p.handle would still be empty when Stop is called on it.
    co_await NextFrame();
    p.handle.Stop();
    // The flag is read between Stop and the next wait, where the frame must still exist because
    // its body is running.
    p.Note(*freed ? "freed while running" : "runs on after Stop");
    co_await NextFrame();
    p.Note("resumed after Stop");
}

// Notes into `out`, which outlives the component.
Sequence DestroysItsObject(Probe& p, std::vector<std::string>& out) {
    // Taken before Destroy so that it can be tested afterwards: it turns false once the object
    // counts as destroyed. After Destroy the body touches only this local and `out`, not the
    // Probe.
    Ref<SceneObject> self = p.gameObject().ref();
    co_await NextFrame();
    Destroy(p.gameObject());
    out.push_back(self ? "object still there" : "object gone");
    co_await NextFrame();
    out.push_back("resumed after destroy");
}

// Starts a waiting sequence from inside a frame: from its OnUpdate in frame `frame`.
struct StartsInUpdate : Probe {
    // No frame has this number, so nothing starts until a test sets it.
    std::int64_t frame = -1;
    float seconds = 0;
    void OnUpdate() override {
        if (Time::frameCount() == frame) StartSequence(WaitThenNote(*this, seconds));
    }
};

// ... or from a step of another sequence, in frame 1.
Sequence StartsAWaitingOne(Probe& p, float seconds) {
    co_await NextFrame();
    p.StartSequence(WaitThenNote(p, seconds));
}

class SequenceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartScenes({"first", "second"});
        probe = &SceneManager::active().CreateObject("holder").AddComponent<Probe>();
    }

    // Each case on a fresh engine.
    void Restart() {
        // This replaces the holder object too, so a Probe pointer or reference taken before the
        // call must not be used after it.
        TearDown();
        SetUp();
    }

    Probe* probe = nullptr;
};

TEST_F(SequenceTest, StartRunsAtOnceUpToTheFirstWaitThenOneStepPerFrame) {
    SequenceHandle h = probe->StartSequence(Steps(*probe, "A", 2));
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"A0@0"}));
    EXPECT_TRUE(h.running());
    RunFrames(1);
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"A0@0", "A1@1"}));
    // Frame 2 reaches the end of the body; frame 3 is a spare one that shows nothing more is
    // noted.
    RunFrames(2);
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"A0@0", "A1@1", "A end@2"}));
    EXPECT_FALSE(h.running());
}

TEST_F(SequenceTest, ABodyWithoutWaitsHasEndedWhenStartReturns) {
    SequenceHandle h = probe->StartSequence(Steps(*probe, "A", 0));
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"A end@0"}));
    EXPECT_FALSE(h.running());
    h.Stop();  // stopping a finished sequence is harmless
    SequenceHandle().Stop();
    RunFrames(1);
}

TEST_F(SequenceTest, SequencesStepInStartOrderAndOnesStartedWhileSteppingWaitForTheNextFrame) {
    probe->StartSequence(Ticker(*probe, "A", 3));
    probe->StartSequence(Spawner(*probe));
    probe->StartSequence(Ticker(*probe, "B", 3));
    RunFrames(3);
    // C is started by S's step in frame 1 but first noted in frame 2, and after B, because a new
    // run joins the end of the order.
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"A@1", "S@1", "B@1",            //
                                                      "A@2", "S@2", "B@2", "C@2",     //
                                                      "A@3", "B@3", "C@3"}));
}

// The resume frame counts from the engine's start, not from the wait's: 0.5 s is 30 frames of 1/60
// s, so a wait begun after frame 3 resumes in frame 33.
struct WaitCase {
    float seconds;
    int startAfterFrames;
    std::int64_t resumeFrame;
};

TEST_F(SequenceTest, WaitResumesInTheFirstLaterFrameWhoseTimeHasReachedTheEnd) {
    const WaitCase cases[] = {
        {0.1f, 0, 6},     // six frames of 1/60 s make 0.1 s despite float rounding
        {0.1f, 1, 7},
        {0.5f, 3, 33},
        {kFrame, 1, 2},
        {0, 1, 2},        // never in the frame it began in
        {-1, 1, 2},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE("wait " + std::to_string(c.seconds) + " after frame " + std::to_string(c.startAfterFrames));
        Restart();
        RunFrames(c.startAfterFrames);
        probe->StartSequence(WaitThenNote(*probe, c.seconds));
        // The limit of 100 frames makes a wait that never ends fail the comparison below instead
        // of hanging; the longest case needs 30.
        for (int i = 0; i < 100 && probe->notes.empty(); ++i) RunFrames(1);
        EXPECT_EQ(probe->notes, (std::vector<std::string>{"resumed@" + std::to_string(c.resumeFrame)}));
    }
}

TEST_F(SequenceTest, AWaitForNoTimeStartedInsideAFrameResumesOnlyInTheNextFrame) {
    for (float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE("wait " + std::to_string(seconds));
        // Components update before sequences are stepped, so this one is stepped in its own frame.
        Restart();
        auto& starter = SceneManager::active().CreateObject("starter").AddComponent<StartsInUpdate>();
        starter.frame = 2;
        starter.seconds = seconds;
        RunFrames(4);
        EXPECT_EQ(starter.notes, (std::vector<std::string>{"resumed@3"}));

        // The second way in: the wait begins while sequences are being stepped in frame 1, and
        // must not be stepped again in that same pass.
        Restart();
        probe->StartSequence(StartsAWaitingOne(*probe, seconds));
        RunFrames(3);
        EXPECT_EQ(probe->notes, (std::vector<std::string>{"resumed@2"}));
    }
}

TEST_F(SequenceTest, StoppedFromOutsideItNeverResumesAndItsFrameIsFreed) {
    Flag freed = NewFlag();
    SequenceHandle h = probe->StartSequence(Forever(*probe, freed));
    // Copies of a handle name the same run, so stopping through one must show in the other.
    SequenceHandle copy = h;
    RunFrames(2);
    h.Stop();
    EXPECT_FALSE(copy.running());
    RunFrames(2);
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"tick@1", "tick@2"}));
    EXPECT_TRUE(*freed);
    h.Stop();
}

TEST_F(SequenceTest, AnEndedRunsHandleStaysEndedWhenItsPlaceGoesToANewRun) {
    SequenceHandle ended = probe->StartSequence(Steps(*probe, "A", 1));
    RunFrames(2);  // A has ended and its frame is freed
    ASSERT_FALSE(ended.running());
    Flag freed = NewFlag();
    SequenceHandle later = probe->StartSequence(Forever(*probe, freed));
    EXPECT_TRUE(later.running());
    EXPECT_FALSE(ended.running()) << "the new run does not revive the old handle";
    ended.Stop();
    RunFrames(1);
    EXPECT_TRUE(later.running()) << "stopping through the old handle leaves the new run alone";
}

TEST_F(SequenceTest, StoppedFromInsideItRunsToItsNextWaitAndIsFreedOnlyThen) {
    Flag freed = NewFlag();
    probe->handle = probe->StartSequence(StopsItself(*probe, freed));
    RunFrames(3);
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"runs on after Stop@1"}));
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(probe->handle.running());
}

TEST_F(SequenceTest, StopAllSequencesStopsOnlyTheComponentsOwn) {
    Probe& other = SceneManager::active().CreateObject("other").AddComponent<Probe>();
    Flag freedA = NewFlag(), freedB = NewFlag();
    SequenceHandle mine = probe->StartSequence(Forever(*probe, freedA));
    SequenceHandle theirs = other.StartSequence(Forever(other, freedB));
    probe->StopAllSequences();
    RunFrames(1);
    EXPECT_FALSE(mine.running());
    EXPECT_TRUE(theirs.running());
    EXPECT_EQ(other.notes, (std::vector<std::string>{"tick@1"}));
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequencesEvenFromInsideOne) {
    std::vector<std::string> notes;
    SequenceHandle h = probe->StartSequence(DestroysItsObject(*probe, notes));
    RunFrames(3);
    // The Probe went with its object, so from here only the local notes and the handle may be
    // read.
    EXPECT_EQ(notes, (std::vector<std::string>{"object gone"}));
    EXPECT_FALSE(h.running());
}

TEST_F(SequenceTest, AComponentOfADestroyedObjectStartsNothing) {
    SceneObject& object = SceneManager::active().CreateObject("doomed");
    Probe& doomed = object.AddComponent<Probe>();
    Destroy(object);
    // Steps would note "A0" as soon as it was started, so empty notes prove that not even the
    // stretch before the first wait ran. They are read before RunFrames, as a destroyed object
    // stays in memory only until the frame ends.
    SequenceHandle h = doomed.StartSequence(Steps(doomed, "A", 1));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(doomed.notes.empty());
    RunFrames(1);
}

TEST_F(SequenceTest, SequencesEndWithTheirSceneButPersistentOnesGoOn) {
    Flag sceneFrameFreed = NewFlag(), persistentFrameFreed = NewFlag();
    SequenceHandle inScene = probe->StartSequence(Forever(*probe, sceneFrameFreed));
    SceneObject& keeper = SceneManager::active().CreateObject("keeper");
    Probe& kept = keeper.AddComponent<Probe>();
    SceneManager::DontDestroyOnLoad(keeper);
    SequenceHandle persistent = kept.StartSequence(Forever(kept, persistentFrameFreed));

    SceneManager::LoadScene("second");
    RunFrames(1);
    // Index 1 is "second", so the switch is complete after one frame. The first scene's Probe is
    // gone by now, which is why its run is judged by flag and handle alone.
    ASSERT_EQ(SceneHost::activeSceneIndex(), 1);
    EXPECT_TRUE(*sceneFrameFreed);
    EXPECT_FALSE(inScene.running());
    RunFrames(2);
    EXPECT_TRUE(persistent.running());
    EXPECT_FALSE(*persistentFrameFreed);
    EXPECT_EQ(kept.notes, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
}

TEST_F(SequenceTest, ShutdownEndsEverySequence) {
    Flag freed = NewFlag();
    SceneObject& keeper = SceneManager::active().CreateObject("keeper");
    Probe& kept = keeper.AddComponent<Probe>();
    SceneManager::DontDestroyOnLoad(keeper);
    SequenceHandle h = kept.StartSequence(Forever(kept, freed));
    SceneHost::Shutdown();
    // The keeper is persistent, so no scene change could have ended this run. The handle must
    // still answer after the engine has shut down.
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(h.running());
}
}  // namespace
