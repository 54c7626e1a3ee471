// Conversions between pixels, UI units, board positions and cells, on a controller whose geometry
// is set by hand (no scene needed).

#include <gtest/gtest.h>

#include "Device.h"
#include "GameManager.h"
#include "ScreenEngine.h"

namespace {
// A board 500 units wide: cellWidth 50.
GameManager BoardOf500() {
    GameManager gm;
    gm.boardWidth = 500;
    gm.cellWidth = 50;
    return gm;
}
}  // namespace

TEST(Geometry, PixelsToUiUnitsFollowTheScreensCurrentSize) {
    struct Case {
        int width, height;
        Vec2 pixels, ui;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0}, {-281.25f, -500}},
        {1080, 1920, {540, 960}, {0, 0}},
        {1080, 1920, {1080, 1920}, {281.25f, 500}},
        // The same controller after the screen turned to landscape.
        {1920, 1080, {0, 0}, {-888.889f, -500}},
        {1920, 1080, {960, 540}, {0, 0}},
    };
    const int oldWidth = Screen::width(), oldHeight = Screen::height();
    const GameManager gm;
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        const Vec2 ui = gm.pixelToUIVector2(c.pixels);
        EXPECT_NEAR(ui.x, c.ui.x, 1e-3f) << c.width << " x " << c.height;
        EXPECT_NEAR(ui.y, c.ui.y, 1e-3f) << c.width << " x " << c.height;
        const Vec2 back = gm.UIToPixelVector2(ui);
        EXPECT_NEAR(back.x, c.pixels.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixels.y, 1e-3f);
    }
    Screen::SetSize(oldWidth, oldHeight);
}

TEST(Geometry, CellCentresAndNearestCells) {
    const GameManager gm = BoardOf500();
    EXPECT_EQ(gm.CellCentre(0, 0), (Vec2{-225, 225}));
    EXPECT_EQ(gm.CellCentre(9, 9), (Vec2{225, -225}));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_EQ(gm.posToCoordinate(gm.CellCentre(x, y)), (CellCoord{x, y}));

    struct Case {
        Vec2 pos;
        CellCoord cell;
    };
    const Case cases[] = {
        {{-225 + 2.5f * 50, 225}, {2, 0}},        // fx = 2.5: halfway goes to the even cell
        {{-225 + 3.5f * 50, 225}, {4, 0}},        // fx = 3.5
        {{-225, 225 - 5.8f * 50}, {0, 6}},        // fy = 5.8
        {{-400, 400}, {-4, -4}},                  // off the board: not clamped
        {{250, -250}, {10, 10}},                  // bottom-right corner: 9.5 rounds to 10
    };
    for (const Case& c : cases) EXPECT_EQ(gm.posToCoordinate(c.pos), c.cell) << c.pos.x << ", " << c.pos.y;
}

TEST(Geometry, HandSlotZonesAreStrict) {
    GameManager gm;
    gm.yBox = {-390, -170};
    gm.xBoxes = {{{-300, -100}, {-100, 100}, {100, 300}}};
    struct Case {
        Vec2 pos;
        int slot;
    };
    const Case cases[] = {
        {{-200, -280}, 0}, {{0, -280}, 1}, {{200, -280}, 2},
        {{0, -390}, -1}, {{0, -170}, -1},       // on the band's bounds
        {{-100, -280}, -1}, {{100, -280}, -1},  // on a zone's bound between two slots
        {{-300, -280}, -1}, {{300, -280}, -1},  // on the outer bounds
        {{0, 0}, -1},                           // over the board
    };
    for (const Case& c : cases) EXPECT_EQ(gm.hasTouchBox(c.pos), c.slot) << c.pos.x << ", " << c.pos.y;
}
