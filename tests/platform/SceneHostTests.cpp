/*
 * Tests of the order in which the scene host calls components. Scripted components append each
 * call to one shared list; a test starts scenes written as JSON, runs frames and compares the list
 * with the exact sequence expected. Taking the list also empties it, so a comparison covers only
 * what happened since the last take, and setup calls are dropped by an ignored take. A hook run
 * inside an update lets a test destroy, add or load in the middle of a frame. Starts come before
 * updates, updates follow creation order, sequences step after them, and a requested scene load
 * takes effect at the frame's end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Component.h"
#include "InputEngine.h"
#include "EngineFixture.h"
#include "PrefsStore.h"
#include "SafeArea.h"
#include "TraceCapture.h"
#include "PrefsStoreEngine.h"
#include "ScreenEngine.h"

namespace {
// Global, so that components created by the engine can reach it without knowing the fixture. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string> calls;

// Notes every call the engine makes, as "object:call".
struct Lifecycle : Component {
    // Runs after "update" has been noted, so whatever the hook causes shows up behind that entry.
    // Empty means the component only takes notes.
    std::function<void(Lifecycle&)> onUpdate;
    void Note(const std::string& call) { calls.push_back(gameObject().name() + ":" + call); }
    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        Note("update");
        // A copy, so that the hook may replace itself.
        if (auto hook = onUpdate) hook(*this);
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnScreenResized() override { Note("resized"); }
    void OnTouch(const TouchEvent& touch) override {
        // Indexed by the numeric value of the touch phase, so the order of these names must match
        // the order of the enum.
        static constexpr const char* kPhases[] = {"began", "moved", "still", "ended", "cancelled"};
        Note(std::string("touch ") + kPhases[static_cast<int>(touch.phase)] + " " +
             std::to_string(static_cast<int>(touch.position.x)) + "," + std::to_string(static_cast<int>(touch.position.y)));
    }
};

// A coroutine that suspends once, notes one entry and ends. It keeps a reference to the component
// across the suspension, so the component must still exist when the sequence resumes.
Sequence NoteNextFrame(Lifecycle& c) {
    co_await NextFrame();
    c.Note("sequence");
}

// Starts a sequence as soon as it exists, so its first step falls in the first frame.
struct WithSequence : Lifecycle {
    void OnCreate() override {
        // The base call keeps the "create" entry, which the tests expect from this type as well.
        Lifecycle::OnCreate();
        StartSequence(NoteNextFrame(*this));
    }
};

class SceneHostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Entries left by the previous test would otherwise appear in this test's first
        // comparison.
        calls.clear();
        // Scene files name their components by these strings, so both must be registered before a
        // test starts a scene that uses them.
        SceneManager::RegisterComponent("Lifecycle", [](SceneObject& o) { o.AddComponent<Lifecycle>(); });
        SceneManager::RegisterComponent("WithSequence", [](SceneObject& o) { o.AddComponent<WithSequence>(); });
        // Scene "a" covers three cases: a component with a sequence, a plain one, and one on an
        // inactive object. The array order is the creation order that the expectations rely on.
        WriteScene("a", R"({"objects": [
            {"name": "first", "components": ["WithSequence"]},
            {"name": "second", "components": ["Lifecycle"]},
            {"name": "hidden", "active": false, "components": ["Lifecycle"]}]})");
        WriteScene("b", R"({"objects": [{"name": "b", "components": ["Lifecycle"]}]})");
    }

    // The calls noted since the last look.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(SceneHostTest, AFrameStartsThenUpdatesInCreationOrderThenStepsSequences) {
    StartScenes({"a", "b"});
    // Creation happens while the scene loads, before any frame, and includes the inactive object.
    // Its start is held back.
    EXPECT_EQ(TakeCalls(), (Calls{"first:create", "second:create", "hidden:create"}));
    RunFrames(1);
    // Both starts come before the first update, and the sequence resumes only after the last
    // update. It has then ended, so the second frame holds updates alone.
    EXPECT_EQ(TakeCalls(), (Calls{"first:start", "second:start", "first:update", "second:update", "first:sequence"}));
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update"}));
}

// Each change of the first touch reaches every shown component once, just before its update; a
// touch held still sends nothing, and hidden components hear nothing.
TEST_F(SceneHostTest, TouchChangesArriveJustBeforeEachShownComponentsUpdate) {
    StartScenes({"a"});
    RunFrames(1);
    TakeCalls();
    Input::QueueDown({10, 20});
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:touch began 10,20", "first:update", "second:touch began 10,20", "second:update"}));
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update"})) << "held still";
    Input::QueueMove({30, 40});
    Input::QueueUp({31, 41});
    // The move and the release are queued together but delivered one per frame, so two frames are
    // needed to see both.
    RunFrames(2);
    EXPECT_EQ(TakeCalls(), (Calls{"first:touch moved 30,40", "first:update", "second:touch moved 30,40", "second:update",
                                  "first:touch ended 31,41", "first:update", "second:touch ended 31,41", "second:update"}));
    Input::QueueDown({5, 5});
    Input::QueueCancel();
    // Three frames for two queued events: the first passes without a touch because the previous
    // one has just ended, the second delivers "began" and the third "cancelled". The cancel
    // carries no position of its own, so the touch's last one, 5,5, is reported.
    RunFrames(3);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update", "first:touch began 5,5", "first:update",
                                  "second:touch began 5,5", "second:update", "first:touch cancelled 5,5", "first:update",
                                  "second:touch cancelled 5,5", "second:update"}))
        << "the frame after a release has no touch";
}

TEST_F(SceneHostTest, ANewScreenSizeOrSafeAreaIsToldOnceAtTheStartOfTheNextFrame) {
    StartScenes({"a", "b"});
    RunFrames(1);
    TakeCalls();
    // Width and height are swapped, as when a device is turned on its side.
    Screen::SetSize(kScreenHeight, kScreenWidth);
    EXPECT_TRUE(TakeCalls().empty()) << "nothing is told in the middle of a frame";
    RunFrames(1);
    // Every component, hidden ones too, lays itself out before anything of the frame runs.
    EXPECT_EQ(TakeCalls(), (Calls{"first:resized", "second:resized", "hidden:resized", "first:update", "second:update"}));
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update"}));
    // Sizes set and set back before a frame ran are no change.
    Screen::SetSize(kScreenWidth, kScreenHeight);
    // The size last told is already kScreenHeight by kScreenWidth from the swap above, so ending
    // on it again leaves the next frame nothing to report.
    Screen::SetSize(kScreenHeight, kScreenWidth);
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update"}));
    // A phone turned end for end keeps its size, and its notch moves to the other edge.
    Screen::SetFixedInsets({.top = 0, .bottom = 90, .left = 0, .right = 0});
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:resized", "second:resized", "hidden:resized", "first:update", "second:update"}));
    Screen::SetFixedInsets({.top = 0, .bottom = 90, .left = 0, .right = 0});
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update"})) << "the same margins again are no change";
}

TEST_F(SceneHostTest, HiddenComponentsStartWhenFirstShown) {
    StartScenes({"a", "b"});
    RunFrames(2);
    TakeCalls();
    SceneManager::active().Find("hidden")->SetActive(true);
    RunFrames(1);
    // The late start still comes before every update of the frame, while the update takes its
    // place by creation order, third, and not by when the object was shown.
    EXPECT_EQ(TakeCalls(), (Calls{"hidden:start", "first:update", "second:update", "hidden:update"}));
    SceneManager::active().Find("second")->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "hidden:update"}));
}

TEST_F(SceneHostTest, AComponentAddedWhileRunningIsCreatedAtOnceAndStartedBeforeItsFirstUpdate) {
    StartScenes({"a", "b"});
    RunFrames(1);
    Lifecycle& second = *SceneManager::active().Find("second")->GetComponent<Lifecycle>();
    second.onUpdate = [](Lifecycle& self) {
        // Clears the hook so that only one object is added. The function being run is the copy
        // held by OnUpdate, so emptying the member does not destroy it in mid-call.
        self.onUpdate = nullptr;
        self.Note("adds");
        SceneManager::active().CreateObject("late").AddComponent<Lifecycle>();
    };
    TakeCalls();
    RunFrames(1);
    // The new component is created within this frame but gets neither start nor update in it; both
    // wait for the next one.
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update", "second:adds", "late:create"}));
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"late:start", "first:update", "second:update", "late:update"}));
}

TEST_F(SceneHostTest, ADestroyedComponentGetsNoMoreCalls) {
    StartScenes({"a", "b"});
    RunFrames(1);
    Lifecycle& first = *SceneManager::active().Find("first")->GetComponent<Lifecycle>();
    // "first" updates before "second", so the object is destroyed before its turn in the same
    // frame. That is why even the first of the two frames below shows no "second:update".
    first.onUpdate = [](Lifecycle& self) { Destroy(*SceneManager::active().Find("second")); self.onUpdate = nullptr; };
    TakeCalls();
    RunFrames(2);
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "first:update"}));
    SceneHost::ApplicationPause(true);
    // "second" is gone and "hidden" has never started, which leaves one component to hear the
    // pause.
    EXPECT_EQ(TakeCalls(), (Calls{"first:pause"}));
}

TEST_F(SceneHostTest, ALoadReplacesTheSceneWhenTheFrameEndsAndItsFirstFrameIsTraced) {
    // Capturing begins before the scenes start, so that the event for scene 0 is recorded too.
    TraceCapture trace;
    StartScenes({"a", "b"});
    RunFrames(1);
    Lifecycle& first = *SceneManager::active().Find("first")->GetComponent<Lifecycle>();
    first.onUpdate = [](Lifecycle&) { SceneManager::LoadScene("b"); };
    Lifecycle& second = *SceneManager::active().Find("second")->GetComponent<Lifecycle>();
    // "second" updates after "first" has asked for the load, so the index it notes shows whether
    // the old scene is still active for the rest of the frame.
    second.onUpdate = [](Lifecycle& self) { self.Note("sees scene " + std::to_string(SceneHost::activeSceneIndex())); };
    TakeCalls();
    RunFrames(1);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 1);
    // "b:create" comes last: the new scene is built after the updates of the old one, and its
    // start waits for the next frame.
    EXPECT_EQ(TakeCalls(), (Calls{"first:update", "second:update", "second:sees scene 0", "b:create"}));
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"b:start", "b:update"}));

    const auto events = trace.events("scene");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["index"], 0);
    EXPECT_EQ(events[1]["index"], 1);
    EXPECT_EQ(SceneManager::active().Find("first"), nullptr);
}

TEST_F(SceneHostTest, ABackgroundLoadReplacesTheSceneAFrameLaterAndThenReportsDone) {
    StartScenes({"a", "b"});
    RunFrames(1);
    std::shared_ptr<SceneLoad> load;
    Lifecycle& first = *SceneManager::active().Find("first")->GetComponent<Lifecycle>();
    // The hook writes to a local of the test through a reference. It clears itself after one call,
    // so a second frame does not request another load.
    first.onUpdate = [&load](Lifecycle& self) {
        load = SceneManager::LoadSceneAsync(1);
        self.onUpdate = nullptr;
    };
    RunFrames(1);
    ASSERT_TRUE(load);
    // After the requesting frame the old scene is still active, unlike with LoadScene, which has
    // replaced it by then. One frame later the handle reports done and the index is 1.
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(SceneHost::activeSceneIndex(), 0);
    RunFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(SceneHost::activeSceneIndex(), 1);
}

TEST_F(SceneHostTest, LoadsOfUnknownScenesAreIgnored) {
    TraceCapture trace;
    StartScenes({"a", "b"});
    SceneManager::LoadScene("nowhere");
    // Only indices 0 and 1 exist. The caller still gets a handle it can query, but it does not
    // become done, so code waiting on it alone would wait on.
    std::shared_ptr<SceneLoad> load = SceneManager::LoadSceneAsync(7);
    RunFrames(3);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 0);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(trace.logLines("no scene named \"nowhere\"").size(), 1u);
    EXPECT_EQ(trace.logLines("no scene 7").size(), 1u);
}

TEST_F(SceneHostTest, PersistentRootsSurviveSceneChangesAndAreDrawnAfterTheScene) {
    StartScenes({"a", "b"});
    SceneObject& keeper = *SceneManager::active().Find("second");
    SceneManager::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("b");
    // The load was requested outside a frame: the first frame ends by replacing the scene, and the
    // second gives "b" its start, leaving plain updates for the comparison.
    RunFrames(2);
    TakeCalls();
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"second:update", "b:update"}));  // creation order, across scenes
    std::vector<std::string> roots;
    SceneHost::ForEachRoot([&roots](SceneObject& root) { roots.push_back(root.name()); });
    // Roots are visited scene first and persistent objects last, although "second" is older than
    // "b" and updates before it.
    EXPECT_EQ(roots, (Calls{"b", "second"}));
    EXPECT_EQ(SceneHost::FindShown("second"), &keeper);
    // A persistent object no longer belongs to the active scene, so a search there misses it,
    // while FindShown covers both.
    EXPECT_EQ(SceneManager::active().Find("second"), nullptr);
}

TEST_F(SceneHostTest, PausingReachesEveryComponentAndFlushesThePreferences) {
    TempFolder data;
    PrefsStore::Open(data.path().string());
    StartScenes({"a", "b"});
    // Makes one object persistent and leaves the other in the scene, so the pause has to reach
    // both kinds.
    SceneManager::DontDestroyOnLoad(*SceneManager::active().Find("first"));
    RunFrames(1);
    TakeCalls();
    PrefsStore::SetInt("probe", 1);
    SceneHost::ApplicationPause(true);
    EXPECT_EQ(TakeCalls(), (Calls{"first:pause", "second:pause"})) << "hidden has not started";
    // No frame has run since the value was set, so the pause itself must have brought the file to
    // disk; a flush alone would leave only a snapshot until a frame ends.
    EXPECT_TRUE(std::filesystem::exists(PrefsStore::filePath()));
    SceneHost::ApplicationPause(false);
    EXPECT_EQ(TakeCalls(), (Calls{"first:resume", "second:resume"}));
}

// Between a scene's load and its first frame its components exist but have not started: a pause
// then reaches only what had started (here the persistent object), never the new scene's.
TEST_F(SceneHostTest, APauseBetweenASceneLoadAndItsStartSkipsTheNewComponents) {
    StartScenes({"a", "b"});
    SceneObject& first = *SceneManager::active().Find("first");
    SceneManager::DontDestroyOnLoad(first);
    RunFrames(1);
    first.GetComponent<Lifecycle>()->onUpdate = [](Lifecycle& self) {
        SceneManager::LoadScene("b");
        self.onUpdate = nullptr;
    };
    // This frame ends with "b" loaded and created but not started, which is the gap under test.
    RunFrames(1);
    TakeCalls();
    SceneHost::ApplicationPause(true);
    EXPECT_EQ(TakeCalls(), (Calls{"first:pause"}));
    SceneHost::ApplicationPause(false);
    RunFrames(1);
    SceneHost::ApplicationPause(true);
    // The resume is still in the list because nothing was taken after it. It too skipped "b",
    // which had not started; after one frame the next pause reaches both.
    EXPECT_EQ(TakeCalls(), (Calls{"first:resume", "b:start", "first:update", "b:update", "first:pause", "b:pause"}));
}

TEST_F(SceneHostTest, ShutdownEndsPersistentObjectsToo) {
    StartScenes({"a", "b"});
    // A Ref turns false once its object is destroyed, so it can be checked after the shutdown,
    // where a plain reference would dangle.
    Ref<SceneObject> kept = SceneManager::active().Find("first")->ref();
    SceneManager::DontDestroyOnLoad(*kept);
    SceneHost::Shutdown();
    EXPECT_FALSE(kept);
    EXPECT_EQ(SceneHost::FindShown("first"), nullptr);
    EXPECT_EQ(SceneHost::activeSceneIndex(), -1);
    // Running a frame with no scene left must call nothing. The list was never taken, so it still
    // holds the three creations, and the sequence begun at creation adds no entry.
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"first:create", "second:create", "hidden:create"}));  // nothing after the shutdown
}
}  // namespace
