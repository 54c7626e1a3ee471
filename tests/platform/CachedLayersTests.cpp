// Still subtrees drawn through cached layers, on the software renderer and on SDL's GL and GL ES 2
// renderers (Mesa's drivers, on SDL's offscreen video driver, which needs no display): a frame
// drawn through the layers looks as the same frame drawn afresh, whatever changed in a layer since
// it was composed, and a layer is composed again only when something in it changed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Device.h"
#include "DrawTarget.h"
#include "EngineFixture.h"
#include "ScreenPixels.h"
#include "SceneHost.h"
#include "SceneObject.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"

namespace {
struct LayerChange {
    const char* what;
    std::function<void()> make;
};

// The software renderer (headless screenshots), SDL's desktop GL renderer and its GL ES 2 one (a phone's).
enum class Drawer { Software, Gl, Gles2 };

std::string DrawerName(const ::testing::TestParamInfo<Drawer>& info) {
    return info.param == Drawer::Software ? "Software" : info.param == Drawer::Gl ? "Gl" : "Gles2";
}

class CachedLayersTest : public GamePicturesTest, public ::testing::WithParamInterface<Drawer> {
protected:
    void SetUp() override {
        GamePicturesTest::SetUp();
        if (GetParam() == Drawer::Software) {
            std::string error;
            cached_ = DrawTarget::Offscreen(kWidth, kHeight, error);
            ASSERT_NE(cached_, nullptr) << error;
            fresh_ = DrawTarget::Offscreen(kWidth, kHeight, error);
            ASSERT_NE(fresh_, nullptr) << error;
            return;
        }
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL driver, unloaded when SDL shuts down, leaves allocations behind that the leak
        // checker would report with no name to tell them from ours; what the layers do on GL
        // beyond the software renderer (mending) is plain arithmetic the normal build checks.
        GTEST_SKIP() << "no GL driver under the address sanitizer";
#endif
        // Every test ends with SDL shut down, this hint with it.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const char* renderer = GetParam() == Drawer::Gl ? "opengl" : "opengles2";
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderer, SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        for (auto [window, target] : {std::pair{&cachedWindow_, &cached_}, std::pair{&freshWindow_, &fresh_}}) {
            *window = SDL_CreateWindow("layers", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            ASSERT_NE(*window, nullptr) << SDL_GetError();
            std::string error;
            *target = DrawTarget::ForWindow(*window, error);
            ASSERT_NE(*target, nullptr) << error << " (scripts/test.sh installs Mesa's GL and EGL drivers)";
            SDL_RendererInfo info{};
            SDL_GetRendererInfo((*target)->renderer(), &info);
            ASSERT_EQ(std::string(info.name), renderer) << "on the offscreen video driver";
        }
    }
    void TearDown() override {
        cached_.reset();
        fresh_.reset();
        for (SDL_Window* window : {cachedWindow_, freshWindow_})
            if (window) SDL_DestroyWindow(window);
        GamePicturesTest::TearDown();
    }

    SceneObject& Make(const char* name, SceneObject* parent, const char* picture, Color color) {
        SceneObject& object = SceneManager::active().CreateObject(name);
        if (parent) object.SetParent(parent, false);
        Image& image = object.AddImage();
        image.picture = picture;
        image.color = color;
        return object;
    }

    // A still backdrop with a live stripe over it, a still panel holding soft-edged, turned, tinted and faded
    // pictures and a label, a live block over it, and a second still layer drawn over that.
    void BuildScene() {
        SceneObject& backdrop = Make("backdrop", nullptr, "", {0.2f, 0.5f, 0.8f, 1});
        backdrop.SetDrawCache(DrawCache::Self);
        backdrop.rect().anchorMin = {0, 0};
        backdrop.rect().anchorMax = {1, 1};
        backdrop.rect().sizeDelta = {0, 0};
        stripe_ = &Make("stripe", &backdrop, "", {0.9f, 0.8f, 0.1f, 1});
        stripe_->rect().sizeDelta = {120, 1000};

        panel_ = &Make("panel", nullptr, "pictures/panel.png", {1, 1, 1, 1});
        panel_->SetDrawCache(DrawCache::Tree);
        panel_->rect().sizeDelta = {400, 300};
        panel_->rect().anchoredPosition = {10, 150};
        disc_ = &Make("disc", panel_, "pictures/circle.png", {1, 0.6f, 0.6f, 0.7f});
        disc_->rect().anchoredPosition = {-90, 40};
        block_ = &Make("block", panel_, "pictures/block.png", {1, 1, 1, 1});
        block_->rect().rotation = 20;
        block_->rect().anchoredPosition = {80, -30};
        TextLabel& text = Make("caption", panel_, "", {1, 1, 1, 0}).AddText();
        text.SetText("42");
        text.SetColor({0.1f, 0.1f, 0.1f, 1});
        text.SetFontSize(50);
        caption_ = &text;

        SceneObject& mover = Make("mover", nullptr, "pictures/block.png", {1, 1, 1, 1});
        mover.rect().sizeDelta = {100, 300};
        mover.rect().anchoredPosition = {120, -75};  // over the panel's lower edge and the upper layer's top
        mover_ = &mover;
        score_ = &mover.AddText();
        score_->SetText("7");

        over_ = &Make("over", nullptr, "pictures/slot.png", {1, 1, 1, 0.8f});
        over_->SetDrawCache(DrawCache::Tree);
        over_->rect().sizeDelta = {300, 200};
        over_->rect().anchoredPosition = {0, -250};
    }

    // The current frame drawn afresh on the other target, every mark put aside for it.
    ScreenPixels DrawnAfresh() {
        std::vector<std::pair<SceneObject*, DrawCache>> marks;
        SceneHost::ForEachRoot([&](SceneObject& root) {
            VisitTree(root, [&](SceneObject& object) {
                marks.emplace_back(&object, object.drawCache());
                object.SetDrawCache(DrawCache::Inherit);
                return TreeStep::Continue;
            });
        });
        fresh_->Draw();
        for (auto [object, mark] : marks) object->SetDrawCache(mark);
        return ReadPixels(fresh_->renderer(), kWidth, kHeight);
    }

    ScreenPixels DrawnCached() {
        cached_->Draw();
        return ReadPixels(cached_->renderer(), kWidth, kHeight);
    }

    std::unique_ptr<DrawTarget> cached_;
    std::unique_ptr<DrawTarget> fresh_;
    SDL_Window* cachedWindow_ = nullptr;
    SDL_Window* freshWindow_ = nullptr;
    SceneObject* stripe_ = nullptr;
    SceneObject* panel_ = nullptr;
    SceneObject* disc_ = nullptr;
    SceneObject* block_ = nullptr;
    SceneObject* over_ = nullptr;
    SceneObject* mover_ = nullptr;  // live, between the panel's layer and the one over it, touching both
    TextLabel* caption_ = nullptr;
    TextLabel* score_ = nullptr;
};

TEST_P(CachedLayersTest, AFrameDrawnThroughItsLayersLooksAsTheSameFrameDrawnAfresh) {
    BuildScene();
    // Over everything, a picture with clear texels stretched over the whole screen: what is under
    // them must show through, though the layer fills its place.
    SceneObject& lens = Make("lens", nullptr, "pictures/circle.png", {1, 1, 1, 1});
    lens.SetDrawCache(DrawCache::Self);
    lens.rect().anchorMin = {0, 0};
    lens.rect().anchorMax = {1, 1};
    lens.rect().sizeDelta = {0, 0};
    const ScreenPixels fresh = DrawnAfresh();
    EXPECT_TRUE(LookAlike(DrawnCached(), fresh, kWidth));
    EXPECT_EQ(cached_->layerCompositions(), 3u) << "the backdrop's, the panel's and the one over the live block, with the lens";
    // Drawn again from the layers as they are.
    EXPECT_TRUE(LookAlike(DrawnCached(), fresh, kWidth));
    EXPECT_EQ(cached_->layerCompositions(), 3u);
}

TEST_P(CachedLayersTest, AnyChangeInsideALayerShowsInTheNextFrame) {
    BuildScene();
    cached_->Draw();
    const LayerChange changes[] = {
        {"a child moved", [&] { disc_->rect().anchoredPosition = {-80, 40}; }},
        {"the layer's root turned", [&] { panel_->rect().rotation = 5; }},
        {"a child's tint", [&] { disc_->image()->color = {0.2f, 1, 0.2f, 0.7f}; }},
        {"a child's coverage", [&] { block_->image()->color = {1, 1, 1, 0.5f}; }},
        {"a child's picture", [&] { block_->image()->picture = "pictures/cell.png"; }},
        {"a label's text", [&] { caption_->SetText("43"); }},
        {"the root faded", [&] { panel_->AddFade().alpha = 0.6f; }},
        {"a child hidden", [&] { disc_->SetActive(false); }},
        {"a child shown", [&] { disc_->SetActive(true); }},
        {"a child added", [&] { Make("more", panel_, "pictures/circle.png", {0, 0, 1, 1}); }},
        {"children reordered", [&] { disc_->SetAsLastSibling(); }},
        {"a child gone", [&] { Destroy(*block_); }},
        {"the upper layer's picture", [&] { over_->image()->picture = "pictures/panel.png"; }},
        {"a layer's root made live", [&] { panel_->SetDrawCache(DrawCache::Inherit); }},
        {"and still again", [&] { panel_->SetDrawCache(DrawCache::Tree); }},
    };
    for (const LayerChange& c : changes) {
        const std::uint64_t before = cached_->layerCompositions() + cached_->layerMends();
        c.make();
        RunFrames(1);
        EXPECT_TRUE(cached_->DrawIfChanged()) << c.what;
        EXPECT_GT(cached_->layerCompositions() + cached_->layerMends(), before) << c.what;
        EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << c.what;
        cached_->Draw();  // a still frame before the next change
    }
}

// The score counter's climb: a live label's new text costs that label, not the layers around it.
TEST_P(CachedLayersTest, ALayerIsComposedAgainOnlyWhenSomethingInItChanged) {
    BuildScene();
    caption_->SetText("");
    auto& caption = SceneManager::active().CreateObject("liveCaption");
    caption.SetParent(panel_, false);
    caption.SetDrawCache(DrawCache::None);
    TextLabel& liveCaption = caption.AddText();
    liveCaption.SetText("1");
    SceneObject& liveDot = Make("liveDot", &caption, "pictures/circle.png", {1, 1, 1, 1});
    cached_->Draw();
    const std::uint64_t composed = cached_->layerCompositions();
    RunFrames(1);
    EXPECT_FALSE(cached_->DrawIfChanged()) << "a still frame";
    const LayerChange live[] = {
        {"a live label's text", [&] { score_->SetText("8"); }},
        {"a label marked live inside a still tree", [&] { liveCaption.SetText("2"); }},
        {"the child of an object marked live", [&] { liveDot.rect().anchoredPosition = {5, 5}; }},
        {"the child of an object whose own picture is still", [&] { stripe_->rect().anchoredPosition = {30, 0}; }},
    };
    for (const LayerChange& c : live) {
        c.make();
        RunFrames(1);
        EXPECT_TRUE(cached_->DrawIfChanged()) << c.what;
        EXPECT_EQ(cached_->layerCompositions(), composed) << c.what << ": no layer holds it";
        EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << c.what;
    }

    const std::uint64_t changed = cached_->layerCompositions() + cached_->layerMends();
    over_->image()->color = {1, 0.9f, 0.9f, 0.8f};
    RunFrames(1);
    cached_->Draw();
    EXPECT_EQ(cached_->layerCompositions() + cached_->layerMends(), changed + 1) << "only the layer that changed";

    const std::uint64_t beforeLoss = cached_->layerCompositions();
    cached_->ForgetDrawn();
    EXPECT_TRUE(cached_->DrawIfChanged()) << "a window that lost its textures";
    EXPECT_EQ(cached_->layerCompositions(), beforeLoss + composed) << "every layer composed anew";
}

// A layer changing all over frame after frame (a panel turning) is drawn quad by quad from its
// second changing frame on, each frame as it is, and composed again once it holds still.
TEST_P(CachedLayersTest, ALayerChangingFrameAfterFrameIsDrawnAsItIsUntilItHoldsStill) {
    BuildScene();
    cached_->Draw();
    const std::uint64_t composed = cached_->layerCompositions();
    for (int frame = 1; frame <= 5; ++frame) {
        panel_->rect().rotation = 3.0f * static_cast<float>(frame);
        RunFrames(1);
        ASSERT_TRUE(cached_->DrawIfChanged());
        EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << "frame " << frame;
    }
    EXPECT_EQ(cached_->layerCompositions(), composed + 1) << "composed at the first change only";
    EXPECT_EQ(cached_->layerMends(), 0u);
    cached_->Draw();
    EXPECT_EQ(cached_->layerCompositions(), composed + 2) << "composed again once still";
    EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << "still";
    cached_->Draw();
    EXPECT_EQ(cached_->layerCompositions(), composed + 2) << "and drawn from there";
}

// A layer drawn as it is because it changed all over, whose changes then become small (the board
// once its cleared lines have flown off): a GL renderer composes it at once and mends it from the
// next frame on, rather than drawing it quad by quad until it holds still.
TEST_P(CachedLayersTest, ALayerDrawnAsItIsIsComposedOnceItsChangesBecomeSmall) {
    BuildScene();
    cached_->Draw();
    for (int frame = 1; frame <= 2; ++frame) {
        panel_->rect().rotation = 3.0f * static_cast<float>(frame);
        RunFrames(1);
        ASSERT_TRUE(cached_->DrawIfChanged());
    }
    const std::uint64_t composed = cached_->layerCompositions();
    for (int frame = 1; frame <= 3; ++frame) {
        disc_->rect().anchoredPosition = {-90.0f + 7.0f * static_cast<float>(frame), 40};
        RunFrames(1);
        ASSERT_TRUE(cached_->DrawIfChanged());
        EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << "frame " << frame;
    }
    if (GetParam() != Drawer::Software) {
        EXPECT_EQ(cached_->layerCompositions(), composed + 1) << "composed at the first small change";
        EXPECT_EQ(cached_->layerMends(), 2u) << "and mended after it";
    } else {
        EXPECT_EQ(cached_->layerCompositions(), composed) << "drawn as it is while it changes";
    }
}

// Where layers can be mended, still runs that nothing live between them touches are drawn as one
// layer, the live quads after it (the score's digits over the panel they sit on); a live quad that
// does touch a later run keeps it a layer of its own, drawn over the live quad.
TEST_P(CachedLayersTest, StillRunsNothingLiveTouchesAreDrawnAsOneLayer) {
    BuildScene();
    const std::uint64_t layers = GetParam() != Drawer::Software ? 2 : 3;
    mover_->rect().anchoredPosition = {120, 100};  // on the panel only
    mover_->rect().sizeDelta = {100, 100};
    EXPECT_TRUE(LookAlike(DrawnCached(), DrawnAfresh(), kWidth));
    EXPECT_EQ(cached_->layerCompositions(), layers) << "the backdrop's, and the panel's with the upper one";
    for (int frame = 1; frame <= 3; ++frame) {
        mover_->rect().anchoredPosition = {120, 100.0f - 80.0f * static_cast<float>(frame)};  // and down over the upper layer
        RunFrames(1);
        ASSERT_TRUE(cached_->DrawIfChanged());
        EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << "frame " << frame;
    }
    // The backdrop's live stripe laid across under the upper layer, clear of the panel: the upper
    // layer must still come after it, though the mover between them is back on the panel only.
    stripe_->rect().sizeDelta = {1000, 40};
    stripe_->rect().anchoredPosition = {0, -250};
    mover_->rect().anchoredPosition = {120, 100};
    RunFrames(1);
    ASSERT_TRUE(cached_->DrawIfChanged());
    EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << "the stripe under the upper layer";
}

// A frame round a hole (its middle has no texel that shows) does not lie over what moves in the
// hole: the still runs under and over the moving block stay one layer.
TEST_P(CachedLayersTest, WhatMovesInsideAFramesHoleKeepsTheFrameInTheLayerUnder) {
    SceneObject& backdrop = Make("backdrop", nullptr, "", {0.2f, 0.5f, 0.8f, 1});
    backdrop.SetDrawCache(DrawCache::Self);
    backdrop.rect().sizeDelta = {900, 900};
    SceneObject& block = Make("block", &backdrop, "pictures/block.png", {1, 1, 1, 1});
    block.SetDrawCache(DrawCache::None);
    SceneObject& frame = Make("frame", nullptr, "pictures/frame.png", {1, 1, 1, 1});
    frame.SetDrawCache(DrawCache::Tree);
    frame.rect().sizeDelta = {800, 800};
    for (int step = 0; step < 3; ++step) {
        block.rect().anchoredPosition = {-200.0f + 150.0f * static_cast<float>(step), 100};
        RunFrames(1);
        EXPECT_TRUE(LookAlike(DrawnCached(), DrawnAfresh(), kWidth)) << "step " << step;
    }
    EXPECT_EQ(cached_->layerCompositions(), GetParam() != Drawer::Software ? 1u : 2u);
}

// A small part of a layer changing frame after frame (blocks leaving the board one by one): a GL
// renderer mends that part of the layer each frame and composes nothing; the software renderer,
// which cannot cut a scaled copy at a clip exactly, draws the layer as it is until it holds still.
TEST_P(CachedLayersTest, ASmallChangeFrameAfterFrameIsMendedWhereItHappens) {
    BuildScene();
    cached_->Draw();
    const std::uint64_t composed = cached_->layerCompositions();
    for (int frame = 1; frame <= 5; ++frame) {
        disc_->rect().anchoredPosition = {-90.0f + 7.0f * static_cast<float>(frame), 40};
        caption_->SetText(std::to_string(42 + frame));
        RunFrames(1);
        ASSERT_TRUE(cached_->DrawIfChanged());
        EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << "frame " << frame;
    }
    if (GetParam() != Drawer::Software) {
        EXPECT_EQ(cached_->layerCompositions(), composed) << "nothing composed whole";
        EXPECT_EQ(cached_->layerMends(), 5u) << "the panel's layer mended once a frame";
    } else {
        EXPECT_EQ(cached_->layerCompositions(), composed + 1) << "composed at the first change only";
        EXPECT_EQ(cached_->layerMends(), 0u);
    }
    cached_->Draw();
    EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << "still";
}

// A mend paints over what the layer held only where a plain opaque picture covers all of the
// changed area (the background under the board); anywhere else the area is cleared first, or the
// spot's old place would still show through what is not opaque there.
TEST_P(CachedLayersTest, AMendClearsWhatNoOpaquePictureCoversWhole) {
    struct Case {
        const char* what;
        float sheetAlpha;
        float sheetRotation;
        Vec2 spotFrom;
        Vec2 spotTo;
    };
    // The sheet is 200 x 200 about the screen's middle; the spot over it 30 x 30, soft-edged and
    // see-through. Both are held by a clear picture whose tree is the layer, in the screen's axes.
    const Case cases[] = {
        {"all of it on the sheet", 1, 0, {-40, 20}, {-20, 20}},
        {"partly off the sheet", 1, 0, {-110, 20}, {-90, 20}},
        {"on a faded sheet", 0.6f, 0, {-40, 20}, {-20, 20}},
        // The turned sheet's rectangle holds the spot, its turned corner does not reach it.
        {"by a turned sheet's corner", 1, 30, {-82, 82}, {-80, 80}},
    };
    for (const Case& c : cases) {
        SceneObject& holder = Make("holder", nullptr, "", {1, 1, 1, 0});
        holder.SetDrawCache(DrawCache::Tree);
        holder.rect().sizeDelta = {400, 400};
        SceneObject& sheet = Make("sheet", &holder, "", {0.3f, 0.6f, 0.3f, c.sheetAlpha});
        sheet.rect().sizeDelta = {200, 200};
        sheet.rect().rotation = c.sheetRotation;
        SceneObject& spot = Make("spot", &holder, "pictures/circle.png", {0.9f, 0.2f, 0.2f, 0.8f});
        spot.rect().sizeDelta = {30, 30};
        spot.rect().anchoredPosition = c.spotFrom;
        RunFrames(1);
        // Twice: a layer that came right after the last case's went is composed once it holds still.
        cached_->Draw();
        cached_->Draw();
        const std::uint64_t mends = cached_->layerMends();
        spot.rect().anchoredPosition = c.spotTo;
        RunFrames(1);
        ASSERT_TRUE(cached_->DrawIfChanged()) << c.what;
        EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth)) << c.what;
        if (GetParam() == Drawer::Gl) {
            EXPECT_EQ(cached_->layerMends(), mends + 1) << c.what << ": mended, not composed";
        }
        Destroy(holder);
        RunFrames(1);
        cached_->Draw();
    }
}

// A layer moving or growing as one (a panel sliding in, a banner opening) is drawn moved from its
// texture while it moves, close to the frame drawn afresh, and composed again where it comes to rest.
TEST_P(CachedLayersTest, ALayerMovingAsOneIsDrawnMovedAndComposedWhereItComesToRest) {
    BuildScene();
    cached_->Draw();
    const ScreenPixels before = ReadPixels(cached_->renderer(), kWidth, kHeight);
    const std::uint64_t composed = cached_->layerCompositions();
    for (int frame = 1; frame <= 3; ++frame) {
        over_->rect().anchoredPosition = {5.0f * static_cast<float>(frame), -250.0f + 12.0f * static_cast<float>(frame)};
        panel_->rect().scale = Vec2{1, 1} * (1 + 0.05f * static_cast<float>(frame));
        RunFrames(1);
        ASSERT_TRUE(cached_->DrawIfChanged());
        const ScreenPixels moved = ReadPixels(cached_->renderer(), kWidth, kHeight);
        EXPECT_NE(moved, before) << "frame " << frame;
        // Resampled once more than when drawn afresh: soft, but nothing out of place.
        EXPECT_LT(ShareOff(moved, DrawnAfresh(), 48), 0.01) << "frame " << frame;
    }
    EXPECT_EQ(cached_->layerCompositions(), composed) << "drawn moved, not composed";
    EXPECT_EQ(cached_->layerMends(), 0u);
    // A child moving inside the moving panel: the panel no longer moves as one, and is drawn as it is.
    panel_->rect().anchoredPosition = {25, 150};
    disc_->rect().anchoredPosition = {-75, 40};
    RunFrames(1);
    ASSERT_TRUE(cached_->DrawIfChanged());
    EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth));
    RunFrames(1);
    cached_->Draw();
    EXPECT_EQ(cached_->layerCompositions(), composed + 2) << "both layers composed where they came to rest, of " << composed;
    EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth));
}

// Something live shown and hidden between two still runs parts and joins them (the landing marks
// between the board and its frame): the layers it leaves unused keep their textures for the frames
// that have them again, and a kept layer is never drawn without being composed for its new run.
TEST_P(CachedLayersTest, LayersThatComeAndGoKeepTheirTexturesAndShowTheirNewRuns) {
    BuildScene();
    SceneObject& between = *mover_;
    cached_->Draw();
    std::uint64_t madeAfterFirstCycle = 0;
    for (int cycle = 0; cycle < 4; ++cycle) {
        for (bool shown : {false, true}) {
            between.SetActive(shown);
            RunFrames(1);
            ASSERT_TRUE(cached_->DrawIfChanged());
            EXPECT_TRUE(LookAlike(ReadPixels(cached_->renderer(), kWidth, kHeight), DrawnAfresh(), kWidth))
                << "cycle " << cycle << (shown ? ", shown" : ", hidden");
        }
        if (cycle == 0) madeAfterFirstCycle = cached_->layerTexturesMade();
    }
    EXPECT_EQ(cached_->layerTexturesMade(), madeAfterFirstCycle) << "no texture made after the first cycle";
}

// A window made wider shows more of a still picture that reaches past its old right edge, though
// nothing in the layer moved: a left-anchored panel keeps its pixels when the height stays.
TEST_P(CachedLayersTest, AWiderScreenShowsWhatTheLayerHadCutOff) {
    SceneObject& wide = Make("wide", nullptr, "pictures/panel.png", {1, 1, 1, 1});
    wide.SetDrawCache(DrawCache::Tree);
    wide.rect().anchorMin = wide.rect().anchorMax = wide.rect().pivot = {0, 0};
    wide.rect().sizeDelta = {450, 300};
    SDL_Renderer* renderer = cached_->renderer();
    SDL_Texture* narrow = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth / 2, kHeight);
    ASSERT_NE(narrow, nullptr) << SDL_GetError();
    Screen::SetSize(kWidth / 2, kHeight);
    RunFrames(1);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, narrow), 0) << SDL_GetError();
    cached_->Draw();
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0) << SDL_GetError();
    SDL_DestroyTexture(narrow);

    Screen::SetSize(kWidth, kHeight);
    RunFrames(1);
    EXPECT_TRUE(LookAlike(DrawnCached(), DrawnAfresh(), kWidth));
}

INSTANTIATE_TEST_SUITE_P(Renderers, CachedLayersTest, ::testing::Values(Drawer::Software, Drawer::Gl, Drawer::Gles2),
                         DrawerName);
}  // namespace
