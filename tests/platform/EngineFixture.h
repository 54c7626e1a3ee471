#pragma once
// A fresh engine for one test: no scene, the clock at zero, no touch, a screen of known size and a
// content folder of the test's own, where it writes the scene files it loads.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Device.h"
#include "EngineContext.h"
#include "Input.h"
#include "Scene.h"
#include "SceneHost.h"
#include "Settings.h"
#include "TempFolder.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"

// For EXPECT_TRUE(Near(actual, expected)): positions computed through rotations are not exact.
inline ::testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

class EngineTest : public ::testing::Test {
protected:
    // 2 pixels per UI unit: the root surface is 500 x 1000 units.
    static constexpr int kScreenWidth = 1000;
    static constexpr int kScreenHeight = 2000;
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        engine_.emplace();
        Screen::SetSize(kScreenWidth, kScreenHeight);
        Settings::SetContentDir(content_.path().string());
    }

    void TearDown() override { engine_.reset(); }

    void WriteScene(const std::string& name, const std::string& json) const {
        content_.Write("scenes/" + name + ".json", json);
    }

    // Makes `names` the scene list and loads the first; a name without a file is an empty scene.
    void StartScenes(std::vector<std::string> names) {
        for (const std::string& name : names)
            if (!content_.Exists("scenes/" + name + ".json")) WriteScene(name, "{}");
        SceneManager::SetSceneList(std::move(names));
        SceneHost::LoadFirstScene();
    }

    void RunFrames(int count = 1) {
        for (int i = 0; i < count; ++i) SceneHost::RunFrame(kFrame);
    }

    // A touch position in pixels from a point in UI units.
    static Vec2 Pixels(Vec2 ui) { return UiSpace::ToPixels(ui); }

    TempFolder content_;
    std::optional<EngineContext> engine_;
};
