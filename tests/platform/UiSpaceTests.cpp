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

// A place on the screen is the same pixel on every processor: a UI position is scaled and then
// moved, each step rounded on its own. Fusing the two into one rounding (as arm64 compilers do
// by default) moves the tablet's bottom edge to -0.00005 pixels and the layout a rounding apart.
TEST(UiSpace, UnitsBecomePixelsWithARoundingAtEachStep) {
    struct Case {
        int width, height;
        Vec2 ui;
    };
    const Case cases[] = {
        {1536, 2048, {-375, -500}}, {1536, 2048, {375, 500}},   {1536, 2048, {-123.4f, 211.7f}},
        {1440, 3200, {-225, -500}}, {1440, 3200, {97.3f, 33.3f}}, {1080, 2520, {-214.2857f, -500}},
        {1080, 1920, {-281.25f, -500}}, {1080, 1920, {13.7f, -421.9f}},
    };
    const int oldWidth = Screen::width(), oldHeight = Screen::height();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.ui.x) +
                     ", " + std::to_string(c.ui.y));
        Screen::SetSize(c.width, c.height);
        const float ppu = UiSpace::pixelsPerUnit();
        // Stored apart, so that the test's own sums cannot be fused.
        volatile float scaledX = c.ui.x * ppu;
        volatile float scaledY = c.ui.y * ppu;
        const Vec2 expected{scaledX + static_cast<float>(c.width) / 2, scaledY + static_cast<float>(c.height) / 2};
        const Vec2 pixels = UiSpace::ToPixels(c.ui);
        EXPECT_EQ(pixels.x, expected.x);
        EXPECT_EQ(pixels.y, expected.y);
    }
    Screen::SetSize(oldWidth, oldHeight);
}
}  // namespace
