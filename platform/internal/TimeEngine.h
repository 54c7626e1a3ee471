#pragma once
// The engine's half of frame time: the frame host advances it.

namespace Time {
// Advances the clock at the start of a frame.
void BeginFrame(float dt);
}  // namespace Time
