/*
 * Follows a back press from BackKey::Queue to the frame that offers it to the scene's components,
 * and on to the leave request raised when none of them uses it. The listeners write their names
 * into one list the fixture owns, so a test reads from it both the order and where the press
 * stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackKey.h"
#include "Component.h"
#include "EngineFixture.h"
#include "TraceCapture.h"

namespace {
// Writes down each back press it hears and says whether it used it.
class BackListener : public Component {
public:
    BackListener(std::vector<std::string>& heard, std::string name, bool uses)
        : heard_(heard), name_(std::move(name)), uses_(uses) {}
    bool OnBackPressed() override {
        heard_.push_back(name_);
        return uses_;
    }

private:
    std::vector<std::string>& heard_;
    std::string name_;
    bool uses_;
};

class BackKeyTest : public EngineTest {
protected:
    // The object goes into the active scene, so StartScenes comes first; the order of Listen calls
    // is the creation order the tests rely on.
    void Listen(const std::string& name, bool uses, bool shown = true) {
        SceneObject& object = SceneManager::active().CreateObject(name);
        object.AddComponent<BackListener>(heard, name, uses);
        object.SetActive(shown);
    }
    std::vector<std::string> heard;
};

TEST_F(BackKeyTest, ShownComponentsHearItInCreationOrderUntilOneUsesIt) {
    StartScenes({"game"});
    // This one would use the press, so its absence from the list shows that hidden objects are
    // passed over.
    Listen("hidden", true, false);
    Listen("passes", false);
    Listen("uses", true);
    Listen("later", true);
    RunFrames(1);
    BackKey::Queue();
    EXPECT_TRUE(heard.empty()) << "the key waits for the next frame";
    RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"passes", "uses"}));
    EXPECT_FALSE(BackKey::TakeLeaveRequest());
}

TEST_F(BackKeyTest, AKeyNoSceneUsesLeavesToTheHostOnce) {
    TraceCapture trace;
    StartScenes({"title"});
    Listen("passes", false);
    RunFrames(1);
    BackKey::Queue();
    // Two presses wait for the same frame, yet one name is heard, one leave request can be taken
    // and one event is traced.
    BackKey::Queue();
    RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"passes"}) << "a press after the one that leaves is not offered";
    EXPECT_TRUE(BackKey::TakeLeaveRequest());
    EXPECT_FALSE(BackKey::TakeLeaveRequest());
    ASSERT_EQ(trace.events("back").size(), 1u);
    EXPECT_EQ(trace.events("back")[0].value("toHost", false), true);
}
}  // namespace
