// The label texture cache of a renderer, on a software renderer: a label is rasterised again
// exactly when it changed, so a score that moves between two frames is redrawn and a still one
// costs nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LabelTextures.h"
#include "SceneObject.h"
#include "SettingsEngine.h"

namespace {
class LabelTexturesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        StartScenes({"first"});
        // Labels are drawn in the game's own fonts.
        Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
    }

    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        EngineTest::TearDown();
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(LabelTexturesTest, ALabelIsRasterisedAgainExactlyWhenItChangedSinceTheLastFrame) {
    LabelTextures textures(renderer_);
    SceneObject& object = SceneManager::active().CreateObject("currentScoreText");
    TextLabel& label = object.AddText();
    label.SetText("1");
    const LabelTexture* shown = textures.Get(object, label, 40);
    ASSERT_NE(shown, nullptr);
    const SDL_Texture* first = shown->texture;
    const int narrow = shown->width;

    RunFrames(1);
    shown = textures.Get(object, label, 40);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->texture, first) << "an unchanged label keeps its texture";

    // The score counter moves the text between two frames.
    label.SetText("1000000");
    RunFrames(1);
    shown = textures.Get(object, label, 40);
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->width, 3 * narrow) << "the new text is drawn";

    label.SetText("1");
    RunFrames(1);
    shown = textures.Get(object, label, 40);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, narrow);

    // A screen of another size rasterises at another pixel size.
    shown = textures.Get(object, label, 80);
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->width, narrow);
}
}  // namespace
