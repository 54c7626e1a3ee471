/*
 * Drives touches through Input's queue into a small scene and checks which button handlers run.
 * The Buttons component binds names to handlers that append to one shared list; Perform plays a
 * gesture frame by frame, and the tests compare the list with what they expect. They also cover a
 * name nobody bound, handlers whose component is gone, and handlers that outlive a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component.h"
#include "EngineFixture.h"
#include "Input.h"
#include "TraceCapture.h"
#include "InputEngine.h"

namespace {
// Shared by every handler and outside the fixture, so it is cleared in SetUp and again wherever a
// test starts a new comparison.
std::vector<std::string> pressed;

// Registers a handler for each button of the test scene that notes its name.
struct Buttons : Component {
    // The names are string literals, so the pointer each handler captures stays good after the
    // loop. "Nothing", which the scene's Unbound button asks for, is left out on purpose of the
    // missing-handler test.
    void OnCreate() override {
        for (const char* name : {"Play", "Over", "Hidden", "Under", "Kept"})
            RegisterHandler(name, [name] { pressed.push_back(name); });
    }
};

// In UI units on the 500 x 1000 surface: Over is drawn after Play and covers its right half; Panel
// blocks the presses meant for Under, which is drawn before it.
const char* const kButtons = R"({"objects": [
  {"name": "canvas", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": ["Buttons"],
   "children": [
     {"name": "Play", "pos": [0, 0], "size": [100, 100], "button": "Play"},
     {"name": "Over", "pos": [50, 0], "size": [100, 100], "button": "Over"},
     {"name": "Hidden", "pos": [0, 300], "size": [100, 100], "button": "Hidden", "active": false},
     {"name": "Under", "pos": [0, -300], "size": [100, 100], "button": "Under"},
     {"name": "Panel", "pos": [0, -300], "size": [200, 200], "blocksTouches": true},
     {"name": "Unbound", "pos": [200, 400], "size": [50, 50], "button": "Nothing"}
   ]}
]})";

// The path needs at least one point, as Perform reads its first and last; with a single point the
// press and release fall on the same spot.
struct Gesture {
    const char* name;
    std::vector<Vec2> path;  // press at the first point, move through the others, release at the last
    bool cancel;
    std::vector<std::string> handled;
};

class ButtonDispatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pressed.clear();
        // Registered before the scenes start, because the scene text names the component its
        // canvas is to get.
        SceneManager::RegisterComponent("Buttons", [](SceneObject& o) { o.AddComponent<Buttons>(); });
        WriteScene("buttons", kButtons);
        WriteScene("other", R"({"objects": [{"name": "Play", "size": [100, 100], "button": "Play"}]})");
        StartScenes({"buttons", "other"});
        RunFrames(1);
    }

    // One frame per step, as a finger would give them.
    void Perform(const std::vector<Vec2>& path, bool cancel) {
        Input::QueueDown(Pixels(path.front()));
        RunFrames(1);
        for (std::size_t i = 1; i < path.size(); ++i) {
            Input::QueueMove(Pixels(path[i]));
            RunFrames(1);
        }
        if (cancel)
            Input::QueueCancel();
        else
            Input::QueueUp(Pixels(path.back()));
        RunFrames(2);
    }
};

TEST_F(ButtonDispatchTest, APressReleasedOnTheTopmostButtonItBeganOnCallsItsHandler) {
    // Play spans -50 to 50 across and Over 0 to 100, so x = -40 is on Play alone, x = 10 on both
    // and x = 80 on Over alone. Hidden begins at y = 250, which leaves y = 200 clear of every
    // button.
    const Gesture gestures[] = {
        {"tap on Play", {{-40, 0}}, false, {"Play"}},
        {"tap where Over covers Play", {{10, 0}}, false, {"Over"}},
        {"slide off Play and back", {{-40, 0}, {-40, 300}, {-30, 10}}, false, {"Play"}},
        {"slide from Play to Over", {{-40, 0}, {80, 0}}, false, {}},
        {"slide from Play off every button", {{-40, 0}, {-40, 200}}, false, {}},
        {"slide from nothing onto Play", {{-40, 200}, {-40, 0}}, false, {}},
        {"cancelled on Play", {{-40, 0}}, true, {}},
        {"tap on a hidden button", {{0, 300}}, false, {}},
        {"tap on a button under a blocking panel", {{0, -300}}, false, {}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        pressed.clear();
        Perform(g.path, g.cancel);
        EXPECT_EQ(pressed, g.handled);
    }
}

TEST_F(ButtonDispatchTest, APressAndReleaseBetweenTwoFramesIsATap) {
    // Both events wait in the queue together; the first frame calls nothing and the handler runs
    // in the second.
    Input::QueueDown(Pixels({-40, 0}));
    Input::QueueUp(Pixels({-40, 0}));
    RunFrames(1);
    EXPECT_TRUE(pressed.empty());
    RunFrames(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Play"}));
}

TEST_F(ButtonDispatchTest, AButtonWithoutHandlerIsLogged) {
    TraceCapture trace;
    Perform({{200, 400}}, false);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(trace.logLines("no handler \"Nothing\"").size(), 1u);
}

TEST_F(ButtonDispatchTest, HandlersEndWithTheComponentThatRegisteredThem) {
    // The canvas takes the only Buttons component with it. The new button has the same name and
    // lies under the tap, so an empty list means the handler went too, not that the tap missed.
    Destroy(*SceneManager::active().Find("canvas"));
    SceneObject& fresh = SceneManager::active().CreateObject("fresh");
    fresh.rect().sizeDelta = {100, 100};
    fresh.SetButton("Play");
    Perform({{0, 0}}, false);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(ButtonDispatchTest, PersistentRootsAreOnTopAndKeepTheirHandlersAcrossScenes) {
    SceneObject& kept = SceneManager::active().CreateObject("keeper");
    // Covers x from -50 to -30, inside Play's left half: the tap at -40 lies on both, and the one
    // at 40 on Play alone.
    kept.rect().anchoredPosition = {-40, 0};
    kept.rect().sizeDelta = {20, 20};
    kept.SetButton("Kept");
    kept.AddComponent<Buttons>();  // registers "Kept" (and the others) for its own object
    SceneManager::DontDestroyOnLoad(kept);
    Perform({{-40, 0}}, false);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Kept"}));

    SceneManager::LoadScene("other");
    RunFrames(1);
    ASSERT_EQ(SceneHost::activeSceneIndex(), 1);
    pressed.clear();
    // The first scene's canvas is gone and "other" has no Buttons of its own, so both names can
    // now be answered only by the handlers the kept object registered.
    Perform({{-40, 0}}, false);
    Perform({{40, 0}}, false);  // the new scene's own Play, bound through the persistent handlers
    EXPECT_EQ(pressed, (std::vector<std::string>{"Kept", "Play"}));
}
}  // namespace
