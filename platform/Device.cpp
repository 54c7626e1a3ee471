#include "Device.h"

namespace {
struct ScreenSize {
    int width = 0;
    int height = 0;
};

ScreenSize& screen() {
    static ScreenSize s;
    return s;
}
}  // namespace

namespace Screen {
int width() { return screen().width; }
int height() { return screen().height; }

// The desktop has no notch or system bars over the game, so all of the screen is safe.
PixelRect safeArea() {
    return {0, 0, static_cast<float>(screen().width), static_cast<float>(screen().height)};
}

void SetSize(int width, int height) {
    screen().width = width > 0 ? width : 0;
    screen().height = height > 0 ? height : 0;
}
}  // namespace Screen
