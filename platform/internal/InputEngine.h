#pragma once
// The engine's half of touch input: raw events queue up and become one touch state per frame.

#include "Input.h"

namespace Input {
void QueueDown(Vec2 pixels);
void QueueMove(Vec2 pixels);
void QueueUp(Vec2 pixels);
void QueueCancel();
void BeginFrame();
}  // namespace Input
