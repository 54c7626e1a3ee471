#include <gtest/gtest.h>

#include "Device.h"
#include "EngineFixture.h"
#include "Scene.h"
#include "ScreenEngine.h"

namespace {
struct ScreenCase {
    int width, height;
    Vec2 uiSize;
    Vec2 pixel, ui;  // one pair that must map onto each other
};

TEST(UiSpace, TheSurfaceIsAThousandUnitsHighCentredOnTheScreen) {
    const ScreenCase cases[] = {
        {1000, 2000, {500, 1000}, {0, 0}, {-250, -500}},
        {1000, 2000, {500, 1000}, {1000, 2000}, {250, 500}},
        {1080, 1920, {562.5f, 1000}, {540, 960}, {0, 0}},
        {1080, 1920, {562.5f, 1000}, {540 + 192, 960 - 96}, {100, -50}},
        {2000, 1000, {2000, 1000}, {2000, 0}, {1000, -500}},
    };
    const int oldWidth = Screen::width(), oldHeight = Screen::height();
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        EXPECT_TRUE(Near(UiSpace::size(), c.uiSize));
        EXPECT_TRUE(Near(UiSpace::FromPixels(c.pixel), c.ui));
        EXPECT_TRUE(Near(UiSpace::ToPixels(c.ui), c.pixel));
        const PixelRect safe = Screen::safeArea();
        EXPECT_EQ(safe.width, static_cast<float>(c.width));
        EXPECT_EQ(safe.height, static_cast<float>(c.height));
    }
    Screen::SetSize(oldWidth, oldHeight);
}
}  // namespace
