#pragma once
// The engine's half of the screen: the frame host is told the screen's size in pixels.

#include "Device.h"

namespace Screen {
// The largest side a screen may have, from the command line or a resize: larger than any real
// screen, small enough that a surface of that size can be allocated.
inline constexpr int kMaxSide = 16384;

void SetSize(int width, int height);
}  // namespace Screen
