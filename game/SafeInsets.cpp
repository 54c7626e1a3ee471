/*
 * Turns the safe area's pixel rectangle into four margins in UI units, or zeros when the scale is
 * not positive.
 */
#include "SafeInsets.h"

#include <algorithm>

#include "Device.h"
#include "OrvoManager.h"
#include "Scene.h"

Insets SafeInsets() {
    const PixelRect area = OrvoManager::GetSafeArea();
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    const float units = UiSpace::pixelsPerUnit();
    if (!(units > 0)) return {};
    auto margin = [units](float pixels, float side) { return std::clamp(pixels, 0.0f, side / 4) / units; };
    // area.y is the bottom margin: height 2000, y 50 and area height 1850 leave 100 pixels on top.
    return {margin(height - area.y - area.height, height), margin(area.y, height), margin(area.x, width),
            margin(width - area.x - area.width, width)};
}
