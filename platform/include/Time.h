#pragma once
// Frame time. Every duration the game measures comes from here, never from a wall clock,
// so that a seed and a script replay a game exactly.

#include <cstdint>

namespace Time {
// Duration of the current frame in seconds.
float deltaTime();
// Game seconds since the application started (sum of all frame durations so far).
double time();
// Number of the current frame, 1 for the first frame.
std::int64_t frameCount();

// Frame-rate target for windowed runs; headless runs use the fixed --dt instead.
void SetTargetFrameRate(int fps);
int targetFrameRate();
}  // namespace Time
