/*
 * Keeps the screen's pixel size and the function that gives its safe area in the current engine
 * context. The safe area is worked out at each call from the size held then, so a resize needs no
 * further step.
 */
#include "Device.h"

#include <algorithm>

#include "EngineContext.h"
#include "SafeArea.h"
#include "ScreenEngine.h"

namespace {
struct ScreenState {
    int width = 0;
    int height = 0;
    Screen::SafeAreaSource safeArea = Screen::WholeScreen;
    Screen::PixelInsets fixedInsets;
};

ScreenState& screen() {
    return EngineContext::Current().Get<ScreenState>();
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

void SetFixedInsets(PixelInsets insets) {
    screen().fixedInsets = insets;
    // Captures nothing and reads the insets back from the state. Width 1000 with left 50 and right
    // 30 gives x 50 and width 920; insets wider than the screen give width 0.
    screen().safeArea = [](int width, int height) {
        const PixelInsets& in = screen().fixedInsets;
        return PixelRect{static_cast<float>(in.left), static_cast<float>(in.bottom),
                         static_cast<float>(std::max(0, width - in.left - in.right)),
                         static_cast<float>(std::max(0, height - in.top - in.bottom))};
    };
}

PixelRect WholeScreen(int width, int height) { return {0, 0, static_cast<float>(width), static_cast<float>(height)}; }
}  // namespace Screen
