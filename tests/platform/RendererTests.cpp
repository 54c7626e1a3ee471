// The drawing of a frame on an offscreen target: a still screen is not drawn again, any change that
// shows on screen is, and what is drawn lands where the objects' own placement says.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Device.h"

#include "DrawTarget.h"
#include "EngineFixture.h"
#include "SceneObject.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"

namespace {
struct Change {
    const char* what;
    std::function<void()> make;
};

class RendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(400, 800);
        StartScenes({"first"});
        Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
        std::string error;
        target_ = DrawTarget::Offscreen(400, 800, error);
        ASSERT_NE(target_, nullptr) << error;
    }
    void TearDown() override {
        target_.reset();
        EngineTest::TearDown();
    }

    // A red square inside a turned, scaled panel, with a label: enough for every kind of change.
    void BuildBoard() {
        panel_ = &SceneManager::active().CreateObject("panel");
        panel_->rect().rotation = 30;
        panel_->rect().scale = {0.5f, 0.5f};
        square_ = &SceneManager::active().CreateObject("square");
        square_->SetParent(panel_, false);
        square_->AddImage().color = {1, 0, 0, 1};
        label_ = &square_->AddText();
        label_->SetText("12");
    }

    std::unique_ptr<DrawTarget> target_;
    SceneObject* panel_ = nullptr;
    SceneObject* square_ = nullptr;
    TextLabel* label_ = nullptr;
};

TEST_F(RendererTest, AStillScreenIsNotDrawnAgainAndEveryVisibleChangeIs) {
    BuildBoard();
    EXPECT_TRUE(target_->DrawIfChanged()) << "the first frame";
    RunFrames(1);
    EXPECT_FALSE(target_->DrawIfChanged()) << "nothing changed";

    const Change changes[] = {
        {"moved", [&] { square_->rect().anchoredPosition = {5, 0}; }},
        {"parent turned", [&] { panel_->rect().rotation = 31; }},
        {"parent scaled", [&] { panel_->rect().scale = {0.6f, 0.5f}; }},
        {"resized", [&] { square_->rect().sizeDelta = {90, 100}; }},
        {"colour", [&] { square_->image()->color = {0, 1, 0, 1}; }},
        {"picture", [&] { square_->image()->picture = "pictures/block.png"; }},
        {"text", [&] { label_->SetText("13"); }},
        {"faded", [&] { panel_->AddFade().alpha = 0.5f; }},
        {"hidden", [&] { square_->SetActive(false); }},
        {"shown", [&] { square_->SetActive(true); }},
        {"new object", [&] { SceneManager::active().CreateObject("more").AddImage(); }},
    };
    for (const Change& c : changes) {
        c.make();
        RunFrames(1);
        EXPECT_TRUE(target_->DrawIfChanged()) << c.what;
        RunFrames(1);
        EXPECT_FALSE(target_->DrawIfChanged()) << c.what << ": and then still again";
    }
    target_->ForgetDrawn();
    EXPECT_TRUE(target_->DrawIfChanged()) << "a window that lost its picture draws again";
}

// What cannot be seen does not count as a change: in particular a label under a fully transparent
// fade is not rasterised when its text changes (a new texture would force a draw).
TEST_F(RendererTest, ChangesNobodyCanSeeDrawNothing) {
    BuildBoard();
    panel_->AddFade().alpha = 0;
    EXPECT_TRUE(target_->DrawIfChanged());
    const Change invisible[] = {
        {"text under a transparent fade", [&] { label_->SetText("99"); }},
        {"moved under a transparent fade", [&] { square_->rect().anchoredPosition = {7, 7}; }},
        {"faded in with only a hidden object under it", [&] {
             square_->SetActive(false);
             panel_->fade()->alpha = 1;
         }},
        {"a hidden object's colour", [&] { square_->image()->color = {0, 0, 1, 1}; }},
    };
    for (const Change& c : invisible) {
        c.make();
        RunFrames(1);
        EXPECT_FALSE(target_->DrawIfChanged()) << c.what;
    }
}

// The placement handed down the walk must agree with the object's own idea of where it is.
TEST_F(RendererTest, ANestedTurnedSquareIsDrawnWhereTheObjectSaysItIs) {
    BuildBoard();
    panel_->rect().anchoredPosition = {-60, 100};
    square_->rect().anchoredPosition = {200, 80};
    square_->rect().sizeDelta = {60, 60};
    label_->SetText("");
    target_->Draw();
    // Pixels count from the bottom; the renderer's rows from the top.
    auto pixelAt = [&](Vec2 onSurface) {
        const Vec2 p = UiSpace::ToPixels(onSurface);
        SDL_Rect one{static_cast<int>(p.x), Screen::height() - 1 - static_cast<int>(p.y), 1, 1};
        Uint32 rgba = 0;
        EXPECT_EQ(SDL_RenderReadPixels(target_->renderer(), &one, SDL_PIXELFORMAT_RGBA8888, &rgba, 4), 0);
        return rgba;
    };
    EXPECT_EQ(pixelAt(square_->LocalToScreen({0, 0})), 0xFF0000FFu) << "the square's centre";
    EXPECT_EQ(pixelAt(square_->LocalToScreen({12, -12})), 0xFF0000FFu) << "inside, near a corner";
    EXPECT_EQ(pixelAt(square_->LocalToScreen({40, 0})), 0x000000FFu) << "just beside it";
}
}  // namespace
