#pragma once
// The screen's unsafe margins (a notch, rounded corners, the gesture bar) in UI units, as the host
// or the platform reports the safe area.

struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;
};

// A margin is never more than a quarter of the screen, so a wrong report from the device cannot
// squeeze the layout to nothing.
Insets SafeInsets();
