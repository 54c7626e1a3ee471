// What the still frame check says when a frame taken as still shows otherwise: the first quad that
// differs, and the object that drew it, found by its place alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawTarget.h"
#include "EngineFixture.h"
#include "Renderer.h"
#include "SceneObject.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"
#include "StillFrameFault.h"

namespace {
class StillFrameFaultTest : public EngineTest {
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

    std::unique_ptr<DrawTarget> target_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A framed panel (nine pieces, the first its bottom left corner) under a caption laid over that
// corner: the caption's rectangle is the smaller one holding the corner's centre, yet a picture's
// quad comes from an object with a picture.
TEST_F(StillFrameFaultTest, NamesTheFirstQuadThatDiffersAndTheObjectThatDrewIt) {
    SceneObject& panel = SceneManager::active().CreateObject("panel");
    panel.AddImage().picture = "pictures/panel.png";
    panel.rect().sizeDelta = {600, 400};
    SceneObject& caption = SceneManager::active().CreateObject("caption");
    caption.SetParent(&panel, false);
    caption.rect().anchorMin = caption.rect().anchorMax = caption.rect().pivot = {0, 0};
    caption.rect().sizeDelta = {300, 100};
    caption.AddText().SetText("Best");
    SceneRenderer renderer(target_->renderer());
    renderer.Prepare();
    const std::vector<Quad> workedOut(renderer.quads().begin(), renderer.quads().end());
    ASSERT_EQ(workedOut.size(), 10u) << "nine pieces of the frame, then the caption's letters";
    EXPECT_EQ(DescribeStillFrameFault(workedOut, workedOut), "");

    struct Case {
        const char* what;
        std::function<void(std::vector<Quad>&)> change;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"the corner of the frame tinted",
         [](std::vector<Quad>& q) { q[0].color.g = 0; },
         {"1 of 10 quads differ", "quad 0,", "picture texture", "drawn by 'panel' (picture 'pictures/panel.png')"}},
        {"the middle moved and the caption's letters with it",
         [](std::vector<Quad>& q) {
             q[4].dst.x += 1;
             q[9].dst.y -= 2;
         },
         {"2 of 10 quads differ", "quad 4,", "drawn by 'panel'"}},
        {"the caption's letters rasterised anew",
         [](std::vector<Quad>& q) { ++q[9].textureSerial; },
         {"1 of 10 quads differ", "quad 9,", "label texture", "drawn by 'panel/caption' (text 'Best')"}},
        {"the caption gone", [](std::vector<Quad>& q) { q.pop_back(); },
         {"1 of 9 quads differ (10 in the last frame worked out)", "quad 9,", "and is not there", "drawn by 'panel/caption'"}},
        {"a quad more", [&](std::vector<Quad>& q) { q.push_back(workedOut[0]); },
         {"1 of 11 quads differ", "quad 10, was not there and is at", "drawn by 'panel'"}},
    };
    for (const Case& c : cases) {
        std::vector<Quad> now = workedOut;
        c.change(now);
        const std::string said = DescribeStillFrameFault(workedOut, now);
        for (const std::string& part : c.said) EXPECT_TRUE(Has(said, part)) << c.what << ": " << said;
    }
}
}  // namespace
