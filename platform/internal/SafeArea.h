#pragma once
// Engine side of Screen::safeArea: what part of the screen is free of notches and system bars.
// Chosen once at start. Engine-internal.

#include "Device.h"

namespace Screen {
using SafeAreaSource = PixelRect (*)(int width, int height);
void SetSafeAreaSource(SafeAreaSource source);

// The desktop has no notch or system bars over the game, so all of the screen is safe. Android
// uses it too until the host application reports the device's insets.
PixelRect WholeScreen(int width, int height);
}  // namespace Screen
