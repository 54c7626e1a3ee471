#pragma once
// Where scene objects keep their rectangles: side by side in blocks, rather than each inside its
// object wherever the heap put it. A window over a still board compares the shown objects'
// rectangles every frame (see ShownRects.h), after a sleep that left its caches cold; packed, they
// lie in a few pages instead of one or more per object. Shared by every engine of the process, as
// the heap is: an object may outlive the engine it was made in. Engine-internal.

#include "SceneObject.h"

namespace RectPool {
// A rectangle as a new object has it.
RectTransform* Take();
// Back for another object; `rect` must come from Take.
void Give(RectTransform* rect);
}  // namespace RectPool
