#pragma once
// The engine's half of the screen: the frame host is told the screen's size in pixels.

#include "Device.h"

namespace Screen {
void SetSize(int width, int height);
}  // namespace Screen
