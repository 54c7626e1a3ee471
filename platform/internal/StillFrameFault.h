#pragma once
// What a frame that a window would have skipped as still shows otherwise than the last frame
// worked out: the first quad that differs, as it was and as it is, and the shown object drawn
// where it lies, so that the change the scenes failed to count can be found. Engine-internal.

#include <span>
#include <string>

#include "Quad.h"

// Empty when the two lists are the same; else one line naming how many quads differ and the first.
std::string DescribeStillFrameFault(std::span<const Quad> workedOut, std::span<const Quad> now);
