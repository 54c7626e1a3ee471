// Turned pictures on the software renderer, kept turned between frames: one drawn from its kept
// sprite looks as the same picture turned copy by copy, however it is tinted, faded, mirrored or
// sized, and a spinning one is drawn from the sprite of its angle's two degrees.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "Device.h"
#include "DrawTarget.h"
#include "EngineFixture.h"
#include "SceneObject.h"
#include "ScreenEngine.h"
#include "ScreenPixels.h"
#include "SettingsEngine.h"

namespace {
struct Look {
    const char* what;
    std::function<void(SceneObject&)> make;
    bool newSprite;  // false: the sprite already kept serves, tinted and faded as the quad says
};

class TurnedSpritesTest : public GamePicturesTest {
protected:
    void SetUp() override {
        GamePicturesTest::SetUp();
        SceneObject& backdrop = SceneManager::active().CreateObject("backdrop");
        backdrop.rect().sizeDelta = {300, 300};
        backdrop.AddImage().color = {0.2f, 0.5f, 0.8f, 1};
        block_ = &SceneManager::active().CreateObject("block");
        block_->AddImage().picture = "pictures/block.png";
        block_->rect().sizeDelta = {130, 140};
        block_->rect().anchoredPosition = {13.3f, -7.6f};
        block_->rect().rotation = 30;
        kept_ = Target();
    }
    void TearDown() override {
        kept_.reset();
        GamePicturesTest::TearDown();
    }

    static std::unique_ptr<DrawTarget> Target() {
        std::string error;
        auto target = DrawTarget::Offscreen(kWidth, kHeight, error);
        EXPECT_NE(target, nullptr) << error;
        return target;
    }

    // The frame turned copy by copy, on a target that has kept nothing.
    static ScreenPixels TurnedCopyByCopy() {
        auto fresh = Target();
        fresh->Draw();
        return ReadPixels(fresh->renderer(), kWidth, kHeight);
    }

    ScreenPixels DrawnKept() {
        RunFrames(1);
        kept_->Draw();
        return ReadPixels(kept_->renderer(), kWidth, kHeight);
    }

    SceneObject* block_ = nullptr;
    std::unique_ptr<DrawTarget> kept_;
};

TEST_F(TurnedSpritesTest, APictureDrawnFromItsSpriteLooksAsWhenTurnedCopyByCopy) {
    const Look looks[] = {
        {"as it is", [](SceneObject&) {}, true},
        {"tinted", [](SceneObject& o) { o.image()->color = {1, 0.4f, 0.3f, 1}; }, false},
        {"faded", [](SceneObject& o) { o.image()->color = {1, 0.4f, 0.3f, 0.5f}; }, false},
        {"mirrored", [](SceneObject& o) { o.rect().scale = {-1, 1}; }, true},
        {"larger", [](SceneObject& o) { o.rect().sizeDelta = {170, 150}; }, true},
        {"another picture", [](SceneObject& o) { o.image()->picture = "pictures/circle.png"; }, true},
        {"turned the other way", [](SceneObject& o) { o.rect().rotation = -117; }, true},
    };
    for (const Look& look : looks) {
        look.make(*block_);
        const std::size_t before = kept_->turnedSprites();
        DrawnKept();  // a new shape is turned copy by copy the first time
        const ScreenPixels kept = DrawnKept();
        EXPECT_EQ(kept_->turnedSprites() > before, look.newSprite) << look.what;
        EXPECT_TRUE(LookAlike(kept, TurnedCopyByCopy(), kWidth)) << look.what;
        EXPECT_TRUE(LookAlike(DrawnKept(), TurnedCopyByCopy(), kWidth)) << look.what << ": and drawn from it again";
    }
}

TEST_F(TurnedSpritesTest, ASpinningPictureIsDrawnFromTheSpriteOfItsAnglesTwoDegrees) {
    DrawnKept();
    DrawnKept();
    ASSERT_EQ(kept_->turnedSprites(), 1u);
    const ScreenPixels atThirty = TurnedCopyByCopy();
    block_->rect().rotation = 30.6f;
    EXPECT_TRUE(LookAlike(DrawnKept(), atThirty, kWidth)) << "the sprite made at 30 degrees";
    EXPECT_EQ(kept_->turnedSprites(), 1u);
    block_->rect().rotation = 33;
    const ScreenPixels kept = DrawnKept();
    EXPECT_EQ(kept_->turnedSprites(), 2u) << "the next two degrees";
    EXPECT_TRUE(LookAlike(kept, TurnedCopyByCopy(), kWidth));
}

// A picture that changes size as it turns (a confetti piece flipping over) would make a sprite a
// frame that no frame uses again.
TEST_F(TurnedSpritesTest, APictureTurnedAtANewSizeEveryFrameKeepsNothing) {
    for (int i = 0; i < 10; ++i) {
        block_->rect().sizeDelta = {130.0f + static_cast<float>(i), 140};
        block_->rect().rotation = 30.0f + 7.0f * static_cast<float>(i);
        EXPECT_TRUE(LookAlike(DrawnKept(), TurnedCopyByCopy(), kWidth)) << i;
    }
    EXPECT_EQ(kept_->turnedSprites(), 0u);
}
// A window made larger leaves a whole turn of sprites at the old size behind; once the sprites
// kept would pass their room they are all dropped, so that the new size is kept in turn.
TEST_F(TurnedSpritesTest, SpritesPastTheirRoomAreDroppedAndKeptAgain) {
    // About a million pixels a sprite: eight fill the room.
    block_->rect().sizeDelta = {900, 900};
    std::size_t most = 0;
    for (int i = 0; i < 12; ++i) {
        block_->rect().rotation = 30.0f + 2.0f * static_cast<float>(i);
        const ScreenPixels kept = DrawnKept();
        most = std::max(most, kept_->turnedSprites());
        if (i > 0) {
            EXPECT_GT(kept_->turnedSprites(), 0u) << i << ": drawn from a sprite";
        }
        EXPECT_TRUE(LookAlike(kept, TurnedCopyByCopy(), kWidth)) << i;
    }
    EXPECT_LT(kept_->turnedSprites(), 11u) << "some were dropped";
    EXPECT_GT(most, kept_->turnedSprites());
}
}  // namespace
