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

// Margins of the screen that a notch, rounded corners or system bars cover, in pixels.
struct PixelInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
};
// Makes the safe area the screen less these margins, whatever the backend reported: a run that
// stands in for a phone with a notch.
void SetFixedInsets(PixelInsets insets);
}  // namespace Screen
