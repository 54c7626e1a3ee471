#pragma once
// The engine's half of the local clock: where it starts.

#include "LocalClock.h"

namespace LocalClock {
// Fixes the start of the clock (headless --now). Without it the wall clock is used.
void SetStart(const LocalDateTime& start);
void UseWallClock();
}  // namespace LocalClock
