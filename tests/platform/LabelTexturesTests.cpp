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
    const auto letters = [&](int pixelSize) {
        const LabelPictures* shown = textures.Get(object, label, pixelSize);
        EXPECT_NE(shown, nullptr);
        return shown ? shown->letters : LabelTexture{};
    };
    const LabelTexture first = letters(40);
    ASSERT_NE(first.texture, nullptr);
    const int narrow = first.width;

    RunFrames(1);
    EXPECT_EQ(letters(40).serial, first.serial) << "an unchanged label keeps its texture";

    // The score counter moves the text between two frames.
    label.SetText("1000000");
    RunFrames(1);
    EXPECT_GT(letters(40).width, 3 * narrow) << "the new text is drawn";

    label.SetText("1");
    RunFrames(1);
    EXPECT_EQ(letters(40).width, narrow);

    // A screen of another size rasterises at another pixel size.
    EXPECT_GT(letters(80).width, narrow);
}

// The praise banner's rim: stroked once per text, beside the letters, and larger than them by its
// width on every side; the letters are not rasterised again for a rim of another width.
TEST_F(LabelTexturesTest, AnOutlineIsStrokedAgainOnlyWhenTheTextOrItsWidthChanges) {
    LabelTextures textures(renderer_);
    SceneObject& object = SceneManager::active().CreateObject("textPraise");
    TextLabel& label = object.AddText();
    label.SetText("Great!");
    const auto get = [&](int outlinePixels) {
        const LabelPictures* shown = textures.Get(object, label, 40, outlinePixels);
        EXPECT_NE(shown, nullptr);
        return shown ? *shown : LabelPictures{};
    };
    const LabelPictures first = get(3);
    ASSERT_NE(first.rim.texture, nullptr);
    EXPECT_EQ(first.rim.width, first.letters.width + 2 * 3);
    EXPECT_EQ(first.rim.height, first.letters.height + 2 * 3);

    RunFrames(1);
    const LabelPictures again = get(3);
    EXPECT_EQ(again.rim.serial, first.rim.serial) << "an unchanged label keeps its rim";
    EXPECT_EQ(again.letters.serial, first.letters.serial);

    const LabelPictures wider = get(5);
    EXPECT_NE(wider.rim.serial, first.rim.serial) << "a rim of another width is stroked anew";
    EXPECT_EQ(wider.rim.width, first.letters.width + 2 * 5);
    EXPECT_EQ(wider.letters.serial, first.letters.serial) << "and the letters are kept";

    label.SetText("Wonderful!");
    RunFrames(1);
    const LabelPictures changed = get(5);
    EXPECT_NE(changed.letters.serial, first.letters.serial);
    EXPECT_NE(changed.rim.serial, wider.rim.serial) << "a new text gets a new rim";
    EXPECT_EQ(changed.rim.width, changed.letters.width + 2 * 5);
    EXPECT_GT(changed.rim.width, wider.rim.width);

    const LabelPictures plain = get(0);
    EXPECT_EQ(plain.rim.texture, nullptr) << "no outline, no rim";
    EXPECT_EQ(plain.letters.serial, changed.letters.serial);
}

// Rims are stroked with fonts of their own: a plain label in the same font, rasterised or
// measured after an outlined one, is as it was before.
TEST_F(LabelTexturesTest, APlainLabelIsNotStrokedAfterAnOutlinedOne) {
    LabelTextures textures(renderer_);
    const auto make = [](const char* name) -> SceneObject& {
        SceneObject& object = SceneManager::active().CreateObject(name);
        object.AddText().SetText("Best 120");
        return object;
    };
    const auto letters = [&](const char* name, int outlinePixels) {
        SceneObject& object = make(name);
        const LabelPictures* shown = textures.Get(object, *object.text(), 40, outlinePixels);
        EXPECT_NE(shown, nullptr);
        return shown ? shown->letters : LabelTexture{};
    };
    const LabelTexture before = letters("before", 0);
    const float measuredBefore = make("measuredBefore").text()->preferredWidth();
    letters("outlined", 4);
    const LabelTexture after = letters("after", 0);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(make("measuredAfter").text()->preferredWidth(), measuredBefore);
}
}  // namespace
