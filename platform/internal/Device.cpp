#include "Device.h"

#include "SafeArea.h"
#include "ScreenEngine.h"

namespace {
struct ScreenState {
    int width = 0;
    int height = 0;
    Screen::SafeAreaSource safeArea = Screen::WholeScreen;
};

ScreenState& screen() {
    static ScreenState s;
    return s;
}
}  // namespace

namespace Screen {
int width() { return screen().width; }
int height() { return screen().height; }
PixelRect safeArea() { return screen().safeArea(screen().width, screen().height); }

void SetSize(int width, int height) {
    screen().width = width > 0 ? width : 0;
    screen().height = height > 0 ? height : 0;
}

void SetSafeAreaSource(SafeAreaSource source) { screen().safeArea = source; }

PixelRect WholeScreen(int width, int height) { return {0, 0, static_cast<float>(width), static_cast<float>(height)}; }
}  // namespace Screen
