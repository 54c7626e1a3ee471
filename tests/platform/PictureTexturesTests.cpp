// A picture's textures: each size, its own included, made only when a draw first asks for it, a
// picture stretched over the whole screen made at the screen's size, and the first scene's
// pictures decoded ahead of the first frame.
// On a software renderer, whose textures can be read back by drawing them.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EarlyPictures.h"
#include "EngineFixture.h"
#include "PictureFile.h"
#include "PictureTextures.h"
#include "ScreenEngine.h"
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
        // Room for a copy wider or taller than the picture.
        screen_ = RgbaSurface(2 * kGrainWidth, 2 * kGrainHeight);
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

    // What the renderer shows of the picture's own size stretched to `width` x `height` with
    // linear filtering.
    std::vector<std::uint32_t> Stretched(int width, int height) const {
        PictureTextures own(renderer_);
        const PictureLevels::Level& full = own.Get(kGrain, nullptr).Full();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect at{0, 0, width, height};
        EXPECT_EQ(SDL_RenderCopy(renderer_, full.texture, nullptr, &at), 0) << SDL_GetError();
        SDL_Surface* read = RgbaSurface(width, height);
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

TEST_F(PictureTexturesTest, EachSizeIsMadeOnlyWhenADrawFirstAsksForItAndHasTheTexelsOfHalvingStepByStep) {
    PictureTextures textures(renderer_);
    const PictureLevels& picture = textures.Get(kGrain, nullptr);
    ASSERT_EQ(picture.count, 3);
    EXPECT_EQ(picture.levels[0].width, kGrainWidth);
    EXPECT_EQ(picture.levels[0].height, kGrainHeight);
    for (int i = 0; i < picture.count; ++i) EXPECT_EQ(picture.levels[static_cast<std::size_t>(i)].texture, nullptr) << "level " << i;

    // Asked for the smallest first: neither the one between nor the picture's own size is made.
    const PictureLevels::Level& eighth = picture.ForSize(40, 25);
    EXPECT_EQ(&eighth, &picture.levels[2]);
    EXPECT_EQ(eighth.width, 50);
    EXPECT_EQ(eighth.height, 30);
    EXPECT_EQ(picture.levels[1].texture, nullptr);
    EXPECT_EQ(picture.levels[0].texture, nullptr);
    EXPECT_EQ(TexelsOf(eighth), Expected(kGrain, 2));

    const PictureLevels::Level& half = picture.ForSize(100, 31);
    EXPECT_EQ(&half, &picture.levels[1]);
    EXPECT_EQ(TexelsOf(half), Expected(kGrain, 1));
    EXPECT_EQ(picture.levels[0].texture, nullptr);
    EXPECT_EQ(&picture.ForSize(101, 10), &picture.levels[0]);
    EXPECT_EQ(TexelsOf(picture.levels[0]), Expected(kGrain, 0));
    EXPECT_EQ(&picture.Full(), &picture.levels[0]);
    // Made once: asked again, the same texture.
    SDL_Texture* made = eighth.texture;
    EXPECT_EQ(picture.ForSize(10, 10).texture, made);
}

// A draw over exactly the whole screen, when the screen holds fewer pixels than the picture and
// no halved copy is big enough, is served by a copy of the screen's size showing what the picture
// stretched there shows, without the picture's own size; any other draw by the picture's sizes.
TEST_F(PictureTexturesTest, ADrawOverTheWholeScreenIsMadeAtTheScreensSizeWhenThatHasFewerTexels) {
    struct Case {
        const char* what;
        int screenWidth, screenHeight;
        float width, height;  // the draw's
        int level;  // the picture's size drawn from; -1: the copy at the screen's size
    };
    const Case cases[] = {{"smaller both ways", 150, 100, 150, 100, -1},
                          {"narrower, as tall", 130, 120, 130, 120, -1},
                          {"wider but fewer texels", 230, 90, 230, 90, -1},
                          {"within rounding of the screen", 150, 100, 150.3f, 99.6f, -1},
                          {"not the whole screen", 150, 100, 150, 98, 0},
                          {"as many texels as the picture", 240, 100, 240, 100, 0},
                          {"the picture's own size", kGrainWidth, kGrainHeight, kGrainWidth, kGrainHeight, 0},
                          {"a half fits", 100, 60, 100, 60, 1}};
    for (const Case& c : cases) {
        Screen::SetSize(c.screenWidth, c.screenHeight);
        PictureTextures textures(renderer_);
        const PictureLevels& picture = textures.Get(kGrain, nullptr);
        const PictureLevels::Level& drawn = picture.ForSize(c.width, c.height);
        if (c.level >= 0) {
            EXPECT_EQ(&drawn, &picture.levels[static_cast<std::size_t>(c.level)]) << c.what;
            continue;
        }
        EXPECT_EQ(drawn.width, c.screenWidth) << c.what;
        EXPECT_EQ(drawn.height, c.screenHeight) << c.what;
        EXPECT_EQ(picture.levels[0].texture, nullptr) << c.what << ": its own size made as well";
        EXPECT_EQ(TexelsOf(drawn), Stretched(c.screenWidth, c.screenHeight)) << c.what;
        EXPECT_EQ(picture.ForSize(c.width, c.height).texture, drawn.texture) << c.what << ": made twice";
    }
}

// The copy at the screen's size is made from the pixels loaded, as any first draw is, and only
// for the screen of the first draw: resized, the screen is drawn from the picture's own size, read
// from the file as it is then, and is not stretched again at each size it passes through.
TEST_F(PictureTexturesTest, TheScreenCopyIsMadeOnceFromThePixelsLoadedAndAResizedScreenDrawsThePictureItself) {
    Screen::SetSize(150, 100);
    PictureTextures textures(renderer_);
    const PictureLevels& picture = textures.Get(kGrain, nullptr);
    const std::vector<std::uint32_t> loaded = Stretched(150, 100);
    WritePicture(kGrain, 50);  // what a second reading would show
    EXPECT_EQ(TexelsOf(picture.ForSize(150, 100)), loaded);
    const std::vector<std::uint32_t> reread = Expected(kGrain, 0);
    for (const auto& [width, height] : {std::pair{120, 110}, std::pair{130, 105}, std::pair{150, 100}}) {
        Screen::SetSize(width, height);
        const PictureLevels::Level& drawn = picture.ForSize(static_cast<float>(width), static_cast<float>(height));
        EXPECT_EQ(&drawn, &picture.levels[0]) << width << "x" << height;
        EXPECT_EQ(TexelsOf(drawn), reread) << width << "x" << height;
    }
}

// The first draw, whatever size it asks for, is made from the pixels read when the picture loaded:
// a scene's pictures are decoded once as it starts, not once more for their first copy.
TEST_F(PictureTexturesTest, TheFirstDrawIsMadeFromThePixelsLoadedWithoutReadingTheFileAgain) {
    struct Case {
        const char* what;
        float width;  // 0: the picture's own size, as a framed picture asks for it
        int halvings;
    };
    const Case cases[] = {{"own size, framed", 0, 0}, {"own size", 150, 0}, {"half", 90, 1}, {"quarter", 30, 2}};
    for (const Case& c : cases) {
        WritePicture(kGrain, 0);
        const std::vector<std::uint32_t> loaded = Expected(kGrain, c.halvings);
        PictureTextures textures(renderer_);
        const PictureLevels& picture = textures.Get(kGrain, nullptr);
        WritePicture(kGrain, 50);  // what a second reading would show
        const PictureLevels::Level& level = c.width > 0 ? picture.ForSize(c.width, c.width / 2) : picture.Full();
        EXPECT_EQ(level.width, kGrainWidth >> c.halvings) << c.what;
        EXPECT_EQ(TexelsOf(level), loaded) << c.what;
        // A later size reads the file as it is now.
        const PictureLevels::Level& other = picture.ForSize(c.halvings == 2 ? 150 : 30, 10);
        EXPECT_EQ(TexelsOf(other), Expected(kGrain, c.halvings == 2 ? 0 : 2)) << c.what;
    }
}

// A file gone after the picture's first draw: a copy asked for later is drawn from the next bigger
// size made, and the picture's own size, when it was not made, as a plain rectangle; each said once.
TEST_F(PictureTexturesTest, ASizeWhoseFileIsGoneIsDrawnFromABiggerOneOrPlainAndSaidOnce) {
    struct Case {
        const char* what;
        float firstWidth;  // the first draw, which takes the pixels loaded
        float laterWidth;
        int laterLevel;  // -1: the plain white rectangle
        std::size_t lines;
    };
    const Case cases[] = {{"copies after the own size", 150, 40, 0, 2},
                          {"own size after a copy", 40, 150, -1, 1},
                          {"a smaller copy after a bigger one", 90, 40, 1, 1}};
    for (const Case& c : cases) {
        WritePicture(kGrain, 0);
        TraceCapture trace;
        PictureTextures textures(renderer_);
        const PictureLevels& picture = textures.Get(kGrain, nullptr);
        picture.ForSize(c.firstWidth, 10);
        std::filesystem::remove(content_.path() / kGrain);
        for (int frame = 0; frame < 3; ++frame) {
            const PictureLevels::Level& drawn = picture.ForSize(c.laterWidth, 10);
            if (c.laterLevel >= 0) {
                EXPECT_EQ(&drawn, &picture.levels[static_cast<std::size_t>(c.laterLevel)]) << c.what << ", frame " << frame;
            } else {
                EXPECT_EQ(drawn.width, 1) << c.what << ", frame " << frame;
                EXPECT_NE(drawn.texture, nullptr) << c.what;
                EXPECT_EQ(&picture.Full(), &drawn) << c.what;
            }
        }
        EXPECT_EQ(trace.logLines("cannot be made at").size(), c.lines) << c.what;
    }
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
    EXPECT_EQ(TexelsOf(picture.Full()), Expected(kGrain, 0));
}
}  // namespace
