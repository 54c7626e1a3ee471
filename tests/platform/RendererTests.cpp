// The drawing of a frame on an offscreen target: a still screen is not drawn again, any change that
// shows on screen is, and what is drawn lands where the objects' own placement says.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Device.h"

#include "DrawTarget.h"
#include "EngineFixture.h"
#include "Renderer.h"
#include "SceneObject.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"
#include "StillFrameFault.h"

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

// A frame in which nothing drawn was changed is not even worked out, so each way the game changes
// what is drawn must be seen: through the engine's calls, through a part (picture, tint, fade) kept
// from an earlier frame, and through a rectangle kept the same way, as a sequence keeps one.
TEST_F(RendererTest, AStillScreenIsNotDrawnAgainAndEveryVisibleChangeIs) {
    BuildBoard();
    RectTransform& kept = square_->rect();
    EXPECT_TRUE(target_->DrawIfChanged()) << "the first frame";
    RunFrames(1);
    EXPECT_FALSE(target_->DrawIfChanged()) << "nothing changed";

    SceneObject* more = nullptr;
    const Change changes[] = {
        {"moved", [&] { square_->rect().anchoredPosition = {5, 0}; }},
        {"moved through a rectangle kept from an earlier frame", [&] { kept.anchoredPosition = {5, 5}; }},
        {"parent turned", [&] { panel_->rect().rotation = 31; }},
        {"parent scaled", [&] { panel_->rect().scale = {0.6f, 0.5f}; }},
        {"resized", [&] { square_->rect().sizeDelta = {90, 100}; }},
        {"colour", [&] { square_->image()->color = {0, 1, 0, 1}; }},
        {"picture", [&] { square_->image()->picture = "pictures/block.png"; }},
        {"a framed picture", [&] { square_->image()->picture = "pictures/panel.png"; }},
        {"text", [&] { label_->SetText("13"); }},
        {"text colour", [&] { label_->SetColor({0, 0, 1, 1}); }},
        {"text outlined", [&] { label_->SetOutline({1, 1, 0, 1}, 3); }},
        {"text outline widened", [&] { label_->SetOutline({1, 1, 0, 1}, 5); }},
        {"text bigger", [&] { label_->SetFontSize(60); }},
        {"text to the left", [&] { label_->SetAlign(TextAlign::Left); }},
        {"text in another font", [&] { label_->SetFont("fonts/NotoSans-Bold.ttf"); }},
        {"faded", [&] { panel_->AddFade().alpha = 0.5f; }},
        {"faded further", [&] { panel_->fade()->alpha = 0.25f; }},
        {"drawn through a still layer", [&] { panel_->SetDrawCache(DrawCache::Tree); }},
        {"hidden", [&] { square_->SetActive(false); }},
        {"shown", [&] { square_->SetActive(true); }},
        {"given a picture", [&] { panel_->AddImage(); }},
        {"given another's picture", [&] { *panel_->image() = *square_->image(); }},
        {"new object", [&] { more = &SceneManager::active().CreateObject("more"); more->AddImage(); }},
        {"sent to the back", [&] { more->SetAsFirstSibling(); }},
        {"brought to the front", [&] { more->SetAsLastSibling(); }},
        {"moved under another parent", [&] { more->SetParent(square_, false); }},
        {"copied", [&] { Instantiate(*square_, *panel_); }},
        {"destroyed", [&] { Destroy(*more); }},
        {"a wider screen", [&] { Screen::SetSize(500, 800); }},
        {"another scene", [&] { SceneManager::LoadScene("first"); }},
        {"the scenes ended, as the game quits", [&] {
             SceneManager::active().CreateObject("last").AddImage();
             RunFrames(1);
             EXPECT_TRUE(target_->DrawIfChanged());
             SceneHost::Shutdown();
         }},
    };
    for (const Change& c : changes) {
        c.make();
        RunFrames(1);
        EXPECT_TRUE(target_->DrawIfChanged()) << c.what;
        RunFrames(1);
        const std::uint64_t workedOut = target_->framesWorkedOut();
        EXPECT_FALSE(target_->DrawIfChanged()) << c.what << ": and then still again";
        EXPECT_EQ(target_->framesWorkedOut(), workedOut) << c.what << ": a still frame is not even worked out";
    }
    target_->ForgetDrawn();
    EXPECT_TRUE(target_->DrawIfChanged()) << "a window that lost its picture draws again";
}

// The game sets some things every frame to what they already are (a held piece's blocks shown
// again); that is no change, and a frame of nothing else is not worked out.
TEST_F(RendererTest, SettingWhatIsAlreadySetIsNoChange) {
    BuildBoard();
    panel_->AddFade().alpha = 0.5f;
    label_->SetOutline({1, 1, 0, 1}, 3);
    EXPECT_TRUE(target_->DrawIfChanged());
    const Change same[] = {
        {"shown", [&] { square_->SetActive(true); }},
        {"the same colour", [&] { square_->image()->color = {1, 0, 0, 1}; }},
        {"the same picture", [&] { square_->image()->picture = ""; }},
        {"the same fade", [&] { panel_->fade()->alpha = 0.5f; }},
        {"the same text", [&] { label_->SetText("12"); }},
        {"the same text colour", [&] { label_->SetColor(label_->color()); }},
        {"the same outline", [&] { label_->SetOutline({1, 1, 0, 1}, 3); }},
        {"the same cache mark", [&] { panel_->SetDrawCache(DrawCache::Inherit); }},
        {"the same place", [&] { square_->rect().anchoredPosition = square_->rect().anchoredPosition; }},
    };
    const std::uint64_t workedOut = target_->framesWorkedOut();
    for (const Change& c : same) {
        c.make();
        RunFrames(1);
        EXPECT_FALSE(target_->DrawIfChanged()) << c.what;
        EXPECT_EQ(target_->framesWorkedOut(), workedOut) << c.what;
    }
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

// Long words in some languages must not poke out of their buttons: a text wider than its label is
// drawn smaller, uniformly, to the label's width; one that fits is drawn at its size.
TEST_F(RendererTest, ATextTooWideForItsLabelIsDrawnNoWiderThanTheLabel) {
    struct Case {
        const char* text;
        float width;
        TextAlign align;
    };
    const Case cases[] = {
        {"Tap to continue the game", 200, TextAlign::Center},
        {"Log in to see your friends", 260, TextAlign::Left},
        {"Meilleurs scores du mois", 180, TextAlign::Right},
        {"OK", 200, TextAlign::Center},
        {"Best", 200, TextAlign::Left},
    };
    SceneObject& object = SceneManager::active().CreateObject("label");
    object.rect().anchoredPosition = {20, 0};
    TextLabel& label = object.AddText();
    label.SetColor({1, 1, 1, 1});
    label.SetFontSize(40);
    std::vector<Uint32> pixels(static_cast<std::size_t>(Screen::width()) * static_cast<std::size_t>(Screen::height()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label.SetText(c.text);
        label.SetAlign(c.align);
        object.rect().sizeDelta = {c.width, 60};
        target_->Draw();
        ASSERT_EQ(SDL_RenderReadPixels(target_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(),
                                       Screen::width() * 4),
                  0);
        // The columns the text's ink covers, in pixels.
        int inkLeft = Screen::width();
        int inkRight = -1;
        for (int row = 0; row < Screen::height(); ++row)
            for (int x = 0; x < Screen::width(); ++x)
                if ((pixels[static_cast<std::size_t>(row * Screen::width() + x)] >> 8) != 0) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x + 1);
                }
        ASSERT_LT(inkLeft, inkRight) << "the text is drawn";
        const float ppu = UiSpace::pixelsPerUnit();
        const float labelLeft = UiSpace::ToPixels(object.LocalToScreen({-c.width / 2, 0})).x;
        const float labelRight = labelLeft + c.width * ppu;
        const float needed = label.preferredWidth();
        const float scale = label.FitScale(c.width);
        if (needed <= c.width) {
            EXPECT_EQ(scale, 1) << "a text that fits is drawn at its size";
        } else {
            EXPECT_FLOAT_EQ(scale, c.width / needed);
        }
        // Ink is a little narrower than the text's advance; a pixel of slack for the filtering.
        EXPECT_GE(static_cast<float>(inkLeft), labelLeft - 1) << "nothing pokes out on the left";
        EXPECT_LE(static_cast<float>(inkRight), labelRight + 1) << "nothing pokes out on the right";
        EXPECT_GT(static_cast<float>(inkRight - inkLeft), 0.85f * needed * scale * ppu) << "drawn at the fitting scale";
    }
}

TEST_F(RendererTest, AnOutlinedTextHasARimOfTheOutlineColourAroundItsLetters) {
    SceneObject& object = SceneManager::active().CreateObject("label");
    object.rect().sizeDelta = {300, 100};
    TextLabel& label = object.AddText();
    label.SetText("OK");
    label.SetFontSize(60);
    label.SetColor({0, 0, 1, 1});
    std::vector<Uint32> pixels(static_cast<std::size_t>(Screen::width()) * static_cast<std::size_t>(Screen::height()));
    const auto count = [&](Uint32 rgb) {
        target_->Draw();
        EXPECT_EQ(SDL_RenderReadPixels(target_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(),
                                       Screen::width() * 4),
                  0);
        return std::count_if(pixels.begin(), pixels.end(), [rgb](Uint32 p) { return (p >> 8) == rgb; });
    };
    const auto blueAlone = count(0x0000ff);
    ASSERT_GT(blueAlone, 50) << "the letters are drawn";
    EXPECT_EQ(count(0xffff00), 0);

    label.SetOutline({1, 1, 0, 1}, 3);
    const auto yellow = count(0xffff00);
    const auto blue = count(0x0000ff);
    // The rim runs round the letters, 3 units (2.4 pixels here) wide, and leaves their middles blue.
    EXPECT_GT(yellow, blueAlone / 4) << "a rim of the outline's colour";
    EXPECT_GT(blue, blueAlone / 2) << "the letters stay on top of it";
}

// The rim is one texture under the letters, not copies of them: two quads, and placed so that its
// glyphs line up with theirs, the rim showing as wide on every side of the text.
TEST_F(RendererTest, AnOutlinedTextIsTwoQuadsWithItsRimEquallyWideOnEverySide) {
    struct Case {
        const char* text;
        TextAlign align;
    };
    const Case cases[] = {
        {"OK", TextAlign::Center},
        {"Best", TextAlign::Left},
        {"Great\nscore", TextAlign::Right},
    };
    SceneObject& object = SceneManager::active().CreateObject("label");
    object.rect().sizeDelta = {400, 300};
    TextLabel& label = object.AddText();
    label.SetFontSize(60);
    label.SetColor({0, 0, 1, 1});
    constexpr float kOutline = 6;  // units; 4.8 pixels on this screen
    SceneRenderer scene(target_->renderer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label.SetText(c.text);
        label.SetAlign(c.align);
        label.SetOutline({1, 1, 0, 1}, 0);
        scene.Prepare();
        EXPECT_EQ(scene.quads().size(), 1u) << "a plain label";
        label.SetOutline({1, 1, 0, 1}, kOutline);
        scene.Prepare();
        EXPECT_EQ(scene.quads().size(), 2u) << "an outlined label";
        scene.Render();
        const std::vector<Uint32> pixels = [&] {
            std::vector<Uint32> read(static_cast<std::size_t>(Screen::width()) * static_cast<std::size_t>(Screen::height()));
            EXPECT_EQ(SDL_RenderReadPixels(target_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, read.data(),
                                           Screen::width() * 4),
                      0);
            return read;
        }();
        // The extents of the letters (mostly blue) and of everything drawn (the rim's yellow too).
        struct Extent {
            int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
            void Add(int x, int y) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        };
        Extent letters;
        Extent all;
        for (int y = 0; y < Screen::height(); ++y)
            for (int x = 0; x < Screen::width(); ++x) {
                const Uint32 p = pixels[static_cast<std::size_t>(y * Screen::width() + x)];
                const int r = static_cast<int>(p >> 24), b = static_cast<int>((p >> 8) & 0xff);
                if (std::max(r, b) >= 128) all.Add(x, y);
                if (b >= 128 && b > r) letters.Add(x, y);
            }
        ASSERT_LE(letters.left, letters.right) << "the letters are drawn";
        // Stroked in whole pixels: 5 here.
        const float rim = std::round(kOutline * UiSpace::pixelsPerUnit());
        const int sides[] = {letters.left - all.left, all.right - letters.right, letters.top - all.top,
                             all.bottom - letters.bottom};
        for (const int side : sides)
            EXPECT_NEAR(static_cast<float>(side), rim, 1.0f) << "left, right, top, bottom: " << sides[0] << ", "
                                                             << sides[1] << ", " << sides[2] << ", " << sides[3];
        EXPECT_LE(*std::max_element(std::begin(sides), std::end(sides)) - *std::min_element(std::begin(sides), std::end(sides)), 1);
    }
}
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the still frame check says when a frame taken as still shows otherwise: the first quad that
// differs, and the object that drew it, found by its place alone. Here a framed panel (nine pieces, the first its bottom left corner) under a caption laid over that
// corner: the caption's rectangle is the smaller one holding the corner's centre, yet a picture's
// quad comes from an object with a picture.
TEST_F(RendererTest, AStillFrameCheckFaultNamesTheFirstQuadThatDiffersAndTheObjectThatDrewIt) {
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
        for (const std::string& part : c.said) EXPECT_TRUE(Contains(said, part)) << c.what << ": " << said;
    }
}
}  // namespace
