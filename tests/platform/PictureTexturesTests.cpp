// A picture's textures: the picture itself when it is first drawn, each smaller copy only when a
// draw first asks for its size, and the first scene's pictures decoded ahead of the first frame.
// On a software renderer, whose textures can be read back by drawing them.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "EarlyPictures.h"
#include "EngineFixture.h"
#include "PictureFile.h"
#include "PictureTextures.h"
#include "TempFolder.h"
#include "TraceCapture.h"

namespace {
// Big enough for three sizes: 200 x 120, 100 x 60 and 50 x 30 (25 x 15 is too small to be chosen).
constexpr int kGrainWidth = 200;
constexpr int kGrainHeight = 120;
constexpr const char* kGrain = "pictures/grain.png";

std::vector<std::uint32_t> SurfaceTexels(const SDL_Surface* surface) {
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        texels.insert(texels.end(), row, row + surface->w);
    }
    return texels;
}

SDL_Surface* RgbaSurface(int width, int height) { return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32); }

class PictureTexturesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartScenes({"first"});
        screen_ = RgbaSurface(kGrainWidth, kGrainHeight);
        ASSERT_NE(screen_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(screen_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        WritePicture(kGrain, 0);
    }

    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (screen_) SDL_FreeSurface(screen_);
        EngineTest::TearDown();
    }

    // Opaque texels whose channels all differ from their neighbours', so that a copy averaged
    // other than 2 x 2 from the file's pixels, or drawn from another size, shows.
    void WritePicture(const std::string& path, int shift) const {
        SDL_Surface* surface = RgbaSurface(kGrainWidth, kGrainHeight);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
        for (int y = 0; y < kGrainHeight; ++y)
            for (int x = 0; x < kGrainWidth; ++x) {
                std::uint8_t* texel = pixels + y * surface->pitch + 4 * x;
                texel[0] = static_cast<std::uint8_t>((x * 37 + y * 11 + shift) % 256);
                texel[1] = static_cast<std::uint8_t>((x * 5 + y * 53 + shift) % 256);
                texel[2] = static_cast<std::uint8_t>((x * y + shift) % 256);
                texel[3] = 255;
            }
        std::filesystem::create_directories((content_.path() / path).parent_path());
        EXPECT_EQ(IMG_SavePNG(surface, (content_.path() / path).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    // The file's pixels, halved `times` times.
    std::vector<std::uint32_t> Expected(const std::string& path, int times) const {
        SDL_Surface* surface = PictureFile::Decode(SDL_RWFromFile((content_.path() / path).c_str(), "rb"));
        EXPECT_NE(surface, nullptr) << IMG_GetError();
        for (int i = 0; surface && i < times; ++i) {
            SDL_Surface* smaller = PictureFile::HalfSize(surface);
            SDL_FreeSurface(surface);
            surface = smaller;
        }
        std::vector<std::uint32_t> texels = surface ? SurfaceTexels(surface) : std::vector<std::uint32_t>{};
        SDL_FreeSurface(surface);
        return texels;
    }

    // The texels of a level's texture, drawn at its own size.
    std::vector<std::uint32_t> TexelsOf(const PictureLevels::Level& level) const {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect at{0, 0, level.width, level.height};
        EXPECT_EQ(SDL_RenderCopy(renderer_, level.texture, nullptr, &at), 0) << SDL_GetError();
        SDL_Surface* read = RgbaSurface(level.width, level.height);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_RGBA32, read->pixels, read->pitch), 0) << SDL_GetError();
        std::vector<std::uint32_t> texels = SurfaceTexels(read);
        SDL_FreeSurface(read);
        return texels;
    }

    SDL_Surface* screen_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST(PictureFileHalfSize, EachTexelIsTheRoundedMeanOfTwoByTwoAndAnOddLastRowAndColumnAreDropped) {
    struct Case {
        std::uint8_t quad[4];  // the red of the 2 x 2 texels: top left, top right, bottom left, bottom right
        std::uint8_t mean;
    };
    const Case cases[] = {{{0, 0, 0, 0}, 0}, {{255, 255, 255, 255}, 255}, {{1, 1, 1, 2}, 1},
                          {{1, 2, 2, 2}, 2},  {{0, 0, 1, 1}, 1},            {{0, 0, 0, 1}, 0},
                          {{255, 0, 0, 0}, 64}, {{10, 20, 30, 40}, 25}};
    for (const Case& c : cases) {
        SDL_Surface* from = RgbaSurface(3, 3);  // the third row and column must not count
        ASSERT_NE(from, nullptr);
        auto* pixels = static_cast<std::uint8_t*>(from->pixels);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                std::uint8_t* texel = pixels + y * from->pitch + 4 * x;
                const bool inQuad = x < 2 && y < 2;
                texel[0] = inQuad ? c.quad[y * 2 + x] : 255;
                texel[1] = 7;
                texel[2] = inQuad ? static_cast<std::uint8_t>(255 - c.quad[y * 2 + x]) : 0;
                texel[3] = 255;
            }
        SDL_Surface* half = PictureFile::HalfSize(from);
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->w, 1);
        EXPECT_EQ(half->h, 1);
        const auto* out = static_cast<const std::uint8_t*>(half->pixels);
        EXPECT_EQ(out[0], c.mean) << "red " << int(c.quad[0]) << " " << int(c.quad[1]) << " " << int(c.quad[2]) << " " << int(c.quad[3]);
        EXPECT_EQ(out[1], 7);
        EXPECT_EQ(out[3], 255);
        SDL_FreeSurface(half);
        SDL_FreeSurface(from);
    }
}

// Whatever kind of file a picture is, it comes out as RGBA32 texels equal to the image library's
// own conversion of it: the game's pictures (palettes with translucent entries, which the library
// expands to RGBA as it decodes), a palette it keeps as indices, and files of RGB and RGBA texels.
TEST(PictureFileDecode, EveryKindOfFileGivesTheTexelsOfItsConversionToRgba32) {
    TempFolder folder;
    auto written = [&](const char* name, Uint32 format) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, SDL_BITSPERPIXEL(format), format);
        EXPECT_NE(surface, nullptr) << SDL_GetError();
        if (!surface) return std::string();
        if (surface->format->palette) {
            SDL_Color colors[3] = {{200, 10, 30, 255}, {5, 250, 90, 255}, {40, 60, 80, 255}};
            SDL_SetPaletteColors(surface->format->palette, colors, 0, 3);
        }
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->pitch; ++x)
                pixels[y * surface->pitch + x] =
                    static_cast<std::uint8_t>(surface->format->palette ? (x + y) % 3 : (x * 41 + y * 23 + 7) % 256);
        const std::string path = (folder.path() / name).string();
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return path;
    };
    const std::string files[] = {std::string(ZELTO_SOURCE_DIR) + "/content/pictures/cell.png",
                                 std::string(ZELTO_SOURCE_DIR) + "/content/pictures/icons/close.png",
                                 written("indexed.png", SDL_PIXELFORMAT_INDEX8), written("rgb.png", SDL_PIXELFORMAT_RGB24),
                                 written("rgba.png", SDL_PIXELFORMAT_RGBA32), written("argb.png", SDL_PIXELFORMAT_ARGB8888)};
    for (const std::string& file : files) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(converted, nullptr) << SDL_GetError();
        SDL_Surface* decoded = PictureFile::Decode(SDL_RWFromFile(file.c_str(), "rb"));
        ASSERT_NE(decoded, nullptr) << file << ": " << IMG_GetError();
        EXPECT_EQ(decoded->format->format, SDL_PIXELFORMAT_RGBA32) << file;
        EXPECT_EQ(SurfaceTexels(decoded), SurfaceTexels(converted)) << file;
        SDL_FreeSurface(decoded);
        SDL_FreeSurface(converted);
    }
}

TEST_F(PictureTexturesTest, ACopyIsMadeOnlyWhenADrawFirstAsksForItsSizeAndHasTheTexelsOfHalvingStepByStep) {
    PictureTextures textures(renderer_);
    const PictureLevels& picture = textures.Get(kGrain, nullptr);
    ASSERT_EQ(picture.count, 3);
    EXPECT_NE(picture.levels[0].texture, nullptr);
    for (int i = 1; i < picture.count; ++i) EXPECT_EQ(picture.levels[static_cast<std::size_t>(i)].texture, nullptr) << "copy " << i;

    // Asked for the smallest first: the one between is still not made.
    const PictureLevels::Level& eighth = picture.ForSize(40, 25);
    EXPECT_EQ(&eighth, &picture.levels[2]);
    EXPECT_EQ(eighth.width, 50);
    EXPECT_EQ(eighth.height, 30);
    EXPECT_EQ(picture.levels[1].texture, nullptr);
    EXPECT_EQ(TexelsOf(eighth), Expected(kGrain, 2));

    const PictureLevels::Level& half = picture.ForSize(100, 31);
    EXPECT_EQ(&half, &picture.levels[1]);
    EXPECT_EQ(TexelsOf(half), Expected(kGrain, 1));
    EXPECT_EQ(&picture.ForSize(101, 10), &picture.levels[0]);
    EXPECT_EQ(TexelsOf(picture.levels[0]), Expected(kGrain, 0));
    // Made once: asked again, the same texture.
    SDL_Texture* made = eighth.texture;
    EXPECT_EQ(picture.ForSize(10, 10).texture, made);
}

TEST_F(PictureTexturesTest, ACopyWhoseFileIsGoneIsDrawnFromTheNextBiggerSizeAndSaidOnce) {
    TraceCapture trace;
    PictureTextures textures(renderer_);
    const PictureLevels& picture = textures.Get(kGrain, nullptr);
    std::filesystem::remove(content_.path() / kGrain);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(&picture.ForSize(40, 25), &picture.levels[0]) << "frame " << frame;
    // One line for each of the two copies tried, none at the frames after.
    EXPECT_EQ(trace.logLines("cannot be read again").size(), 2u);
}

TEST_F(PictureTexturesTest, PicturesDecodedAheadAreTakenOnceAndTheRestAreDropped) {
    WritePicture("pictures/other.png", 100);
    EarlyPictures::Start({kGrain, "pictures/missing.png", "pictures/other.png"});
    SDL_Surface* taken = EarlyPictures::Take(kGrain);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(SurfaceTexels(taken), Expected(kGrain, 0));
    SDL_FreeSurface(taken);
    EXPECT_EQ(EarlyPictures::Take(kGrain), nullptr) << "taken twice";
    EXPECT_EQ(EarlyPictures::Take("pictures/missing.png"), nullptr);
    EarlyPictures::DropUntaken();
    EXPECT_EQ(EarlyPictures::Take("pictures/other.png"), nullptr) << "kept after it was dropped";
}

TEST_F(PictureTexturesTest, APictureDecodedAheadIsDrawnFromThosePixelsWithoutReadingItsFileAgain) {
    EarlyPictures::Start({kGrain});
    EarlyPictures::Take("pictures/none.png");  // waits for the worker: the file is read by now
    WritePicture(kGrain, 50);  // what a second reading would show
    PictureTextures textures(renderer_);
    const PictureLevels& picture = textures.Get(kGrain, nullptr);
    WritePicture(kGrain, 0);
    EXPECT_EQ(TexelsOf(picture.levels[0]), Expected(kGrain, 0));
}
}  // namespace
