#pragma once
// Counts the changes to what the scenes draw that the engine's own calls make: an object shown,
// hidden, added, taken out or moved in the tree, or given a part; a label's settings; a picture,
// tint or fade set anew (see Drawn.h); another scene. Rectangles are not among them: the game sets
// those through a reference it may keep across frames (see ShownRects.h). Engine-internal.

#include <cstdint>

#include "Drawn.h"

namespace SceneChanges {
// The changes noted so far.
std::uint64_t Count();
}  // namespace SceneChanges
