#pragma once
// Touch input as the game reads it: the number of touches and, for the first, its phase and its
// position in pixels with the origin at the bottom-left corner of the screen.
//
// Every phase a touch goes through is seen in at least one frame: a press and release that both
// happen between two frames show as Began in one frame and Ended in the next. Stationary is
// derived: a touch that is held without moving in a frame.

#include "Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // pixels, origin bottom-left
};

namespace Input {
int touchCount();
// The first touch; only meaningful while touchCount() > 0.
const Touch& GetTouch();
}  // namespace Input
