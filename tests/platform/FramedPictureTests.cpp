// Wood pictures listed in pictures/slices.json are drawn in nine pieces: corners at one size, rims
// stretched along their length only, the middle both ways. Drawn on an offscreen target from a
// test picture whose nine parts each have a colour of their own, so a pixel tells which part of
// the picture landed there.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Device.h"
#include "DrawTarget.h"
#include "EngineFixture.h"
#include "SceneObject.h"
#include "TraceCapture.h"

namespace {
// 64 x 64 pixels, a border of 16 on every side.
constexpr int kPictureSize = 64;
constexpr int kBorder = 16;
constexpr const char* kPicture = "pictures/parts.png";
constexpr const char* kSlices = R"({"parts.png": [16, 16, 16, 16]})";

const char* const kPartNames[3][3] = {{"left bottom", "middle bottom", "right bottom"},
                                      {"left middle", "middle", "right middle"},
                                      {"left top", "middle top", "right top"}};

// Column left to right, row bottom to top, as a colour: red counts the column, green the row.
Uint8 Level(int index) { return static_cast<Uint8>(40 + 90 * index); }

// What a screen pixel shows: a part's name, or "none" for anything else (the black background).
std::string PartOf(Uint8 r, Uint8 g, Uint8 b) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (std::abs(r - Level(column)) <= 6 && std::abs(g - Level(row)) <= 6 && b >= 249)
                return kPartNames[row][column];
    return "none";
}

struct Probe {
    Vec2 local;  // in the rectangle's own units, from its centre
    const char* part;
};

class FramedPictureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartScenes({"first"});
        WritePartsPicture();
    }
    void TearDown() override {
        target_.reset();
        EngineTest::TearDown();
    }

    void WritePartsPicture() const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPictureSize, kPictureSize, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        auto band = [](int p) { return p < kBorder ? 0 : p < kPictureSize - kBorder ? 1 : 2; };
        for (int y = 0; y < kPictureSize; ++y)
            for (int x = 0; x < kPictureSize; ++x)
                // The picture's rows count from its top; the parts' rows from the bottom.
                pixels[y * surface->pitch / 4 + x] =
                    SDL_MapRGBA(surface->format, Level(band(x)), Level(2 - band(y)), 255, 255);
        std::filesystem::create_directories(content_.path() / "pictures");
        EXPECT_EQ(IMG_SavePNG(surface, (content_.path() / kPicture).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    // A new target, which reads the slices table as it is now.
    void StartDrawing() {
        std::string error;
        target_ = DrawTarget::Offscreen(kScreenWidth, kScreenHeight, error);
        ASSERT_NE(target_, nullptr) << error;
    }

    SceneObject& AddPicture(const std::string& picture, Vec2 size) {
        SceneObject& object = SceneManager::active().CreateObject("framed");
        object.AddImage().picture = picture;
        object.rect().sizeDelta = size;
        return object;
    }

    // Draws, then reads the whole screen back.
    void DrawAndRead() {
        target_->Draw();
        pixels_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
        ASSERT_EQ(SDL_RenderReadPixels(target_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, pixels_.data(),
                                       kScreenWidth * 4),
                  0);
    }

    // The pixel at a point of the root surface, as RGBA8888; pixels count from the bottom there.
    Uint32 PixelAt(Vec2 onSurface) const {
        const Vec2 p = UiSpace::ToPixels(onSurface);
        const int x = static_cast<int>(std::floor(p.x));
        const int row = kScreenHeight - 1 - static_cast<int>(std::floor(p.y));
        if (x < 0 || x >= kScreenWidth || row < 0 || row >= kScreenHeight) return 0;
        return pixels_[static_cast<std::size_t>(row) * kScreenWidth + static_cast<std::size_t>(x)];
    }

    std::string PartAt(const SceneObject& object, Vec2 local) const {
        const Uint32 rgba = PixelAt(object.LocalToScreen(local));
        return PartOf(static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8));
    }

    void ExpectParts(const SceneObject& object, const std::vector<Probe>& probes) const {
        for (const Probe& probe : probes)
            EXPECT_EQ(PartAt(object, probe.local), probe.part) << "at (" << probe.local.x << ", " << probe.local.y << ")";
    }

    std::unique_ptr<DrawTarget> target_;
    std::vector<Uint32> pixels_;
};

// Borders are 0.75 units per picture pixel: 12 units for the 16 pixel border, wherever it fits.
TEST_F(FramedPictureTest, CornersKeepTheirSizeRimsStretchAlongAndThinRectanglesShrinkTheirBorders) {
    struct Case {
        const char* what;
        Vec2 size;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"a wide panel: 18 units in from the left is already the middle, where a whole picture would show its rim",
         {300, 200},
         {{{-144, -94}, "left bottom"},
          {{144, -94}, "right bottom"},
          {{-144, 94}, "left top"},
          {{144, 94}, "right top"},
          {{-132, 0}, "middle"},
          {{-144, 0}, "left middle"},
          {{144, 0}, "right middle"},
          {{0, -94}, "middle bottom"},
          {{0, 94}, "middle top"},
          {{0, -82}, "middle"}}},
        {"a tall strip: the same corners",
         {60, 600},
         {{{-24, -294}, "left bottom"}, {{24, 294}, "right top"}, {{0, -282}, "middle"}, {{-24, 0}, "left middle"}}},
        {"16 units high: both borders halved to 8 units, the corners too, so they stay square",
         {400, 16},
         {{{-196, -4}, "left bottom"},
          {{-196, 4}, "left top"},
          {{196, -4}, "right bottom"},
          {{-190, 4}, "middle top"},
          {{0, -4}, "middle bottom"},
          {{0, 12}, "none"},
          {{204, 0}, "none"}}},
        {"16 units wide: the same sideways",
         {16, 400},
         {{{-4, -196}, "left bottom"},
          {{4, -196}, "right bottom"},
          {{-4, -190}, "left middle"},
          {{4, 196}, "right top"},
          {{12, 0}, "none"}}},
        {"smaller than the borders both ways: four corners and nothing else",
         {16, 16},
         {{{-4, -4}, "left bottom"}, {{4, 4}, "right top"}, {{-4, 4}, "left top"}, {{4, -4}, "right bottom"}}},
    };
    content_.Write("pictures/slices.json", kSlices);
    StartDrawing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& object = AddPicture(kPicture, c.size);
        DrawAndRead();
        ExpectParts(object, c.probes);
        object.SetActive(false);
    }
}

// The nine pieces of one turned rectangle turn about its pivot together, as the whole picture
// would. A mirror is part of the rectangle's axes, so in its own units it shows the same parts
// (its left bottom part lands on the screen's right when mirrored left to right).
TEST_F(FramedPictureTest, ATurnedScaledOrMirroredRectangleShowsItsCornersWhereTheWholePictureWouldHaveThem) {
    struct Case {
        const char* what;
        float parentRotation;
        float rotation;
        Vec2 scale;
    };
    const Case cases[] = {
        {"turned, in a turned parent", 30, 15, {1, 1}},
        {"scaled up and turned", 0, -60, {1.5f, 1.5f}},
        {"mirrored left to right, turned", 0, 90, {-1, 1}},
        {"mirrored upside down", 0, 0, {1, -1}},
    };
    content_.Write("pictures/slices.json", kSlices);
    StartDrawing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& parent = SceneManager::active().CreateObject("turned");
        parent.rect().rotation = c.parentRotation;
        parent.rect().anchoredPosition = {10, 40};
        SceneObject& object = AddPicture(kPicture, {300, 200});
        object.SetParent(&parent, false);
        object.rect().anchoredPosition = {-20, 30};
        object.rect().rotation = c.rotation;
        object.rect().scale = c.scale;
        DrawAndRead();
        ExpectParts(object, {{{-144, -94}, "left bottom"},
                             {{144, -94}, "right bottom"},
                             {{144, 94}, "right top"},
                             {{-144, 94}, "left top"},
                             {{-132, 0}, "middle"},
                             {{0, -94}, "middle bottom"},
                             {{0, 106}, "none"}});
        parent.SetActive(false);
    }
}

// A panel popping open or drawn for another screen changes its size; its corners must not change.
TEST_F(FramedPictureTest, APanelDrawnAtTwoVeryDifferentSizesHasTheSameCornerPixels) {
    std::filesystem::copy_file(std::filesystem::path(ZELTO_SOURCE_DIR) / "content/pictures/panel.png",
                               content_.path() / "pictures/panel.png");
    content_.Write("pictures/slices.json", R"({"panel.png": [64, 64, 64, 64]})");
    StartDrawing();
    SceneObject& panel = AddPicture("pictures/panel.png", {420, 300});
    panel.rect().pivot = {0, 0};
    panel.rect().anchoredPosition = {-230, -400};
    // A 64 pixel corner is 48 units: 96 screen pixels square.
    constexpr int kCorner = 96;
    auto corners = [&] {
        std::vector<Uint32> seen;
        const Vec2 size = panel.size();
        for (Vec2 corner : {Vec2{0, 0}, Vec2{size.x - 48, size.y - 48}, Vec2{0, size.y - 48}})
            for (int y = 0; y < kCorner; ++y)
                for (int x = 0; x < kCorner; ++x)
                    seen.push_back(PixelAt(panel.LocalToScreen(corner + Vec2{(static_cast<float>(x) + 0.5f) / 2, (static_cast<float>(y) + 0.5f) / 2})));
        return seen;
    };
    DrawAndRead();
    const std::vector<Uint32> typical = corners();
    panel.rect().sizeDelta = {160, 760};
    DrawAndRead();
    EXPECT_TRUE(corners() == typical) << "corners drawn differently at 160 x 760 than at 420 x 300";
    EXPECT_NE(typical.front(), typical[typical.size() / 2]) << "the corners hold a picture, not a plain colour";
}

// Without a good table every picture is drawn whole, and the log says so once.
TEST_F(FramedPictureTest, AMissingOrBadSlicesTableDrawsEveryPictureWholeAndSaysSoOnce) {
    struct Case {
        const char* what;
        const char* table;  // nullptr: no file
        std::size_t logLines;
    };
    const Case cases[] = {
        {"no table", nullptr, 1},
        {"not JSON", R"({"parts.png": [16, 16)", 1},
        {"a list, not a table", "[16, 16, 16, 16]", 1},
        {"three widths", R"({"parts.png": [16, 16, 16]})", 1},
        {"a negative width", R"({"parts.png": [16, -1, 16, 16]})", 1},
        {"a fraction of a pixel", R"({"parts.png": [16, 16.5, 16, 16]})", 1},
        {"widths as text", R"({"parts.png": "16 16 16 16"})", 1},
        {"one good entry beside a bad one", R"({"parts.png": [16, 16, 16, 16], "other.png": 4})", 1},
        {"borders wider than the picture: well formed, but nothing left to stretch",
         R"({"parts.png": [32, 16, 32, 16]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(content_.path() / "pictures/slices.json");
        if (c.table) content_.Write("pictures/slices.json", c.table);
        TraceCapture trace;
        StartDrawing();
        SceneObject& object = AddPicture(kPicture, {300, 200});
        DrawAndRead();
        // Whole, the left rim is a quarter of the width: 75 units.
        ExpectParts(object, {{{-132, 0}, "left middle"}, {{-80, -94}, "left bottom"}, {{0, 0}, "middle"}});
        EXPECT_EQ(trace.logLines("slices.json").size(), c.logLines);
        Destroy(object);
        target_.reset();
    }
}

// Drawn at a quarter of its size, a picture of thin stripes must show their mean, an even grey: a
// renderer sampling only the four texels nearest to each pixel would pick stripes instead, which
// is what makes the edges of round buttons step. Stripes of 1 and 2 texels, at the sizes the
// picture's copies have and between them.
TEST_F(FramedPictureTest, APictureDrawnMuchSmallerThanItsSizeShowsTheMeanOfItsTexels) {
    constexpr int kSide = 256;
    for (int stripe : {1, 2}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        auto* texels = static_cast<Uint32*>(surface->pixels);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Shifted by one texel, so that sampling between two texels can still land on one stripe.
                const Uint8 v = ((x + 1) / stripe) % 2 ? 255 : 0;
                texels[y * surface->pitch / 4 + x] = SDL_MapRGBA(surface->format, v, v, v, 255);
            }
        const std::string picture = "pictures/stripes" + std::to_string(stripe) + ".png";
        EXPECT_EQ(IMG_SavePNG(surface, (content_.path() / picture).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);

        for (float shown : {64.0f, 50.0f, 37.0f}) {  // pixels: exactly a quarter, and less
            StartDrawing();
            SceneObject& object = AddPicture(picture, Vec2{shown, shown} * (1 / UiSpace::pixelsPerUnit()));
            DrawAndRead();
            int lightest = 0;
            int darkest = 255;
            for (float fx = -0.3f; fx <= 0.3f; fx += 0.02f) {
                const Uint32 rgba = PixelAt(object.LocalToScreen({fx * object.size().x, 0}));
                const int red = static_cast<int>(rgba >> 24);
                lightest = std::max(lightest, red);
                darkest = std::min(darkest, red);
            }
            EXPECT_GE(darkest, 80) << "stripes of " << stripe << " drawn " << shown << " pixels wide";
            EXPECT_LE(lightest, 175) << "stripes of " << stripe << " drawn " << shown << " pixels wide";
            Destroy(object);
            target_.reset();
        }
    }
}
}  // namespace
