#pragma once
// Touch input as the game receives it: one event for each change of the first touch, delivered to
// each shown component just before its frame's OnUpdate (Component::OnTouch). Only the first touch
// exists; a second finger is never seen.
//
// Every phase a touch goes through is delivered in a frame of its own: a press and release that
// both happen between two frames arrive as Began in one frame and Ended in the next, and a release
// after movement waits a frame so that Moved is delivered first. The frame after an Ended or
// Canceled has no touch, even when a new press is already waiting. A held touch that does not move
// sends nothing.

#include "Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Canceled
    Vec2 position;                         // pixels, origin bottom-left; a cancel keeps the last one
};
