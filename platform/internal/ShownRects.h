#pragma once
// The rectangles of the objects shown when a frame was last worked out, to be compared with theirs
// now: the game sets a rectangle through a reference it may keep across frames (a banner opening
// over several), so no call tells when one changes. Only shown objects count; a hidden one changes
// nothing on screen until it is shown, which SceneChanges counts. Engine-internal.

#include <vector>

#include "SceneObject.h"

class ShownRects {
public:
    ShownRects();
    // Remembers the rectangle of every object shown now: active, under active parents.
    void Remember();
    // Whether any of them differs now from what Remember saw. It tells only while no object was
    // taken out of the scenes since (SceneChanges counts that): a rectangle of one taken out and
    // freed may be another object's by now (see RectPool.h).
    bool Changed() const;

private:
    struct Entry {
        const RectTransform* rect;
        RectTransform seen;
    };
    std::vector<Entry> entries_;  // reused: a frame allocates nothing once it has held as many
};
