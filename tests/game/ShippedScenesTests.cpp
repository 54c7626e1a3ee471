// Every scene the game ships loads, as the game loads it (its components created), without a
// single fault line of the scene: a misspelt member, a component the game does not register, a
// malformed colour or an object a component looks for and does not find would otherwise only show
// as a log line nobody reads, and a part of the scene silently left out.

#include <filesystem>

#include "GameSceneFixture.h"
#include "platform/TraceCapture.h"

namespace {
TEST_F(GameSceneTest, ShippedScenesLoadWithoutAFaultLine) {
    const std::filesystem::path scenes = std::filesystem::path(ZELTO_SOURCE_DIR) / "content" / "scenes";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        Restart();
        TraceCapture capture;
        SceneManager::SetSceneList({name});
        SceneHost::LoadFirstScene();
        ++loaded;
        EXPECT_FALSE(SceneManager::active().roots().empty()) << name;
        // Other subsystems may speak up (a boot scene's score request finds no server here).
        EXPECT_EQ(capture.logLines("scene "), std::vector<std::string>{}) << name;
    }
    EXPECT_EQ(loaded, 3);  // boot, start and game
}
}  // namespace
