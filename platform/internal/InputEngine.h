#pragma once
// The engine's half of touch input: raw events queue up and become one touch state per frame; the
// frame's change of it is the event components receive.

#include <optional>

#include "Input.h"

// The first touch as it stands in this frame; Stationary while held without moving.
struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // pixels, origin bottom-left
};

namespace Input {
void QueueDown(Vec2 pixels);
void QueueMove(Vec2 pixels);
void QueueUp(Vec2 pixels);
void QueueCancel();
void BeginFrame();
int touchCount();
// The first touch; only meaningful while touchCount() > 0.
const Touch& GetTouch();
// What changed in this frame, for the components: nothing when there is no touch or it is held
// still.
std::optional<TouchEvent> FrameEvent();
}  // namespace Input
