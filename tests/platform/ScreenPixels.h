#pragma once
// Whole pictures read back from a renderer, their comparison with a tolerance, and a fresh engine
// drawing the game's own pictures on a small screen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"

// A still layer or a kept turned sprite holds 8-bit colours multiplied by their coverage and
// divided back once, so a soft edge may come out a few levels off what blending straight onto the
// screen gives (3 at most over the game's pictures here, 4 on arm64, whose software renderer blends
// through other code). Colours blended as if they were straight, a pixel's shift or an edge cut off
// are off by tens of levels.
inline constexpr int kTolerance = 4;

using ScreenPixels = std::vector<Uint32>;

inline ScreenPixels ReadPixels(SDL_Renderer* renderer, int width, int height) {
    ScreenPixels pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), width * 4), 0);
    return pixels;
}

// How many pixels differ by more than kTolerance in some channel, with the first one's place.
inline ::testing::AssertionResult LookAlike(const ScreenPixels& drawn, const ScreenPixels& fresh, int width) {
    if (drawn.size() != fresh.size()) return ::testing::AssertionFailure() << "pictures of different sizes";
    std::size_t off = 0;
    std::size_t first = 0;
    int worst = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(static_cast<int>((drawn[i] >> shift) & 0xFF) - static_cast<int>((fresh[i] >> shift) & 0xFF)));
        if (most <= kTolerance) continue;
        if (off++ == 0) first = i;
        worst = std::max(worst, most);
    }
    if (off == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << off << " pixels differ, by up to " << worst << " levels, the first at ("
                                         << first % static_cast<std::size_t>(width) << ", "
                                         << first / static_cast<std::size_t>(width) << ") from the top left";
}

// The share of pixels off by more than `levels` in some channel.
inline double ShareOff(const ScreenPixels& drawn, const ScreenPixels& fresh, int levels) {
    if (drawn.size() != fresh.size() || drawn.empty()) return 1;
    std::size_t off = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((drawn[i] >> shift) & 0xFF) - static_cast<int>((fresh[i] >> shift) & 0xFF)) > levels) {
                ++off;
                break;
            }
    return static_cast<double>(off) / static_cast<double>(drawn.size());
}

class GamePicturesTest : public EngineTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 800;

    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(kWidth, kHeight);
        StartScenes({"first"});
        Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
    }
};
